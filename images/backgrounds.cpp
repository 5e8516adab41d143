/*
 * Paints the installer's background pictures into RGB32 images with QPainter. skinBackground picks
 * one picture by its number. Skin 0 is a white picture with a curved blue band. Skins 1 to 3 each
 * start with beginDarkCanvas, which creates the image and begins the painter on it, then add their
 * own art plus the wordmark and subtitle, and end the painter before returning. The helpers save
 * and restore painter state around their clipping, so later drawing is not clipped.
 */
#include "images/backgrounds.h"

#include "images/installercolours.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Pixel sizes: every picture is 493 high; only skin 0 uses the narrower width.
constexpr int pictureHeight = 493;
constexpr int plainWidth = 751;
constexpr int skinWidth = 1024;

// References to the two shared colours, so skins and other images stay in step.
const QColor &blue = installerBlue;
const QColor &dark = installerDark;
const QColor lightBlue(28, 168, 255);
const QColor deepBlue(0, 58, 94);
const QColor amber(232, 146, 36);
const QColor teal(0, 176, 150);

// "ZERN" in heavy letters, filled with `fill`, its baseline at `baseline`.
void drawWordmark(QPainter &painter, const QPointF &baseline, int pixelSize, const QBrush &fill)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    QPainterPath path;
    // Drawing the text as a path lets `fill` be any brush, such as the gradient from accentFill,
    // rather than only a pen colour.
    path.addText(baseline, font, QStringLiteral("ZERN"));
    painter.fillPath(path, fill);
}

void drawSubtitle(QPainter &painter, const QPointF &baseline, const QColor &colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    // Font and pen stay set on the painter after this returns.
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(baseline, QStringLiteral("INSTALLER"));
}

// Rings around `centre`, thinning and fading outwards, clipped to `area`.
void drawRings(QPainter &painter, const QRectF &area, const QPointF &centre, const QColor &colour, int count)
{
    // The clip and brush are restored afterwards, so drawing done after the rings is not clipped.
    painter.save();
    painter.setClipRect(area);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        QColor ring = colour;
        // Alpha and pen width shrink with i. For count 8, ring 7 has alpha about 0.16, width about
        // 2.9 and radius 40 + 34 * 7 = 278.
        ring.setAlphaF(0.55 - 0.45 * i / count);
        painter.setPen(QPen(ring, 9.0 - 7.0 * i / count));
        const double radius = 40.0 + 34.0 * i;
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

// The plain look: a blue band on the left with rings and the wordmark,
// ending in a soft curve towards the white page.
QImage plainBackground()
{
    QImage image(plainWidth, pictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath band;
    band.moveTo(0, 0);
    band.lineTo(168, 0);
    // The band's right edge runs from x 168 at the top to x 184 at the bottom, bulging in between.
    band.cubicTo(196, 140, 150, 330, 184, pictureHeight);
    band.lineTo(0, pictureHeight);
    band.closeSubpath();

    QLinearGradient shade(0, 0, 0, pictureHeight);
    shade.setColorAt(0.0, lightBlue);
    shade.setColorAt(0.45, blue);
    shade.setColorAt(1.0, deepBlue);
    painter.fillPath(band, shade);

    painter.save();
    painter.setClipPath(band);
    drawRings(painter, band.boundingRect(), QPointF(20, 450), Qt::white, 8);
    painter.restore();

    // A thin light edge along the curve.
    painter.setPen(QPen(QColor(28, 168, 255, 140), 3));
    painter.setBrush(Qt::NoBrush);
    QPainterPath edge;
    edge.moveTo(174, 0);
    // The same curve as the band, moved 6 pixels right.
    edge.cubicTo(202, 140, 156, 330, 190, pictureHeight);
    painter.drawPath(edge);

    drawWordmark(painter, QPointF(18, 74), 44, Qt::white);
    drawSubtitle(painter, QPointF(22, 98), QColor(255, 255, 255, 210));
    return image;
}

// The common frame of the three skins: a dark picture with a glow of the
// accent behind the art on the left and a fine accent rule along its edge.
void beginDarkCanvas(const QColor &accent, QPainter &painter, QImage &image)
{
    // The caller's image is replaced and the painter begun on it; the caller must call
    // painter.end() before returning the image.
    image = QImage(skinWidth, pictureHeight, QImage::Format_RGB32);
    image.fill(dark);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The glow centred at (150, 300) fades over radius 320 to fully transparent dark, so the
    // 390-pixel-wide fill has no visible edge.
    QRadialGradient glow(QPointF(150, 300), 320);
    QColor inner = accent;
    inner.setAlpha(90);
    glow.setColorAt(0.0, inner);
    glow.setColorAt(1.0, QColor(dark.red(), dark.green(), dark.blue(), 0));
    painter.fillRect(QRectF(0, 0, 390, pictureHeight), glow);

    QLinearGradient rule(0, 0, 0, pictureHeight);
    QColor faded = accent;
    faded.setAlpha(0);
    rule.setColorAt(0.0, faded);
    rule.setColorAt(0.5, accent);
    rule.setColorAt(1.0, faded);
    // A 2-pixel rule at x 384, fading to transparent at the top and bottom.
    painter.fillRect(QRectF(384, 0, 2, pictureHeight), rule);
}

QBrush accentFill(const QColor &accent)
{
    // Runs from y 30 to 100, which spans the letters of a 56-pixel wordmark on baseline 84.
    QLinearGradient fill(0, 30, 0, 100);
    fill.setColorAt(0.0, Qt::white);
    fill.setColorAt(1.0, accent.lighter(130));
    return fill;
}

// Skin 1: blue rings rising from the lower left.
QImage skinOne()
{
    QImage image;
    QPainter painter;
    beginDarkCanvas(blue, painter, image);
    // 11 rings from (60, 470), the largest of radius 40 + 34 * 10 = 380.
    drawRings(painter, QRectF(0, 0, 380, pictureHeight), QPointF(60, 470), lightBlue, 11);
    drawWordmark(painter, QPointF(28, 84), 56, accentFill(lightBlue));
    drawSubtitle(painter, QPointF(32, 110), lightBlue);
    painter.end();
    return image;
}

// Skin 2: amber chevrons stepping down the left side.
QImage skinTwo()
{
    QImage image;
    QPainter painter;
    beginDarkCanvas(amber, painter, image);
    painter.save();
    painter.setClipRect(QRectF(0, 0, 380, pictureHeight));
    for (int i = 0; i < 9; ++i) {
        QColor stripe = amber;
        // Opacity falls from 0.85 to 0.21 for the ninth chevron; each point sits 60 pixels below
        // its ends.
        stripe.setAlphaF(0.85 - 0.08 * i);
        painter.setPen(QPen(stripe, 10, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const double y = 160 + 36.0 * i;
        const QPointF chevron[] = {QPointF(-10, y), QPointF(120 + 8 * i, y + 60), QPointF(250 + 12 * i, y)};
        painter.drawPolyline(chevron, 3);
    }
    painter.restore();
    drawWordmark(painter, QPointF(28, 84), 56, accentFill(amber));
    drawSubtitle(painter, QPointF(32, 110), amber);
    painter.end();
    return image;
}

// Skin 3: a teal band across the top (the pages start lower in this skin)
// and a field of hexagons on the left.
QImage skinThree()
{
    QImage image;
    QPainter painter;
    beginDarkCanvas(teal, painter, image);

    QLinearGradient banner(0, 0, skinWidth, 0);
    banner.setColorAt(0.0, teal.darker(160));
    banner.setColorAt(0.4, QColor(0, 70, 62));
    banner.setColorAt(1.0, dark);
    // A 46-pixel banner with a 2-pixel teal line below it; the wordmark and subtitle sit inside
    // it.
    painter.fillRect(QRectF(0, 0, skinWidth, 46), banner);
    painter.fillRect(QRectF(0, 46, skinWidth, 2), teal);

    painter.save();
    // Starts the clip at y 60, so hexagons stay off the banner.
    painter.setClipRect(QRectF(0, 60, 380, pictureHeight - 60));
    const double r = 26;
    // Pointy-topped hexagons tile with columns sqrt(3)*r apart, odd rows shifted by half a column,
    // and rows 1.5*r apart; scaling the corners by 0.9 leaves gaps between them.
    const double w = std::sqrt(3.0) * r;
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QPointF c(col * w + (row % 2 ? w / 2 : 0), 80 + row * 1.5 * r);
            // Stronger near the lower left, fading towards the page.
            const double fade = std::max(0.0, 1.0 - std::hypot(c.x() - 20, c.y() - 470) / 430);
            // Hexagons this faint are skipped rather than drawn.
            if (fade <= 0.02)
                continue;
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                const double a = M_PI / 180 * (60 * k - 30);
                hex << c + QPointF(r * 0.9 * std::cos(a), r * 0.9 * std::sin(a));
            }
            QColor line = teal;
            line.setAlphaF(fade);
            QColor fill = teal;
            fill.setAlphaF(fade * 0.25);
            painter.setPen(QPen(line, 1.6));
            painter.setBrush(fill);
            painter.drawPolygon(hex);
        }
    }
    painter.restore();

    drawWordmark(painter, QPointF(24, 36), 30, Qt::white);
    drawSubtitle(painter, QPointF(140, 33), QColor(200, 255, 244));
    painter.end();
    return image;
}

} // namespace

QImage skinBackground(int skin)
{
    switch (skin) {
    case 0:
        return plainBackground();
    case 1:
        return skinOne();
    case 2:
        return skinTwo();
    case 3:
        return skinThree();
    default:
        // Any number other than 0 to 3 gives a null image.
        return QImage();
    }
}
