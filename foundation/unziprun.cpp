#include "foundation/unziprun.h"

#include "foundation/zipextraction.h"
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
// them have none; the rest keep the result of unpacking one by one.
class OrderTracker
{
public:
    qint64 dependencyOf(const EntryPlan &plan, qint64 index)
    {
        const QList<QByteArray> &parts = plan.parts;
        if (!plan.refusal.ok() || parts.isEmpty())
            return -1;
        qint64 dependency = -1;
        QByteArray key;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i)
                key += '/';
            key += parts.at(i);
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
    QHash<QByteArray, qint64> m_lastFile;
    QHash<QByteArray, qint64> m_lastAtOrBelow;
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
    bool nextSlotDone() const { return !entries.empty() && entries.front().done; }

    CUnzipper &unzipper;
    const QString folder;
    unzFile handle = nullptr;
    const platform::ReadAtFile *archive = nullptr;
    zipextraction::Target *target = nullptr;

    QMutex mutex;
    QWaitCondition workAvailable;  // for the workers: a planned entry, or the end
    QWaitCondition frontDone;      // for the collector: the next entry in order
    QWaitCondition roomFree;       // for the planner: the window has room
    QWaitCondition earlierDone;    // for a worker whose entry waits for an earlier one
    std::deque<Slot> entries;      // from the next entry to hand back on
    qint64 first = 0;              // the number of entries handed back
    qint64 planned = 0;
    qint64 claimed = 0;
    qint64 doneUpTo = 0;           // every entry before it is done
    int waitingForEarlier = 0;
    bool planningOver = false;
    bool stopped = false;

    std::vector<std::thread> threads;
};

void UnzipRun::State::plan()
{
    OrderTracker order;
    bool more = true;
    while (more) {
        {
            QMutexLocker locker(&mutex);
            while (!stopped && planned - first >= planWindow)
                roomFree.wait(&mutex);
            if (stopped)
                break;
        }
        Slot slot;
        if (!zipextraction::planCurrentEntry(handle, slot.plan))
            slot.plan.refusal = Outcome{Failure::BadHeader, 0, QString()};
        slot.dependsOn = order.dependencyOf(slot.plan, planned);
        {
            QMutexLocker locker(&mutex);
            entries.push_back(std::move(slot));
            ++planned;
            workAvailable.wakeOne();
        }
        more = unzipper.nextEntry();
    }
    QMutexLocker locker(&mutex);
    planningOver = true;
    workAvailable.wakeAll();
    frontDone.wakeAll();
}

void UnzipRun::State::extract()
{
    zipextraction::Extractor extractor;
    QMutexLocker locker(&mutex);
    for (;;) {
        while (!stopped && claimed == planned && !planningOver)
            workAvailable.wait(&mutex);
        if (stopped || claimed == planned)
            return;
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
        const Outcome outcome = target && target->isOpen()
            ? extractor.extract(slot.plan, *archive, *target)
            : Outcome{Failure::NoTarget, target ? target->error() : 0, folder};
        locker.relock();
        slot.outcome = outcome;
        slot.done = true;
        while (doneUpTo < planned && entries[size_t(doneUpTo - first)].done)
            ++doneUpTo;
        if (index == first)
            frontDone.wakeOne();
        if (waitingForEarlier > 0)
            earlierDone.wakeAll();
    }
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
    QDeadlineTimer deadline(qMax(0, waitMs));
    QMutexLocker locker(&d->mutex);
    for (;;) {
        if (d->nextSlotDone()) {
            Slot slot = std::move(d->entries.front());
            d->entries.pop_front();
            ++d->first;
            d->roomFree.wakeOne();
            locker.unlock();
            entry.info = std::move(slot.plan.info);
            entry.extracted = slot.outcome.ok();
            entry.errorString = entry.extracted ? QString() : zipextraction::describe(slot.outcome);
            return Next::Entry;
        }
        const bool noneInFlight = d->first == d->claimed;
        if (noneInFlight && (d->stopped || (d->planningOver && d->first == d->planned)))
            return Next::Finished;
        if (deadline.hasExpired())
            return Next::Waiting;
        d->frontDone.wait(&d->mutex, deadline);
    }
}
