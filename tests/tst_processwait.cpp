/*
 * Tests waitForProcess, which waits for a QProcess to finish while events keep being handled. It
 * covers three cases: a child that exits normally, the process object deleted while the wait is
 * going on, and a program that never starts.
 */
#include "foundation/processwait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

class TestProcessWait : public QObject
{
    Q_OBJECT
private slots:
    void waitsAndKeepsHandlingEvents();
    void processDeletedWhileWaiting();
    void processThatNeverStarted();
};

void TestProcessWait::waitsAndKeepsHandlingEvents()
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exit 7")});
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 20 ms timer during a 0.3 s child should tick about 15 times. Requiring more than 3 shows
    // the wait did not block the event loop.
    ticker.start(20);
    QVERIFY(waitForProcess(&process));
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitCode(), 7);
    QVERIFY2(ticks > 3, "events were not handled while waiting");
}

void TestProcessWait::processDeletedWhileWaiting()
{
    auto *owner = new QObject;
    auto *process = new QProcess(owner);
    process->start(QStringLiteral("/bin/sleep"), {QStringLiteral("5")});
    QVERIFY(process->waitForStarted());
    // Deleting the owner deletes the QProcess, its child, in the middle of the wait, and the wait
    // must then report false.
    QTimer::singleShot(100, [owner] { delete owner; });
    QVERIFY(!waitForProcess(process));
}

void TestProcessWait::processThatNeverStarted()
{
    QProcess process;
    process.start(QStringLiteral("/nonexistent/program"));
    // A start that fails still counts as a finished wait, so the result is true.
    QVERIFY(waitForProcess(&process));
}

QTEST_GUILESS_MAIN(TestProcessWait)
#include "tst_processwait.moc"
