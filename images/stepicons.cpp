/*
 * Builds the step icons of a progress list from XPM text arrays, each loaded into a new QPixmap on
 * every call. stepIcon selects an array by the enum value. For a failed step on a ground that is
 * not dark, edgedCross derives a copy of the cross with a white outline by testing each
 * transparent pixel against its neighbours.
 */
#include "images/stepicons.h"

namespace {

// XPM header: width, height, number of colours and characters per pixel.
const char *const waitingIcon[] = {
    "16 16 2 1",
    "  c None",
    ". c #FFFFFF",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       ..       ",
    "      ....      ",
    "      ....      ",
    "       ..       ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

const char *const runningIcon[] = {
    "16 16 3 1",
    "  c None",
    ". c #FFFFFF",
    "# c #303030",
    "                ",
    "                ",
    "                ",
    "     ......     ",
    "    ........    ",
    "   ..........   ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "    ........##  ",
    "     ......##   ",
    "      ######    ",
    "                ",
    "                "
};

const char *const okIcon[] = {
    "16 16 3 1",
    "  c None",
    ". c #FFFFFF",
    "# c #303030",
    "                ",
    "                ",
    "                ",
    "            ..  ",
    "           ...# ",
    "          ...## ",
    "          ..##  ",
    "         ...#   ",
    "  ...   ...##   ",
    "  .... ...##    ",
    "   ......##     ",
    "    ....##      ",
    "     ...#       ",
    "      ###       ",
    "                ",
    "                "
};

const char *const failedIcon[] = {
    "16 16 2 1",
    "  c None",
    "x c #E02020",
    "                ",
    "                ",
    "   x        x   ",
    "  xxx      xxx  ",
    "   xxx    xxx   ",
    "    xxx  xxx    ",
    "     xxxxxx     ",
    "      xxxx      ",
    "      xxxx      ",
    "     xxxxxx     ",
    "    xxx  xxx    ",
    "   xxx    xxx   ",
    "  xxx      xxx  ",
    "   x        x   ",
    "                ",
    "                "
};

// Below this lightness a ground is dark: the red cross stands out from it.
constexpr int darkGroundLightness = 64;

// The cross with a white line around it, one pixel wide.
QPixmap edgedCross()
{
    // ARGB32 makes the alpha readable, and opaque white can be written while the rest stays
    // transparent.
    const QImage cross = QPixmap(failedIcon).toImage().convertToFormat(QImage::Format_ARGB32);
    // Reads go to `cross` and writes to `edged`, so newly whitened pixels do not count as cross
    // and make the outline grow.
    QImage edged = cross;
    // Neighbours outside the image count as not cross.
    const auto inCross = [&cross](int x, int y) { return cross.valid(x, y) && qAlpha(cross.pixel(x, y)) != 0; };
    for (int x = 0; x < cross.width(); ++x) {
        for (int y = 0; y < cross.height(); ++y) {
            if (inCross(x, y))
                continue;
            bool touches = false;
            // Checks all eight neighbours, so pixels touching the cross only diagonally are
            // outlined too.
            for (int dx = -1; dx <= 1 && !touches; ++dx)
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    touches = inCross(x + dx, y + dy);
            if (touches)
                edged.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return QPixmap::fromImage(edged);
}

} // namespace

QPixmap stepIcon(StepIcon icon, const QColor &ground)
{
    switch (icon) {
    case StepIcon::Waiting:
        return QPixmap(waitingIcon);
    case StepIcon::Running:
        return QPixmap(runningIcon);
    case StepIcon::Ok:
        return QPixmap(okIcon);
    case StepIcon::Failed:
        // Failed, and any value outside the enum, reach the ground test below.
        break;
    }
    // The default black has lightness 0, which gives the plain cross. installerBlue (0, 117, 189)
    // has lightness (189 + 0) / 2 = 94, which gives the outlined one.
    return ground.lightness() < darkGroundLightness ? QPixmap(failedIcon) : edgedCross();
}
