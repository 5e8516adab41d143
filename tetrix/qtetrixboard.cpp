/*
 * Puts the game rules on a Qt frame, turning the GenericTetrix hooks into screen updates, timer
 * restarts and signals. One timer does two jobs: a normal timeout steps the piece down, but after
 * rows are removed it fires once after a short wait and brings the next piece. Outside a paint
 * event drawCell only schedules a repaint of the cell. Inside one, drawContents sets activePainter
 * so that the same calls paint directly.
 */
#include "tetrix/qtetrixboard.h"

#include "tetrix/shadedblock.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

const int boardColumns = 10;
const int boardRows = 22;
// How long removed rows stay in view before the next piece comes.
const int rowsRemovedPauseMs = 500;

// E.g. level 1 gives 500 ms between steps and level 4 gives 200 ms.
int dropIntervalForLevel(int level)
{
    return 1000 / (level + 1);
}

} // namespace

QTetrixBoard::QTetrixBoard(QWidget *parent, const QString &name)
    : QFrame(parent),
      GenericTetrix(boardColumns, boardRows),
      dropTimer(new QTimer(this)),
      cellColors{QColor(200, 100, 100), QColor(100, 200, 100), QColor(100, 100, 200), QColor(200, 200, 100),
                 QColor(200, 100, 200), QColor(100, 200, 200), QColor(218, 170, 0)}
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    connect(dropTimer, &QTimer::timeout, this, &QTetrixBoard::timeout);
    dropInterval = dropIntervalForLevel(level);
}

void QTetrixBoard::beginGame()
{
    // Ignored while paused; the timer starts through the game's reportLevel call, not here.
    if (paused)
        return;
    idle = false;
    // A new game started while removed rows were on view would otherwise
    // get a second piece from the pending timeout.
    waitingAfterRows = false;
    GenericTetrix::beginGame();
}

void QTetrixBoard::timeout()
{
    // The wait after removed rows ends: the next piece comes and the normal drop rate resumes,
    // unless that piece found no room and endGame set idle.
    if (waitingAfterRows) {
        dropTimer->stop();
        waitingAfterRows = false;
        spawnPiece();
        if (!idle)
            dropTimer->start(dropInterval);
    } else {
        stepDown();
    }
}

void QTetrixBoard::updateNext()
{
    if (previewOn)
        drawNextPreview(false);
}

void QTetrixBoard::key(QKeyEvent *event)
{
    keyPressEvent(event);
}

void QTetrixBoard::start()
{
    beginGame();
}

void QTetrixBoard::pause()
{
    // With no game running there is nothing to pause. Pausing blanks the cells on screen but keeps
    // them, and the paint shows a prompt instead.
    if (idle)
        return;
    paused = !paused;
    if (paused) {
        dropTimer->stop();
        blankBoard();
    } else {
        dropTimer->start(dropInterval);
    }
    update();
}

void QTetrixBoard::keyPressEvent(QKeyEvent *event)
{
    // Ignored keys pass on to the parent.
    if (idle || paused || waitingAfterRows) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        dropToBottom();
        break;
    case Qt::Key_D:
        stepDown();
        break;
    case Qt::Key_Left:
        shiftLeft(1);
        break;
    case Qt::Key_Right:
        shiftRight(1);
        break;
    case Qt::Key_Up:
        rotateCounterClockwise();
        break;
    case Qt::Key_Down:
        rotateClockwise();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void QTetrixBoard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // At least one pixel, so that a tiny board still maps pixels to cells.
    cellWidth = std::max(1, (event->size().width() - 3) / boardColumns);
    cellHeight = std::max(1, (event->size().height() - 3) / boardRows);
    originX = 1;
    originY = 1;
}

void QTetrixBoard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setBackground(palette().color(backgroundRole()));
    painter.setClipRect(event->rect() & contentsRect());
    drawContents(&painter);
}

void QTetrixBoard::drawContents(QPainter *painter)
{
    activePainter = painter;
    if (paused) {
        painter->drawText(contentsRect(), Qt::AlignCenter, tr("Press \"Pause\""));
    } else if (originX != -1) {
        // Maps the dirty rectangle to cells, e.g. pixel 16 is cell (16 - 1) / 15 = 1. Only
        // occupied cells are painted over the filled background.
        const QRect area = painter->clipBoundingRect().toAlignedRect();
        repaintCells((area.left() - originX) / cellWidth, (area.top() - originY) / cellHeight,
                     (area.right() - originX) / cellWidth, (area.bottom() - originY) / cellHeight, true);
    }
    activePainter = nullptr;
}

void QTetrixBoard::drawCell(int x, int y, int value)
{
    if (originX == -1)
        return;
    // Screen rows count from 1, hence y - 1.
    const QRect cell(originX + x * cellWidth, originY + (y - 1) * cellHeight, cellWidth, cellHeight);
    if (activePainter)
        drawShadedBlock(activePainter, cell.x(), cell.y(), cell.width(), cell.height(), colourOf(value));
    else
        update(cell);
}

void QTetrixBoard::endGame()
{
    dropTimer->stop();
    idle = true;
    emit gameOverSignal();
}

void QTetrixBoard::drawPreviewCell(int x, int y, int value)
{
    emit drawNextSquareSignal(x, y, colourOf(value));
}

void QTetrixBoard::pieceLanded(int)
{
    // When rows were removed, reportLinesRemoved has already started the wait, and timeout spawns
    // the piece later.
    if (!waitingAfterRows)
        spawnPiece();
}

void QTetrixBoard::reportLinesRemoved(int total)
{
    if (total > 0) {
        dropTimer->start(rowsRemovedPauseMs);
        waitingAfterRows = true;
    }
    emit updateRemovedSignal(total);
}

void QTetrixBoard::reportScore(int score)
{
    emit updateScoreSignal(score);
}

void QTetrixBoard::reportLevel(int level)
{
    dropInterval = dropIntervalForLevel(level);
    dropTimer->start(dropInterval);
    emit updateLevelSignal(level);
}

QColor QTetrixBoard::colourOf(int value) const
{
    // 0 and any value outside 1..7 give an invalid colour.
    return value >= 1 && value <= 7 ? cellColors[value - 1] : QColor();
}
