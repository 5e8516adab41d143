/*
 * Builds zip archives on disk for tests in two ways. writeZipArchive hands the entries to minizip.
 * writeLaidOutZipArchive and writeSharedEntryArchive assemble every byte themselves, so a test can
 * get layouts minizip never writes: zip64 fields, a prefix, renamed local headers, or directory
 * records that share one local entry. The hand-built path appends local headers, names, extras and
 * data to one Fields buffer, collects the central directory records in a second, then appends the
 * directory and the end records. Their offsets are read from the first buffer's size at each step.
 * Record places every value at the offset zipformat gives, so reader and writer share one
 * description of the format.
 */
#include "tests/support/zipwriter.h"

#include "extraction/zipformat.h"

#include <QFile>

#include <minizip/zip.h>
#include <zlib.h>

namespace {

namespace zf = zipformat;

// Built once on first use; a fixed time keeps archives written without a time alike byte for byte.
const QDateTime &defaultTime()
{
    static const QDateTime time(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
    return time;
}

// The high byte of a version-made-by value names the host system (3 Unix, 0 MS-DOS) and the low
// byte holds the zip version.
constexpr uLong madeOnUnix = 3u << 8;
constexpr uLong madeOnMsDos = 0;
constexpr uLong zipVersion = 20;  // 2.0: deflate and folders
// 4.5, the version the format asks for zip64 extensions; the laid-out zip64 archives use it in
// both version fields and in the zip64 end record.
constexpr quint16 zip64Version = 45;

// Little-endian fields of the zip format, appended in order.
class Fields
{
public:
    // Each writer keeps only the value's low bytes, least significant first: u16(0x1234) appends
    // 0x34 then 0x12, and u32 of a value above 32 bits drops the rest.
    Fields &u16(quint32 value) { return put(value, 2); }
    Fields &u32(quint64 value) { return put(value, 4); }
    Fields &u64(quint64 value) { return put(value, 8); }
    Fields &bytes(const QByteArray &value)
    {
        m_bytes += value;
        return *this;
    }
    const QByteArray &data() const { return m_bytes; }

private:
    Fields &put(quint64 value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes += char((value >> (8 * i)) & 0xff);
        return *this;
    }
    QByteArray m_bytes;
};

// A record of fixed size with its fields set where the format has them.
class Record
{
public:
    // The bytes start as zeros, so every field never set is written as zero; the signature is set
    // at once.
    Record(int size, zf::Field signatureField, quint64 signature)
        : m_bytes(size, '\0')
    {
        set(signatureField, signature);
    }
    // Writes field.size bytes of the value, little-endian, at field.offset. A value wider than the
    // field keeps its low bytes, e.g. a count of 70000 in a 2-byte field becomes 4464.
    Record &set(zf::Field field, quint64 value)
    {
        for (int i = 0; i < field.size; ++i)
            m_bytes[field.offset + i] = char((value >> (8 * i)) & 0xff);
        return *this;
    }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The DOS time word goes to the time field and the high 16 bits to the date, as dosDateTime packs
// them; sizes are written as given, so the zip64 caller passes the inZip64 marker instead.
Record localHeader(quint16 version, quint32 flags, quint16 method, quint32 dosTime, quint32 crc,
                   quint64 storedSize, quint64 size, const QByteArray &name, const QByteArray &extra)
{
    namespace at = zf::localHeader;
    Record record(at::size, at::signatureField, at::signature);
    record.set(at::versionNeeded, version).set(at::flags, flags).set(at::method, method)
        .set(at::dosTime, dosTime & 0xffff).set(at::dosDate, dosTime >> 16).set(at::crc, crc)
        .set(at::compressedSize, storedSize).set(at::uncompressedSize, size).set(at::nameLength, quint64(name.size()))
        .set(at::extraLength, quint64(extra.size()));
    return record;
}

// Like localHeader plus the local header's offset; version fills both made-by and needed, so the
// host byte is 0.
Record directoryRecord(quint16 version, quint32 flags, quint16 method, quint32 dosTime, quint32 crc,
                       quint64 storedSize, quint64 size, const QByteArray &name, const QByteArray &extra,
                       quint64 localOffset)
{
    namespace at = zf::directoryRecord;
    Record record(at::size, at::signatureField, at::signature);
    record.set(at::versionMadeBy, version).set(at::versionNeeded, version).set(at::flags, flags)
        .set(at::method, method).set(at::dosTime, dosTime & 0xffff).set(at::dosDate, dosTime >> 16)
        .set(at::crc, crc).set(at::compressedSize, storedSize).set(at::uncompressedSize, size)
        .set(at::nameLength, quint64(name.size())).set(at::extraLength, quint64(extra.size()))
        .set(at::localHeaderOffset, localOffset);
    return record;
}

// Negative window bits make zlib write raw deflate without header or checksum, the form zip
// stores. deflateBound gives a size the whole output fits in, so one Z_FINISH call compresses
// everything and the buffer is cut to total_out.
QByteArray rawDeflated(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// CRC-32 started from 0, taken over the uncompressed bytes even for deflated entries.
quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// True only when the file opens and every byte is written; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The end of central directory record; `entries` is cut to its 16 bits.
void appendEnd(Fields &archive, quint64 entries, quint64 directorySize, quint64 directoryOffset)
{
    namespace at = zf::endRecord;
    // Both entry counts get the same value, since the archive is a single disk.
    Record record(at::size, at::signatureField, at::signature);
    record.set(at::entriesOnDisk, entries).set(at::entries, entries).set(at::directorySize, directorySize)
        .set(at::directoryOffset, directoryOffset);
    archive.bytes(record.data());
}

} // namespace

ZipWriterEntry ZipWriterEntry::file(const QByteArray &name, const QByteArray &data, const QDateTime &time)
{
    ZipWriterEntry entry;
    entry.name = name;
    entry.data = data;
    entry.time = time;
    return entry;
}

ZipWriterEntry ZipWriterEntry::directory(const QByteArray &name, const QDateTime &time)
{
    ZipWriterEntry entry;
    entry.name = name;
    entry.time = time;
    entry.folder = true;
    // A folder is written stored, so its empty data carries no deflate stream.
    entry.compressed = false;
    return entry;
}

quint32 dosDateTime(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Years count from 1980, and seconds are halved, so odd seconds round down. 2001-02-03
    // 04:05:06 gives date (21<<9)|(2<<5)|3 = 0x2A43 and time (4<<11)|(5<<5)|3 = 0x20A3, packed as
    // 0x2A4320A3.
    const quint32 dosDate = quint32(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    const quint32 dosTime = quint32((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
    return (dosDate << 16) | dosTime;
}

bool writeZipArchive(const QString &path, const QList<ZipWriterEntry> &entries)
{
    // Removing first makes APPEND_STATUS_CREATE start a fresh archive rather than meet an old
    // file.
    QFile::remove(path);
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const ZipWriterEntry &entry : entries) {
        zip_fileinfo info{};
        info.dosDate = dosDateTime(entry.time.isValid() ? entry.time : defaultTime());
        // 0x10 is the MS-DOS folder attribute; a Unix mode goes into the high 16 bits beside it.
        info.external_fa = entry.folder ? 0x10 : 0;
        if (entry.unixMode)
            info.external_fa |= uLong(entry.unixMode) << 16;
        // Method 0 means stored, with level 0.
        const int method = entry.compressed ? Z_DEFLATED : 0;
        const int level = entry.compressed ? Z_DEFAULT_COMPRESSION : 0;
        // Raw deflate window bits as in rawDeflated; the made-by argument joins the host byte to
        // version 20, and entry.flags go in as the general-purpose flags.
        if (zipOpenNewFileInZip4(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                 nullptr, 0, entry.unixMode ? madeOnUnix | zipVersion : madeOnMsDos | zipVersion,
                                 uLong(entry.flags))
            != ZIP_OK) {
            written = false;
            break;
        }
        // Empty data needs no write; after a failed write the entry is still closed before the
        // loop stops.
        if (!entry.data.isEmpty()
            && zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) != ZIP_OK)
            written = false;
        if (zipCloseFileInZip(zip) != ZIP_OK)
            written = false;
        if (!written)
            break;
    }
    // The archive is closed even after a failure, so the handle is freed; the result stays false
    // then.
    if (zipClose(zip, nullptr) != ZIP_OK)
        written = false;
    return written;
}

bool writeLaidOutZipArchive(const QString &path, const QList<ZipWriterEntry> &entries, const ZipLayout &layout)
{
    // inExtra marks a 32-bit field whose real value sits in the zip64 extra field. Everything puts
    // sizes in both headers and the offset in the directory there, while DirectorySizes moves only
    // the directory's sizes.
    constexpr quint64 inExtra = zf::inZip64;
    const bool everything = layout.zip64 == ZipLayout::Zip64::Everything;
    const bool zip64 = layout.zip64 != ZipLayout::Zip64::None;
    const quint16 version = zip64 ? zip64Version : quint16(zipVersion);
    Fields archive;
    Fields directory;
    for (const ZipWriterEntry &entry : entries) {
        // Sizes and CRC come from the uncompressed data; stored is what follows the local header.
        const QByteArray stored = entry.compressed ? rawDeflated(entry.data) : entry.data;
        const quint32 time = dosDateTime(entry.time.isValid() ? entry.time : defaultTime());
        const quint16 method = entry.compressed ? Z_DEFLATED : 0;
        // Offsets count in this buffer alone. The prefix is added only when the file is written,
        // so a stub shifts every real position by its length while the records keep the archive's
        // own offsets.
        const quint64 offset = quint64(archive.data().size());
        const auto size = quint64(entry.data.size());
        const auto storedSize = quint64(stored.size());
        const QByteArray localName = entry.localName.isEmpty() ? entry.name : entry.localName;
        // A given localOffset lets the directory point somewhere other than the header just
        // written.
        const quint64 recordedOffset = entry.localOffset ? *entry.localOffset : offset;
        // In Everything the local header gets a 16-byte zip64 field (uncompressed size, then
        // compressed size), with the entry's own localExtra after it.
        const QByteArray localExtra = (everything ? Fields().u16(zf::zip64Field::id).u16(16).u64(size)
                                                        .u64(storedSize).data()
                                                  : QByteArray())
            + entry.localExtra;
        archive.bytes(localHeader(version, entry.flags, method, time, crcOf(entry.data),
                                  everything ? inExtra : storedSize, everything ? inExtra : size, localName,
                                  localExtra)
                          .data())
            .bytes(localName).bytes(localExtra).bytes(stored);
        // The directory's zip64 field holds 24 bytes with the offset in Everything and 16 without
        // it in DirectorySizes; with None it stays empty.
        Fields zip64Field;
        if (everything)
            zip64Field.u16(zf::zip64Field::id).u16(24).u64(size).u64(storedSize).u64(recordedOffset);
        else if (zip64)
            zip64Field.u16(zf::zip64Field::id).u16(16).u64(size).u64(storedSize);
        const QByteArray centralExtra = zip64Field.data() + entry.centralExtra;
        directory.bytes(directoryRecord(version, entry.flags, method, time, crcOf(entry.data),
                                        zip64 ? inExtra : storedSize, zip64 ? inExtra : size, entry.name,
                                        centralExtra, everything ? inExtra : recordedOffset)
                            .data())
            .bytes(entry.name).bytes(centralExtra);
    }
    // The directory starts right after the last entry's data; its size covers all records, names
    // and extras.
    const quint64 directoryOffset = quint64(archive.data().size());
    const quint64 directorySize = quint64(directory.data().size());
    archive.bytes(directory.data());
    // The end record keeps the low 16 bits of the count, as writers do
    // that write no zip64 records.
    const auto count = quint64(entries.size());
    if (zip64) {
        namespace end64 = zf::zip64EndRecord;
        namespace locator = zf::zip64Locator;
        // The zip64 end record sits right after the directory. The locator follows it with the end
        // record's offset and one disk, so a reader finds both from the file's end.
        const quint64 end64Offset = quint64(archive.data().size());
        Record end64Record(end64::size, end64::signatureField, end64::signature);
        end64Record.set(end64::recordSize, end64::size - end64::recordSizeCounted)
            .set(end64::versionMadeBy, zip64Version).set(end64::versionNeeded, zip64Version)
            .set(end64::entriesOnDisk, count).set(end64::entries, count).set(end64::directorySize, directorySize)
            .set(end64::directoryOffset, directoryOffset);
        Record locatorRecord(locator::size, locator::signatureField, locator::signature);
        locatorRecord.set(locator::endRecordOffset, end64Offset).set(locator::disks, 1);
        archive.bytes(end64Record.data()).bytes(locatorRecord.data());
        // In Everything the end record's count and directory fields hold only markers, so the
        // directory is reachable only through the zip64 records; in DirectorySizes they hold the
        // real values.
        if (everything)
            appendEnd(archive, zf::shortInZip64, inExtra, inExtra);
        else
            appendEnd(archive, count, directorySize, directoryOffset);
    } else {
        appendEnd(archive, count, directorySize, directoryOffset);
    }
    return writeBytes(path, layout.prefix + archive.data());
}

bool writeZip64Archive(const QString &path, const QList<ZipWriterEntry> &entries)
{
    return writeLaidOutZipArchive(path, entries, ZipLayout{ZipLayout::Zip64::Everything, QByteArray()});
}

QByteArray extendedTimeField(quint32 modified)
{
    namespace extended = zf::extendedTimeField;
    return Fields().u16(extended::id).u16(extended::modificationTime.end())
        .bytes(QByteArray(1, char(extended::modificationTimeFlag))).u32(modified).data();
}

QByteArray oldUnixTimeField(quint32 accessed, quint32 modified)
{
    namespace oldUnix = zf::oldUnixField;
    return Fields().u16(oldUnix::id).u16(oldUnix::modificationTime.end()).u32(accessed).u32(modified).data();
}

QByteArray unicodePathField(const QByteArray &storedName, const QByteArray &utf8Name)
{
    namespace unicodePath = zf::unicodePathField;
    // The data length counts the version byte, the CRC and the name: nameAt bytes plus the name's
    // length. The CRC is that of the name as stored in the header.
    return Fields().u16(unicodePath::id).u16(quint32(unicodePath::nameAt + utf8Name.size()))
        .bytes(QByteArray(1, char(unicodePath::currentVersion))).u32(crcOf(storedName)).bytes(utf8Name).data();
}

bool writeSharedEntryArchive(const QString &path, const QByteArray &data, const QList<QByteArray> &names)
{
    // With no names there is no entry to store, so nothing is written.
    if (names.isEmpty())
        return false;
    const quint32 time = dosDateTime(defaultTime());
    const auto size = quint32(data.size());
    Fields archive;
    // One stored entry at offset 0 under the first name; both sizes equal the data's length, since
    // nothing is compressed.
    archive.bytes(localHeader(zipVersion, 0, 0, time, crcOf(data), size, size, names.first(), QByteArray()).data())
        .bytes(names.first()).bytes(data);
    const quint64 directoryOffset = quint64(archive.data().size());
    // Every directory record points at offset 0, so n names unpack n copies of data stored once.
    for (const QByteArray &name : names) {
        archive.bytes(directoryRecord(zipVersion, 0, 0, time, crcOf(data), size, size, name, QByteArray(), 0).data())
            .bytes(name);
    }
    // The directory's size is everything appended after the single entry.
    const quint64 directorySize = quint64(archive.data().size()) - directoryOffset;
    appendEnd(archive, quint64(names.size()), directorySize, directoryOffset);
    return writeBytes(path, archive.data());
}
