/*
 * Draws the frames of a wait animation: ten dots on a ring, painted with antialiasing into
 * transparent 60x60 images. waitAnimationFrames calls drawFrame once per frame number, in order.
 * Dot 0 sits at the top, and the dots follow clockwise.
 */
#include "images/waitanimation.h"

#include "images/installercolours.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int frameSize = 60;
constexpr int dotCount = 10;
// One resting frame, then one frame per dot.
constexpr int frameCount = dotCount + 1;

// The shade of a dot `behind` steps behind the running one (0 = the head).
QColor trailShade(int behind)
{
    static const QColor shades[] = {QColor(150, 205, 255), QColor(70, 160, 230), QColor(30, 120, 200),
                                    QColor(20, 85, 160)};
    constexpr int shadeCount = int(sizeof shades / sizeof shades[0]);
    // Dots four or more steps behind the head all share the darkest shade.
    return behind < shadeCount ? shades[behind] : QColor(15, 50, 110);
}

QPixmap drawFrame(int frame)
{
    QImage image(frameSize, frameSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double centre = frameSize / 2.0;
    const double ringRadius = 21.0;
    const double dotRadius = 6.0;
    const int head = frame - 1;  // no running dot on the resting frame
    for (int dot = 0; dot < dotCount; ++dot) {
        // Subtracting a quarter turn puts dot 0 at the top; since y grows downwards, a larger
        // angle goes clockwise.
        const double angle = 2.0 * M_PI * dot / dotCount - M_PI / 2.0;
        const QPointF position(centre + ringRadius * std::cos(angle), centre + ringRadius * std::sin(angle));
        // In frame 3 the head is dot 2 (shade 0), dot 1 is 1 behind, dot 9 is (2 - 9 + 10) % 10 =
        // 3 behind, and dot 3 is 9 behind.
        const QColor colour = head < 0 ? installerBlue : trailShade((head - dot + dotCount) % dotCount);
        painter.setBrush(colour);
        painter.drawEllipse(position, dotRadius, dotRadius);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QList<QPixmap> waitAnimationFrames()
{
    QList<QPixmap> frames;
    for (int frame = 0; frame < frameCount; ++frame)
        frames << drawFrame(frame);
    return frames;
}
