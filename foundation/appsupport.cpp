#include "foundation/appsupport.h"

#include <QCoreApplication>

void processPendingEvents(int maxMs)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
}
