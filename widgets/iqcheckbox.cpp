#include "widgets/iqcheckbox.h"

#include "widgets/indicatorpalette.h"

#include <QStyleOptionButton>
#include <QStylePainter>

IQCheckBox::IQCheckBox(QWidget *parent, const QString &name)
    : QCheckBox(parent)
{
    setObjectName(name);
}

void IQCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = indicatorPalette(option.palette);
    painter.drawControl(QStyle::CE_CheckBox, option);
}
