/*
 * Tests the widget-free game logic: piece shapes and their turns, the random generator behind
 * piece choice, and GenericTetrix's spawning, moving, landing, scoring, levels, row removal, game
 * over and preview. ProbeTetrix overrides the drawing and reporting hooks to keep its own copy of
 * the screen and a list of every report. Its mismatch then compares what was drawn with the cells
 * the game holds plus the falling piece. Tests reset the random state in init, build boards by
 * setting cells and screen together, and drive the game through its public moves. The last test
 * plays several whole games with a simple player and checks the screen after every move.
 */
#include "tests/support/tetrixprobe.h"
#include "tetrix/tetrixrandom.h"

#include <QTest>

#include <random>

namespace {

// A game that draws onto a plain grid, so a test can compare what was drawn
// with what the game holds.
class ProbeTetrix : public TetrixProbe<GenericTetrix>
{
public:
    // The board size goes to the base, and the screen starts all zero, like the empty board.
    ProbeTetrix(int width = 10, int height = 22)
        : TetrixProbe(width, height), screen(width * height, 0)
    {
    }

    using GenericTetrix::canPlaceAt;
    using GenericTetrix::cells;
    using GenericTetrix::clearFullRows;
    using GenericTetrix::rowsRemoved;

    // Screen row y counts from 1 at the top, as drawCell does.
    int &screenAt(int x, int y) { return screen[(y - 1) * width + x]; }

    // Brings a piece of that type in at the top.
    void bringIn(int type)
    {
        // Setting the next piece's type and then spawning makes that type the falling piece at the
        // spawn spot.
        nextPiece.setType(type);
        spawnPiece();
    }

    // Fills the row as the base does and shows it on the screen too.
    void fillRow(int row, const QList<int> &gaps = {}, int value = 1)
    {
        // Setting only the cells would leave the screen stale, so each cell is copied to it to
        // keep mismatch empty. Board row r is screen row height - r, so row 0 lands on screen row
        // 22.
        TetrixProbe::fillRow(row, gaps, value);
        for (int column = 0; column < width; ++column)
            screenAt(column, height - row) = cellAt(column, row);
    }

    // What the screen should show: the settled cells and the falling piece.
    QString mismatch()
    {
        // Expected picture: the settled cells plus the falling piece's four cells, each at column
        // pieceColumn + dx and row pieceRow - dy.
        std::vector<int> expected = cells;
        if (pieceRow != -1) {
            for (const auto &offset : currentPiece.offsets)
                expected[(pieceRow - offset[1]) * width + pieceColumn + offset[0]] = currentPiece.type;
        }
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                if (screenAt(column, height - row) != expected[row * width + column])
                    return QString("screen differs at column %1, row %2").arg(column).arg(row);
                // Also checks that the top emptyTopRows rows hold no settled cell: with height 22
                // and emptyTopRows 4, rows 18 to 21 must be zero.
                if (row >= height - emptyTopRows && cellAt(column, row) != 0)
                    return QString("row %1 is counted empty but is not").arg(row);
            }
        }
        // An empty string means screen and count agree with the game.
        return QString();
    }

    // Indexed by (screen row - 1) * width + column, with screen row 1 at the top.
    std::vector<int> screen;
    // Last value drawn into each cell of the 4 by 4 preview, indexed [x][y].
    int preview[4][4] = {};
    int endGames = 0;
    // Every value passed to pieceLanded and to the three report hooks, in call order.
    QList<int> landings, linesReports, scoreReports, levelReports;

protected:
    void drawCell(int x, int y, int value) override
    {
        // QVERIFY fails the running test and returns at once if the game draws outside the board's
        // 1-based screen rows.
        QVERIFY(x >= 0 && x < width && y >= 1 && y <= height);
        screenAt(x, y) = value;
    }
    void endGame() override { ++endGames; }
    void drawPreviewCell(int x, int y, int value) override
    {
        QVERIFY(x >= 0 && x < 4 && y >= 0 && y < 4);
        preview[x][y] = value;
    }
    // The drop height is recorded before the base handles the landing, so the game's own landing
    // handling still runs.
    void pieceLanded(int dropHeight) override
    {
        landings << dropHeight;
        GenericTetrix::pieceLanded(dropHeight);
    }
    // These hooks only record.
    void reportLinesRemoved(int total) override { linesReports << total; }
    void reportScore(int value) override { scoreReports << value; }
    void reportLevel(int value) override { levelReports << value; }
};

} // namespace

class TestTetrixLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void shapes_data();
    void shapes();
    void turns();
    void randomSequence();
    void seeds_data();
    void seeds();
    void construction();
    void spawnPosition_data();
    void spawnPosition();
    void moves_data();
    void moves();
    void drops_data();
    void drops();
    void levels();
    void rowRemoval_data();
    void rowRemoval();
    void gameOver();
    void beginGameResets();
    void preview_data();
    void preview();
    void blankAndRepaint();
    void longGameDrawsWhatItHolds_data();
    void longGameDrawsWhatItHolds();
};

void TestTetrixLogic::init()
{
    // Every test starts from this state, so the piece types and sequences below are fixed.
    randomState = 0.33333;
}

void TestTetrixLogic::shapes_data()
{
    // Expected type after setType, the four offsets in order, and their bounding box.
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QRect>("extent"); // minX, minY to maxX, maxY

    QTest::newRow("1") << 1 << 1 << Cells{{0, -1}, {0, 0}, {-1, 0}, {-1, 1}} << QRect(QPoint(-1, -1), QPoint(0, 1));
    QTest::newRow("2") << 2 << 2 << Cells{{0, -1}, {0, 0}, {1, 0}, {1, 1}} << QRect(QPoint(0, -1), QPoint(1, 1));
    QTest::newRow("3") << 3 << 3 << Cells{{0, -1}, {0, 0}, {0, 1}, {0, 2}} << QRect(QPoint(0, -1), QPoint(0, 2));
    QTest::newRow("4") << 4 << 4 << Cells{{-1, 0}, {0, 0}, {1, 0}, {0, 1}} << QRect(QPoint(-1, 0), QPoint(1, 1));
    QTest::newRow("5") << 5 << 5 << Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}} << QRect(QPoint(0, 0), QPoint(1, 1));
    QTest::newRow("6") << 6 << 6 << Cells{{-1, -1}, {0, -1}, {0, 0}, {0, 1}} << QRect(QPoint(-1, -1), QPoint(0, 1));
    QTest::newRow("7") << 7 << 7 << Cells{{1, -1}, {0, -1}, {0, 0}, {0, 1}} << QRect(QPoint(0, -1), QPoint(1, 1));
    const Cells first{{0, -1}, {0, 0}, {-1, 0}, {-1, 1}};
    const QRect firstExtent(QPoint(-1, -1), QPoint(0, 1));
    // Any type outside 1 to 7, whether 0, 8 or negative, becomes type 1.
    QTest::newRow("0 is 1") << 0 << 1 << first << firstExtent;
    QTest::newRow("8 is 1") << 8 << 1 << first << firstExtent;
    QTest::newRow("-3 is 1") << -3 << 1 << first << firstExtent;
}

void TestTetrixLogic::shapes()
{
    QFETCH(int, requested);
    QFETCH(int, type);
    QFETCH(Cells, cells);
    QFETCH(QRect, extent);

    // The shape is built as type 5 first, so setType has to replace existing offsets.
    TetrixShape shape(5);
    shape.setType(requested);
    QCOMPARE(shape.type, type);
    QCOMPARE(cellsOf(shape), cells);
    QCOMPARE(QRect(QPoint(shape.minX(), shape.minY()), QPoint(shape.maxX(), shape.maxY())), extent);
}

void TestTetrixLogic::turns()
{
    TetrixShape line(3);
    // Counter-clockwise maps (x, y) to (y, -x), so the upright line's (0, 2) becomes (2, 0).
    line.turnCounterClockwise();
    QCOMPARE(cellsOf(line), (Cells{{-1, 0}, {0, 0}, {1, 0}, {2, 0}}));
    TetrixShape s(1);
    // Clockwise maps (x, y) to (-y, x), so the first shape's (-1, 1) becomes (-1, -1).
    s.turnClockwise();
    QCOMPARE(cellsOf(s), (Cells{{1, 0}, {0, 0}, {0, -1}, {-1, -1}}));

    // For every type: four turns either way restore the shape, one turn changes it (except the
    // square), each turn undoes its opposite, and (0, 0) is always a cell.
    for (int type = 1; type <= 7; ++type) {
        const TetrixShape original(type);
        TetrixShape shape = original;
        for (int i = 0; i < 4; ++i)
            shape.turnCounterClockwise();
        QCOMPARE(cellsOf(shape), cellsOf(original));
        for (int i = 0; i < 4; ++i)
            shape.turnClockwise();
        QCOMPARE(cellsOf(shape), cellsOf(original));
        shape.turnClockwise();
        if (type != 5)
            QVERIFY(cellsOf(shape) != cellsOf(original));
        shape.turnCounterClockwise();
        QCOMPARE(cellsOf(shape), cellsOf(original));
        QVERIFY(cellsOf(shape).contains(QPoint(0, 0)));
    }
    // The square keeps its cells when turned.
    TetrixShape square(5);
    square.turnClockwise();
    QCOMPARE(cellsOf(square), cellsOf(TetrixShape(5)));
}

void TestTetrixLogic::randomSequence()
{
    // The first draw from 0.33333 gives 6 and leaves the state at 0.99951. The fixed sequences
    // after it and after seeding with 0 pin the generator down exactly.
    QCOMPARE(nextRandom(7), 6);
    QVERIFY(qAbs(randomState - 0.99951) < 1e-9);
    QList<int> sequence;
    for (int i = 0; i < 11; ++i)
        sequence << nextRandom(7);
    QCOMPARE(sequence, (QList<int>{6, 2, 3, 0, 0, 6, 0, 0, 1, 6, 0}));

    seedRandom(0);
    sequence.clear();
    for (int i = 0; i < 6; ++i)
        sequence << nextRandom(7);
    QCOMPARE(sequence, (QList<int>{2, 6, 3, 1, 4, 2}));
    // With bound 3, every value must lie from 0 to 2.
    for (int i = 0; i < 1000; ++i) {
        const int value = nextRandom(3);
        QVERIFY(value >= 0 && value < 3);
    }
}

void TestTetrixLogic::seeds_data()
{
    QTest::addColumn<double>("seed");
    QTest::addColumn<double>("state");
    // The rows follow one rule: take the seed's fraction without its sign, round it to five
    // decimals, and raise every even digit by one. For example, 1.25 gives 0.25000 and then
    // 0.35111, and 71/144 rounds to 0.49306 and gives 0.59317.
    QTest::newRow("0") << 0.0 << 0.11111;
    QTest::newRow("0.5") << 0.5 << 0.51111;
    QTest::newRow("1.25 uses its fraction") << 1.25 << 0.35111;
    QTest::newRow("-0.5") << -0.5 << 0.51111;
    QTest::newRow("71/144") << 71 / 144.0 << 0.59317;
    QTest::newRow("all odd already") << 0.33333 << 0.33333;
    QTest::newRow("141/144") << 141 / 144.0 << 0.97917;
}

void TestTetrixLogic::seeds()
{
    QFETCH(double, seed);
    QFETCH(double, state);
    seedRandom(seed);
    // On failure, the message shows the state to nine decimal places.
    QVERIFY2(qAbs(randomState - state) < 1e-9, qPrintable(QString::number(randomState, 'f', 9)));
}

void TestTetrixLogic::construction()
{
    ProbeTetrix game;
    // The first two numbers from 0.33333 are both 6.
    QCOMPARE(game.currentPiece.type, 7);
    QCOMPARE(game.nextPiece.type, 7);
    // No falling piece until beginGame, and all 22 rows count as empty.
    QCOMPARE(game.pieceRow, -1);
    QCOMPARE(game.emptyTopRows, 22);
    QCOMPARE(game.level, 1);
    QCOMPARE(game.score, 0);
    QVERIFY(std::all_of(game.cells.begin(), game.cells.end(), [](int cell) { return cell == 0; }));

    // No falling piece yet: every move does nothing.
    game.shiftLeft();
    game.rotateClockwise();
    game.stepDown();
    game.dropToBottom();
    QCOMPARE(game.piecesLanded, 0);
    QVERIFY(game.landings.isEmpty());
    QVERIFY(game.mismatch().isEmpty());
}

void TestTetrixLogic::spawnPosition_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    // The spawn row puts the piece's top cell, at offset minY, in row 21.
    for (int type = 1; type <= 7; ++type)
        QTest::addRow("type %d", type) << type << 21 + TetrixShape(type).minY();
}

void TestTetrixLogic::spawnPosition()
{
    QFETCH(int, type);
    QFETCH(int, row);
    ProbeTetrix game;
    game.bringIn(type);
    QCOMPARE(game.pieceColumn, 6);
    QCOMPARE(game.pieceRow, row);
    // The piece's top cell is in the top row.
    QCOMPARE(game.pieceRow - game.currentPiece.minY(), 21);
    QVERIFY(game.mismatch().isEmpty());
    // The upright line has minY -1, so it spawns at row 20 and spans rows 18 to 21, screen rows 4
    // to 1.
    if (type == 3) {
        QCOMPARE(game.pieceRow, 20);
        QCOMPARE(game.screenAt(6, 1), 3);
        QCOMPARE(game.screenAt(6, 4), 3);
    }
}

enum Move { Left, Right, CounterClockwise, Clockwise };
Q_DECLARE_METATYPE(Move)

void TestTetrixLogic::moves_data()
{
    // Blocked columns are filled in every row, so they wall off whole columns; column and turned
    // are the expected results.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("blockedColumns"); // filled from the bottom to the top
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("turned");

    // Type 4 spans offsets -1 to 1, so from column 6 it can reach column 1 on the left and 8 on
    // the right.
    QTest::newRow("left by 2") << 4 << QList<int>{} << Left << 2 << 4 << false;
    QTest::newRow("left stops at the wall") << 4 << QList<int>{} << Left << 9 << 1 << false;
    QTest::newRow("right stops at the wall") << 4 << QList<int>{} << Right << 9 << 8 << false;
    QTest::newRow("square right to the wall") << 5 << QList<int>{} << Right << 9 << 8 << false;
    // A wall at column 2 stops the piece at column 4, whose left cell is then in column 3.
    QTest::newRow("left stops at a column of cells") << 4 << QList<int>{2} << Left << 9 << 4 << false;
    // From column 6, a move right would put a cell into blocked column 8.
    QTest::newRow("right blocked at once") << 4 << QList<int>{8} << Right << 1 << 6 << false;
    QTest::newRow("no move") << 4 << QList<int>{} << Left << 0 << 6 << false;
    QTest::newRow("turn") << 4 << QList<int>{} << Clockwise << 1 << 6 << true;
    QTest::newRow("turn the other way") << 4 << QList<int>{} << CounterClockwise << 1 << 6 << true;
    // The line lying flat needs columns 5 to 8.
    QTest::newRow("turn blocked by cells") << 3 << QList<int>{8} << CounterClockwise << 1 << 6 << false;
    QTest::newRow("turn blocked by the wall") << 3 << QList<int>{} << CounterClockwise << 1 << 9 << false;
}

void TestTetrixLogic::moves()
{
    QFETCH(int, type);
    QFETCH(QList<int>, blockedColumns);
    QFETCH(Move, move);
    QFETCH(int, count);
    QFETCH(int, column);
    QFETCH(bool, turned);

    ProbeTetrix game;
    // Columns of settled cells reaching the top rows.
    for (int row = 0; row < 22; ++row) {
        QList<int> gaps;
        for (int c = 0; c < 10; ++c) {
            if (!blockedColumns.contains(c))
                gaps << c;
        }
        // Value 2 goes in each blocked column and no cells elsewhere.
        game.fillRow(row, gaps, 2);
    }
    game.bringIn(type);
    // Two rows down, so that a turn does not reach above the board.
    game.stepDown();
    game.stepDown();
    QVERIFY(game.pieceRow != -1);
    // Here the line first moves to column 9, where lying flat would need columns 8 to 11 of a
    // 10-column board.
    if (QByteArray(QTest::currentDataTag()) == "turn blocked by the wall") {
        game.shiftRight(9);
        QCOMPARE(game.pieceColumn, 9);
    }
    const Cells before = cellsOf(game.currentPiece);
    switch (move) {
    case Left: game.shiftLeft(count); break;
    case Right: game.shiftRight(count); break;
    case CounterClockwise: game.rotateCounterClockwise(); break;
    case Clockwise: game.rotateClockwise(); break;
    }
    QCOMPARE(game.pieceColumn, column);
    // The piece spawned at 21 + minY and stepped down twice, so its row is 19 + minY whatever the
    // move did.
    QCOMPARE(game.pieceRow, 19 + TetrixShape(type).minY());
    // A turn counts only if the offsets changed; a refused turn leaves them as they were.
    QCOMPARE(cellsOf(game.currentPiece) != before, turned);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::drops_data()
{
    QTest::addColumn<int>("floorRows"); // rows of cells under the piece's column
    QTest::addColumn<bool>("byStepping");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("dropHeight");

    // The line stands in rows 18 to 21; 13 filled rows leave it 5 rows.
    QTest::newRow("drop over 5 rows") << 13 << false << 12 << 5;
    // With no floor, the line's lowest cell falls from row 18 to 0: 7 + 18 = 25.
    QTest::newRow("drop to the floor") << 0 << false << 25 << 18;
    // Five steps bring the lowest cell from 18 to 13, and a sixth lands it. Landing by stepping
    // earns only the 7 for the piece and reports a drop height of 0.
    QTest::newRow("landing by stepping") << 13 << true << 7 << 0;
}

void TestTetrixLogic::drops()
{
    QFETCH(int, floorRows);
    QFETCH(bool, byStepping);
    QFETCH(int, score);
    QFETCH(int, dropHeight);

    ProbeTetrix game;
    // The gap in column 0 keeps every floor row from being full.
    for (int row = 0; row < floorRows; ++row)
        game.fillRow(row, {0});
    game.bringIn(3);
    // Set after bringIn, so the square is the piece spawned after the landing.
    game.nextPiece.setType(5);
    if (byStepping) {
        for (int i = 0; i < 5; ++i) {
            game.stepDown();
            QCOMPARE(game.piecesLanded, 0);
        }
        game.stepDown();
    } else {
        game.dropToBottom();
    }
    QCOMPARE(game.piecesLanded, 1);
    QCOMPARE(game.score, score);
    QCOMPARE(game.scoreReports, QList<int>{score});
    QCOMPARE(game.landings, QList<int>{dropHeight});
    for (int row = floorRows; row < floorRows + 4; ++row)
        QCOMPARE(game.cellAt(6, row), 3);
    // The floor rows and the line's four rows are the only non-empty ones.
    QCOMPARE(game.emptyTopRows, 22 - floorRows - 4);
    // The next piece came in.
    QCOMPARE(game.currentPiece.type, 5);
    // The square has minY 0, so it spawns at row 21.
    QCOMPARE(game.pieceRow, 21);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::levels()
{
    ProbeTetrix game;
    game.beginGame();
    game.levelReports.clear();
    // Squares side by side fill two rows every five pieces, so the board
    // never fills up.
    for (int piece = 1; piece <= 50; ++piece) {
        // The piece is erased before it is replaced and redrawn afterwards, so the screen stays in
        // step with the game.
        game.eraseCurrentPiece();
        game.currentPiece.setType(5);
        game.pieceRow = 21;
        game.pieceColumn = 6;
        // Nine moves left reach the wall at column 0, since the square spans offsets 0 and 1. The
        // move right then places a group of five at columns 0, 2, 4, 6 and 8, and the fifth
        // completes two rows.
        game.shiftLeft(9);
        game.shiftRight(2 * ((piece - 1) % 5));
        game.drawCurrentPiece();
        game.dropToBottom();
        if (piece == 24)
            QCOMPARE(game.level, 1);
        // The level rises with every 10 removed rows: piece 25 removes rows 9 and 10, and piece 50
        // removes rows 19 and 20.
        if (piece == 25) {
            QCOMPARE(game.level, 2);
            QCOMPARE(game.levelReports, QList<int>{2});
        }
    }
    QCOMPARE(game.level, 3);
    QCOMPARE(game.levelReports, (QList<int>{2, 3}));
    QCOMPARE(game.rowsRemoved, 20);
    int drops = 0;
    for (int drop : game.landings)
        drops += drop;
    // 7 per landed piece, plus every drop height, plus 10 per removed row.
    QCOMPARE(game.score, 50 * 7 + drops + 20 * 10);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::rowRemoval_data()
{
    QTest::addColumn<QStringList>("rows");   // from the bottom up; '.' empty
    QTest::addColumn<int>("column");         // where a vertical line is dropped
    QTest::addColumn<QStringList>("after");  // from the bottom up
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("score");

    // Digits are the cell values written; the line is dropped into column 6, and the next piece is
    // a square.
    QTest::newRow("one row") << QStringList{"222222.222", "22......22"} << 6
                             << QStringList{"22....3.22", "......3...", "......3..."} << 1 << 7 + 18 + 10;
    QTest::newRow("four rows at once")
        << QStringList{"222222.222", "222222.222", "222222.222", "222222.222", "2.2.2....."} << 6
        << QStringList{"2.2.2....."} << 4 << 7 + 18 + 40;
    // Full, partial, full, partial: the lower partial row moves down by one
    // row, the upper one by two.
    QTest::newRow("full, partial, full")
        << QStringList{"222222.222", "1.........", "222222.222", "4........4", "222222...."} << 6
        << QStringList{"1.....3...", "4.....3..4", "222222...."} << 2 << 7 + 18 + 20;
    // Column 5 stays empty in row 0, so nothing completes and the line stands in rows 0 to 3.
    QTest::newRow("nothing full") << QStringList{"22222..222"} << 6
                                  << QStringList{"22222.3222", "......3...", "......3...", "......3..."} << 0
                                  << 7 + 18;
}

void TestTetrixLogic::rowRemoval()
{
    QFETCH(QStringList, rows);
    QFETCH(int, column);
    QFETCH(QStringList, after);
    QFETCH(int, removed);
    QFETCH(int, score);

    ProbeTetrix game;
    for (int row = 0; row < rows.size(); ++row) {
        QList<int> gaps;
        for (int c = 0; c < 10; ++c) {
            if (rows[row][c] == '.')
                gaps << c;
        }
        game.fillRow(row, gaps, 0);
        for (int c = 0; c < 10; ++c) {
            // Every cell and its screen cell are then set from the string, digit by digit.
            const int value = rows[row][c] == '.' ? 0 : rows[row][c].digitValue();
            game.cellAt(c, row) = value;
            game.screenAt(c, 22 - row) = value;
        }
    }
    game.bringIn(3);
    game.nextPiece.setType(5);
    // From spawn column 6, the piece moves left 6 - column times, which is 0 for these rows.
    game.shiftLeft(6 - column);
    game.dropToBottom();

    QCOMPARE(game.rowsRemoved, removed);
    QCOMPARE(game.score, score);
    QCOMPARE(game.linesReports, removed ? QList<int>{removed} : QList<int>{});
    // rowText spells a row as digits, with empty cells as 0.
    for (int row = 0; row < after.size(); ++row)
        QCOMPARE(game.rowText(row), QString(after[row]).replace('.', '0'));
    for (int row = after.size(); row < 22; ++row) {
        if (row < 20)
            QCOMPARE(game.rowText(row), QString("0000000000"));
    }
    // The count of empty top rows follows the number of rows left.
    QCOMPARE(game.emptyTopRows, 22 - after.size());
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::gameOver()
{
    ProbeTetrix game;
    game.beginGame();
    // A settled cell in the top row of the spawn column.
    game.eraseCurrentPiece();
    game.pieceRow = -1;
    // The spawn column's top row is blocked in both cells and screen, and the empty-row count is
    // zeroed to match, so the next spawn fails.
    game.cellAt(6, 21) = 1;
    game.screenAt(6, 1) = 1;
    game.emptyTopRows = 0;
    game.spawnPiece();
    QCOMPARE(game.endGames, 1);
    QCOMPARE(game.pieceRow, -1);
    // After game over, canPlaceAt answers no for position 0, 10 although no settled cell is there.
    QVERIFY(!game.canPlaceAt(0, 10));

    // No move may land a piece or end the game a second time once it is over.
    const int landed = game.piecesLanded;
    game.shiftLeft();
    game.shiftRight();
    game.rotateClockwise();
    game.rotateCounterClockwise();
    game.stepDown();
    game.dropToBottom();
    QCOMPARE(game.piecesLanded, landed);
    QCOMPARE(game.endGames, 1);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));

    // A new game starts afresh.
    game.beginGame();
    QVERIFY(game.pieceRow != -1);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::beginGameResets()
{
    ProbeTetrix game;
    game.beginGame();
    QCOMPARE(game.linesReports, QList<int>{0});
    QCOMPARE(game.scoreReports, QList<int>{0});
    QCOMPARE(game.levelReports, QList<int>{1});
    // The drops raise the score, and the state is then changed by hand, so the second beginGame
    // has something to reset.
    for (int i = 0; i < 8; ++i)
        game.dropToBottom();
    game.fillRow(0, {3});
    game.rowsRemoved = 5;
    game.level = 4;
    QVERIFY(game.score > 0);

    game.beginGame();
    QCOMPARE(game.linesReports.last(), 0);
    QCOMPARE(game.scoreReports.last(), 0);
    QCOMPARE(game.levelReports.last(), 1);
    QCOMPARE(game.score, 0);
    QCOMPARE(game.level, 1);
    QCOMPARE(game.piecesLanded, 0);
    QCOMPARE(game.emptyTopRows, 22);
    QVERIFY(std::all_of(game.cells.begin(), game.cells.end(), [](int cell) { return cell == 0; }));
    QVERIFY(game.pieceRow != -1);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));
}

void TestTetrixLogic::preview_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    // Preview cells as (x, y). In these rows, shape cell (dx, dy) shows at (dx + 1, dy + 1),
    // except type 1, whose columns move by 2.
    QTest::newRow("1") << 1 << Cells{{2, 0}, {2, 1}, {1, 1}, {1, 2}};
    QTest::newRow("3 in the middle columns") << 3 << Cells{{1, 0}, {1, 1}, {1, 2}, {1, 3}};
    QTest::newRow("4 leaves the right column") << 4 << Cells{{0, 1}, {1, 1}, {2, 1}, {1, 2}};
    QTest::newRow("5 centred") << 5 << Cells{{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    QTest::newRow("7") << 7 << Cells{{2, 0}, {1, 0}, {1, 1}, {1, 2}};
}

void TestTetrixLogic::preview()
{
    QFETCH(int, type);
    QFETCH(Cells, cells);

    ProbeTetrix game;
    game.nextPiece.setType(type);
    game.setShowNext(true);
    Cells drawn;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            if (game.preview[x][y] != 0) {
                // Cells are drawn with the piece's type as value.
                QCOMPARE(game.preview[x][y], type);
                drawn << QPoint(x, y);
            }
        }
    }
    QCOMPARE(drawn.size(), 4);
    for (const QPoint &cell : cells)
        QVERIFY(drawn.contains(cell));

    // Switching it on again draws nothing new; off erases it.
    game.preview[cells[0].x()][cells[0].y()] = 9;
    game.setShowNext(true);
    QCOMPARE(game.preview[cells[0].x()][cells[0].y()], 9);
    game.setShowNext(false);
    for (const QPoint &cell : cells)
        QCOMPARE(game.preview[cell.x()][cell.y()], 0);

    // With the preview on, a new piece replaces the preview's piece.
    game.setShowNext(true);
    // beginGame makes the previewed type the falling piece and redraws the preview for the new
    // next piece.
    game.beginGame();
    int shown = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            if (game.preview[x][y] != 0) {
                QCOMPARE(game.preview[x][y], game.nextPiece.type);
                ++shown;
            }
        }
    }
    QCOMPARE(shown, 4);
    QCOMPARE(game.currentPiece.type, type);
}

void TestTetrixLogic::blankAndRepaint()
{
    ProbeTetrix game;
    game.beginGame();
    for (int i = 0; i < 6; ++i)
        game.dropToBottom();
    const std::vector<int> cells = game.cells;
    QVERIFY(game.mismatch().isEmpty());

    // blankBoard clears only the screen, and the game keeps its cells.
    game.blankBoard();
    QVERIFY(std::all_of(game.screen.begin(), game.screen.end(), [](int cell) { return cell == 0; }));
    QVERIFY(game.cells == cells);

    // Corners in any order and beyond the board.
    game.repaintCells(40, 30, -5, -2, true);
    QVERIFY2(game.mismatch().isEmpty(), qPrintable(game.mismatch()));

    // Only part of the screen: rows 0 to 9 from the top stay blank.
    game.blankBoard();
    // Rows here count from 0 at the top: 10 to 21 cover board rows 11 down to 0, which screenAt's
    // 1-based count calls 11 to 22.
    game.repaintCells(0, 10, 9, 21, false);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 10; ++column)
            QCOMPARE(game.screenAt(column, 22 - row), game.cellAt(column, row));
    }
}

void TestTetrixLogic::longGameDrawsWhatItHolds_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("10 columns") << 10;
    QTest::newRow("6 columns") << 6;
}

void TestTetrixLogic::longGameDrawsWhatItHolds()
{
    // Many games: a player that puts each piece where it lands lowest (with
    // random stray moves on the way), and after every move the screen must
    // show exactly the settled cells and the falling piece.
    QFETCH(int, width);
    // Fixed seeds make every run play the same games.
    std::mt19937 chance(20110920);
    seedRandom(0.5);
    ProbeTetrix game(width, 22);
    game.setShowNext(true);

    // On failure, the message names the step with the first mismatch.
    const auto check = [&](int step) {
        const QString mismatch = game.mismatch();
        QVERIFY2(mismatch.isEmpty(), qPrintable(QString("step %1: %2").arg(step).arg(mismatch)));
    };
    // The same placement rule as mismatch uses: cell (dx, dy) sits at column + dx, row - dy,
    // inside the board and on an empty cell.
    const auto fits = [&](const TetrixShape &shape, int column, int row) {
        for (const auto &offset : shape.offsets) {
            const int x = column + offset[0], y = row - offset[1];
            if (x < 0 || x >= width || y < 0 || y >= 22 || game.cellAt(x, y) != 0)
                return false;
        }
        return true;
    };

    int games = 0;
    int removed = 0;
    // Stops after 3000 steps or 8 games, whichever comes first.
    for (int step = 0; step < 3000 && games < 8; ++step) {
        // With no falling piece, the previous game's removed rows are added before beginGame
        // starts a new one.
        if (game.pieceRow == -1) {
            removed += game.rowsRemoved;
            game.beginGame();
            ++games;
            check(step);
        }
        // Two steps per round stand in for the timer between the player's moves.
        game.stepDown();
        game.stepDown();
        check(step);
        // The steps may have landed a piece whose successor found no room, which ends the game.
        if (game.pieceRow == -1)
            continue;
        // The landing place that leaves the fewest holes, then the lowest,
        // over every turn and every column the piece can reach.
        const auto cost = [&](const TetrixShape &shape, int column, int row) {
            // Cost of placing a shape: copy the cells, set the piece's cells in the copy, then
            // count holes and full rows.
            std::vector<int> cells = game.cells;
            for (const auto &offset : shape.offsets)
                cells[(row - offset[1]) * width + column + offset[0]] = 1;
            int holes = 0, full = 0;
            for (int c = 0; c < width; ++c) {
                bool covered = false;
                for (int r = 21; r >= 0; --r) {
                    covered = covered || cells[r * width + c] != 0;
                    // A hole is an empty cell below the first filled one in its column, scanning
                    // down from row 21.
                    holes += covered && cells[r * width + c] == 0;
                }
            }
            for (int r = 0; r < 22; ++r)
                full += std::all_of(&cells[r * width], &cells[r * width] + width, [](int cell) { return cell != 0; });
            // row - minY is the piece's top row. For example, 2 holes, top row 3 and 1 full row
            // cost 16 + 3 - 5 = 14.
            return holes * 8 + (row - shape.minY()) - full * 5;
        };
        // 1 << 30 starts above any real cost.
        int bestTurns = 0, bestColumn = game.pieceColumn, bestCost = 1 << 30;
        TetrixShape shape = game.currentPiece;
        // The turn in the loop header moves to the next orientation after each sweep of columns.
        for (int turns = 0; turns < 4; ++turns, shape.turnClockwise()) {
            for (int column = 0; column < width; ++column) {
                int row = game.pieceRow;
                bool reachable = true;
                // A column counts as reachable only if the turned shape fits at the current row in
                // every column on the way there.
                for (int c = std::min(column, game.pieceColumn); c <= std::max(column, game.pieceColumn); ++c)
                    reachable = reachable && fits(shape, c, row);
                if (!reachable)
                    continue;
                // Slides down from the current row while the next row still fits.
                while (row > 0 && fits(shape, column, row - 1))
                    --row;
                const int placeCost = cost(shape, column, row);
                // Equal costs are settled by a coin toss so the games vary.
                if (placeCost < bestCost || (placeCost == bestCost && chance() % 2)) {
                    bestCost = placeCost;
                    bestTurns = turns;
                    bestColumn = column;
                }
            }
        }
        for (int turns = 0; turns < bestTurns; ++turns) {
            game.rotateClockwise();
            check(step);
        }
        // One time in four, a stray turn and its undo must leave the screen as it was.
        if (chance() % 4 == 0) {
            game.rotateCounterClockwise();
            game.rotateClockwise();
            check(step);
        }
        if (bestColumn < game.pieceColumn)
            game.shiftLeft(game.pieceColumn - bestColumn);
        else
            game.shiftRight(bestColumn - game.pieceColumn);
        check(step);
        // Down by steps or by a drop, or steps and then a drop.
        const int landed = game.piecesLanded;
        // Keeps stepping, continuing each time with chance two in three, until the piece lands or
        // the game ends.
        while (game.piecesLanded == landed && game.pieceRow != -1 && chance() % 3) {
            game.stepDown();
            check(step);
        }
        // Drops whatever has not landed yet.
        if (game.piecesLanded == landed)
            game.dropToBottom();
        check(step);
    }
    removed += game.rowsRemoved;
    QVERIFY(games >= 1);
    // On failure, the message shows how many rows were removed.
    QVERIFY2(removed > 50, qPrintable(QString::number(removed)));
}

// No widgets are used here, so no QApplication is created.
QTEST_APPLESS_MAIN(TestTetrixLogic)
#include "tst_tetrixlogic.moc"
