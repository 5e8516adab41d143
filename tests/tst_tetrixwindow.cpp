/*
 * Drives the Tetrix window through Qt Test. Each slot builds its own QTetrix, finds its children
 * by object name, and checks layout, counters, the seed, play, pausing on re-show and a rendered
 * picture. The helpers in the anonymous namespace read state from outside the window: shownSquares
 * counts the preview's filled cells, and boardTakesKeys probes whether a game runs by sending a
 * key and reading whether it was accepted. child<T> turns a missing child into a fatal error, so
 * the lines after it can dereference the result. initTestCase fixes the Fusion style before any
 * window is made.
 */
#include "tetrix/qtetrix.h"
#include "tetrix/qtetrixboard.h"
#include "tetrix/shownextpiece.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace {

// Counts the cells of the preview's 4x4 grid whose square(x, y) is valid. A four-cell piece gives
// 4, which is what the tests expect both before and during a game.
int shownSquares(const ShowNextPiece *preview)
{
    int shown = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y)
            shown += preview->square(x, y).isValid();
    }
    return shown;
}

// Whether the board takes a move key now, that is whether a game runs.
bool boardTakesKeys(QTetrixBoard *board)
{
    // The event goes straight to the board, not through the window. A QEvent starts out accepted,
    // so a false result means the board called ignore() on it.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(board, &event);
    return event.isAccepted();
}

} // namespace

// Each private slot is one test case. A slot with a _data twin runs once per row added there and
// reads that row's columns with QFETCH.
class TestTetrixWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void children_data();
    void children();
    void labels();
    void seedForTime_data();
    void seedForTime();
    void counters_data();
    void counters();
    void playing();
    void showingAgainPauses();
    void render();

private:
    // Searches every level below the window by object name. qFatal ends the whole run when nothing
    // is found, instead of handing back a null the caller would dereference.
    template<typename T>
    static T *child(QTetrix &window, const char *name)
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
};

void TestTetrixWindow::initTestCase()
{
    // Runs once before any slot, so every window's pixel geometry and the saved picture come from
    // one known style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestTetrixWindow::children_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");

    // Each row gives an object name, the widget's exact geometry inside the window, the button
    // text and the LCD digit count. Text is empty and digits are 0 where that kind of widget does
    // not use them.
    QTest::newRow("board") << "board" << QRect(150, 20, 153, 333) << QString() << 0;
    QTest::newRow("preview") << "preview" << QRect(50, 40, 78, 94) << QString() << 0;
    QTest::newRow("score") << "scoreLcd" << QRect(330, 40, 178, 93) << QString() << 5;
    QTest::newRow("level") << "levelLcd" << QRect(50, 160, 78, 93) << QString() << 2;
    QTest::newRow("lines") << "linesLcd" << QRect(330, 160, 178, 93) << QString() << 5;
    QTest::newRow("quit") << "quitButton" << QRect(370, 265, 90, 30) << "&Quit" << 0;
    QTest::newRow("new game") << "newGameButton" << QRect(46, 288, 90, 30) << "&New Game" << 0;
    QTest::newRow("pause") << "pauseButton" << QRect(370, 310, 90, 30) << "&Pause" << 0;
}

void TestTetrixWindow::children()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, digits);

    QTetrix window;
    // The same 550x370 size is expected from the grab in render().
    QCOMPARE(window.windowType(), Qt::Popup);
    QCOMPARE(window.geometry(), QRect(100, 100, 550, 370));
    QWidget *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &window);
    QCOMPARE(widget->geometry(), geometry);
    // qobject_cast yields null for other widget kinds. So only LCDs check their digit count and a
    // start at 0, and only buttons check their text and that clicking them takes no focus.
    if (auto *lcd = qobject_cast<QLCDNumber *>(widget)) {
        QCOMPARE(lcd->digitCount(), digits);
        QCOMPARE(lcd->intValue(), 0);
    }
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    if (name == "board")
        QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
    if (name == "preview") // the next piece is on view before the first game
        QCOMPARE(shownSquares(static_cast<ShowNextPiece *>(widget)), 4);
}

void TestTetrixWindow::labels()
{
    QTetrix window;
    QStringList found;
    // The list comparison is order-sensitive. It checks that exactly these four labels exist, in
    // the order findChildren returns them.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        found << QString("%1 %2,%3 %4x%5")
                     .arg(label->text())
                     .arg(label->x())
                     .arg(label->y())
                     .arg(label->width())
                     .arg(label->height());
    }
    QCOMPARE(found, (QStringList{"NEXT 50,10 78x30", "SCORE 330,10 178x30", "LEVEL 50,130 78x30",
                                 "LINES REMOVED 330,130 178x30"}));
}

void TestTetrixWindow::seedForTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("seed");
    // Each row pairs a time of day with the exact seed seedForTime must return for it. Midnight
    // must give 0, and every expected seed is below 1.
    QTest::newRow("midnight") << QTime(0, 0, 0) << 0.0;
    QTest::newRow("12:34:25") << QTime(12, 34, 25) << 71 / 144.0;
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << 141 / 144.0;
}

void TestTetrixWindow::seedForTime()
{
    QFETCH(QTime, time);
    QFETCH(double, seed);
    QCOMPARE(QTetrix::seedForTime(time), seed);
}

void TestTetrixWindow::counters_data()
{
    QTest::addColumn<QString>("lcd");
    QTest::newRow("score") << "scoreLcd";
    QTest::newRow("level") << "levelLcd";
    QTest::newRow("lines") << "linesLcd";
}

void TestTetrixWindow::counters()
{
    QFETCH(QString, lcd);
    QTetrix window;
    QTetrixBoard *board = child<QTetrixBoard>(window, "board");
    const QStringList all{"scoreLcd", "levelLcd", "linesLcd"};
    // Only the board signal named by the row is emitted. The loop then checks that the value
    // reached its own LCD and no other, which would catch a signal wired to the wrong display.
    if (lcd == "scoreLcd")
        emit board->updateScoreSignal(12345);
    if (lcd == "levelLcd")
        emit board->updateLevelSignal(12);
    if (lcd == "linesLcd")
        emit board->updateRemovedSignal(321);
    for (const QString &name : all) {
        const int value = child<QLCDNumber>(window, qPrintable(name))->intValue();
        if (name != lcd)
            QCOMPARE(value, 0);
        else
            QCOMPARE(value, name == "scoreLcd" ? 12345 : name == "levelLcd" ? 12 : 321);
    }
}

void TestTetrixWindow::playing()
{
    QTetrix window;
    // The window is shown and exposed first, so the simulated clicks and keys reach a mapped
    // window.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTetrixBoard *board = child<QTetrixBoard>(window, "board");
    // The board's first QTimer child is taken as its drop timer. Whether it is active shows
    // whether pieces fall.
    QTimer *dropTimer = board->findChild<QTimer *>();
    QVERIFY(!boardTakesKeys(board));

    // Pause does nothing before the first game.
    QTest::mouseClick(child<QPushButton>(window, "pauseButton"), Qt::LeftButton);
    QVERIFY(!boardTakesKeys(board));
    QVERIFY(!dropTimer->isActive());

    QTest::mouseClick(child<QPushButton>(window, "newGameButton"), Qt::LeftButton);
    QVERIFY(dropTimer->isActive());
    // New Game starts the timer at 500 ms and shows level 1 on the level LCD.
    QCOMPARE(dropTimer->interval(), 500);
    QCOMPARE(child<QLCDNumber>(window, "levelLcd")->intValue(), 1);

    // Keys that reach the window go to the board: a drop from the top to
    // the floor scores at least 7 + 16.
    QTest::keyClick(&window, Qt::Key_Space);
    QVERIFY(child<QLCDNumber>(window, "scoreLcd")->intValue() >= 23);
    // The first drop removes no line, and the preview again holds a piece.
    QCOMPARE(child<QLCDNumber>(window, "linesLcd")->intValue(), 0);
    QCOMPARE(shownSquares(child<ShowNextPiece>(window, "preview")), 4);

    // The pause button toggles: the first click stops both the timer and key handling, and the
    // second click lets the board take keys again.
    QTest::mouseClick(child<QPushButton>(window, "pauseButton"), Qt::LeftButton);
    QVERIFY(!boardTakesKeys(board));
    QVERIFY(!dropTimer->isActive());
    QTest::mouseClick(child<QPushButton>(window, "pauseButton"), Qt::LeftButton);
    QVERIFY(boardTakesKeys(board));

    // A new game starts the counters afresh.
    QTest::mouseClick(child<QPushButton>(window, "newGameButton"), Qt::LeftButton);
    QCOMPARE(child<QLCDNumber>(window, "scoreLcd")->intValue(), 0);

    QTest::mouseClick(child<QPushButton>(window, "quitButton"), Qt::LeftButton);
    // Quit only hides the window; the object lives until the end of the slot.
    QVERIFY(!window.isVisible());
}

void TestTetrixWindow::showingAgainPauses()
{
    QTetrix window;
    QTetrixBoard *board = child<QTetrixBoard>(window, "board");
    // Before the first game, showing it changes nothing.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.quit();
    window.show();
    // No game has been started, so after the re-show the board still refuses keys.
    QVERIFY(!boardTakesKeys(board));
    board->start();
    QVERIFY(boardTakesKeys(board));

    // Once a game runs, the first re-show leaves the board refusing keys, and the next re-show has
    // it taking them again. Re-showing therefore pauses and resumes a running game in turn.
    window.quit();
    QVERIFY(!window.isVisible());
    window.show();
    QVERIFY(!boardTakesKeys(board));
    window.quit();
    window.show();
    QVERIFY(boardTakesKeys(board));
}

void TestTetrixWindow::render()
{
    // One picture of a game in progress, to look at: ZERN_TETRIX_PNG.
    QTetrix window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTetrixBoard *board = child<QTetrixBoard>(window, "board");
    board->start();
    // The key sequence is fixed, but the picture it leads to depends on the pieces the board
    // deals.
    const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space,
                             Qt::Key_Up,   Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space,
                             Qt::Key_Down, Qt::Key_Left, Qt::Key_Space, Qt::Key_Up, Qt::Key_D, Qt::Key_D};
    for (Qt::Key key : moves)
        QTest::keyClick(&window, key);
    // grab() paints the whole window into a pixmap, so the image has the window's 550x370 size. It
    // is only saved, never compared with a reference.
    const QImage image = window.grab().toImage();
    QCOMPARE(image.size(), QSize(550, 370));
    QVERIFY(image.save(QStringLiteral(ZERN_TETRIX_PNG)));
}

QTEST_MAIN(TestTetrixWindow)
#include "tst_tetrixwindow.moc"
