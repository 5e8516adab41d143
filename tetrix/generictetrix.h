#ifndef TETRIX_GENERICTETRIX_H
#define TETRIX_GENERICTETRIX_H

#include "tetrix/tetrixshape.h"

#include <vector>

// The rules of the falling-blocks game, without a window: the board of
// cells, the falling and the next piece, moves, landing, row removal, score
// and level. Drawing and reporting go through virtual operations that a
// board widget implements.
//
// Board rows count from 0 at the bottom; drawCell and repaintCells count
// screen rows from the top instead.
class GenericTetrix
{
public:
    GenericTetrix(int width, int height);
    virtual ~GenericTetrix();

    GenericTetrix(const GenericTetrix &) = delete;
    GenericTetrix &operator=(const GenericTetrix &) = delete;

    virtual void beginGame();

    // Moves; each does nothing while no piece is falling.
    void shiftLeft(int n = 1);
    void shiftRight(int n = 1);
    void rotateCounterClockwise();
    void rotateClockwise();
    void dropToBottom();
    void stepDown();

    void setShowNext(bool on);
    void blankBoard();
    void repaintCells(int x1, int y1, int x2, int y2, bool occupiedOnly);
    void drawNextPreview(bool erase);

protected:
    // Screen column x, screen row y (1 for the top row, height for the
    // bottom row); value 0 is empty, else the piece type.
    virtual void drawCell(int x, int y, int value) = 0;
    // A new piece found no room.
    virtual void endGame() = 0;
    // Cell x, y (0..3) of the next-piece preview.
    virtual void drawPreviewCell(int x, int y, int value);
    virtual void pieceLanded(int dropHeight);
    virtual void reportLinesRemoved(int total);
    virtual void reportScore(int score);
    virtual void reportLevel(int level);

    void spawnPiece();
    void landPiece(int dropHeight);
    void settlePiece();
    void clearFullRows();
    void resetBoard();
    void drawCurrentPiece();
    void eraseCurrentPiece();
    bool shapeFits(const TetrixShape &shape) const;
    bool canPlaceAt(int column, int row) const;
    void moveCurrentPiece(int column, int row, const TetrixShape &shape);

    int &cellAt(int column, int row) { return cells[row * width + column]; }
    int cellAt(int column, int row) const { return cells[row * width + column]; }
    bool hasFallingPiece() const { return pieceRow != -1; }

    TetrixShape currentPiece;
    TetrixShape nextPiece;
    int pieceRow = -1;
    int pieceColumn = 0;
    bool previewOn = false;
    int rowsRemoved = 0;
    int piecesLanded = 0;
    int score = 0;
    int level = 1;
    int emptyTopRows;
    const int width;
    const int height;
    std::vector<int> cells;

private:
    bool fitsAt(const TetrixShape &shape, int column, int row) const;
    bool rowIsFull(int row) const;
    void drawPiece(int value);
};

#endif
