#pragma once

#include <QImage>

// The wizard's background pictures, drawn in code. Skin 0 (the plain look)
// is 751 x 493 pixels, blue art on white; skins 1, 2 and 3 are 1024 x 493,
// each with its own accent on dark. The art keeps to the left part (and for
// skin 3 to a band at the top) where no page widget lies; the rest is the
// skin's plain background colour. Any other skin gives a null image.
// The build draws them into PNG files (ZERNBackgroundRender), which the
// installer carries as the resources ":/backgrounds/skin0.png" to
// ":/backgrounds/skin3.png".
QImage skinBackground(int skin);
