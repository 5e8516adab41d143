#include "extraction/unziprun.h"

#include "extraction/zipextraction.h"
#include "extraction/zipfilereader.h"
#include "platform/readatfile.h"
#include "platform/pathsbelow.h"

#include <QFile>
#include <QHash>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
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
    bool dropped = false;  // not started, as the run was stopped: never handed back
};

// A part of a path as the order tracker compares it: case folded, so that
// names differing only in case, which a file system that folds case takes
// for one, keep their order too. On other file systems such names only wait
// for each other.
QByteArray foldedPart(const QByteArray &part)
{
    for (const char c : part) {
        if (uchar(c) >= 0x80)
            return QFile::encodeName(QFile::decodeName(part).toCaseFolded());
    }
    return part.toLower();
}

// Finds, for each new entry, the latest earlier entry whose order matters
// for it: a file of the same path, a file where one of its folders must go,
// or, for a file, anything at or below its path. Archives as zippers make
// them have none; the rest keep the result of unpacking one by one. Paths
// are kept as their hash values only: two paths of one value only make an
// entry wait that need not.
//
// A path through a link already in the target can reach the same file as
// another path: such an entry waits for every earlier entry and every later
// one waits for it. Links inside targets are rare, so the usual entry keeps
// running beside the others.
class OrderTracker
{
public:
    qint64 dependencyOf(const EntryPlan &plan, qint64 index, bool throughLink)
    {
        const QList<QByteArray> &parts = plan.parts;
        if (!plan.refusal.ok() || parts.isEmpty())
            return -1;
        qint64 dependency = m_lastThroughLink;
        if (throughLink) {
            dependency = index - 1;
            m_lastThroughLink = index;
        }
        QByteArray path;
        size_t key = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i)
                path += '/';
            path += foldedPart(parts.at(i));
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
    qint64 m_lastThroughLink = -1;
};

// Tells whether the folders of an entry's path go through a link that is in
// the target now. Entries make no links (a stored link becomes a file), so a
// folder missing now will be a real one; each folder is asked once.
class LinksOnTheWay
{
public:
    explicit LinksOnTheWay(const QString &target)
        : m_existing(target)
    {
    }

    bool of(const EntryPlan &plan)
    {
        if (!plan.refusal.ok())
            return false;
        // A file replaces a link of its own name; a folder entry enters it.
        const qsizetype folders = plan.info.isFolder ? plan.parts.size() : plan.parts.size() - 1;
        bool through = false;
        QByteArray path;
        for (qsizetype i = 0; i < folders && !through; ++i) {
            if (i)
                path += '/';
            path += plan.parts.at(i);
            auto known = m_folders.constFind(path);
            if (known == m_folders.constEnd()) {
                const bool link = m_existing.lookUp(path).kind == platform::PathsBelow::Kind::Link;
                known = m_folders.insert(path, link);
            }
            through = known.value();
        }
        return through;
    }

private:
    platform::PathsBelow m_existing;
    QHash<QByteArray, bool> m_folders;  // whether the folder is a link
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
    // Marks the slot done, under the lock, and wakes whoever waits for it.
    void finish(Slot &slot);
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
    quint64 archiveStart = 0;
    zipextraction::Target *target = nullptr;

    // The standard primitives, so that a race checker sees the hand-overs.
    std::mutex mutex;
    std::condition_variable workAvailable;  // for the workers: planned entries, or the end
    std::condition_variable readyToCollect; // for the collector
    std::condition_variable roomFree;       // for the planner: the window has room
    std::condition_variable earlierDone;    // for a worker whose entry waits for an earlier one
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
    LinksOnTheWay links(folder);
    zipextraction::EntryTimes times;
    std::vector<Slot> batch;
    bool more = true;
    while (more) {
        {
            std::unique_lock locker(mutex);
            while (!stopped && planned - first >= planWindow)
                roomFree.wait(locker);
            if (stopped)
                break;
        }
        // A few entries at a time, so that the workers are woken seldom.
        for (qint64 index = planned; more && batch.size() < size_t(planBatch); ++index) {
            Slot slot;
            if (!zipextraction::planCurrentEntry(handle, times, slot.plan))
                slot.plan.refusal = Outcome{Failure::BadHeader, 0, QString()};
            slot.dependsOn = order.dependencyOf(slot.plan, index, links.of(slot.plan));
            batch.push_back(std::move(slot));
            more = unzipper.nextEntry();
        }
        std::lock_guard locker(mutex);
        for (Slot &slot : batch)
            entries.push_back(std::move(slot));
        planned += qint64(batch.size());
        batch.clear();
        if (idleWorkers > 0)
            workAvailable.notify_all();
    }
    std::lock_guard locker(mutex);
    planningOver = true;
    workAvailable.notify_all();
    readyToCollect.notify_all();
}

void UnzipRun::State::extract()
{
    zipextraction::Extractor extractor;
    // A handle of its own reads the local headers, beside the others.
    const unzFile own = openZipReader(*archive, archiveStart, ZipReading::Seeking);
    std::unique_lock locker(mutex);
    for (;;) {
        while (!stopped && claimed == planned && !planningOver) {
            ++idleWorkers;
            workAvailable.wait(locker);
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
                earlierDone.wait(locker);
            --waitingForEarlier;
            // A run stopped meanwhile starts no further entry.
            if (stopped) {
                slot.dropped = true;
                finish(slot);
                continue;
            }
        }
        locker.unlock();
        Outcome outcome;
        if (!target || !target->isOpen()) {
            outcome = Outcome{Failure::NoTarget, target ? target->error() : 0, folder};
        } else {
            zipextraction::locateData(own, *archive, archiveStart, slot.plan, true);
            outcome = extractor.extract(slot.plan, *archive, *target);
        }
        locker.lock();
        slot.outcome = outcome;
        finish(slot);
    }
    locker.unlock();
    if (own)
        unzClose(own);
}

void UnzipRun::State::finish(Slot &slot)
{
    slot.done = true;
    while (doneUpTo < planned && entries[size_t(doneUpTo - first)].done)
        ++doneUpTo;
    if (collectorWaiting && worthCollecting())
        readyToCollect.notify_one();
    if (waitingForEarlier > 0)
        earlierDone.notify_all();
}

UnzipRun::UnzipRun(CUnzipper &unzipper, const QString &folder, int threads)
    : d(std::make_unique<State>(unzipper, folder))
{
    d->handle = unzipper.handle;
    d->archive = unzipper.m_archive.get();
    d->archiveStart = unzipper.m_directory.archiveStart;
    const bool held = unzipper.m_targetHeld && unzipper.m_targetPath == folder;
    if (held || CUnzipper::makeFolder(folder))
        d->target = &unzipper.targetFor(folder);
    if (!d->handle) {
        d->planningOver = true;
        return;
    }
    const int workers = entriesAtOnce(threads);
    d->threads.emplace_back([this] { d->plan(); });
    for (int i = 0; i < workers; ++i)
        d->threads.emplace_back([this] { d->extract(); });
}

int UnzipRun::entriesAtOnce(int threads)
{
    // Each worker unpacks one entry at a time.
    return threads > 0 ? threads : qMax(1, QThread::idealThreadCount());
}

UnzipRun::~UnzipRun()
{
    stop();
    for (std::thread &thread : d->threads)
        thread.join();
}

void UnzipRun::stop()
{
    std::lock_guard locker(d->mutex);
    d->stopped = true;
    d->workAvailable.notify_all();
    d->roomFree.notify_all();
}

UnzipRun::Next UnzipRun::next(UnzippedEntry &entry, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(qMax(0, waitMs));
    const auto expired = [&deadline] { return Clock::now() >= deadline; };
    while (d->collected.empty()) {
        std::unique_lock locker(d->mutex);
        for (;;) {
            if (d->nextDone() && (d->worthCollecting() || expired()))
                break;
            const bool noneInFlight = d->first == d->claimed;
            if (noneInFlight && (d->stopped || (d->planningOver && d->first == d->planned)))
                return Next::Finished;
            if (expired())
                return Next::Waiting;
            d->collectorWaiting = true;
            d->readyToCollect.wait_until(locker, deadline);
            d->collectorWaiting = false;
        }
        while (d->nextDone()) {
            if (!d->entries.front().dropped)
                d->collected.push_back(std::move(d->entries.front()));
            d->entries.pop_front();
            ++d->first;
        }
        d->roomFree.notify_one();
    }
    Slot &slot = d->collected.front();
    entry.info = std::move(slot.plan.info);
    entry.extracted = slot.outcome.ok();
    entry.errorString = entry.extracted ? QString() : zipextraction::describe(slot.outcome);
    d->collected.pop_front();
    return Next::Entry;
}
