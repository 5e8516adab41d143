#pragma once

#include <QPalette>

class QAbstractScrollArea;

// The palette to draw an indicator with: a check box's or radio button's
// box, a progress bar's groove. The style draws their frame a shade darker
// than the window colour, which vanishes when that colour is (nearly)
// black, as in the dark skins; there the frame is drawn from the text
// colour instead, which every skin keeps readable.
QPalette indicatorPalette(const QPalette &palette);

// Gives the area's scroll bars colours of their own, the same in every
// skin: light grey with dark arrows and a dark line at each end of the
// handle. In a skin's colours the style draws them white on white (with a
// skin) or blue on blue (without one).
void setReadableScrollBars(QAbstractScrollArea *area);
