#include "widgets/iqcheckbox.h"

#include "widgets/indicatorpalette.h"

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
