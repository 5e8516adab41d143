/*
 * Holds the seven piece layouts as four (x, y) offsets each. setType copies one layout into the
 * shape. The turns rotate those offsets in place about the reference cell. The min and max
 * accessors scan the offsets for the piece's extent.
 */
#include "tetrix/tetrixshape.h"

#include <algorithm>

namespace {

// Type 5 is the 2 x 2 square; rotating it would move its cells off their places.
const int squareType = 5;

const int shapeTable[7][4][2] = {
    {{0, -1}, {0, 0}, {-1, 0}, {-1, 1}},
    {{0, -1}, {0, 0}, {1, 0}, {1, 1}},
    {{0, -1}, {0, 0}, {0, 1}, {0, 2}},
    {{-1, 0}, {0, 0}, {1, 0}, {0, 1}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{-1, -1}, {0, -1}, {0, 0}, {0, 1}},
    {{1, -1}, {0, -1}, {0, 0}, {0, 1}},
};

// Folds pick over coordinate 0 (x) or 1 (y) of all four offsets, starting from the first.
template<typename Pick>
int extreme(const int (&offsets)[4][2], int coordinate, Pick pick)
{
    int result = offsets[0][coordinate];
    for (const auto &offset : offsets)
        result = pick(result, offset[coordinate]);
    return result;
}

int smaller(int a, int b) { return std::min(a, b); }
int larger(int a, int b) { return std::max(a, b); }

} // namespace

TetrixShape::TetrixShape()
{
    setType(1);
}

TetrixShape::TetrixShape(int t)
{
    setType(t);
}

void TetrixShape::setType(int t)
{
    // A type outside 1..7 falls back to 1, so shapeTable is only read within its rows.
    if (t < 1 || t > 7)
        t = 1;
    type = t;
    // Copies 8 ints: the four offset pairs of row t - 1.
    std::copy(&shapeTable[t - 1][0][0], &shapeTable[t - 1][0][0] + 8, &offsets[0][0]);
}

void TetrixShape::turnCounterClockwise()
{
    if (type == squareType)
        return;
    // (x, y) becomes (y, -x). Since y grows downwards, the cell (1, 0) to the right moves to (0,
    // -1) above.
    for (auto &offset : offsets) {
        const int x = offset[0];
        offset[0] = offset[1];
        offset[1] = -x;
    }
}

void TetrixShape::turnClockwise()
{
    if (type == squareType)
        return;
    // (x, y) becomes (-y, x), the inverse of the counter-clockwise turn, so one turn of each
    // restores the offsets.
    for (auto &offset : offsets) {
        const int x = offset[0];
        offset[0] = -offset[1];
        offset[1] = x;
    }
}

int TetrixShape::minX() const { return extreme(offsets, 0, smaller); }
int TetrixShape::maxX() const { return extreme(offsets, 0, larger); }
int TetrixShape::minY() const { return extreme(offsets, 1, smaller); }
int TetrixShape::maxY() const { return extreme(offsets, 1, larger); }
