#ifndef TETRIX_TETRIXSHAPE_H
#define TETRIX_TETRIXSHAPE_H

// One falling piece: its type (1 to 7, which also picks its colour) and the
// four cells it covers, as offsets from its reference cell. x grows to the
// right, y grows downwards.
struct TetrixShape
{
    int type = 1;
    int offsets[4][2] = {};

    TetrixShape();
    explicit TetrixShape(int t);

    // A type outside 1..7 is taken as 1.
    void setType(int t);
    // The square (type 5) keeps its cells when turned.
    void turnCounterClockwise();
    void turnClockwise();

    int minX() const;
    int maxX() const;
    int minY() const;
    int maxY() const;
};

#endif
