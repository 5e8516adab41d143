/*
 * Keeps the main widget in a QPointer: null again once destroyed.
 */
#include "boxes/mainwidget.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> theMainWidget;
}

QWidget *mainWidget()
{
    return theMainWidget.data();
}

void setMainWidget(QWidget *widget)
{
    theMainWidget = widget;
}
