#include "foundation/cunzipper.h"

#include "foundation/pathhelpers.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr quint32 folderAttribute = 0x10;   // MS-DOS directory attribute
constexpr quint32 encryptedFlag = 0x1;      // general-purpose flag bit 0
constexpr quint32 utf8NamesFlag = 0x800;    // general-purpose flag bit 11
constexpr int copyBlockSize = 2048;

// The raw header of the current entry with its name and comment read into
// buffers of their real sizes, so that no name is cut or read past its end.
struct EntryHeader
{
    unz_file_info info{};
    QByteArray name;
    QByteArray comment;
};

bool readEntryHeader(unzFile handle, EntryHeader &header)
{
    if (unzGetCurrentFileInfo(handle, &header.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // One byte more than the text, for the terminator the library adds.
    const auto nameSize = qsizetype(header.info.size_filename);
    const auto commentSize = qsizetype(header.info.size_file_comment);
    header.name = QByteArray(nameSize + 1, '\0');
    header.comment = QByteArray(commentSize + 1, '\0');
    if (unzGetCurrentFileInfo(handle, &header.info, header.name.data(), uLong(header.name.size()),
                              nullptr, 0, header.comment.data(), uLong(header.comment.size()))
        != UNZ_OK)
        return false;
    header.name.truncate(nameSize);
    header.comment.truncate(commentSize);
    return true;
}

QString decodeText(const QByteArray &bytes, quint32 flags)
{
    return (flags & utf8NamesFlag) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool endsWithSeparator(const QString &name)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

void fillRecord(const EntryHeader &header, ZipEntryInfo &info)
{
    const unz_file_info &raw = header.info;
    const auto flags = quint32(raw.flag);
    const QString name = decodeText(header.name, flags);
    info.name = QDir::toNativeSeparators(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    info.comment = decodeText(header.comment, flags);
    info.versionMadeBy = quint32(raw.version);
    info.versionNeeded = quint32(raw.version_needed);
    info.flags = flags;
    info.compressionMethod = quint32(raw.compression_method);
    info.dosDateTime = quint32(raw.dosDate);
    info.crc = quint32(raw.crc);
    info.compressedSize = quint32(raw.compressed_size);
    info.uncompressedSize = quint32(raw.uncompressed_size);
    info.internalAttributes = quint32(raw.internal_fa);
    info.externalAttributes = quint32(raw.external_fa);
    info.isFolder = (info.externalAttributes & folderAttribute) != 0 || endsWithSeparator(name);
    info.second = quint32(raw.tmu_date.tm_sec);
    info.minute = quint32(raw.tmu_date.tm_min);
    info.hour = quint32(raw.tmu_date.tm_hour);
    info.day = quint32(raw.tmu_date.tm_mday);
    info.month = quint32(raw.tmu_date.tm_mon);
    info.year = quint32(raw.tmu_date.tm_year);
}

// The entry's path below the extraction folder, "/"-separated and possibly
// empty (the folder itself), or false when the name could lead outside the
// folder: absolute, with a drive letter, with a ".." part, or with a NUL.
bool relativeEntryPath(const QString &name, QString &relative)
{
    if (name.contains(QChar(0)) || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList parts;
    for (const QString &part : name.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            parts << part;
    }
    relative = parts.join(QLatin1Char('/'));
    return true;
}

// True when the part of `path` that exists already lies inside the folder
// whose canonical path is `canonicalFolder`: a symbolic link on the way
// must not lead the extraction out of it. What does not exist yet is made
// below that part, so it stays inside too.
bool staysInside(const QString &canonicalFolder, const QString &path)
{
    QFileInfo existing(path);
    while (!existing.exists() && !existing.isSymLink())
        existing = QFileInfo(existing.path());
    const QString canonical = existing.canonicalFilePath();
    if (canonical.isEmpty())
        return false;  // a dangling link
    if (canonical == canonicalFolder)
        return true;
    const QString prefix = canonicalFolder.endsWith(QLatin1Char('/'))
        ? canonicalFolder : canonicalFolder + QLatin1Char('/');
    return canonical.startsWith(prefix);
}

} // namespace

CUnzipper::CUnzipper(const QString &archivePath)
{
    openArchive(archivePath);
}

CUnzipper::~CUnzipper()
{
    closeArchive();
}

void CUnzipper::closeCurrent()
{
    if (handle)
        unzCloseCurrentFile(handle);
}

bool CUnzipper::openArchive(const QString &path)
{
    closeArchive();
    if (path.isEmpty())
        return false;
    const QFileInfo archive(path);
    handle = unzOpen(QFile::encodeName(archive.absoluteFilePath()).constData());
    m_targetFolder = archive.absolutePath() + QLatin1Char('/') + archive.fileName().section(QLatin1Char('.'), 0, 0);
    return handle != nullptr;
}

bool CUnzipper::closeArchive()
{
    m_targetFolder.clear();
    if (!handle)
        return false;
    closeCurrent();
    const bool closed = unzClose(handle) == UNZ_OK;
    handle = nullptr;
    return closed;
}

bool CUnzipper::setTargetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return false;
    m_targetFolder = folder;
    return makeFolder(folder);
}

QString CUnzipper::targetFolder() const
{
    return m_targetFolder;
}

bool CUnzipper::firstEntry()
{
    return handle && unzGoToFirstFile(handle) == UNZ_OK;
}

bool CUnzipper::nextEntry()
{
    return handle && unzGoToNextFile(handle) == UNZ_OK;
}

bool CUnzipper::currentEntryInfo(ZipEntryInfo &info)
{
    info = ZipEntryInfo();
    EntryHeader header;
    if (!handle || !readEntryHeader(handle, header))
        return false;
    fillRecord(header, info);
    return true;
}

bool CUnzipper::extractEntry(const QString &folder)
{
    if (!handle)
        return false;
    const QString effectiveFolder = folder.isEmpty() ? m_targetFolder : folder;
    if (!makeFolder(effectiveFolder))
        return false;
    EntryHeader header;
    if (!readEntryHeader(handle, header))
        return false;
    ZipEntryInfo info;
    fillRecord(header, info);

    QString relative;
    if (!relativeEntryPath(info.name, relative))
        return false;
    const QString canonicalFolder = QFileInfo(effectiveFolder).canonicalFilePath();
    const QString fullPath = QDir(effectiveFolder).absoluteFilePath(relative);
    if (info.isFolder)
        return staysInside(canonicalFolder, fullPath) && makeFolder(fullPath);

    // Without a password the library would hand out the encrypted bytes.
    if (relative.isEmpty() || (info.flags & encryptedFlag))
        return false;
    if (!staysInside(canonicalFolder, QFileInfo(fullPath).path()) || !makeFileFolder(fullPath))
        return false;
    const QFileInfo existing(fullPath);
    if (existing.exists() || existing.isSymLink())
        QFile::remove(fullPath);  // a failure shows when the file is created
    if (!copyCurrentEntryTo(fullPath, quint64(header.info.uncompressed_size)))
        return false;
    applyEntryTime(fullPath, info);
    return true;
}

bool CUnzipper::copyCurrentEntryTo(const QString &filePath, quint64 expectedSize)
{
    // Created afresh, so a link planted at the name is never followed.
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return false;
    char block[copyBlockSize];
    quint64 written = 0;
    bool copied = true;
    for (;;) {
        const int got = unzReadCurrentFile(handle, block, sizeof block);
        if (got == 0)
            break;
        if (got < 0 || file.write(block, got) != got) {
            copied = false;
            break;
        }
        written += quint64(got);
    }
    // The library checks the CRC-32 only when all the data was read, so an
    // entry whose data ends early is caught by its size.
    const bool closed = unzCloseCurrentFile(handle) == UNZ_OK;
    file.close();
    return copied && closed && written == expectedSize;
}

bool CUnzipper::makeFolder(const QString &path)
{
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

bool CUnzipper::applyEntryTime(const QString &filePath, const ZipEntryInfo &info)
{
    const quint32 dosDate = info.dosDateTime >> 16;
    const quint32 dosTime = info.dosDateTime & 0xffff;
    const QDate date(int(dosDate >> 9) + 1980, int((dosDate >> 5) & 0x0f), int(dosDate & 0x1f));
    const QTime time(int(dosTime >> 11), int((dosTime >> 5) & 0x3f), int(dosTime & 0x1f) * 2);
    const QDateTime moment(date, time, Qt::LocalTime);
    if (!moment.isValid())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.setFileTime(moment, QFileDevice::FileModificationTime);
}
