#include "foundation/appsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void processPendingEvents(int maxMs)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
}

std::function<void()> eventPauses(int intervalMs)
{
    return [intervalMs, sincePause = QElapsedTimer()]() mutable {
        if (sincePause.isValid() && sincePause.elapsed() < intervalMs)
            return;
        processPendingEvents(intervalMs);
        sincePause.start();
    };
}
