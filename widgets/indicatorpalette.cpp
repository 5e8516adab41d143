#include "widgets/indicatorpalette.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {
// Below this lightness a frame a shade darker than the window is invisible.
constexpr int darkWindowLightness = 64;
} // namespace

QPalette indicatorPalette(const QPalette &palette)
{
    QPalette result = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (palette.color(group, QPalette::Window).lightness() < darkWindowLightness)
            result.setColor(group, QPalette::Window, palette.color(group, QPalette::Text));
    }
    return result;
}

void setReadableScrollBars(QAbstractScrollArea *area)
{
    // The style fills groove and handle from the button colour and frames
    // the handle a shade darker than the window colour, partly transparent:
    // dark enough here that the lines at the handle's ends stand out from
    // the groove by at least 3:1.
    QPalette palette = area->style()->standardPalette();
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    palette.setColor(QPalette::WindowText, Qt::black);
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        bar->setPalette(palette);
}
