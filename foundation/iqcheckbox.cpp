/*
 * Constructs the check box under `parent` and gives it `name` as its object name.
 */
#include "foundation/iqcheckbox.h"

IQCheckBox::IQCheckBox(QWidget *parent, const QString &name)
    : QCheckBox(parent)
{
    setObjectName(name);
}
