#include "extraction/unziprun.h"

#include "extraction/zipextraction.h"
#include "extraction/zipfilereader.h"
#include "platform/folderhandle.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <thread>
#include <vector>

using zipextraction::EntryPlan;
using zipextraction::Failure;
using zipextraction::Outcome;

namespace {

// How far the planning may run ahead of the entries handed back, so that
// the memory of a run stays small however long the archive is.
constexpr qint64 planWindow = 4096;
// Entries planned before the workers hear of them, and entries done before
// the collector hears of them, unless its wait ends first or nothing more
// will come: every wake-up of a sleeping thread costs more than unpacking a
// small file.
constexpr qint64 planBatch = 32;
constexpr qint64 collectBatch = 32;

struct Slot
{
    EntryPlan plan;
    qint64 dependsOn = -1;  // an earlier entry that must be done first
    Outcome outcome;
    bool done = false;
};

// Finds, for each new entry, the latest earlier entry whose order matters
// for it: a file of the same path, a file where one of its folders must go,
// or, for a file, anything at or below its path. Archives as zippers make
// them have none; the rest keep the result of unpacking one by one. Paths
// are kept as their hash values only: two paths of one value only make an
// entry wait that need not.
class OrderTracker
{
public:
    qint64 dependencyOf(const EntryPlan &plan, qint64 index)
    {
        const QList<QByteArray> &parts = plan.parts;
        if (!plan.refusal.ok() || parts.isEmpty())
            return -1;
        qint64 dependency = -1;
        QByteArray path;
        size_t key = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i)
                path += '/';
            path += parts.at(i);
            key = qHash(path);
            dependency = qMax(dependency, m_lastFile.value(key, -1));
            if (i + 1 == parts.size() && !plan.info.isFolder)
                dependency = qMax(dependency, m_lastAtOrBelow.value(key, -1));
            m_lastAtOrBelow.insert(key, index);
        }
        if (!plan.info.isFolder)
            m_lastFile.insert(key, index);
        return dependency;
    }

private:
    QHash<size_t, qint64> m_lastFile;
    QHash<size_t, qint64> m_lastAtOrBelow;
};

} // namespace

struct UnzipRun::State
{
    State(CUnzipper &unzipper, const QString &folder)
        : unzipper(unzipper)
        , folder(folder)
    {
    }

    void plan();
    void extract();
    bool nextDone() const { return !entries.empty() && entries.front().done; }
    // Whether the collector, waiting, should look now: a batch is ready, or
    // nothing more will come. Otherwise it looks when its wait ends.
    bool worthCollecting() const
    {
        const bool allDone = doneUpTo == claimed && (stopped || (planningOver && claimed == planned));
        return nextDone() && (doneUpTo - first >= collectBatch || allDone);
    }

    CUnzipper &unzipper;
    const QString folder;
    unzFile handle = nullptr;
    const platform::ReadAtFile *archive = nullptr;
    zipextraction::Target *target = nullptr;

    QMutex mutex;
    QWaitCondition workAvailable;  // for the workers: planned entries, or the end
    QWaitCondition readyToCollect; // for the collector
    QWaitCondition roomFree;       // for the planner: the window has room
    QWaitCondition earlierDone;    // for a worker whose entry waits for an earlier one
    std::deque<Slot> entries;      // from the next entry to hand back on
    qint64 first = 0;              // the number of entries handed back
    qint64 planned = 0;
    qint64 claimed = 0;
    qint64 doneUpTo = 0;           // every entry before it is done
    int idleWorkers = 0;
    int waitingForEarlier = 0;
    bool collectorWaiting = false;
    bool planningOver = false;
    bool stopped = false;

    // The collector's entries taken out under the lock in one go.
    std::deque<Slot> collected;

    std::vector<std::thread> threads;
};

void UnzipRun::State::plan()
{
    OrderTracker order;
    zipextraction::EntryTimes times;
    std::vector<Slot> batch;
    bool more = true;
    while (more) {
        {
            QMutexLocker locker(&mutex);
            while (!stopped && planned - first >= planWindow)
                roomFree.wait(&mutex);
            if (stopped)
                break;
        }
        // A few entries at a time, so that the workers are woken seldom.
        for (qint64 index = planned; more && batch.size() < size_t(planBatch); ++index) {
            Slot slot;
            if (!zipextraction::planCurrentEntry(handle, times, slot.plan))
                slot.plan.refusal = Outcome{Failure::BadHeader, 0, QString()};
            slot.dependsOn = order.dependencyOf(slot.plan, index);
            batch.push_back(std::move(slot));
            more = unzipper.nextEntry();
        }
        QMutexLocker locker(&mutex);
        for (Slot &slot : batch)
            entries.push_back(std::move(slot));
        planned += qint64(batch.size());
        batch.clear();
        if (idleWorkers > 0)
            workAvailable.wakeAll();
    }
    QMutexLocker locker(&mutex);
    planningOver = true;
    workAvailable.wakeAll();
    readyToCollect.wakeAll();
}

void UnzipRun::State::extract()
{
    zipextraction::Extractor extractor;
    // A handle of its own reads the local headers, beside the others.
    const unzFile own = openZipReader(*archive, ZipReading::Seeking);
    QMutexLocker locker(&mutex);
    for (;;) {
        while (!stopped && claimed == planned && !planningOver) {
            ++idleWorkers;
            workAvailable.wait(&mutex);
            --idleWorkers;
        }
        if (stopped || claimed == planned)
            break;
        const qint64 index = claimed++;
        // The slot stays where it is until it is done and handed back.
        Slot &slot = entries[size_t(index - first)];
        if (slot.dependsOn >= 0) {
            ++waitingForEarlier;
            while (doneUpTo <= slot.dependsOn)
                earlierDone.wait(&mutex);
            --waitingForEarlier;
        }
        locker.unlock();
        Outcome outcome;
        if (!target || !target->isOpen()) {
            outcome = Outcome{Failure::NoTarget, target ? target->error() : 0, folder};
        } else {
            zipextraction::locateData(own, *archive, slot.plan, true);
            outcome = extractor.extract(slot.plan, *archive, *target);
        }
        locker.relock();
        slot.outcome = outcome;
        slot.done = true;
        while (doneUpTo < planned && entries[size_t(doneUpTo - first)].done)
            ++doneUpTo;
        if (collectorWaiting && worthCollecting())
            readyToCollect.wakeOne();
        if (waitingForEarlier > 0)
            earlierDone.wakeAll();
    }
    locker.unlock();
    if (own)
        unzClose(own);
}

UnzipRun::UnzipRun(CUnzipper &unzipper, const QString &folder, int threads)
    : d(std::make_unique<State>(unzipper, folder))
{
    d->handle = unzipper.handle;
    d->archive = unzipper.m_archive.get();
    if (CUnzipper::makeFolder(folder))
        d->target = &unzipper.targetFor(folder);
    if (!d->handle) {
        d->planningOver = true;
        return;
    }
    const int workers = threads > 0 ? threads : qMax(1, QThread::idealThreadCount());
    d->threads.emplace_back([this] { d->plan(); });
    for (int i = 0; i < workers; ++i)
        d->threads.emplace_back([this] { d->extract(); });
}

UnzipRun::~UnzipRun()
{
    stop();
    for (std::thread &thread : d->threads)
        thread.join();
}

void UnzipRun::stop()
{
    QMutexLocker locker(&d->mutex);
    d->stopped = true;
    d->workAvailable.wakeAll();
    d->roomFree.wakeAll();
}

UnzipRun::Next UnzipRun::next(UnzippedEntry &entry, int waitMs)
{
    if (d->collected.empty()) {
        QDeadlineTimer deadline(qMax(0, waitMs));
        QMutexLocker locker(&d->mutex);
        for (;;) {
            if (d->nextDone() && (d->worthCollecting() || deadline.hasExpired()))
                break;
            const bool noneInFlight = d->first == d->claimed;
            if (noneInFlight && (d->stopped || (d->planningOver && d->first == d->planned)))
                return Next::Finished;
            if (deadline.hasExpired())
                return Next::Waiting;
            d->collectorWaiting = true;
            d->readyToCollect.wait(&d->mutex, deadline);
            d->collectorWaiting = false;
        }
        while (d->nextDone()) {
            d->collected.push_back(std::move(d->entries.front()));
            d->entries.pop_front();
            ++d->first;
        }
        d->roomFree.wakeOne();
    }
    Slot &slot = d->collected.front();
    entry.info = std::move(slot.plan.info);
    entry.extracted = slot.outcome.ok();
    entry.errorString = entry.extracted ? QString() : zipextraction::describe(slot.outcome);
    d->collected.pop_front();
    return Next::Entry;
}
