#pragma once

// How one zip entry is unpacked: shared by `CUnzipper`, which extracts one
// entry at a time, and `UnzipRun`, which extracts many at once.

#include "extraction/cunzipper.h"
#include "platform/folderhandle.h"
#include "platform/newfile.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <zlib.h>

struct inflate_state;

namespace zipextraction {

// Why an entry failed; `describe` words it.
enum class Failure {
    None,
    NoArchive,
    NoEntries,
    BadDirectory,
    NoTarget,
    BadHeader,
    OutsideArchive,
    NameRefused,
    Outside,
    Encrypted,
    Method,
    FileInTheWay,
    FolderInTheWay,
    MakeFolder,
    CreateFile,
    Read,
    Damaged,
    Short,
    Over,
    Crc,
    NoSpace,
    Write,
    // A folder on the way is another user's to change; the detail is why.
    AnotherUsers,
    // The old file compared with changed meanwhile: the entry is unpacked
    // again, and this never reaches the caller.
    Untrusted,
};

struct Outcome
{
    Failure failure = Failure::None;
    int error = 0;     // the system's error number, where one caused it
    QString detail;    // a folder or a method, where the text names one
    bool ok() const { return failure == Failure::None; }
};

// The date and time of an MS-DOS date (high 16 bits) and time (low 16 bits);
// false when they are no valid date and time.
bool dosDateAndTime(quint32 dosDateTime, QDate &date, QTime &time);

// The text of an outcome, as `CUnzipper::errorString` gives it.
QString describe(const Outcome &outcome);

// Everything needed to extract an entry, read from the archive's directory
// before any of its data.
struct EntryPlan
{
    ZipEntryInfo info;
    QList<QByteArray> parts;     // the path below the target, encoded; none: the target itself
    Outcome refusal;             // set when the entry fails before anything is touched
    unz64_file_pos position{};   // of its header in the archive's directory
    quint32 nameBytes = 0;       // the length of its stored name
    quint64 dataOffset = 0;      // where its stored data begins in the file, once located
    quint32 permissions = 0;
    std::optional<qint64> modified;  // seconds since the epoch; none: no valid time
    // The directory has an extended timestamp: the local header's times
    // are not looked at.
    bool extendedTimeInDirectory = false;
};

// Turns the entries' MS-DOS times, read as local times, into seconds since
// the epoch. The system's conversion of a local time asks the file system,
// each time, whether the time zone changed: this asks it once for each hour
// of a day that the entries have.
class EntryTimes
{
public:
    // -1 when it is no valid date.
    qint64 secondsOf(quint32 dosDateTime);

private:
    QHash<quint32, int> m_offsetOfHour;
};

// The entry's path below the extraction folder as its parts, encoded as file
// names are, possibly none (the folder itself); false when the name could
// lead outside the folder: absolute, with a drive letter, with a ".." part,
// or with a NUL ("/" and "\" both taken as separators).
bool relativeEntryParts(const QString &name, QList<QByteArray> &parts);

// Fills the record of the current entry of `handle`; false when its header
// cannot be read.
bool readEntryInfo(unzFile handle, ZipEntryInfo &info);
// Plans the current entry of `handle` from its header in the directory; an
// entry that must fail gets its refusal. False only when the header cannot
// be read.
bool planCurrentEntry(unzFile handle, EntryTimes &times, EntryPlan &plan);
// Finds where the data of a planned file entry begins, from its local
// header: on the current entry of `handle`, or, with `seek`, on the entry
// the plan names (`handle` may then be another handle of `archive`, whose
// zip archive begins at `start`), and takes the local header's stored
// times where the directory has no extended timestamp. A header that
// cannot be read, or one said to lie outside the archive, becomes the
// refusal.
void locateData(unzFile handle, const platform::ReadAtFile &archive, quint64 start, EntryPlan &plan, bool seek);

// The folder that entries are unpacked into, opened once, with every folder
// below it that extraction made or entered, each made and opened once. The
// folders are held open, so a folder swapped for a link later is not
// followed. Safe to use from several threads at once.
class Target
{
public:
    // Opens the existing folder; what is written below it is noted in
    // `leftovers`, the run's.
    Target(const QString &folder, platform::ReplacementLeftovers &leftovers);
    // The folder held as `root`, named `folder` in the reasons.
    Target(const QString &folder, platform::FolderHandle root, platform::ReplacementLeftovers &leftovers);

    bool isOpen() const { return m_root->isOpen(); }
    int error() const { return m_error; }
    // Whether `folder` still names the folder opened.
    bool isStillAt(const QString &folder) const { return m_root->isAt(folder); }
    // Whether `folder`, as `folder()` gave it, is the target folder itself,
    // also when a link inside led back to it.
    bool isRoot(const std::shared_ptr<const platform::FolderHandle> &folder) const { return folder == m_root; }

    // The folder that the first `count` parts lead to, each part made when it
    // is missing; in a run with administrator rights, each folder is judged
    // as it is entered, and one that another user can change fails what
    // goes into it (AnotherUsers, with the reason); a link on the way is followed only to a folder inside the
    // target, and one back to the target gives the target's own handle. Null,
    // with `outcome` set, when it cannot be had.
    std::shared_ptr<const platform::FolderHandle> folder(const QList<QByteArray> &parts, qsizetype count,
                                                         Outcome &outcome);

    // Notes for the run that the file `parts` is written into `folder`, the
    // folder its other parts lead to, and whether it replaced a name there:
    // what killed runs left beside a replaced name goes at the run's end.
    void noteWritten(const QList<QByteArray> &parts, const platform::FolderHandle &folder, bool replaced)
    {
        m_leftovers.noteWritten(folder, m_path, parts, replaced);
    }

private:
    const QString m_path;
    std::shared_ptr<const platform::FolderHandle> m_root;
    platform::ReplacementLeftovers &m_leftovers;
    int m_error = 0;
    std::mutex m_mutex;
    QHash<QByteArray, std::shared_ptr<const platform::FolderHandle>> m_folders;
};

// Extracts planned entries one after the other, with buffers and an inflate
// state kept from entry to entry. One per thread.
class Extractor
{
public:
    Extractor();
    ~Extractor();
    Extractor(const Extractor &) = delete;
    Extractor &operator=(const Extractor &) = delete;

    Outcome extract(const EntryPlan &plan, const platform::ReadAtFile &archive, Target &target);

private:
    // Unpacks the file entry into `folder`, first compared with an old file
    // of its name when `compare` is set.
    Outcome unpackOnce(const EntryPlan &plan, const platform::ReadAtFile &archive, Target &target,
                       const platform::FolderHandle &folder, bool compare);
    Outcome copyData(const EntryPlan &plan, const platform::ReadAtFile &archive, platform::NewFile &file);

    std::vector<char> m_input;
    std::vector<char> m_output;
    // Its tables and window are large: made once, reset for each entry.
    std::unique_ptr<inflate_state> m_inflate;
};

} // namespace zipextraction
