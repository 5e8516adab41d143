/*
 * Builds the game window from fixed-position child widgets and wires them together. Board signals
 * feed the preview and the three counters. The buttons call the board's start and pause slots and
 * the window's quit, and key presses that reach the window go to the board. The random generator
 * is seeded from the time of day, and each non-spontaneous show toggles the board's pause.
 */
#include "tetrix/qtetrix.h"

#include "tetrix/qtetrixboard.h"
#include "tetrix/shownextpiece.h"
#include "tetrix/tetrixrandom.h"

#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>

namespace {

// Children are parented to the window, which deletes them with itself.
void addLabel(QWidget *window, const QString &text, const QRect &geometry)
{
    QLabel *label = new QLabel(text, window);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
}

QLCDNumber *addCounter(QWidget *window, int digits, const QString &name, const QRect &geometry)
{
    QLCDNumber *lcd = new QLCDNumber(digits, window);
    lcd->setObjectName(name);
    lcd->setGeometry(geometry);
    lcd->display(0);
    return lcd;
}

QPushButton *addButton(QWidget *window, const QString &text, const QString &name, const QRect &geometry)
{
    QPushButton *button = new QPushButton(text, window);
    button->setObjectName(name);
    // Buttons never take keyboard focus, so clicking them leaves focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

} // namespace

QTetrix::QTetrix(QWidget *parent, const QString &name)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(name);
    // Before the board exists: its game draws its first two pieces when it
    // is built.
    seedRandom(seedForTime(QTime::currentTime()));

    addLabel(this, tr("NEXT"), QRect(50, 10, 78, 30));
    addLabel(this, tr("SCORE"), QRect(330, 10, 178, 30));
    addLabel(this, tr("LEVEL"), QRect(50, 130, 78, 30));
    addLabel(this, tr("LINES REMOVED"), QRect(330, 130, 178, 30));

    board = new QTetrixBoard(this, QStringLiteral("board"));
    board->setFocusPolicy(Qt::StrongFocus);
    board->setGeometry(150, 20, 153, 333);
    preview = new ShowNextPiece(this, QStringLiteral("preview"));
    preview->setGeometry(50, 40, 78, 94);
    scoreLcd = addCounter(this, 5, QStringLiteral("scoreLcd"), QRect(330, 40, 178, 93));
    levelLcd = addCounter(this, 2, QStringLiteral("levelLcd"), QRect(50, 160, 78, 93));
    linesLcd = addCounter(this, 5, QStringLiteral("linesLcd"), QRect(330, 160, 178, 93));
    quitButton = addButton(this, tr("&Quit"), QStringLiteral("quitButton"), QRect(370, 265, 90, 30));
    newGameButton = addButton(this, tr("&New Game"), QStringLiteral("newGameButton"), QRect(46, 288, 90, 30));
    pauseButton = addButton(this, tr("&Pause"), QStringLiteral("pauseButton"), QRect(370, 310, 90, 30));

    connect(board, &QTetrixBoard::gameOverSignal, this, &QTetrix::gameOver);
    connect(board, &QTetrixBoard::drawNextSquareSignal, preview, &ShowNextPiece::drawNextSquare);
    // display is overloaded, so the int version is picked explicitly for these connections.
    const auto display = qOverload<int>(&QLCDNumber::display);
    connect(board, &QTetrixBoard::updateScoreSignal, scoreLcd, display);
    connect(board, &QTetrixBoard::updateLevelSignal, levelLcd, display);
    connect(board, &QTetrixBoard::updateRemovedSignal, linesLcd, display);
    connect(newGameButton, &QPushButton::clicked, board, &QTetrixBoard::start);
    connect(quitButton, &QPushButton::clicked, this, &QTetrix::quit);
    connect(pauseButton, &QPushButton::clicked, board, &QTetrixBoard::pause);

    // Comes after the connections, so the first preview drawing reaches the preview widget.
    board->setShowNext(true);
    setGeometry(100, 100, 550, 370);
}

double QTetrix::seedForTime(const QTime &time)
{
    // Sums hour, minute and second; the most is 23 + 59 + 59 = 141, so the result stays below 1.
    // E.g. 10:30:20 gives 60 / 144, about 0.42.
    return (time.hour() + time.minute() + time.second()) / 144.0;
}

void QTetrix::gameOver()
{
}

void QTetrix::quit()
{
    close();
}

void QTetrix::keyPressEvent(QKeyEvent *event)
{
    board->key(event);
}

void QTetrix::showEvent(QShowEvent *event)
{
    // Only the window being shown again counts, not the system restoring it.
    if (!event->spontaneous())
        board->pause();
    QWidget::showEvent(event);
}
