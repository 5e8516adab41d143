/*
 * A line edit that emits lostFocus after the base class has handled each focus loss.
 */
#include "wizard/focuslineedit.h"

FocusLineEdit::FocusLineEdit(QWidget *parent, const QString &name)
    : QLineEdit(parent)
{
    setObjectName(name);
}

void FocusLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}
