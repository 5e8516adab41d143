/*
 * Paints one game cell as a bevelled square, or clears it to the background when the colour is
 * invalid.
 */
#include "tetrix/shadedblock.h"

#include <QPainter>
#include <QWidget>

void drawShadedBlock(QPainter *painter, int x, int y, int w, int h, const QColor &colour,
                     const QWidget *widget)
{
    if (!colour.isValid()) {
        const QColor background =
            widget ? widget->palette().color(widget->backgroundRole()) : painter->background().color();
        painter->fillRect(x, y, w, h, background);
        return;
    }
    painter->save();
    // With antialiasing off, each edge line stays on exactly one pixel row or column.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(colour.lighter(150));
    const QPoint lightEdge[] = {{x, y + h - 1}, {x, y}, {x + w - 1, y}};
    painter->drawPolyline(lightEdge, 3);
    painter->setPen(colour.darker(200));
    const QPoint darkEdge[] = {{x + 1, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y + 1}};
    painter->drawPolyline(darkEdge, 3);
    // For w = 10 the fill covers x+1 to x+8, inside both edge lines.
    painter->fillRect(x + 1, y + 1, w - 2, h - 2, colour);
    painter->restore();
}
