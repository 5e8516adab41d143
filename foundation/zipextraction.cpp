#include "foundation/zipextraction.h"

#include "platform/systeminfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QStringList>
#include <QWaitCondition>

#include <cerrno>
#include <cstring>
#include <deque>
#include <thread>

namespace zipextraction {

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
// From this size on an entry's bytes are checked and written by a second
// thread while the first inflates the next block.
constexpr quint64 pipelinedSize = 8u << 20;
constexpr int pipelineBuffers = 3;
// Folders held open by one target; deeper trees still work, their further
// folders are opened for each entry.
constexpr qsizetype maxHeldFolders = 512;

// The raw header of the current entry with its name and comment read into
// buffers of their real sizes, so that no name is cut or read past its end.
struct EntryHeader
{
    unz_file_info64 info{};
    QByteArray name;
    QByteArray comment;
};

bool readEntryHeader(unzFile handle, EntryHeader &header)
{
    // Most names fit the first try; a longer one is read again whole.
    constexpr qsizetype firstTry = 512;
    header.name = QByteArray(firstTry, '\0');
    header.comment.clear();
    if (unzGetCurrentFileInfo64(handle, &header.info, header.name.data(), uLong(firstTry), nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return false;
    // One byte more than the text, for the terminator the library adds.
    const auto nameSize = qsizetype(header.info.size_filename);
    const auto commentSize = qsizetype(header.info.size_file_comment);
    if (nameSize >= firstTry || commentSize > 0) {
        header.name = QByteArray(nameSize + 1, '\0');
        header.comment = QByteArray(commentSize + 1, '\0');
        if (unzGetCurrentFileInfo64(handle, &header.info, header.name.data(), uLong(header.name.size()), nullptr, 0,
                                    header.comment.data(), uLong(header.comment.size()))
            != UNZ_OK)
            return false;
        header.comment.truncate(commentSize);
    }
    header.name.truncate(nameSize);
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
    const unz_file_info64 &raw = header.info;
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

// The entry's path below the extraction folder as its parts, possibly none
// (the folder itself), or false when the name could lead outside the
// folder: absolute, with a drive letter, with a ".." part, or with a NUL.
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

// The entry's MS-DOS time, read as local time, in seconds since the epoch;
// -1 when it is no valid date.
qint64 modifiedTime(const ZipEntryInfo &info)
{
    const QDateTime moment = CUnzipper::entryTime(info);
    return moment.isValid() ? moment.toSecsSinceEpoch() : -1;
}

Outcome failed(Failure failure, int error = 0, const QString &detail = QString())
{
    return Outcome{failure, error, detail};
}

bool isNoSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Where the unpacked bytes go: counted into the CRC-32 and written, block by
// block. `buffer` is the block to fill next; `deliver` hands it over.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual char *buffer() = 0;
    virtual bool deliver(qint64 size, Outcome &outcome) = 0;
    // Waits until every block is written; false when writing failed.
    virtual bool finish(uLong &crc, Outcome &outcome) = 0;
};

Outcome writeFailure(int error)
{
    return isNoSpace(error) ? failed(Failure::NoSpace, error) : failed(Failure::Write, error);
}

// Checks and writes each block in the thread that inflates it.
class DirectSink : public Sink
{
public:
    DirectSink(platform::NewFile &file, char *block)
        : m_file(file)
        , m_block(block)
    {
    }
    char *buffer() override { return m_block; }
    bool deliver(qint64 size, Outcome &outcome) override
    {
        m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(m_block), z_size_t(size));
        int error = 0;
        if (m_file.write(m_block, size, error))
            return true;
        outcome = writeFailure(error);
        return false;
    }
    bool finish(uLong &crc, Outcome &) override
    {
        crc = m_crc;
        return true;
    }

private:
    platform::NewFile &m_file;
    char *m_block;
    uLong m_crc = crc32_z(0, nullptr, 0);
};

// Checks and writes the blocks in a thread of its own, so that a large
// entry is inflated and written at the same time.
class PipelinedSink : public Sink
{
public:
    explicit PipelinedSink(platform::NewFile &file)
        : m_file(file)
    {
        for (int i = 0; i < pipelineBuffers; ++i) {
            m_blocks.emplace_back(size_t(outputBlock));
            m_free.push_back(m_blocks.back().data());
        }
        m_current = m_free.front();
        m_free.pop_front();
        m_writer = std::thread([this] { writeBlocks(); });
    }
    ~PipelinedSink() override { stopWriter(); }

    char *buffer() override { return m_current; }

    bool deliver(qint64 size, Outcome &outcome) override
    {
        QMutexLocker locker(&m_mutex);
        m_full.push_back({m_current, size});
        m_changed.wakeAll();
        while (m_free.empty() && m_error == 0)
            m_changed.wait(&m_mutex);
        if (m_error != 0) {
            outcome = writeFailure(m_error);
            return false;
        }
        m_current = m_free.front();
        m_free.pop_front();
        return true;
    }

    bool finish(uLong &crc, Outcome &outcome) override
    {
        stopWriter();
        crc = m_crc;
        if (m_error == 0)
            return true;
        outcome = writeFailure(m_error);
        return false;
    }

private:
    struct Block
    {
        char *data;
        qint64 size;
    };

    void stopWriter()
    {
        if (!m_writer.joinable())
            return;
        {
            QMutexLocker locker(&m_mutex);
            m_ending = true;
            m_changed.wakeAll();
        }
        m_writer.join();
    }

    void writeBlocks()
    {
        QMutexLocker locker(&m_mutex);
        for (;;) {
            while (m_full.empty() && !m_ending)
                m_changed.wait(&m_mutex);
            if (m_full.empty())
                return;
            const Block block = m_full.front();
            m_full.pop_front();
            locker.unlock();
            int error = 0;
            if (m_error == 0) {
                m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(block.data), z_size_t(block.size));
                m_file.write(block.data, block.size, error);
            }
            locker.relock();
            if (error != 0)
                m_error = error;
            m_free.push_back(block.data);
            m_changed.wakeAll();
        }
    }

    platform::NewFile &m_file;
    std::vector<std::vector<char>> m_blocks;
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<char *> m_free;
    std::deque<Block> m_full;
    char *m_current = nullptr;
    bool m_ending = false;
    int m_error = 0;  // written by the writer under the lock
    uLong m_crc = crc32_z(0, nullptr, 0);  // the writer's alone until it ends
    std::thread m_writer;
};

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

QString describe(const Outcome &outcome)
{
    const QString system = outcome.error ? platform::systemErrorText(outcome.error) : QString();
    switch (outcome.failure) {
    case Failure::None:
        break;
    case Failure::NoArchive:
        return CUnzipper::tr("No archive is open");
    case Failure::NoTarget:
        return CUnzipper::tr("The target folder \"%1\" cannot be made").arg(outcome.detail);
    case Failure::BadHeader:
        return CUnzipper::tr("The entry's header cannot be read");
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

bool planCurrentEntry(unzFile handle, EntryPlan &plan)
{
    plan = EntryPlan();
    if (!readEntryInfo(handle, plan.info))
        return false;
    const ZipEntryInfo &info = plan.info;
    plan.permissions = permissionsOf(info);
    plan.modified = modifiedTime(info);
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

void locateData(unzFile handle, EntryPlan &plan, bool seek)
{
    if (!plan.refusal.ok() || plan.info.isFolder)
        return;
    // Opened raw, the library only reads the local header, which tells
    // where the data begins.
    int method = 0;
    int level = 0;
    if ((seek && unzGoToFilePos64(handle, &plan.position) != UNZ_OK)
        || unzOpenCurrentFile2(handle, &method, &level, 1) != UNZ_OK) {
        plan.refusal = failed(Failure::BadHeader);
        return;
    }
    plan.dataOffset = unzGetCurrentFileZStreamPos64(handle);
    unzCloseCurrentFile(handle);
}

Target::Target(const QString &folder)
{
    int error = 0;
    m_root = std::make_shared<platform::FolderHandle>(platform::FolderHandle::open(folder, error));
    m_error = error;
}

std::shared_ptr<const platform::FolderHandle> Target::folder(const QList<QByteArray> &parts, qsizetype count,
                                                             Outcome &outcome)
{
    // Start from the deepest folder on the way that is open already.
    std::shared_ptr<const platform::FolderHandle> at = m_root;
    qsizetype done = 0;
    {
        QMutexLocker locker(&m_mutex);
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
        if (error == ELOOP)
            next = std::make_shared<const platform::FolderHandle>(
                at->linkedFolderInside(parts.at(done), *m_root, error));
        if (error != 0) {
            outcome = folderFailure(error, parts, done + 1);
            return nullptr;
        }
        QMutexLocker locker(&m_mutex);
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
{
}

Extractor::~Extractor()
{
    if (m_streamReady)
        inflateEnd(&m_stream);
}

Outcome Extractor::extract(const EntryPlan &plan, const platform::ReadAtFile &archive, Target &target)
{
    if (!plan.refusal.ok())
        return plan.refusal;
    Outcome outcome;
    if (plan.info.isFolder) {
        const auto folder = target.folder(plan.parts, plan.parts.size(), outcome);
        // The target itself keeps its own permissions.
        if (folder && !plan.parts.isEmpty())
            folder->setPermissions(plan.permissions);
        return outcome;
    }
    const auto folder = target.folder(plan.parts, plan.parts.size() - 1, outcome);
    if (!folder)
        return outcome;
    platform::NewFile file;
    int error = 0;
    if (!file.create(*folder, plan.parts.last(), error)) {
        if (error == EISDIR)
            return failed(Failure::FolderInTheWay, error);
        return isNoSpace(error) ? failed(Failure::NoSpace, error) : failed(Failure::CreateFile, error);
    }
    outcome = copyData(plan, archive, file);
    if (!outcome.ok()) {
        file.discard();
        return outcome;
    }
    if (!file.finish(plan.permissions, plan.modified, error))
        return writeFailure(error);
    return outcome;
}

Outcome Extractor::copyData(const EntryPlan &plan, const platform::ReadAtFile &archive, platform::NewFile &file)
{
    const ZipEntryInfo &info = plan.info;
    std::unique_ptr<Sink> sink;
    if (info.uncompressedSize >= pipelinedSize)
        sink = std::make_unique<PipelinedSink>(file);
    else
        sink = std::make_unique<DirectSink>(file, m_output.data());
    const bool deflated = info.compressionMethod == deflatedMethod;
    if (deflated) {
        if (!m_streamReady) {
            m_streamReady = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
            if (!m_streamReady)
                return failed(Failure::Damaged);
        } else {
            inflateReset(&m_stream);
        }
    }

    Outcome outcome;
    quint64 read = 0;      // of the stored data
    quint64 produced = 0;  // unpacked bytes
    qint64 filled = 0;     // of the current output block
    bool ended = false;
    m_stream.avail_in = 0;
    while (!ended) {
        if (m_stream.avail_in == 0 && read < info.compressedSize) {
            int error = 0;
            const qint64 want = qint64(qMin<quint64>(quint64(inputBlock), info.compressedSize - read));
            const qint64 got = archive.readAt(plan.dataOffset + read, m_input.data(), want, error);
            if (got < 0)
                return failed(Failure::Read, error);
            if (got == 0)
                return failed(Failure::Short);  // the archive ends early
            read += quint64(got);
            m_stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
            m_stream.avail_in = uInt(got);
        }
        const bool inputLeft = m_stream.avail_in > 0 || read < info.compressedSize;
        char *block = sink->buffer();
        qint64 got = 0;
        if (deflated) {
            m_stream.next_out = reinterpret_cast<Bytef *>(block + filled);
            m_stream.avail_out = uInt(outputBlock - filled);
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            got = (outputBlock - filled) - qint64(m_stream.avail_out);
            if (result == Z_STREAM_END)
                ended = true;
            else if (result == Z_BUF_ERROR && !inputLeft)
                ended = true;  // no end marker: the size and CRC tell
            else if (result != Z_OK && result != Z_BUF_ERROR)
                return failed(Failure::Damaged);
        } else {
            got = qMin<qint64>(qint64(m_stream.avail_in), outputBlock - filled);
            std::memcpy(block + filled, m_stream.next_in, size_t(got));
            m_stream.next_in += got;
            m_stream.avail_in -= uInt(got);
            ended = m_stream.avail_in == 0 && read >= info.compressedSize;
        }
        produced += quint64(got);
        filled += got;
        // Not a byte more than the entry declares reaches the file.
        if (produced > info.uncompressedSize)
            return failed(Failure::Over);
        if ((filled == outputBlock || (ended && filled > 0)) && !sink->deliver(filled, outcome))
            return outcome;
        if (filled == outputBlock || ended)
            filled = 0;
    }
    uLong crc = 0;
    if (!sink->finish(crc, outcome))
        return outcome;
    if (produced < info.uncompressedSize)
        return failed(Failure::Short);
    if (quint32(crc) != info.crc)
        return failed(Failure::Crc);
    return outcome;
}

} // namespace zipextraction
