#pragma once

#include <QPalette>

// The palette to draw a check box's indicator with. The style draws the
// indicator's frame a shade darker than the window colour, which vanishes
// when that colour is (nearly) black, as in the dark skins; there the frame
// is drawn from the text colour instead, which every skin keeps readable.
QPalette checkIndicatorPalette(const QPalette &palette);
