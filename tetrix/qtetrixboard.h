#ifndef TETRIX_QTETRIXBOARD_H
#define TETRIX_QTETRIXBOARD_H

#include "tetrix/generictetrix.h"

#include <QColor>
#include <QFrame>

class QKeyEvent;
class QPainter;
class QTimer;

// The playing board: shows the game of 10 x 22 cells, drops the falling
// piece on a timer and moves it by the keyboard. Drawing requests of the game
// outside a paint event only mark the cell for repainting; the paint event
// draws the board from the game's cells.
class QTetrixBoard : public QFrame, public GenericTetrix
{
    Q_OBJECT
public:
    explicit QTetrixBoard(QWidget *parent = nullptr, const QString &name = QString());

    void beginGame() override;

public slots:
    void timeout();
    void updateNext();
    void key(QKeyEvent *event);
    void start();
    void pause();

signals:
    void gameOverSignal();
    // An invalid colour empties the preview cell.
    void drawNextSquareSignal(int x, int y, const QColor &colour);
    void updateRemovedSignal(int total);
    void updateScoreSignal(int score);
    void updateLevelSignal(int level);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawContents(QPainter *painter);

    void drawCell(int x, int y, int value) override;
    void endGame() override;
    void drawPreviewCell(int x, int y, int value) override;
    void pieceLanded(int dropHeight) override;
    void reportLinesRemoved(int total) override;
    void reportScore(int score) override;
    void reportLevel(int level) override;

    QTimer *dropTimer;
    int originX = -1;
    int originY = 30;
    int cellWidth = 20;
    int cellHeight = 20;
    int dropInterval;
    bool idle = true;
    bool paused = false;
    bool waitingAfterRows = false;
    QColor cellColors[7];
    QPainter *activePainter = nullptr;

private:
    QColor colourOf(int value) const;
};

#endif
