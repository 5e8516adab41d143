/*
 * Waits out a process in short local event loops, each ended by the process finishing, failing,
 * being deleted, or a timer slice.
 */
#include "foundation/processwait.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTimer>

bool waitForProcess(QProcess *process, int sliceMs)
{
    QPointer<QProcess> guard(process);
    while (guard && guard->state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(guard.data(), &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(guard.data(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(guard.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        // The timer's context is this loop, so a slice's timeout is dropped with the loop instead
        // of quitting a later one.
        QTimer::singleShot(sliceMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !guard.isNull();
}
