#include "widgets/iqcheckbox.h"

#include "widgets/indicatorpalette.h"

#include <QPainter>
#include <QStyleOptionButton>

IQCheckBox::IQCheckBox(QWidget *parent, const QString &name)
    : QCheckBox(parent)
{
    setObjectName(name);
}

void IQCheckBox::initStyleOption(QStyleOptionButton *option) const
{
    QCheckBox::initStyleOption(option);
    option->palette = indicatorPalette(option->palette);
}

void IQCheckBox::paintEvent(QPaintEvent *event)
{
    QCheckBox::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect frame = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
