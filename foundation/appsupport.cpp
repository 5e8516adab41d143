#include "foundation/appsupport.h"

#include <QCoreApplication>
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

void processPendingEvents(int maxMs)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
}
