#pragma once

#include "extraction/cunzipper.h"

#include <QString>

#include <memory>

// One entry as an `UnzipRun` hands it back.
struct UnzippedEntry
{
    ZipEntryInfo info;
    bool extracted = false;
    QString errorString;  // why it was not, in the words of `CUnzipper::errorString`
};

// Extracts the entries of an open archive, from its current entry to its
// last, below a folder, several at once, and hands them back one by one in
// the archive's order. Every entry is extracted as `CUnzipper::extractEntry`
// does it, with the same safety; entries of the same path are extracted in
// the archive's order, so the later wins. The caller's thread only collects
// the entries: it can keep its windows alive in between. The unzipper
// belongs to the run until the run is destroyed.
class UnzipRun
{
public:
    // Starts at once; `threads` 0 takes one for each processor core.
    UnzipRun(CUnzipper &unzipper, const QString &folder, int threads = 0);
    // The most entries that a run started with `threads` unpacks at once.
    static int entriesAtOnce(int threads = 0);
    // Stops and waits for the entries in flight.
    ~UnzipRun();
    UnzipRun(const UnzipRun &) = delete;
    UnzipRun &operator=(const UnzipRun &) = delete;

    enum class Next {
        Entry,     // `entry` is the next one in archive order
        Waiting,   // the next one is not done yet
        Finished,  // after the last entry, or after the last one started before `stop`
    };
    // Waits at most `waitMs` for the next entry.
    Next next(UnzippedEntry &entry, int waitMs);

    // No entry is started from now on; those in flight are completed and
    // handed back.
    void stop();

private:
    struct State;
    std::unique_ptr<State> d;
};
