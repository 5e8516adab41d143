#ifndef TETRIX_SHADEDBLOCK_H
#define TETRIX_SHADEDBLOCK_H

#include <QColor>

class QPainter;
class QWidget;

// Draws one cell of the game: the inside in the colour, the top and left
// edges lighter, the bottom and right edges darker. An invalid colour
// empties the rectangle instead, to the widget's background when a widget is
// given, else to the painter's background.
void drawShadedBlock(QPainter *painter, int x, int y, int w, int h, const QColor &colour,
                     const QWidget *widget = nullptr);

#endif
