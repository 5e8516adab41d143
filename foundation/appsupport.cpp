/*
 * Lets long work on the GUI thread hand time to the event loop, directly or rationed by a timer
 * held in a closure.
 */
#include "foundation/appsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void processPendingEvents(int maxMs)
{
    // Does nothing when no application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
}

std::function<void()> eventPauses(int intervalMs, std::function<void()> beforePause)
{
    // The timer starts invalid, so the first call always pauses, and it restarts after each pause.
    return [intervalMs, beforePause = std::move(beforePause), sincePause = QElapsedTimer()]() mutable {
        if (sincePause.isValid() && sincePause.elapsed() < intervalMs)
            return;
        if (beforePause)
            beforePause();
        processPendingEvents(intervalMs);
        sincePause.start();
    };
}
