#ifndef TETRIX_QTETRIX_H
#define TETRIX_QTETRIX_H

#include <QWidget>

class QLCDNumber;
class QPushButton;
class QTetrixBoard;
class QTime;
class ShowNextPiece;

// The game window: the board, the next-piece preview, the score, level and
// removed-rows counters and the Quit, New Game and Pause buttons. Closing it
// only hides it; showing it again pauses a running game or resumes a paused
// one.
class QTetrix : public QWidget
{
    Q_OBJECT
public:
    explicit QTetrix(QWidget *parent = nullptr, const QString &name = QString());

    // The seed of a game started at that time of day.
    static double seedForTime(const QTime &time);

public slots:
    void gameOver();
    void quit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTetrixBoard *board;
    ShowNextPiece *preview;
    QLCDNumber *scoreLcd;
    QLCDNumber *levelLcd;
    QLCDNumber *linesLcd;
    QPushButton *quitButton;
    QPushButton *newGameButton;
    QPushButton *pauseButton;
};

#endif
