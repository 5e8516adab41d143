#pragma once

#include "tetrix/generictetrix.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <algorithm>

// Test access to a game's board and pieces, shared by the tests of the
// rules and of the board widget.

using Cells = QList<QPoint>;

inline Cells cellsOf(const TetrixShape &shape)
{
    Cells cells;
    for (const auto &offset : shape.offsets)
        cells << QPoint(offset[0], offset[1]);
    return cells;
}

// `Game` is the game class under test (the rules or the board widget); the
// probe opens its state and adds ways to lay out a board.
template <class Game>
class TetrixProbe : public Game
{
public:
    using Game::Game;

    using GenericTetrix::cellAt;
    using GenericTetrix::currentPiece;
    using GenericTetrix::drawCurrentPiece;
    using GenericTetrix::emptyTopRows;
    using GenericTetrix::eraseCurrentPiece;
    using GenericTetrix::level;
    using GenericTetrix::nextPiece;
    using GenericTetrix::pieceColumn;
    using GenericTetrix::piecesLanded;
    using GenericTetrix::pieceRow;
    using GenericTetrix::score;
    using GenericTetrix::spawnPiece;

    // Fills the board row (counted from 0 at the bottom) except the given
    // columns, as if pieces had settled there.
    void fillRow(int row, const QList<int> &gaps = {}, int value = 1)
    {
        for (int column = 0; column < GenericTetrix::width; ++column)
            cellAt(column, row) = gaps.contains(column) ? 0 : value;
        emptyTopRows = std::min(emptyTopRows, GenericTetrix::height - row - 1);
    }

    // Puts the falling piece of that type at the column and row.
    void stage(int type, int column, int row)
    {
        eraseCurrentPiece();
        currentPiece.setType(type);
        pieceColumn = column;
        pieceRow = row;
        drawCurrentPiece();
    }

    // The row's cells as digits, column 0 first.
    QString rowText(int row) const
    {
        QString text;
        for (int column = 0; column < GenericTetrix::width; ++column)
            text += QChar('0' + cellAt(column, row));
        return text;
    }
};
