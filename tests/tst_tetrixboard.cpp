/*
 * Exercises the Qt widget side of the game: the board widget built on the shared game logic, the
 * shaded-block painter and the separate next-piece preview widget. ProbeBoard exposes the board's
 * protected state and timer, fixes its size so cells are 15 by 15 pixels, and delivers key presses
 * synchronously so a test can read whether they were accepted. Each test starts from the same
 * random state and drives the board through start, pause, timeout, key events or direct edits of
 * its cells. It then checks flags, the drop timer, signals caught by QSignalSpy, or pixels of a
 * grabbed image.
 */
#include "tests/support/tetrixprobe.h"
#include "tetrix/qtetrixboard.h"
#include "tetrix/shadedblock.h"
#include "tetrix/shownextpiece.h"
#include "tetrix/tetrixrandom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

namespace {

// The using declarations make these protected members of QTetrixBoard public so the tests can read
// and set them.
class ProbeBoard : public TetrixProbe<QTetrixBoard>
{
public:
    ProbeBoard()
    {
        // 153 by 333 pixels gives 15 by 15 cells with the grid starting at pixel 1, 1. Cell column
        // c then starts at x = 1 + 15c, and board row r (counted from the bottom) at y = 1 + 15(21
        // - r); for example, column 9, row 0 starts at 136, 316.
        resize(153, 333);
        show();
    }

    using QTetrixBoard::cellColors;
    using QTetrixBoard::cellHeight;
    using QTetrixBoard::cellWidth;
    using QTetrixBoard::dropInterval;
    using QTetrixBoard::dropTimer;
    using QTetrixBoard::idle;
    using QTetrixBoard::originX;
    using QTetrixBoard::originY;
    using QTetrixBoard::paused;
    using QTetrixBoard::reportLevel;
    using QTetrixBoard::waitingAfterRows;

    // Fills the bottom rows but for one column's gap.
    void fillRows(int rows, int gap)
    {
        // Each row gets value 2 in every column except the gap, so no row is full until a piece
        // fills that gap.
        for (int row = 0; row < rows; ++row)
            fillRow(row, {gap}, 2);
        // The cells were changed without going through the board's drawing, so a repaint is
        // scheduled before any grab.
        update();
    }

    // The tests read acceptance as "the key had an effect on the piece".
    bool send(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(this, &event);
        return event.isAccepted();
    }
};

} // namespace

class TestTetrixBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void construction();
    void keys_data();
    void keys();
    void keysIgnored_data();
    void keysIgnored();
    void dropIntervals_data();
    void dropIntervals();
    void rowsRemovedWaitForTheNextPiece();
    void newGameWhileRowsAreShown();
    void pauseAndNewGame();
    void gameOver();
    void cellPixels();
    void shadedBlock();
    void previewSignals();
    void nextPiecePreview();
};

// A fixed style keeps the frame and palette the same on every platform, and the pixel comparisons
// against the background colour depend on both.
void TestTetrixBoard::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestTetrixBoard::init()
{
    // Runs before every test, so piece types the tests expect, such as the type 7 preview piece,
    // follow from this starting state.
    randomState = 0.33333;
}

void TestTetrixBoard::construction()
{
    // A board not wrapped in the probe checks the frame style as constructed, before any resize or
    // show.
    QTetrixBoard plain;
    QCOMPARE(plain.frameStyle(), int(QFrame::Panel | QFrame::Sunken));

    ProbeBoard board;
    QVERIFY(board.idle);
    QVERIFY(!board.paused);
    QVERIFY(!board.waitingAfterRows);
    QCOMPARE(board.dropInterval, 500);
    QVERIFY(!board.dropTimer->isActive());
    // Parented to the board, the timer is destroyed with it.
    QCOMPARE(board.dropTimer->parent(), &board);
    // Colours are indexed by cell value minus one: value 1 draws in cellColors[0] and value 7 in
    // cellColors[6], as cellPixels checks.
    QCOMPARE(board.cellColors[0], QColor(200, 100, 100));
    QCOMPARE(board.cellColors[6], QColor(218, 170, 0));
    // Sized to 153 x 333: cells of 15 x 15 from pixel 1, 1.
    QCOMPARE(board.cellWidth, 15);
    QCOMPARE(board.cellHeight, 15);
    QCOMPARE(board.originX, 1);
    QCOMPARE(board.originY, 1);

    // Starting a game spawns the first piece at column 6 and starts the timer at the level's
    // interval.
    board.start();
    QVERIFY(!board.idle);
    QCOMPARE(board.pieceColumn, 6);
    QVERIFY(board.dropTimer->isActive());
    QCOMPARE(board.dropTimer->interval(), 500);
}

// Expected outcome of one key press, declared as a metatype so it can be a QTest data column.
enum Effect { NoEffect, MovedLeft, MovedRight, SteppedDown, TurnedCounterClockwise, TurnedClockwise, Dropped };
Q_DECLARE_METATYPE(Effect)

void TestTetrixBoard::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Effect>("effect");

    QTest::newRow("Left") << int(Qt::Key_Left) << QString() << 0 << MovedLeft;
    QTest::newRow("Right") << int(Qt::Key_Right) << QString() << 0 << MovedRight;
    // Up turns counter-clockwise and Down clockwise, while D steps down in either case. Keys that
    // are not moves, like a, Escape and Return, must be rejected.
    QTest::newRow("Up") << int(Qt::Key_Up) << QString() << 0 << TurnedCounterClockwise;
    QTest::newRow("Down") << int(Qt::Key_Down) << QString() << 0 << TurnedClockwise;
    QTest::newRow("d") << int(Qt::Key_D) << QString("d") << 0 << SteppedDown;
    QTest::newRow("D") << int(Qt::Key_D) << QString("D") << int(Qt::ShiftModifier) << SteppedDown;
    QTest::newRow("Space") << int(Qt::Key_Space) << QString(" ") << 0 << Dropped;
    QTest::newRow("a") << int(Qt::Key_A) << QString("a") << 0 << NoEffect;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QString() << 0 << NoEffect;
    QTest::newRow("Return") << int(Qt::Key_Return) << QString("\r") << 0 << NoEffect;
}

void TestTetrixBoard::keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(Effect, effect);

    ProbeBoard board;
    board.start();
    // stage takes type, column and row, here type 4 at column 4, row 10. It replaces the spawned
    // piece so each key's effect is measured from a known spot.
    board.stage(4, 4, 10);
    const TetrixShape before = board.currentPiece;

    const bool accepted = board.send(key, text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(accepted, effect != NoEffect);

    // The expected shape is the old one turned the same way, so no rotated offsets are hard-coded.
    TetrixShape turned = before;
    if (effect == TurnedCounterClockwise)
        turned.turnCounterClockwise();
    if (effect == TurnedClockwise)
        turned.turnClockwise();
    if (effect == Dropped) {
        QCOMPARE(board.piecesLanded, 1);
        // Its lowest cell from row 9 to row 0: 7 for the piece, 9 for the drop.
        QCOMPARE(board.score, 16);
        // Type 4 at row 10 fills three cells in row 10 and one in row 9, since a cell's row is the
        // piece row minus its y offset. After the drop the single cell rests in row 0 under the
        // flat three in row 1.
        QCOMPARE(board.cellAt(4, 0), 4);
        QCOMPARE(board.cellAt(3, 1), 4);
        QCOMPARE(board.cellAt(4, 1), 4);
        QCOMPARE(board.cellAt(5, 1), 4);
        QCOMPARE(board.cellAt(3, 0), 0);
        return;
    }
    QCOMPARE(board.piecesLanded, 0);
    // Each comparison adds 0 or 1, so Left expects column 3, Right column 5 and every other key
    // column 4.
    QCOMPARE(board.pieceColumn, 4 - (effect == MovedLeft) + (effect == MovedRight));
    QCOMPARE(board.pieceRow, 10 - (effect == SteppedDown));
    QCOMPARE(cellsOf(board.currentPiece), cellsOf(turned));
}

void TestTetrixBoard::keysIgnored_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("before the first game") << "idle";
    QTest::newRow("paused") << "paused";
    QTest::newRow("removed rows on view") << "waiting";
    QTest::newRow("after a game") << "over";
}

// Each state must reject all six move keys and leave the piece and the landed count unchanged.
void TestTetrixBoard::keysIgnored()
{
    QFETCH(QString, state);
    ProbeBoard board;
    if (state != "idle") {
        board.start();
        board.stage(4, 4, 10);
    }
    if (state == "paused")
        board.pause();
    if (state == "waiting")
        board.waitingAfterRows = true;
    // A settled cell in the top row of spawn column 6 makes the next spawn fail and ends the game.
    // The empty-top-row count is set to 0 to match that cell.
    if (state == "over") {
        board.eraseCurrentPiece();
        // -1 means no falling piece.
        board.pieceRow = -1;
        board.cellAt(6, 21) = 1;
        board.emptyTopRows = 0;
        board.spawnPiece();
        QVERIFY(board.idle);
    }
    const int column = board.pieceColumn;
    const int row = board.pieceRow;
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_D, Qt::Key_Space})
        QVERIFY(!board.send(key));
    QCOMPARE(board.pieceColumn, column);
    QCOMPARE(board.pieceRow, row);
    QCOMPARE(board.piecesLanded, 0);
}

void TestTetrixBoard::dropIntervals_data()
{
    // The rows fit 1000 / (level + 1) milliseconds in integer arithmetic: level 2 gives 333 and
    // level 9 gives 100.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("interval");
    QTest::newRow("1") << 1 << 500;
    QTest::newRow("2") << 2 << 333;
    QTest::newRow("3") << 3 << 250;
    QTest::newRow("9") << 9 << 100;
}

void TestTetrixBoard::dropIntervals()
{
    QFETCH(int, level);
    QFETCH(int, interval);
    ProbeBoard board;
    board.start();
    QSignalSpy levels(&board, &QTetrixBoard::updateLevelSignal);
    // Called as the logic calls it on a level change: the board sets the interval, runs the timer
    // with it and emits updateLevelSignal once with the level.
    board.reportLevel(level);
    QCOMPARE(board.dropInterval, interval);
    QVERIFY(board.dropTimer->isActive());
    QCOMPARE(board.dropTimer->interval(), interval);
    QCOMPARE(levels.size(), 1);
    QCOMPARE(levels.at(0).at(0).toInt(), level);

    // The timer steps the piece down.
    const int row = board.pieceRow;
    board.timeout();
    QCOMPARE(board.pieceRow, row - 1);
}

void TestTetrixBoard::rowsRemovedWaitForTheNextPiece()
{
    ProbeBoard board;
    board.start();
    board.fillRows(4, 9);
    // The staged vertical line in gap column 9 spans rows 18 to 21, and a drop puts it in rows 0
    // to 3, completing all four rows.
    board.stage(3, 9, 20);
    QSignalSpy removed(&board, &QTetrixBoard::updateRemovedSignal);
    QSignalSpy scores(&board, &QTetrixBoard::updateScoreSignal);
    QTest::keyClick(&board, Qt::Key_Space);

    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 4);
    QCOMPARE(scores.size(), 1);
    // 7 for the landed piece, 18 for the rows its lowest cell fell (18 to 0), and 10 for each of
    // the 4 removed rows.
    QCOMPARE(scores.at(0).at(0).toInt(), 7 + 18 + 40);
    QVERIFY(board.waitingAfterRows);
    // While the cleared board is shown, the timer keeps running at 500 ms, and its timeout brings
    // in the next piece.
    QCOMPARE(board.dropTimer->interval(), 500);
    QVERIFY(board.dropTimer->isActive());
    // No falling piece meanwhile, and keys do nothing.
    QCOMPARE(board.pieceRow, -1);
    QVERIFY(!board.send(Qt::Key_Left));

    // The board is empty again: the landed line is not drawn where it was.
    const QImage image = board.grab().toImage();
    const QColor background = board.palette().color(board.backgroundRole());
    // Samples every fifth pixel across the 150 by 330 cell area.
    for (int y = 1; y < 331; y += 5) {
        for (int x = 1; x < 151; x += 5)
            QCOMPARE(image.pixelColor(x, y).name(), background.name());
    }

    // The next piece comes with the timer.
    QTRY_VERIFY_WITH_TIMEOUT(board.pieceRow != -1, 3000);
    // Once the next piece is in, the flag is cleared and the timer is back at the level's
    // interval.
    QVERIFY(!board.waitingAfterRows);
    QCOMPARE(board.dropTimer->interval(), board.dropInterval);
    QVERIFY(board.send(Qt::Key_Left));
}

void TestTetrixBoard::newGameWhileRowsAreShown()
{
    ProbeBoard board;
    board.start();
    board.fillRows(1, 9);
    board.stage(3, 9, 20);
    board.send(Qt::Key_Space);
    QVERIFY(board.waitingAfterRows);

    // Starting again clears the waiting flag and the score and spawns a fresh piece.
    board.start();
    QVERIFY(!board.waitingAfterRows);
    QCOMPARE(board.score, 0);
    const TetrixShape piece = board.currentPiece;
    const int row = board.pieceRow;
    QVERIFY(row != -1);
    // The next timeout moves the new game's piece instead of bringing
    // another one over it.
    board.timeout();
    QCOMPARE(board.pieceRow, row - 1);
    QCOMPARE(cellsOf(board.currentPiece), cellsOf(piece));
    QVERIFY(board.send(Qt::Key_Left));
}

void TestTetrixBoard::pauseAndNewGame()
{
    ProbeBoard board;
    // Pause does nothing before the first game.
    board.pause();
    QVERIFY(!board.paused);

    board.start();
    board.stage(5, 4, 10);
    board.pause();
    QVERIFY(board.paused);
    QVERIFY(!board.dropTimer->isActive());
    // Paused, the board shows no cells.
    const QImage pausedImage = board.grab().toImage();
    const QColor background = board.palette().color(board.backgroundRole());
    // Centre of the cell at column 4, 11 rows from the top, that is board row 10: x = 1 + 60 + 7 =
    // 68, y = 1 + 165 + 7 = 173, inside the staged square.
    QCOMPARE(pausedImage.pixelColor(1 + 4 * 15 + 7, 1 + 11 * 15 + 7).name(), background.name());

    // New Game does nothing while paused.
    board.start();
    QVERIFY(board.paused);
    QCOMPARE(board.pieceColumn, 4);
    QCOMPARE(board.pieceRow, 10);
    QCOMPARE(board.currentPiece.type, 5);

    board.pause();
    QVERIFY(!board.paused);
    QVERIFY(board.dropTimer->isActive());
    QCOMPARE(board.dropTimer->interval(), board.dropInterval);
    const QImage image = board.grab().toImage();
    // After unpausing, that pixel shows the square again, and type 5 draws in cellColors[4].
    QCOMPARE(image.pixelColor(1 + 4 * 15 + 7, 1 + 11 * 15 + 7).name(), board.cellColors[4].name());
}

void TestTetrixBoard::gameOver()
{
    ProbeBoard board;
    QSignalSpy over(&board, &QTetrixBoard::gameOverSignal);
    board.start();
    board.eraseCurrentPiece();
    board.pieceRow = -1;
    // A settled cell in the top row of spawn column 6; the empty-top-row count is zeroed so it no
    // longer claims row 21 is empty.
    board.cellAt(6, 21) = 1;
    board.emptyTopRows = 0;
    board.spawnPiece();
    QCOMPARE(over.size(), 1);
    QVERIFY(board.idle);
    QVERIFY(!board.dropTimer->isActive());

    // After game over, both pause and a stray timeout are ignored and the timer stays stopped.
    board.pause();
    QVERIFY(!board.paused);
    board.timeout();
    QVERIFY(!board.dropTimer->isActive());

    board.start();
    QVERIFY(!board.idle);
    QCOMPARE(board.cellAt(6, 21), 0);

    // The piece after removed rows finds no room: the timer stays off.
    board.fillRows(1, 9);
    board.stage(3, 9, 20);
    board.send(Qt::Key_Space);
    QVERIFY(board.waitingAfterRows);
    // The blocker is set while the board waits after removed rows, so the spawn that the timeout
    // triggers fails.
    board.cellAt(6, 21) = 1;
    board.emptyTopRows = 0;
    board.timeout();
    QCOMPARE(over.size(), 2);
    QVERIFY(board.idle);
    QVERIFY(!board.dropTimer->isActive());
}

void TestTetrixBoard::cellPixels()
{
    ProbeBoard board;
    // Cells set directly without a game: value 1 in the top-left cell and value 7 in the
    // bottom-right one.
    board.cellAt(0, 21) = 1;
    board.cellAt(9, 0) = 7;
    board.emptyTopRows = 0;
    const QImage image = board.grab().toImage();
    const QColor background = board.palette().color(board.backgroundRole());

    // Top-left pixel of each cell: column 0, row 21 at 1, 1, and column 9, row 0 at 1 + 9 * 15 =
    // 136, 1 + 21 * 15 = 316.
    const struct
    {
        QPoint corner;
        QColor colour;
    } cells[] = {{{1, 1}, board.cellColors[0]}, {{136, 316}, board.cellColors[6]}};
    for (const auto &cell : cells) {
        const QPoint c = cell.corner;
        // Top and left edges are lighter, including both far corners of those edges. Bottom and
        // right edges are darker from their second pixel on, and the inside keeps the plain
        // colour.
        QCOMPARE(image.pixelColor(c).name(), cell.colour.lighter(150).name());
        QCOMPARE(image.pixelColor(c + QPoint(14, 0)).name(), cell.colour.lighter(150).name());
        QCOMPARE(image.pixelColor(c + QPoint(0, 14)).name(), cell.colour.lighter(150).name());
        QCOMPARE(image.pixelColor(c + QPoint(1, 14)).name(), cell.colour.darker(200).name());
        QCOMPARE(image.pixelColor(c + QPoint(14, 14)).name(), cell.colour.darker(200).name());
        QCOMPARE(image.pixelColor(c + QPoint(14, 1)).name(), cell.colour.darker(200).name());
        QCOMPARE(image.pixelColor(c + QPoint(1, 1)).name(), cell.colour.name());
        QCOMPARE(image.pixelColor(c + QPoint(13, 13)).name(), cell.colour.name());
    }
    // Pixels just beyond each drawn cell belong to empty neighbours and show the background.
    QCOMPARE(image.pixelColor(16, 1).name(), background.name());
    QCOMPARE(image.pixelColor(1, 16).name(), background.name());
    QCOMPARE(image.pixelColor(135, 316).name(), background.name());
    QCOMPARE(image.pixelColor(136, 315).name(), background.name());
}

void TestTetrixBoard::shadedBlock()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QColor colour(100, 100, 200);
    // Arguments are x, y, width, height and colour, so the block covers x 2 to 11 and y 3 to 10.
    drawShadedBlock(&painter, 2, 3, 10, 8, colour);
    QCOMPARE(image.pixelColor(2, 10).name(), colour.lighter(150).name());
    QCOMPARE(image.pixelColor(2, 3).name(), colour.lighter(150).name());
    QCOMPARE(image.pixelColor(11, 3).name(), colour.lighter(150).name());
    QCOMPARE(image.pixelColor(3, 10).name(), colour.darker(200).name());
    QCOMPARE(image.pixelColor(11, 4).name(), colour.darker(200).name());
    QCOMPARE(image.pixelColor(3, 4).name(), colour.name());
    QCOMPARE(image.pixelColor(10, 9).name(), colour.name());
    // The pixels one right of and one below the block stay black: nothing is drawn beyond its
    // size.
    QCOMPARE(image.pixelColor(12, 3).name(), QColor(Qt::black).name());
    QCOMPARE(image.pixelColor(2, 11).name(), QColor(Qt::black).name());

    // Without a colour: the painter's background, or the widget's.
    painter.setBackground(Qt::green);
    // An invalid colour fills the block with the painter's background.
    drawShadedBlock(&painter, 2, 3, 10, 8, QColor());
    QCOMPARE(image.pixelColor(2, 3).name(), QColor(Qt::green).name());
    QCOMPARE(image.pixelColor(11, 10).name(), QColor(Qt::green).name());
    QWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), Qt::blue);
    widget.setPalette(palette);
    // Given a widget, its background-role colour is used instead of the painter's. The 4 by 4
    // block covers 0 to 3, so 3, 3 is blue and 4, 4 keeps the earlier green.
    drawShadedBlock(&painter, 0, 0, 4, 4, QColor(), &widget);
    QCOMPARE(image.pixelColor(3, 3).name(), QColor(Qt::blue).name());
    QCOMPARE(image.pixelColor(4, 4).name(), QColor(Qt::green).name());
}

void TestTetrixBoard::previewSignals()
{
    ProbeBoard board;
    QSignalSpy squares(&board, &QTetrixBoard::drawNextSquareSignal);
    // Switching the preview on emits one drawNextSquareSignal per cell of the next piece, with the
    // colour as third argument.
    board.setShowNext(true);
    QCOMPARE(squares.size(), 4);
    // From 0.33333 the next piece is of type 7.
    for (const QList<QVariant> &square : squares)
        QCOMPARE(square.at(2).value<QColor>(), QColor(218, 170, 0));
    squares.clear();
    board.updateNext();
    QCOMPARE(squares.size(), 4);
    squares.clear();
    // Switching off emits the same four squares with an invalid colour, and updateNext then emits
    // nothing.
    board.setShowNext(false);
    QCOMPARE(squares.size(), 4);
    for (const QList<QVariant> &square : squares)
        QVERIFY(!square.at(2).value<QColor>().isValid());
    squares.clear();
    board.updateNext();
    QCOMPARE(squares.size(), 0);
}

void TestTetrixBoard::nextPiecePreview()
{
    ShowNextPiece preview;
    QCOMPARE(preview.frameStyle(), int(QFrame::Panel | QFrame::Sunken));
    const QColor red(200, 100, 100);
    // Told before it has a size: kept and shown once it has one.
    preview.drawNextSquare(0, 0, red);
    preview.drawNextSquare(4, 0, red);
    preview.drawNextSquare(0, -1, red);
    QCOMPARE(preview.square(0, 0), red);
    // At 78 by 94 pixels, square (x, y) is drawn 15 by 15 from pixel 15 + 15x, 15 + 15y: square 0,
    // 0 spans 15 to 29 and square 3, 3 spans 60 to 74.
    preview.resize(78, 94);
    preview.show();
    preview.drawNextSquare(3, 3, red);

    QImage image = preview.grab().toImage();
    const QColor background = preview.palette().color(preview.backgroundRole());
    QCOMPARE(image.pixelColor(15, 15).name(), red.lighter(150).name());
    QCOMPARE(image.pixelColor(16, 16).name(), red.name());
    QCOMPARE(image.pixelColor(29, 29).name(), red.darker(200).name());
    // Pixel 30, 30 falls in square 1, 1, which was never set.
    QCOMPARE(image.pixelColor(30, 30).name(), background.name());
    QCOMPARE(image.pixelColor(60, 60).name(), red.lighter(150).name());
    QCOMPARE(image.pixelColor(74, 74).name(), red.darker(200).name());

    // An invalid colour clears the stored square, and other squares such as 3, 3 stay drawn.
    preview.drawNextSquare(0, 0, QColor());
    QVERIFY(!preview.square(0, 0).isValid());
    image = preview.grab().toImage();
    QCOMPARE(image.pixelColor(16, 16).name(), background.name());
    QCOMPARE(image.pixelColor(61, 61).name(), red.name());
}

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TestTetrixBoard)
#include "tst_tetrixboard.moc"
