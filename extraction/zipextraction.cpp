#include "extraction/zipextraction.h"

#include "extraction/entrystreams.h"
#include "extraction/zipfilereader.h"
#include "extraction/zipformat.h"

#include "platform/heldfolder.h"
#include "platform/readatfile.h"
#include "platform/systeminfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <limits>
#include <optional>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <cerrno>
#include <cstring>

namespace zipextraction {

using zipformat::littleEndian;
using zipformat::valueOf;

namespace {

constexpr quint32 folderAttribute = 0x10;   // MS-DOS directory attribute
constexpr quint32 encryptedFlag = 0x1;      // general-purpose flag bit 0
constexpr quint32 utf8NamesFlag = 0x800;    // general-purpose flag bit 11
constexpr quint32 storedMethod = 0;
constexpr quint32 deflatedMethod = Z_DEFLATED;

// The host of "version made by" whose external attributes hold a Unix mode
// in their high 16 bits, and the parts of such a mode.
constexpr quint32 unixHost = 3;
constexpr quint32 unixTypeMask = 0170000;
constexpr quint32 unixLinkType = 0120000;
// Never setuid, setgid or sticky, never writable by others than the owner.
constexpr quint32 highestPermissions = 0755;
constexpr quint32 filePermissions = 0644;
constexpr quint32 folderPermissions = 0755;

constexpr qint64 inputBlock = 256 * 1024;
constexpr qint64 outputBlock = 512 * 1024;
// Folders held open by one target; deeper trees still work, their further
// folders are opened for each entry.
constexpr qsizetype maxHeldFolders = 512;

// The raw header of the current entry with its name, extra field and
// comment read into buffers of their real sizes, so that no name is cut or
// read past its end.
struct EntryHeader
{
    unz_file_info64 info{};
    QByteArray name;
    QByteArray extra;
    QByteArray comment;
};

// The data of the first extra field `id` in `extra`, or none.
std::optional<QByteArrayView> extraField(QByteArrayView extra, quint64 id)
{
    namespace field = zipformat::extraField;
    for (qsizetype at = 0; at + field::headerSize <= extra.size();) {
        const quint64 found = valueOf(extra.data() + at, field::id);
        const auto size = qsizetype(valueOf(extra.data() + at, field::dataLength));
        const qsizetype data = at + field::headerSize;
        at = data + size;
        if (at > extra.size())
            break;
        if (found == id)
            return extra.sliced(data, size);
    }
    return std::nullopt;
}

// The values that the directory keeps in a zip64 extra field when their own
// fields cannot hold them.
struct Zip64Values
{
    quint64 uncompressedSize = 0;
    quint64 compressedSize = 0;
    quint64 localHeader = 0;
    quint64 disk = 0;
};

// Each value whose own field holds all ones (0xFFFFFFFF, for the disk
// 0xFFFF) is in the zip64 extra field (0x0001), in the format's order:
// uncompressed size, compressed size, local header, disk. The first `known`
// values are taken from there, the others are left. False when one that
// stands in is not there.
bool applyZip64Field(QByteArrayView extra, Zip64Values &values, int known)
{
    using zipformat::inZip64;
    using zipformat::shortInZip64;
    namespace zip64Field = zipformat::zip64Field;
    const std::optional<QByteArrayView> field = extraField(extra, zip64Field::id);
    qsizetype next = 0;
    const auto take = [&](quint64 &value, quint64 standIn, int size) {
        if (value != standIn)
            return true;
        if (!field || next + size > field->size())
            return false;
        value = littleEndian(field->data() + next, size);
        next += size;
        return true;
    };
    return take(values.uncompressedSize, inZip64, zip64Field::valueSize)
        && take(values.compressedSize, inZip64, zip64Field::valueSize)
        && (known < 3 || take(values.localHeader, inZip64, zip64Field::valueSize))
        && (known < 4 || take(values.disk, shortInZip64, zip64Field::diskSize));
}

bool readEntryHeader(unzFile handle, EntryHeader &header)
{
    // Most names and extra fields fit the first try; longer ones and a
    // comment are read again whole.
    constexpr qsizetype firstTry = 512;
    header.name = QByteArray(firstTry, '\0');
    header.extra = QByteArray(firstTry, '\0');
    header.comment.clear();
    if (unzGetCurrentFileInfo64(handle, &header.info, header.name.data(), uLong(firstTry), header.extra.data(),
                                uLong(firstTry), nullptr, 0)
        != UNZ_OK)
        return false;
    const auto nameSize = qsizetype(header.info.size_filename);
    const auto extraSize = qsizetype(header.info.size_file_extra);
    const auto commentSize = qsizetype(header.info.size_file_comment);
    if (nameSize >= firstTry || extraSize > firstTry || commentSize > 0) {
        // One byte more than a text, for the terminator the library adds.
        header.name = QByteArray(nameSize + 1, '\0');
        header.extra = QByteArray(extraSize, '\0');
        header.comment = QByteArray(commentSize + 1, '\0');
        if (unzGetCurrentFileInfo64(handle, &header.info, header.name.data(), uLong(header.name.size()),
                                    header.extra.data(), uLong(header.extra.size()), header.comment.data(),
                                    uLong(header.comment.size()))
            != UNZ_OK)
            return false;
        header.comment.truncate(commentSize);
    }
    header.name.truncate(nameSize);
    header.extra.truncate(extraSize);
    // The zip library here reads the zip64 end records, but leaves the sizes
    // that the directory keeps in its zip64 extra field at their stand-in.
    Zip64Values sizes{header.info.uncompressed_size, header.info.compressed_size};
    if (!applyZip64Field(header.extra, sizes, 2))
        return false;
    header.info.uncompressed_size = sizes.uncompressedSize;
    header.info.compressed_size = sizes.compressedSize;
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

// The UTF-8 name of an Info-ZIP Unicode Path field, when it was made for the
// name that the directory stores (its CRC-32 says so); else the stored name.
QString entryName(const EntryHeader &header, quint32 flags)
{
    namespace unicodePath = zipformat::unicodePathField;
    const std::optional<QByteArrayView> field = extraField(header.extra, unicodePath::id);
    if (field && field->size() >= unicodePath::nameAt
        && valueOf(field->data(), unicodePath::version) == unicodePath::currentVersion) {
        const quint64 crc = crc32_z(0, reinterpret_cast<const Bytef *>(header.name.constData()),
                                    z_size_t(header.name.size()));
        if (valueOf(field->data(), unicodePath::nameCrc) == crc)
            return QString::fromUtf8(field->sliced(unicodePath::nameAt));
    }
    return decodeText(header.name, flags);
}

// The modification times in UTC that the extended-timestamp field (0x5455)
// and the older Info-ZIP Unix field (0x5855) of an extra-field block store.
struct StoredTimes
{
    std::optional<qint64> extended;
    std::optional<qint64> oldUnix;
};

StoredTimes storedTimes(QByteArrayView extra)
{
    namespace extended = zipformat::extendedTimeField;
    namespace oldUnix = zipformat::oldUnixField;
    StoredTimes times;
    const std::optional<QByteArrayView> extendedField = extraField(extra, extended::id);
    // A signed 32-bit count of seconds: times before 1970 are negative.
    if (extendedField && extendedField->size() >= extended::modificationTime.end()
        && (valueOf(extendedField->data(), extended::flags) & extended::modificationTimeFlag))
        times.extended = qint64(qint32(quint32(valueOf(extendedField->data(), extended::modificationTime))));
    const std::optional<QByteArrayView> oldUnixField = extraField(extra, oldUnix::id);
    if (oldUnixField && oldUnixField->size() >= oldUnix::modificationTime.end())
        times.oldUnix = qint64(valueOf(oldUnixField->data(), oldUnix::modificationTime));
    return times;
}

void fillRecord(const EntryHeader &header, ZipEntryInfo &info)
{
    const unz_file_info64 &raw = header.info;
    const auto flags = quint32(raw.flag);
    const QString name = entryName(header, flags);
    info.name = QDir::toNativeSeparators(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    info.comment = decodeText(header.comment, flags);
    info.versionMadeBy = quint32(raw.version);
    info.versionNeeded = quint32(raw.version_needed);
    info.flags = flags;
    info.compressionMethod = quint32(raw.compression_method);
    info.dosDateTime = quint32(raw.dosDate);
    const StoredTimes times = storedTimes(header.extra);
    info.storedTime = times.extended ? times.extended : times.oldUnix;
    info.crc = quint32(raw.crc);
    info.compressedSize = quint64(raw.compressed_size);
    info.uncompressedSize = quint64(raw.uncompressed_size);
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

// The stored rwx bits of an entry made on Unix, within the safe highest;
// the usual bits for the others. The owner can always enter a folder, so
// that what the archive holds below it can be unpacked.
quint32 permissionsOf(const ZipEntryInfo &info)
{
    const quint32 mode = info.externalAttributes >> 16;
    const bool unixMode = (info.versionMadeBy >> 8) == unixHost && mode != 0;
    if (info.isFolder)
        return unixMode ? ((mode & highestPermissions) | 0700) : folderPermissions;
    // A stored link becomes a plain file holding its text: no program.
    if (!unixMode || (mode & unixTypeMask) == unixLinkType)
        return filePermissions;
    return mode & highestPermissions;
}

Outcome failed(Failure failure, int error = 0, const QString &detail = QString())
{
    return Outcome{failure, error, detail};
}

QByteArray joinedParts(const QList<QByteArray> &parts, qsizetype count)
{
    QByteArray key;
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            key += '/';
        key += parts.at(i);
    }
    return key;
}

Outcome folderFailure(int error, const QList<QByteArray> &parts, qsizetype count)
{
    const QString folder = QFile::decodeName(joinedParts(parts, count));
    if (error == ELOOP)
        return failed(Failure::Outside);
    if (error == ENOTDIR)
        return failed(Failure::FileInTheWay, error, folder);
    if (isNoSpace(error))
        return failed(Failure::NoSpace, error);
    return failed(Failure::MakeFolder, error, folder);
}

} // namespace

bool relativeEntryParts(const QString &name, QList<QByteArray> &parts)
{
    if (name.contains(QChar(0)) || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    parts.clear();
    qsizetype start = 0;
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at < name.size() && name.at(at) != QLatin1Char('/') && name.at(at) != QLatin1Char('\\'))
            continue;
        const QStringView part = QStringView(name).mid(start, at - start);
        start = at + 1;
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return false;
        parts << QFile::encodeName(part.toString());
    }
    return true;
}

qint64 EntryTimes::secondsOf(quint32 dosDateTime)
{
    QDate date;
    QTime time;
    if (!dosDateAndTime(dosDateTime, date, time))
        return -1;
    constexpr qsizetype keptHours = 4096;
    const quint32 hour = dosDateTime >> 11;  // the date and the hour
    auto known = m_offsetOfHour.constFind(hour);
    if (known == m_offsetOfHour.constEnd()) {
        const QDateTime start(date, QTime(time.hour(), 0), Qt::LocalTime);
        if (!start.isValid())
            return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
        if (m_offsetOfHour.size() >= keptHours)
            m_offsetOfHour.clear();
        known = m_offsetOfHour.insert(hour, start.offsetFromUtc());
    }
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - known.value();
}

bool dosDateAndTime(quint32 dosDateTime, QDate &date, QTime &time)
{
    const quint32 dosDate = dosDateTime >> 16;
    const quint32 dosTime = dosDateTime & 0xffff;
    date = QDate(int(dosDate >> 9) + 1980, int((dosDate >> 5) & 0x0f), int(dosDate & 0x1f));
    time = QTime(int(dosTime >> 11), int((dosTime >> 5) & 0x3f), int(dosTime & 0x1f) * 2);
    return date.isValid() && time.isValid();
}

QString describe(const Outcome &outcome)
{
    const QString system = outcome.error ? platform::systemErrorText(outcome.error) : QString();
    switch (outcome.failure) {
    case Failure::None:
    case Failure::Untrusted:
        break;
    case Failure::NoArchive:
        return CUnzipper::tr("No archive is open");
    case Failure::NoEntries:
        return CUnzipper::tr("The archive has no entries");
    case Failure::BadDirectory:
        return CUnzipper::tr("The archive's directory cannot be read");
    case Failure::NoTarget:
        return CUnzipper::tr("The target folder \"%1\" cannot be made").arg(outcome.detail);
    case Failure::BadHeader:
        return CUnzipper::tr("The entry's header cannot be read");
    case Failure::OutsideArchive:
        return CUnzipper::tr("The entry's offset lies outside the archive");
    case Failure::NameRefused:
        return CUnzipper::tr("The name is refused: it is absolute, has a drive letter or a \"..\" part");
    case Failure::Outside:
        return CUnzipper::tr("The path leads outside the target folder");
    case Failure::Encrypted:
        return CUnzipper::tr("The entry is encrypted");
    case Failure::Method:
        return CUnzipper::tr("The compression method %1 is not supported").arg(outcome.detail);
    case Failure::FileInTheWay:
        return CUnzipper::tr("A file is in the way of the folder \"%1\"").arg(outcome.detail);
    case Failure::FolderInTheWay:
        return CUnzipper::tr("A folder is in the way of the file");
    case Failure::MakeFolder:
        return CUnzipper::tr("Cannot make the folder \"%1\": %2").arg(outcome.detail, system);
    case Failure::CreateFile:
        return CUnzipper::tr("Cannot create the file: %1").arg(system);
    case Failure::Read:
        return CUnzipper::tr("Cannot read the archive: %1").arg(system);
    case Failure::Damaged:
        return CUnzipper::tr("The data is damaged");
    case Failure::Short:
        return CUnzipper::tr("The data ends before the entry's declared size");
    case Failure::Over:
        return CUnzipper::tr("The data runs past the entry's declared size");
    case Failure::Crc:
        return CUnzipper::tr("The data does not match the entry's CRC-32");
    case Failure::NoSpace:
        return CUnzipper::tr("No space left on the device");
    case Failure::Write:
        return CUnzipper::tr("Cannot write the file: %1").arg(system);
    case Failure::AnotherUsers:
        return outcome.detail;
    }
    return CUnzipper::tr("Unknown error");
}

bool readEntryInfo(unzFile handle, ZipEntryInfo &info)
{
    info = ZipEntryInfo();
    EntryHeader header;
    if (!handle || !readEntryHeader(handle, header))
        return false;
    fillRecord(header, info);
    return true;
}

bool planCurrentEntry(unzFile handle, EntryTimes &times, EntryPlan &plan)
{
    plan = EntryPlan();
    EntryHeader header;
    if (!handle || !readEntryHeader(handle, header))
        return false;
    fillRecord(header, plan.info);
    plan.nameBytes = quint32(header.name.size());
    const ZipEntryInfo &info = plan.info;
    plan.permissions = permissionsOf(info);
    plan.extendedTimeInDirectory = storedTimes(header.extra).extended.has_value();
    if (info.storedTime) {
        plan.modified = info.storedTime;
    } else {
        const qint64 local = times.secondsOf(info.dosDateTime);
        if (local >= 0)
            plan.modified = local;
    }
    if (!relativeEntryParts(info.name, plan.parts)) {
        plan.refusal = failed(Failure::NameRefused);
        return true;
    }
    if (info.isFolder)
        return true;
    if (plan.parts.isEmpty())
        plan.refusal = failed(Failure::NameRefused);
    // Without a password the library would hand out the encrypted bytes.
    else if (info.flags & encryptedFlag)
        plan.refusal = failed(Failure::Encrypted);
    else if (info.compressionMethod != storedMethod && info.compressionMethod != deflatedMethod)
        plan.refusal = failed(Failure::Method, 0, QString::number(info.compressionMethod));
    // Stored data is its own size: a difference shows before it is read.
    else if (info.compressionMethod == storedMethod && info.compressedSize > info.uncompressedSize)
        plan.refusal = failed(Failure::Over);
    else if (info.compressionMethod == storedMethod && info.compressedSize < info.uncompressedSize)
        plan.refusal = failed(Failure::Short);
    if (plan.refusal.ok() && unzGetFilePos64(handle, &plan.position) != UNZ_OK)
        plan.refusal = failed(Failure::BadHeader);
    return true;
}

namespace {

// The offset of the local header of the entry whose directory record is at
// `record` of the archive, as the record says it; none when the record is
// not the planned entry's or cannot be read.
std::optional<quint64> localHeaderOf(const platform::ReadAtFile &archive, quint64 start, quint64 record,
                                     const EntryPlan &plan)
{
    namespace central = zipformat::directoryRecord;
    char fixed[central::size];
    int error = 0;
    if (archive.readAt(start + record, fixed, central::size, error) != central::size
        || valueOf(fixed, central::signatureField) != central::signature
        || valueOf(fixed, central::nameLength) != plan.nameBytes)
        return std::nullopt;
    QByteArray extra(qsizetype(valueOf(fixed, central::extraLength)), '\0');
    if (archive.readAt(start + record + central::size + plan.nameBytes, extra.data(), extra.size(), error)
        != extra.size())
        return std::nullopt;
    Zip64Values values{valueOf(fixed, central::uncompressedSize), valueOf(fixed, central::compressedSize),
                       valueOf(fixed, central::localHeaderOffset), valueOf(fixed, central::disk)};
    if (!applyZip64Field(extra, values, 4))
        return std::nullopt;
    return values.localHeader;
}

// The local header's times stand in for those the directory lacks: its
// extended timestamp before the directory's Unix field, its own Unix field
// last.
void takeLocalTimes(EntryPlan &plan, QByteArrayView localExtra)
{
    const StoredTimes local = storedTimes(localExtra);
    const std::optional<qint64> time = local.extended ? local.extended
        : plan.info.storedTime                        ? plan.info.storedTime
                                                      : local.oldUnix;
    if (time) {
        plan.info.storedTime = time;
        plan.modified = time;
    }
}

} // namespace

void locateData(unzFile handle, const platform::ReadAtFile &archive, quint64 start, EntryPlan &plan, bool seek)
{
    if (!plan.refusal.ok() || plan.info.isFolder)
        return;
    // Opened raw, the library only reads the local header, which tells
    // where the data begins.
    int method = 0;
    int level = 0;
    const bool positioned = !seek || unzGoToFilePos64(handle, &plan.position) == UNZ_OK;
    if (positioned && unzOpenCurrentFile2(handle, &method, &level, 1) == UNZ_OK) {
        plan.dataOffset = start + unzGetCurrentFileZStreamPos64(handle);
        if (!plan.extendedTimeInDirectory) {
            const int size = unzGetLocalExtrafield(handle, nullptr, 0);
            QByteArray extra(qMax(0, size), '\0');
            if (size > 0 && unzGetLocalExtrafield(handle, extra.data(), unsigned(size)) == size)
                takeLocalTimes(plan, extra);
        }
        unzCloseCurrentFile(handle);
        return;
    }
    // The library cannot find a local header whose offset is in a zip64
    // field, and refuses one whose sizes are there, or whose name differs
    // in length from the directory's. The directory's record says where the
    // header is; the header's name only serves to find the data.
    namespace local = zipformat::localHeader;
    const std::optional<quint64> at = localHeaderOf(archive, start, plan.position.pos_in_zip_directory, plan);
    // An offset past the archive's end, or one that wraps to the bytes in
    // front of it, names no header of this archive.
    const qint64 fileSize = archive.size();
    const quint64 archiveSize = fileSize > 0 && quint64(fileSize) > start ? quint64(fileSize) - start : 0;
    if (at && (*at > archiveSize || archiveSize - *at < quint64(local::size))) {
        plan.refusal = failed(Failure::OutsideArchive);
        return;
    }
    char header[local::size];
    int error = 0;
    if (at && archive.readAt(start + *at, header, local::size, error) == local::size
        && valueOf(header, local::signatureField) == local::signature) {
        const quint64 extraAt = start + *at + local::size + valueOf(header, local::nameLength);
        const auto extraSize = qsizetype(valueOf(header, local::extraLength));
        plan.dataOffset = extraAt + quint64(extraSize);
        if (!plan.extendedTimeInDirectory) {
            QByteArray extra(extraSize, '\0');
            if (archive.readAt(extraAt, extra.data(), extraSize, error) == extraSize)
                takeLocalTimes(plan, extra);
        }
        return;
    }
    plan.refusal = failed(Failure::BadHeader);
}

Target::Target(const QString &folder, platform::ReplacementLeftovers &leftovers)
    : m_path(folder)
    , m_leftovers(leftovers)
{
    int error = 0;
    m_root = std::make_shared<platform::FolderHandle>(platform::FolderHandle::open(folder, error));
    m_error = error;
}

Target::Target(const QString &folder, platform::FolderHandle root, platform::ReplacementLeftovers &leftovers)
    : m_path(folder)
    , m_root(std::make_shared<platform::FolderHandle>(std::move(root)))
    , m_leftovers(leftovers)
{
    m_error = m_root->isOpen() ? 0 : EBADF;
}

std::shared_ptr<const platform::FolderHandle> Target::folder(const QList<QByteArray> &parts, qsizetype count,
                                                             Outcome &outcome)
{
    // Start from the deepest folder on the way that is open already.
    std::shared_ptr<const platform::FolderHandle> at = m_root;
    qsizetype done = 0;
    {
        std::lock_guard locker(m_mutex);
        for (qsizetype depth = count; depth > 0; --depth) {
            const auto held = m_folders.constFind(joinedParts(parts, depth));
            if (held != m_folders.constEnd()) {
                at = held.value();
                done = depth;
                break;
            }
        }
    }
    for (; done < count; ++done) {
        int error = 0;
        auto next = std::make_shared<const platform::FolderHandle>(at->subfolder(parts.at(done), error));
        // A link made by someone else is followed only to a folder inside.
        if (error == ELOOP) {
            next = std::make_shared<const platform::FolderHandle>(
                at->linkedFolderInside(parts.at(done), *m_root, error));
            // Known as the target, so that what is kept for the target
            // alone also holds when a link leads back to it.
            if (error == 0 && next->isSameFolderAs(*m_root))
                next = m_root;
        }
        if (error != 0) {
            outcome = folderFailure(error, parts, done + 1);
            return nullptr;
        }
        // A folder that another user can change could take what is unpacked
        // into it and put their own file at its name.
        if (next != m_root) {
            const QString named = m_path + QLatin1Char('/') + QFile::decodeName(joinedParts(parts, done + 1));
            const QString untrusted = platform::whyThisRunMayNotTrust(*next, QDir::cleanPath(named));
            if (!untrusted.isEmpty()) {
                outcome = Outcome{Failure::AnotherUsers, 0, untrusted};
                return nullptr;
            }
        }
        std::lock_guard locker(m_mutex);
        const QByteArray key = joinedParts(parts, done + 1);
        const auto held = m_folders.constFind(key);
        if (held != m_folders.constEnd())
            next = held.value();  // opened by another thread meanwhile
        else if (m_folders.size() < maxHeldFolders)
            m_folders.insert(key, next);
        at = next;
    }
    return at;
}

Extractor::Extractor()
    : m_input(size_t(inputBlock))
    , m_output(size_t(outputBlock))
    , m_inflate(std::make_unique<inflate_state>())
{
}

Extractor::~Extractor() = default;

Outcome Extractor::extract(const EntryPlan &plan, const platform::ReadAtFile &archive, Target &target)
{
    if (!plan.refusal.ok())
        return plan.refusal;
    Outcome outcome;
    if (plan.info.isFolder) {
        const auto folder = target.folder(plan.parts, plan.parts.size(), outcome);
        // The target itself keeps its own permissions, also when a link
        // inside it leads back to it. Bits are kept where the file system
        // can keep them: one that cannot (FAT) still has the folder.
        if (folder && !target.isRoot(folder))
            static_cast<void>(folder->setPermissions(plan.permissions));
        return outcome;
    }
    const auto folder = target.folder(plan.parts, plan.parts.size() - 1, outcome);
    if (!folder)
        return outcome;
    // A file that holds the entry's data already stays: a repair or a
    // reinstall rewrites only what changed. When the old file changed while
    // it was compared (its own program writes it), the entry is unpacked
    // again, into a file of its own.
    outcome = unpackOnce(plan, archive, target, *folder, true);
    if (outcome.failure == Failure::Untrusted)
        outcome = unpackOnce(plan, archive, target, *folder, false);
    return outcome;
}

Outcome Extractor::unpackOnce(const EntryPlan &plan, const platform::ReadAtFile &archive, Target &target,
                              const platform::FolderHandle &folder, bool compare)
{
    const QByteArray &name = plan.parts.last();
    const quint64 size = plan.info.uncompressedSize;
    const bool comparable = compare && size <= quint64(std::numeric_limits<qint64>::max());
    platform::NewFile file;
    int error = 0;
    const auto expected = comparable ? std::optional(platform::NewFile::Expected{qint64(size), plan.info.crc})
                                     : std::nullopt;
    const bool created = file.create(folder, name, error, expected);
    target.noteWritten(plan.parts, folder, created && file.replacesAName());
    if (!created) {
        if (error == EISDIR)
            return failed(Failure::FolderInTheWay, error);
        return isNoSpace(error) ? failed(Failure::NoSpace, error) : failed(Failure::CreateFile, error);
    }
    const Outcome outcome = copyData(plan, archive, file);
    if (!outcome.ok())
        return outcome;
    const platform::NewFile::Result result = file.finish(plan.permissions, plan.modified, error);
    return writeOutcome(result, error);
}

Outcome Extractor::copyData(const EntryPlan &plan, const platform::ReadAtFile &archive, platform::NewFile &file)
{
    const ZipEntryInfo &info = plan.info;
    const bool deflated = info.compressionMethod == deflatedMethod;
    // Raw deflate data, whose CRC-32 the inflate counts as it goes.
    inflate_state &stream = *m_inflate;
    if (deflated) {
        isal_inflate_init(&stream);
        stream.crc_flag = ISAL_GZIP_NO_HDR;
    }
    const std::unique_ptr<Source> source = dataSource(archive, plan.dataOffset, info.compressedSize, m_input);
    const std::unique_ptr<Sink> sink = dataSink(file, info.uncompressedSize, m_output);

    Outcome outcome;
    const char *input = nullptr;
    qint64 inputLeft = 0;   // of the current input block
    quint64 produced = 0;   // unpacked bytes
    qint64 filled = 0;      // of the current output block
    quint32 crc = 0;        // of stored data
    bool ended = false;
    while (!ended) {
        if (inputLeft == 0 && !source->atEnd()) {
            inputLeft = source->next(input, outcome);
            if (inputLeft < 0)
                return outcome;
        }
        char *block = sink->buffer();
        const qint64 room = sink->blockSize() - filled;
        qint64 got = 0;
        if (deflated) {
            stream.next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(input));
            stream.avail_in = uint32_t(inputLeft);
            stream.next_out = reinterpret_cast<uint8_t *>(block + filled);
            stream.avail_out = uint32_t(room);
            if (isal_inflate(&stream) < 0)
                return failed(Failure::Damaged);
            got = room - qint64(stream.avail_out);
            const qint64 taken = inputLeft - qint64(stream.avail_in);
            input += taken;
            inputLeft -= taken;
            if (stream.block_state == ISAL_BLOCK_FINISH)
                ended = true;
            // The input ended before the end marker: the size and CRC tell.
            else if (got == 0 && inputLeft == 0 && source->atEnd())
                ended = true;
            // Data that the inflate neither takes nor turns into output.
            else if (got == 0 && taken == 0 && inputLeft > 0)
                return failed(Failure::Damaged);
        } else {
            got = qMin(inputLeft, room);
            // An empty entry has no data to point at.
            if (got > 0) {
                std::memcpy(block + filled, input, size_t(got));
                crc = crc32_gzip_refl(crc, reinterpret_cast<const unsigned char *>(input), uint64_t(got));
            }
            input += got;
            inputLeft -= got;
            ended = inputLeft == 0 && source->atEnd();
        }
        produced += quint64(got);
        filled += got;
        // Not a byte more than the entry declares reaches the file.
        if (produced > info.uncompressedSize)
            return failed(Failure::Over);
        const bool full = filled == sink->blockSize();
        if ((full || (ended && filled > 0)) && !sink->deliver(filled, outcome))
            return outcome;
        if (full || ended)
            filled = 0;
    }
    if (!sink->finish(outcome))
        return outcome;
    if (produced < info.uncompressedSize)
        return failed(Failure::Short);
    if ((deflated ? stream.crc : crc) != info.crc)
        return failed(Failure::Crc);
    return outcome;
}

} // namespace zipextraction
