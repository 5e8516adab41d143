/*
 * Wraps the zip library and a read-at file to open an archive, walk its central directory entry by
 * entry and extract the current entry into a folder. The constructor opens the archive; a caller
 * calls firstEntry, then nextEntry until false, and per entry reads currentEntryInfo or calls
 * extractEntry, each failure leaving a described message for errorString. An archive whose
 * directory is empty stays open with no library handle. Extraction targets are cached per folder
 * and share the leftovers record that beginRun restarts and removeLeftovers clears.
 */
#include "extraction/cunzipper.h"

#include "extraction/zipextraction.h"
#include "extraction/zipfilereader.h"
#include "extraction/zipformat.h"
#include "foundation/pathhelpers.h"
#include "platform/heldfolder.h"
#include "platform/newfile.h"
#include "platform/readatfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using zipextraction::Failure;
using zipextraction::Outcome;

CUnzipper::CUnzipper(const QString &archivePath)
    : m_archive(std::make_unique<platform::ReadAtFile>())
    , m_leftovers(std::make_unique<platform::ReplacementLeftovers>(platform::fileClockNow()))
    , m_times(std::make_unique<zipextraction::EntryTimes>())
{
    // Whether it opened shows in every operation after it and in the
    // error string.
    static_cast<void>(openArchive(archivePath));
}

CUnzipper::~CUnzipper()
{
    // Nothing open is nothing to close.
    static_cast<void>(closeArchive());
}

// Closes the entry opened for reading only when a handle exists; the library's result is not
// checked.
void CUnzipper::closeCurrent()
{
    if (handle)
        unzCloseCurrentFile(handle);
}

void CUnzipper::setError(const Outcome &outcome)
{
    m_errorString = zipextraction::describe(outcome);
}

bool CUnzipper::openArchive(const QString &path)
{
    // What was open before has nothing to do with the new archive.
    static_cast<void>(closeArchive());
    if (path.isEmpty()) {
        m_errorString = tr("No file name given");
        return false;
    }
    const QFileInfo archive(path);
    // The default target lies beside the archive and takes its file name up to the first dot:
    // /a/b/setup.v2.zip gives /a/b/setup.
    m_targetFolder = archive.absolutePath() + QLatin1Char('/') + archive.fileName().section(QLatin1Char('.'), 0, 0);
    int error = 0;
    if (m_archive->open(archive.absoluteFilePath(), error)) {
        m_directory = findZipDirectory(*m_archive);
        handle = openZipReader(*m_archive, m_directory.archiveStart, ZipReading::Walking);
    }
    // The zip library opens no archive whose end record is its first byte:
    // one without entries, alone or behind a stub. Its directory is there,
    // and empty.
    m_withoutEntries = !handle && m_directory.found && m_directory.size == 0;
    // An archive without entries counts as opened: its file stays open and the call succeeds with
    // a null handle.
    if (!handle && !m_withoutEntries) {
        m_archive->close();
        m_errorString = tr("The file is no readable zip archive");
    }
    return handle || m_withoutEntries;
}

bool CUnzipper::closeArchive()
{
    m_targetFolder.clear();
    m_target.reset();
    m_targetPath.clear();
    m_targetHeld = false;
    m_directory = ZipDirectory();
    // That archive has no library handle, so closing it means closing the file, and it counts as
    // success.
    if (m_withoutEntries) {
        m_withoutEntries = false;
        m_archive->close();
        return true;
    }
    if (!handle)
        return false;
    closeCurrent();
    const bool closed = unzClose(handle) == UNZ_OK;
    handle = nullptr;
    m_archive->close();
    return closed;
}

bool CUnzipper::setTargetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // A path that is a file fails without changing the target; otherwise the folder becomes the
    // target even when making it fails.
    if (info.exists() && !info.isDir()) {
        setError(Outcome{Failure::NoTarget, 0, folder});
        return false;
    }
    m_targetFolder = folder;
    if (makeFolder(folder))
        return true;
    setError(Outcome{Failure::NoTarget, 0, folder});
    return false;
}

void CUnzipper::setTargetFolder(const platform::HeldFolder &folder)
{
    m_targetFolder = folder.path();
    m_target = std::make_unique<zipextraction::Target>(folder.path(), folder.duplicate(), *m_leftovers);
    m_targetPath = folder.path();
    m_targetHeld = true;
}

QString CUnzipper::targetFolder() const
{
    return m_targetFolder;
}

bool CUnzipper::firstEntry()
{
    if (!handle && !m_withoutEntries) {
        setError(Outcome{Failure::NoArchive, 0, QString()});
        return false;
    }
    m_directoryBrokeOff = false;
    m_walkedToTheEnd = false;
    m_entriesWalked = 0;
    // An archive without entries always stops here, so unzGoToFirstFile is never given its null
    // handle.
    if (m_directory.size == 0) {
        m_walkedToTheEnd = true;
        setError(Outcome{Failure::NoEntries, 0, QString()});
        return false;
    }
    if (unzGoToFirstFile(handle) == UNZ_OK) {
        m_entriesWalked = 1;
        return true;
    }
    setError(Outcome{Failure::BadDirectory, 0, QString()});
    return false;
}

bool CUnzipper::nextEntry()
{
    if (!handle)
        return false;
    // The directory is walked by its size to where it ends, whatever its
    // end record counts: writers that keep no zip64 records count the
    // entries modulo 65,536 there, or put all ones.
    unz64_file_pos at{};
    if (unzGetFilePos64(handle, &at) != UNZ_OK)
        return false;
    unz_file_info64 current{};
    quint64 next = 0;
    if (unzGetCurrentFileInfo64(handle, &current, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
        // The next record follows the current one's fixed part and its name, extra field and
        // comment: a record at offset 1000 with a 10-byte name and nothing else is followed at
        // 1010 plus directoryRecord::size.
        next = at.pos_in_zip_directory + zipformat::directoryRecord::size + current.size_filename
            + current.size_file_extra + current.size_file_comment;
        // Reaching the directory's end exactly is the normal end of the walk, with no error set.
        if (next == m_directory.end()) {
            m_walkedToTheEnd = true;
            return false;
        }
    }
    const unz64_file_pos following{next, at.num_of_file + 1};
    // next stays 0 when the current record could not be read; that, a record past the end or a
    // failed jump marks the directory as broken off.
    if (next != 0 && next < m_directory.end() && unzGoToFilePos64(handle, &following) == UNZ_OK) {
        ++m_entriesWalked;
        return true;
    }
    m_directoryBrokeOff = true;
    setError(Outcome{Failure::BadDirectory, 0, QString()});
    return false;
}

bool CUnzipper::currentEntryInfo(ZipEntryInfo &info)
{
    if (zipextraction::readEntryInfo(handle, info))
        return true;
    setError(Outcome{handle ? Failure::BadHeader : Failure::NoArchive, 0, QString()});
    return false;
}

void CUnzipper::beginRun(qint64 startedAt)
{
    // Each run makes its targets afresh, so a held folder set before this call is forgotten; the
    // new leftovers record starts at startedAt.
    m_target.reset();
    m_targetPath.clear();
    m_targetHeld = false;
    m_leftovers = std::make_unique<platform::ReplacementLeftovers>(startedAt);
}

void CUnzipper::removeLeftovers()
{
    m_leftovers->remove();
}

zipextraction::Target &CUnzipper::targetFor(const QString &folder)
{
    // A folder made afresh under the same name is another folder; a held
    // one stays what it is, whatever its name names now.
    if (m_targetHeld && m_targetPath == folder)
        return *m_target;
    // Otherwise the cached target serves only the same path while isStillAt confirms it; any other
    // case replaces it and clears the held mark.
    if (!m_target || m_targetPath != folder || !m_target->isStillAt(folder)) {
        m_target = std::make_unique<zipextraction::Target>(folder, *m_leftovers);
        m_targetPath = folder;
        m_targetHeld = false;
    }
    return *m_target;
}

bool CUnzipper::extractEntry(const QString &folder)
{
    if (!handle) {
        setError(Outcome{Failure::NoArchive, 0, QString()});
        return false;
    }
    const QString effectiveFolder = folder.isEmpty() ? m_targetFolder : folder;
    const bool held = m_targetHeld && m_targetPath == effectiveFolder;
    // A held folder is used as it is; any other is made first, and failing to make it leaves no
    // target.
    zipextraction::Target *target = held || makeFolder(effectiveFolder) ? &targetFor(effectiveFolder) : nullptr;
    if (!target || !target->isOpen()) {
        setError(Outcome{Failure::NoTarget, target ? target->error() : 0, effectiveFolder});
        return false;
    }
    zipextraction::EntryPlan plan;
    if (!zipextraction::planCurrentEntry(handle, *m_times, plan)) {
        setError(Outcome{Failure::BadHeader, 0, QString()});
        return false;
    }
    zipextraction::locateData(handle, *m_archive, m_directory.archiveStart, plan, false);
    // The extractor is made on first use and kept for later entries.
    if (!m_extractor)
        m_extractor = std::make_unique<zipextraction::Extractor>();
    const Outcome outcome = m_extractor->extract(plan, *m_archive, *target);
    if (!outcome.ok())
        setError(outcome);
    return outcome.ok();
}

QString CUnzipper::errorString() const
{
    return m_errorString.isEmpty() ? tr("Unknown error") : m_errorString;
}

bool CUnzipper::makeFolder(const QString &path)
{
    // An empty path fails, an existing one succeeds only as a directory, and otherwise the whole
    // path is made.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir();
    return makeDirectoryPath(QDir(path));
}

bool CUnzipper::makeFileFolder(const QString &filePath)
{
    return makeFolder(QFileInfo(filePath).path());
}

QDateTime CUnzipper::entryTime(const ZipEntryInfo &info)
{
    // A stored time counts as seconds since the epoch and wins over the DOS date and time, which
    // are read as local time; an undecodable DOS value gives an invalid time.
    if (info.storedTime)
        return QDateTime::fromSecsSinceEpoch(*info.storedTime);
    QDate date;
    QTime time;
    return zipextraction::dosDateAndTime(info.dosDateTime, date, time) ? QDateTime(date, time, Qt::LocalTime)
                                                                       : QDateTime();
}

bool CUnzipper::applyEntryTime(const QString &filePath, const ZipEntryInfo &info)
{
    const QDateTime moment = entryTime(info);
    if (!moment.isValid())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.setFileTime(moment, QFileDevice::FileModificationTime);
}
