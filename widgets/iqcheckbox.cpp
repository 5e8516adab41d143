/*
 * A QCheckBox whose style option carries the indicator palette and text cut to the contents'
 * width. Painting, shownText and the focus frame all build their option through initStyleOption,
 * so they agree on what is drawn. When the text is cut, the tool tip shows the whole text. While
 * the box has focus, paintEvent adds a frame in the foreground colour.
 */
#include "widgets/iqcheckbox.h"

#include "widgets/indicatorpalette.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QToolTip>

IQCheckBox::IQCheckBox(QWidget *parent, const QString &name)
    : QCheckBox(parent)
{
    setObjectName(name);
}

QString IQCheckBox::shownText() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return option.text;
}

void IQCheckBox::initStyleOption(QStyleOptionButton *option) const
{
    QCheckBox::initStyleOption(option);
    option->palette = indicatorPalette(option->palette);
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, option, this).width();
    // With Qt::TextShowMnemonic, the accelerator's "&" is not measured as a visible character.
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, room, Qt::TextShowMnemonic);
}

bool IQCheckBox::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QString whole = text();
        // Removes each "&" not followed by another: "Save && &Quit" becomes "Save & Quit".
        whole.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), whole, this);
        return true;
    }
    return QCheckBox::event(event);
}

void IQCheckBox::paintEvent(QPaintEvent *event)
{
    QCheckBox::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame uses the style's focus rectangle for the same option the base painted with, so it
    // surrounds the text as drawn.
    const QRect frame = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // adjusted(0, 0, -1, -1) keeps the right and bottom lines inside the rectangle.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
