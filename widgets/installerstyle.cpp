#include "widgets/installerstyle.h"

#include "widgets/indicatorpalette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Above this lightness a list's ground is white or nearly so.
constexpr int lightBaseLightness = 200;

// The line around a button's face, as Fusion draws it.
QColor outlineColour(const QPalette &palette)
{
    return palette.color(QPalette::Window).darker(140);
}

// The line around the dialog's default button.
QColor defaultOutlineColour(const QPalette &palette)
{
    return palette.color(QPalette::Highlight).darker(125);
}

bool showsKeyboardFocus(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

void drawButtonFace(const QStyleOption *option, QPainter *painter)
{
    const QPalette &palette = option->palette;
    const bool down = option->state & (QStyle::State_Sunken | QStyle::State_On);
    const QColor face = palette.color(QPalette::Button);
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton)
        && (option->state & QStyle::State_Enabled);
    const QRectF outline = QRectF(option->rect).adjusted(0.5, 1.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(isDefault ? defaultOutlineColour(palette) : outlineColour(palette));
    painter->setBrush(down ? face.darker(110) : face);
    painter->drawRoundedRect(outline, 2, 2);
    // The focus in the label's colour, which reads on the face in every
    // skin.
    if (showsKeyboardFocus(option)) {
        painter->setPen(palette.color(QPalette::ButtonText));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(outline.adjusted(2, 2, -2, -2), 1, 1);
    }
    painter->restore();
}

// A list item's check box in the list's text colour, which reads on the
// list's base in every skin and on the mark of a list refused by the page
// validation; the style's own is drawn in shades lighter or darker than
// the window and text colours.
void drawItemCheck(const QStyleOption *option, QPainter *painter)
{
    const QColor ink = option->palette.color(QPalette::Text);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(ink);
    painter->setBrush(option->palette.brush(QPalette::Base));
    painter->drawRect(box);
    const qreal size = box.height();
    const qreal padding = 1 + box.width() * 0.13;
    if (option->state & QStyle::State_NoChange) {
        painter->fillRect(box.adjusted(padding, padding, -padding, -padding), ink);
    } else if (option->state & QStyle::State_On) {
        painter->setPen(QPen(ink, 1.8));
        painter->setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(padding + size * 0.11, size * 0.47);
        tick.lineTo(size * 0.5, size - padding);
        tick.lineTo(size - padding, padding);
        painter->drawPath(tick.translated(box.topLeft()));
    }
    painter->restore();
}

// The focus mark: a solid line where the style draws a faint, partly
// transparent one. On a known background (an item view's row) it is black
// or white, whichever stands out more; elsewhere (the label of a check box
// or radio button) it takes the text colour, which reads on what is behind.
void drawFocusFrame(const QStyleOptionFocusRect *focus, QPainter *painter)
{
    QColor ink = focus->palette.color(QPalette::WindowText);
    if (focus->backgroundColor.isValid())
        ink = focus->backgroundColor.lightness() < 128 ? Qt::white : Qt::black;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(ink);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(focus->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void drawHeaderSection(const QStyleOptionHeader *header, QPainter *painter)
{
    const QRect r = header->rect;
    const QColor face = header->palette.color(QPalette::Button);
    painter->save();
    painter->fillRect(r, face);
    painter->setPen(outlineColour(header->palette));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // A line between neighbouring sections.
    if (header->orientation == Qt::Horizontal && header->position != QStyleOptionHeader::End
        && header->position != QStyleOptionHeader::OnlyOneSection) {
        painter->setPen(face.darker(130));
        painter->drawLine(r.topRight(), r.bottomRight() - QPoint(0, 1));
    }
    painter->restore();
}

} // namespace

InstallerStyle::InstallerStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void InstallerStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == PE_PanelButtonCommand) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const bool flat = button && (button->features & QStyleOptionButton::Flat)
            && !(option->state & (State_Sunken | State_On));
        if (!flat)
            drawButtonFace(option, painter);
        return;
    }
    if (element == PE_IndicatorItemViewItemCheck) {
        drawItemCheck(option, painter);
        return;
    }
    if (element == PE_FrameFocusRect) {
        if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
            // A push button's face draws its own (see drawButtonFace).
            if ((option->state & State_KeyboardFocusChange) && !qobject_cast<const QPushButton *>(widget))
                drawFocusFrame(focus, painter);
            return;
        }
    }
    // A focused box or circle would take the highlight colour for its
    // frame, which is dimmer than its own on the dark skins; the mark
    // around the label shows the focus. The style draws a circle's ring a
    // shade darker than the window colour: on a white page about 2:1, too
    // faint for a control, so there the ring starts from the text colour.
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const bool faintRing = element == PE_IndicatorRadioButton
            && option->palette.color(QPalette::Window).lightness() > lightBaseLightness;
        if (button && ((option->state & State_HasFocus) || faintRing)) {
            QStyleOptionButton readable(*button);
            readable.state &= ~State_HasFocus;
            if (faintRing)
                readable.palette.setColor(QPalette::Window, option->palette.color(QPalette::Text));
            QProxyStyle::drawPrimitive(element, &readable, painter, widget);
            return;
        }
    }
    // The style draws a tree's arrow in the text colour, partly
    // transparent: on a white list the blue of the plain wizard fades below
    // a readable contrast, so there the arrow starts from a darker shade.
    if (element == PE_IndicatorBranch && (option->state & State_Children)
        && option->palette.color(QPalette::Base).lightness() > lightBaseLightness) {
        QStyleOption darker(*option);
        darker.palette.setColor(QPalette::WindowText, option->palette.color(QPalette::WindowText).darker(200));
        QProxyStyle::drawPrimitive(element, &darker, painter, widget);
        return;
    }
    if (element == PE_FrameLineEdit) {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            QStyleOptionFrame readable(*frame);
            readable.palette = indicatorPalette(frame->palette);
            QProxyStyle::drawPrimitive(element, &readable, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void InstallerStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == CE_HeaderSection) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            drawHeaderSection(header, painter);
            return;
        }
    }
    // The base style would cut a label too long for its section anywhere,
    // mid-word too: it ends in "…" instead.
    if (element == CE_HeaderLabel) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            QStyleOptionHeader elided(*header);
            int room = header->rect.width();
            if (!header->icon.isNull())
                room -= proxy()->pixelMetric(PM_SmallIconSize, header, widget) + 2;
            elided.text = header->fontMetrics.elidedText(header->text, Qt::ElideRight, room);
            QProxyStyle::drawControl(element, &elided, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void useInstallerStyle()
{
    QApplication::setStyle(new InstallerStyle);
}
