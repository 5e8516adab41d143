#pragma once

#include "extraction/zipfilereader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

#include <minizip/unzip.h>

namespace platform {
class HeldFolder;
class ReadAtFile;
class ReplacementLeftovers;
}
namespace zipextraction {
class EntryTimes;
class Extractor;
class Target;
struct Outcome;
}

// The description of one zip entry as the archive stores it. Every field is
// zero or empty until `CUnzipper::currentEntryInfo` fills it.
struct ZipEntryInfo
{
    // The entry's path as the directory stores it, with both "/" and "\"
    // turned into the native separator. Names are read whole, whatever their
    // length. A name is UTF-8 when general-purpose flag bit 11 says so, else
    // it is taken as Latin-1 (one byte per character, as the installer's
    // other 8-bit texts). An Info-ZIP Unicode Path extra field (0x7075) made
    // for that name (its CRC-32 matches) gives the name in UTF-8 instead.
    QString name;
    QString comment;  // decoded like the name
    quint32 versionMadeBy = 0;
    quint32 versionNeeded = 0;
    quint32 flags = 0;  // general-purpose bit flags
    quint32 compressionMethod = 0;
    quint32 dosDateTime = 0;  // MS-DOS date in the high 16 bits, time in the low 16
    // The modification time that the extended-timestamp extra field (0x5455)
    // or the older Info-ZIP Unix one (0x5855) of the directory stores, in
    // seconds since the epoch (UTC), signed (before 1970 too); none when the
    // entry has neither. An entry that an `UnzipRun` hands back also takes
    // the local header's fields where the directory has no extended
    // timestamp: the local header's extended timestamp first, then the
    // directory's Unix field, then the local one.
    std::optional<qint64> storedTime;
    quint32 crc = 0;
    // Read through the zip library's 64-bit interface, so that the sizes of
    // a zip64 archive come whole.
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint32 internalAttributes = 0;
    quint32 externalAttributes = 0;
    // The MS-DOS directory attribute (0x10) is set, or the stored name ends
    // in a separator (archives made on Unix set no attribute).
    bool isFolder = false;
    // The entry's time as the zip library breaks it down: `month` counts
    // from 0 (January), `year` is the full year.
    quint32 second = 0;
    quint32 minute = 0;
    quint32 hour = 0;
    quint32 day = 0;
    quint32 month = 0;
    quint32 year = 0;
};

// Unpacks zip archives one at a time: open an archive, optionally choose the
// target folder, walk the entries in the archive's order, describe and
// extract each, close. Every operation answers with a bool and logs nothing;
// `errorString` tells why the last failed one failed, and the callers
// report.
//
// Extraction never writes outside the folder it is given: an entry whose
// name is absolute, starts with a drive letter or holds a ".." part (with
// "/" and "\" both taken as separators) fails, and so does one that would
// reach outside through a symbolic link already in the folder. Folders are
// made and entered by their open descriptors, never through a link, so a
// folder swapped for a link between two entries leads nothing out either.
// Links stored in an archive are written as plain files holding the link's
// text, never as links. Encrypted entries fail. An entry whose data is
// damaged, short, runs past its declared size or does not match its CRC-32
// fails, and its partial file is removed: no entry writes more than it
// declares. Entries made on Unix keep their stored rwx bits (never setuid,
// setgid or sticky, at most 0755, and a folder always lets its owner in);
// the others get 0644, folders 0755. Sizes and offsets are 64-bit: zip64
// archives and entries of 4 GiB and more extract whole.
class CUnzipper
{
    Q_DECLARE_TR_FUNCTIONS(CUnzipper)
public:
    // No archive, then `openArchive(archivePath)` when a path is given.
    explicit CUnzipper(const QString &archivePath = QString());
    virtual ~CUnzipper();

    CUnzipper(const CUnzipper &) = delete;
    CUnzipper &operator=(const CUnzipper &) = delete;

    // Closes what is open, then opens the archive. The target folder becomes
    // the archive's absolute folder + "/" + its file name up to the first "."
    // (".../base/base.1.zip" unpacks to ".../base/base"), also when the file
    // is no readable zip archive; the result tells whether it opened.
    [[nodiscard]] bool openArchive(const QString &path);
    // Closes the current entry and the archive and clears the target folder;
    // false when no archive was open.
    [[nodiscard]] bool closeArchive();

    // False, with nothing changed, when something other than a folder has
    // that name. Otherwise the folder becomes the target and is created as
    // `makeFolder` does.
    [[nodiscard]] bool setTargetFolder(const QString &folder);
    // Makes the folder held the target, until the archive is closed: it is
    // entered by its handle and never again by its path, so a folder that is
    // swapped for a link at that path later leads nothing elsewhere.
    void setTargetFolder(const platform::HeldFolder &folder);
    QString targetFolder() const;

    // Positions on the first or the next entry; false without an archive,
    // for an archive without entries, for a directory that cannot be read
    // (each with the reason in `errorString`) and after the last one. The
    // entries are those that the directory holds up to its end, as its size
    // and offset say, whatever number its end record counts.
    [[nodiscard]] bool firstEntry();
    [[nodiscard]] bool nextEntry();
    // Whether the entries were walked to the directory's end: false once
    // `nextEntry` met a directory record it cannot read, so the entries
    // after it were never seen.
    [[nodiscard]] bool directoryReadToItsEnd() const { return !m_directoryBrokeOff; }
    // Whether the last walk reached the directory's end, after its last
    // entry; then how many entries it walked, and how many the end record
    // counts.
    [[nodiscard]] bool walkedToTheEnd() const { return m_walkedToTheEnd; }
    quint64 entriesWalked() const { return m_entriesWalked; }
    quint64 entriesCounted() const { return m_directory.counted; }

    // Fills `info` (zeroed first) from the current entry's header.
    [[nodiscard]] bool currentEntryInfo(ZipEntryInfo &info);

    // Extracts the current entry below `folder`, or below the target folder
    // when none is given. A folder entry only creates its folder; a file
    // entry gets its folders made, replaces a file or link of the same path
    // (only once its data is whole and checked: an entry that fails leaves
    // the old file as it was) and takes the entry's time and permissions. Folders made or entered
    // stay open until the archive is closed or another folder is given.
    [[nodiscard]] bool extractEntry(const QString &folder = QString());

    // An installation run is every extraction between its start and
    // `removeLeftovers`, over any number of archives; the first begins when
    // the unzipper is made. A run that replaces a file by a new one writes
    // it beside the name first, and a run that was killed meanwhile left
    // that copy behind. `beginRun` begins a run that started at `startedAt`
    // (nanoseconds since the epoch on the clock of the files' times,
    // `platform::fileClockNow`): nothing changed since is taken for what a
    // killed run left.
    void beginRun(qint64 startedAt);
    // Ends the run: what killed runs left beside the names that the run
    // replaced goes, except anything an entry of the run wrote. Only while
    // no `UnzipRun` of this unzipper runs.
    void removeLeftovers();

    // Why the last operation that failed failed, in the words of the
    // system's I/O classes: "Unknown error" before any failure.
    QString errorString() const;

    // False for an empty path; an existing path: whether it is a folder;
    // otherwise the folder is created with all its missing parents.
    [[nodiscard]] static bool makeFolder(const QString &path);
    // `makeFolder` on the folder part of a file path.
    [[nodiscard]] static bool makeFileFolder(const QString &filePath);
    // Gives the file the entry's time (`entryTime`) as its modification
    // time; the access time stays. (The file system here keeps no settable
    // creation time.) False when the file cannot be opened, the stored time
    // is no valid date or setting it fails. Extraction sets the time on the
    // file it writes and needs no second open.
    [[nodiscard]] static bool applyEntryTime(const QString &filePath, const ZipEntryInfo &info);
    // The entry's time: its `storedTime` when it has one (an MS-DOS time
    // only says the local time of whoever made the archive), else its MS-DOS
    // date and time as a local time; invalid when that is no valid date.
    static QDateTime entryTime(const ZipEntryInfo &info);

private:
    friend class UnzipRun;

    void closeCurrent();
    void setError(const zipextraction::Outcome &outcome);
    // The folder cache for `folder`, opened afresh when another folder is
    // given or the folder was made anew.
    zipextraction::Target &targetFor(const QString &folder);

    unzFile handle = nullptr;
    QString m_targetFolder;
    QString m_errorString;
    bool m_directoryBrokeOff = false;
    bool m_walkedToTheEnd = false;
    bool m_withoutEntries = false;  // open, with no handle of the zip library
    quint64 m_entriesWalked = 0;  // since `firstEntry`, the current one included
    // The archive, read at offsets by the zip library and for the data.
    std::unique_ptr<platform::ReadAtFile> m_archive;
    ZipDirectory m_directory;  // where the zip archive and its directory lie in it
    std::unique_ptr<platform::ReplacementLeftovers> m_leftovers;
    std::unique_ptr<zipextraction::Target> m_target;
    QString m_targetPath;
    // Whether `m_target` is a held folder, which is never opened afresh by
    // its path.
    bool m_targetHeld = false;
    std::unique_ptr<zipextraction::Extractor> m_extractor;
    std::unique_ptr<zipextraction::EntryTimes> m_times;
};
