/*
 * Runs the game on a grid of ints stored bottom row first, where 0 is empty and any other value is
 * a piece type, and passes visible changes to the virtual drawCell and report hooks. Moves test
 * the falling piece against the grid with fitsAt, then moveCurrentPiece redraws only the cells
 * that change before the caller updates the piece's position or shape. A blocked step or a drop
 * lands the piece: settlePiece writes it into the grid, the score and level follow, clearFullRows
 * compacts the used rows, and pieceLanded decides when spawnPiece brings the next piece.
 * emptyTopRows bounds the row scans of blankBoard, clearFullRows and resetBoard, so each step that
 * fills or clears rows keeps it up to date.
 */
#include "tetrix/generictetrix.h"

#include "tetrix/tetrixrandom.h"

#include <algorithm>
#include <utility>

namespace {

// Each landed piece earns 7 plus the rows it was dropped, each removed row earns 10, and the level
// rises every 25 landed pieces.
const int pointsPerPiece = 7;
const int pointsPerRow = 10;
const int piecesPerLevel = 25;

// The type is offset by one because board cells store the piece type and use 0 for empty.
TetrixShape randomShape()
{
    return TetrixShape(nextRandom(7) + 1);
}

} // namespace

// Starts with no falling piece (pieceRow is -1) and every row counted as empty; play needs
// beginGame.
GenericTetrix::GenericTetrix(int width, int height)
    : currentPiece(randomShape()),
      nextPiece(randomShape()),
      emptyTopRows(height),
      width(width),
      height(height),
      cells(std::size_t(width) * std::size_t(height), 0)
{
}

GenericTetrix::~GenericTetrix() = default;

void GenericTetrix::beginGame()
{
    // resetBoard runs first because it clears only the rows below emptyTopRows, so the old value
    // must still be in place.
    resetBoard();
    rowsRemoved = 0;
    reportLinesRemoved(rowsRemoved);
    emptyTopRows = height;
    piecesLanded = 0;
    score = 0;
    reportScore(score);
    level = 1;
    reportLevel(level);
    spawnPiece();
}

void GenericTetrix::shiftLeft(int n)
{
    if (!hasFallingPiece())
        return;
    // Moves one column at a time and stops at the first blocked column, so n is an upper bound;
    // pieceColumn changes after the redraw because moveCurrentPiece reads the old column.
    for (; n > 0 && canPlaceAt(pieceColumn - 1, pieceRow); --n) {
        moveCurrentPiece(pieceColumn - 1, pieceRow, currentPiece);
        --pieceColumn;
    }
}

void GenericTetrix::shiftRight(int n)
{
    if (!hasFallingPiece())
        return;
    for (; n > 0 && canPlaceAt(pieceColumn + 1, pieceRow); --n) {
        moveCurrentPiece(pieceColumn + 1, pieceRow, currentPiece);
        ++pieceColumn;
    }
}

void GenericTetrix::rotateCounterClockwise()
{
    if (!hasFallingPiece())
        return;
    // Works on a copy, so nothing changes if the turned shape does not fit in place; currentPiece
    // is replaced after the redraw because moveCurrentPiece erases the old shape from it.
    TetrixShape turned = currentPiece;
    turned.turnCounterClockwise();
    if (shapeFits(turned)) {
        moveCurrentPiece(pieceColumn, pieceRow, turned);
        currentPiece = turned;
    }
}

void GenericTetrix::rotateClockwise()
{
    if (!hasFallingPiece())
        return;
    TetrixShape turned = currentPiece;
    turned.turnClockwise();
    if (shapeFits(turned)) {
        moveCurrentPiece(pieceColumn, pieceRow, turned);
        currentPiece = turned;
    }
}

void GenericTetrix::dropToBottom()
{
    if (!hasFallingPiece())
        return;
    // Counts free rows below the piece; e.g. a piece at row 20 that fits down to row 5 gets
    // dropHeight 15, one redraw and 7 + 15 points on landing.
    int dropHeight = 0;
    while (dropHeight < pieceRow && canPlaceAt(pieceColumn, pieceRow - dropHeight - 1))
        ++dropHeight;
    if (dropHeight != 0) {
        moveCurrentPiece(pieceColumn, pieceRow - dropHeight, currentPiece);
        pieceRow -= dropHeight;
    }
    landPiece(dropHeight);
}

void GenericTetrix::stepDown()
{
    if (!hasFallingPiece())
        return;
    if (canPlaceAt(pieceColumn, pieceRow - 1)) {
        moveCurrentPiece(pieceColumn, pieceRow - 1, currentPiece);
        --pieceRow;
    } else {
        // A piece that cannot go one row lower lands where it is, with no drop points.
        landPiece(0);
    }
}

void GenericTetrix::setShowNext(bool on)
{
    if (previewOn == on)
        return;
    previewOn = on;
    // Turning the preview on draws the next piece; turning it off erases it.
    drawNextPreview(!on);
}

void GenericTetrix::blankBoard()
{
    eraseCurrentPiece();
    // Blanks the screen only; cells keep their values, so a later repaint restores the board.
    // Board row r is screen row height - r.
    for (int row = height - emptyTopRows - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            if (cellAt(column, row) != 0)
                drawCell(column, height - row, 0);
        }
    }
}

void GenericTetrix::repaintCells(int x1, int y1, int x2, int y2, bool occupiedOnly)
{
    // Takes screen coordinates with rows from 0 at the top; e.g. y 0 reads board row height - 1
    // and draws screen row 1, since drawCell counts rows from 1. Corners may come in any order and
    // are clamped to the board.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int value = cellAt(x, height - y - 1);
            if (value != 0 || !occupiedOnly)
                drawCell(x, y + 1, value);
        }
    }
    // The falling piece is not in cells, so it is drawn over the repainted area.
    drawCurrentPiece();
}

void GenericTetrix::drawNextPreview(bool erase)
{
    // Centres the shape's bounding box in the 4 x 4 preview; e.g. a box 2 wide with minX 0 gets
    // left (4 - 2) / 2 = 1.
    const int w = nextPiece.maxX() - nextPiece.minX() + 1;
    const int h = nextPiece.maxY() - nextPiece.minY() + 1;
    const int left = (4 - w) / 2 - nextPiece.minX();
    const int top = (4 - h) / 2 - nextPiece.minY();
    for (const auto &offset : nextPiece.offsets)
        drawPreviewCell(offset[0] + left, offset[1] + top, erase ? 0 : nextPiece.type);
}

void GenericTetrix::drawPreviewCell(int, int, int)
{
}

void GenericTetrix::pieceLanded(int)
{
    spawnPiece();
}

void GenericTetrix::reportLinesRemoved(int)
{
}

void GenericTetrix::reportScore(int)
{
}

void GenericTetrix::reportLevel(int)
{
}

void GenericTetrix::spawnPiece()
{
    // The preview still shows the old next piece, so it is erased before nextPiece changes and
    // drawn again afterwards.
    currentPiece = nextPiece;
    if (previewOn)
        drawNextPreview(true);
    nextPiece = randomShape();
    if (previewOn)
        drawNextPreview(false);
    // Puts the shape's top cell in the top board row, since a cell sits at pieceRow minus its y
    // offset; the column is 6 on a 10-wide board.
    pieceRow = height - 1 + currentPiece.minY();
    pieceColumn = width / 2 + 1;
    if (canPlaceAt(pieceColumn, pieceRow)) {
        drawCurrentPiece();
    } else {
        // With no falling piece, every move and every draw of the piece is ignored from here on.
        pieceRow = -1;
        endGame();
    }
}

void GenericTetrix::landPiece(int dropHeight)
{
    settlePiece();
    // The piece now belongs to the board: without this, a redraw before the
    // next piece comes would show it a second time where it landed, even
    // after its rows have been removed.
    pieceRow = -1;
    // The score gets the piece points here and the row points in clearFullRows, both before
    // reportScore; pieceLanded comes last, so a new piece sees the compacted board.
    ++piecesLanded;
    if (piecesLanded % piecesPerLevel == 0) {
        ++level;
        reportLevel(level);
    }
    score += pointsPerPiece + dropHeight;
    clearFullRows();
    reportScore(score);
    pieceLanded(dropHeight);
}

void GenericTetrix::settlePiece()
{
    for (const auto &offset : currentPiece.offsets)
        cellAt(pieceColumn + offset[0], pieceRow - offset[1]) = currentPiece.type;
    // Grows the used area when the piece reaches above it; e.g. with height 22 and an empty board,
    // a top row of 1 leaves emptyTopRows 20, so rows 0 and 1 are in use.
    const int topRow = pieceRow - currentPiece.minY();
    if (topRow >= height - emptyTopRows)
        emptyTopRows = height - topRow - 1;
}

bool GenericTetrix::rowIsFull(int row) const
{
    for (int column = 0; column < width; ++column) {
        if (cellAt(column, row) == 0)
            return false;
    }
    return true;
}

void GenericTetrix::clearFullRows()
{
    const int usedRows = height - emptyTopRows;
    int lowestFull = 0;
    while (lowestFull < usedRows && !rowIsFull(lowestFull))
        ++lowestFull;
    if (lowestFull == usedRows)
        return;

    // Compacts in one pass: each non-full row moves down by the number of full rows found below
    // it. E.g. with rows 2 and 4 full and 6 rows in use, row 3 goes to 2 and row 5 to 3, then rows
    // 4 and 5 are emptied.
    int removed = 1;
    for (int row = lowestFull + 1; row < usedRows; ++row) {
        if (rowIsFull(row)) {
            ++removed;
            continue;
        }
        for (int column = 0; column < width; ++column) {
            const int value = cellAt(column, row);
            int &target = cellAt(column, row - removed);
            if (target != value) {
                target = value;
                drawCell(column, height - (row - removed), value);
            }
        }
    }
    emptyTopRows += removed;
    rowsRemoved += removed;
    // Reports the total for the whole game, not this landing's count.
    reportLinesRemoved(rowsRemoved);
    score += pointsPerRow * removed;

    // The top rows of the used area have moved down and are empty now.
    for (int row = usedRows - removed; row < usedRows; ++row) {
        for (int column = 0; column < width; ++column) {
            int &cell = cellAt(column, row);
            if (cell != 0) {
                cell = 0;
                drawCell(column, height - row, 0);
            }
        }
    }
}

void GenericTetrix::resetBoard()
{
    eraseCurrentPiece();
    for (int row = 0; row < height - emptyTopRows; ++row) {
        for (int column = 0; column < width; ++column) {
            int &cell = cellAt(column, row);
            if (cell != 0) {
                drawCell(column, height - row, 0);
                cell = 0;
            }
        }
    }
    emptyTopRows = height;
}

void GenericTetrix::drawPiece(int value)
{
    if (!hasFallingPiece())
        return;
    for (const auto &offset : currentPiece.offsets)
        drawCell(pieceColumn + offset[0], height - (pieceRow - offset[1]), value);
}

void GenericTetrix::drawCurrentPiece()
{
    drawPiece(currentPiece.type);
}

void GenericTetrix::eraseCurrentPiece()
{
    drawPiece(0);
}

bool GenericTetrix::fitsAt(const TetrixShape &shape, int column, int row) const
{
    for (const auto &offset : shape.offsets) {
        const int x = column + offset[0];
        const int y = row - offset[1];
        // A cell fails outside the board, above its top included, or on an occupied cell.
        if (x < 0 || x >= width || y < 0 || y >= height || cellAt(x, y) != 0)
            return false;
    }
    return true;
}

bool GenericTetrix::shapeFits(const TetrixShape &shape) const
{
    return hasFallingPiece() && fitsAt(shape, pieceColumn, pieceRow);
}

bool GenericTetrix::canPlaceAt(int column, int row) const
{
    return hasFallingPiece() && fitsAt(currentPiece, column, row);
}

void GenericTetrix::moveCurrentPiece(int column, int row, const TetrixShape &shape)
{
    // Redraws only what changes between the piece's current cells and its new ones, so callers
    // update pieceColumn, pieceRow and currentPiece after this call.
    struct Redraw
    {
        int x, y, value;
        bool needed;
    };
    Redraw redraws[8];
    int count = 0;
    for (const auto &offset : currentPiece.offsets)
        redraws[count++] = {pieceColumn + offset[0], height - (pieceRow - offset[1]), 0, true};
    const int oldCount = count;
    for (const auto &offset : shape.offsets) {
        const int x = column + offset[0];
        const int y = height - (row - offset[1]);
        Redraw *old = nullptr;
        for (int i = 0; i < oldCount; ++i) {
            if (redraws[i].x == x && redraws[i].y == y)
                old = &redraws[i];
        }
        // An old cell that the new shape covers again takes the new type and is drawn only if the
        // type differs; other new cells are added.
        if (old) {
            old->value = shape.type;
            old->needed = shape.type != currentPiece.type;
        } else {
            redraws[count++] = {x, y, shape.type, true};
        }
    }
    for (int i = 0; i < count; ++i) {
        if (redraws[i].needed)
            drawCell(redraws[i].x, redraws[i].y, redraws[i].value);
    }
}
