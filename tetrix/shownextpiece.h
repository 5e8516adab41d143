#ifndef TETRIX_SHOWNEXTPIECE_H
#define TETRIX_SHOWNEXTPIECE_H

#include <QColor>
#include <QFrame>

// The preview of the next piece: a 4 x 4 area of cells, one cell in from the
// frame. It keeps what it was told to draw and paints it when asked to.
class ShowNextPiece : public QFrame
{
    Q_OBJECT
public:
    explicit ShowNextPiece(QWidget *parent = nullptr, const QString &name = QString());

    // The colour of preview cell x, y; invalid when the cell is empty.
    QColor square(int x, int y) const;

public slots:
    // An invalid colour empties the cell.
    void drawNextSquare(int x, int y, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect squareRect(int x, int y) const;

    int cellWidth = 0;
    int cellHeight = 0;
    int originX = -1;
    int originY = 0;
    QColor squares[4][4];
};

#endif
