/*
 * Keeps a 4 x 4 grid of colours for the next piece and paints it as shaded blocks. drawNextSquare
 * records a colour and repaints only that cell. resizeEvent sets the cell size and the grid's
 * origin. Until the first resize, originX stays -1, so no cell is repainted or painted.
 */
#include "tetrix/shownextpiece.h"

#include "tetrix/shadedblock.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

bool inPreview(int x, int y)
{
    return x >= 0 && x < 4 && y >= 0 && y < 4;
}

} // namespace

ShowNextPiece::ShowNextPiece(QWidget *parent, const QString &name)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

QColor ShowNextPiece::square(int x, int y) const
{
    return inPreview(x, y) ? squares[x][y] : QColor();
}

void ShowNextPiece::drawNextSquare(int x, int y, const QColor &colour)
{
    // A cell outside 0..3, or an unchanged colour, causes no repaint.
    if (!inPreview(x, y) || squares[x][y] == colour)
        return;
    squares[x][y] = colour;
    if (originX != -1)
        update(squareRect(x, y));
}

void ShowNextPiece::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (originX == -1)
        return;
    QPainter painter(this);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const QRect cell = squareRect(x, y);
            drawShadedBlock(&painter, cell.x(), cell.y(), cell.width(), cell.height(), squares[x][y], this);
        }
    }
}

void ShowNextPiece::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The width holds five cells and the height six, after 3 pixels are taken off: a 103 x 123
    // frame gives 20 x 20 cells, with the grid starting at 20, 20.
    cellWidth = (event->size().width() - 3) / 5;
    cellHeight = (event->size().height() - 3) / 6;
    originX = cellWidth;
    originY = cellHeight;
}

QRect ShowNextPiece::squareRect(int x, int y) const
{
    return QRect(originX + x * cellWidth, originY + y * cellHeight, cellWidth, cellHeight);
}
