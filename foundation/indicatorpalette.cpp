#include "foundation/indicatorpalette.h"

namespace {
// Below this lightness a frame a shade darker than the window is invisible.
constexpr int darkWindowLightness = 64;
} // namespace

QPalette checkIndicatorPalette(const QPalette &palette)
{
    QPalette result = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (palette.color(group, QPalette::Window).lightness() < darkWindowLightness)
            result.setColor(group, QPalette::Window, palette.color(group, QPalette::Text));
    }
    return result;
}
