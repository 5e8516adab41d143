#include "tests/support/zipwriter.h"

#include <QFile>

#include <minizip/zip.h>
#include <zlib.h>

namespace {

const QDateTime &defaultTime()
{
    static const QDateTime time(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
    return time;
}

constexpr uLong madeOnUnix = 3u << 8;
constexpr uLong madeOnMsDos = 0;
constexpr uLong zipVersion = 20;  // 2.0: deflate and folders
constexpr quint16 zip64Version = 45;

// Little-endian fields of the zip format, appended in order.
class Fields
{
public:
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

quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The end of central directory record of an archive without zip64 records.
void appendEnd(Fields &archive, quint64 entries, quint64 directorySize, quint64 directoryOffset)
{
    archive.u32(0x06054b50).u16(0).u16(0).u16(entries).u16(entries).u32(directorySize).u32(directoryOffset).u16(0);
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
    entry.compressed = false;
    return entry;
}

quint32 dosDateTime(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    const quint32 dosDate = quint32(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    const quint32 dosTime = quint32((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
    return (dosDate << 16) | dosTime;
}

bool writeZipArchive(const QString &path, const QList<ZipWriterEntry> &entries)
{
    QFile::remove(path);
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const ZipWriterEntry &entry : entries) {
        zip_fileinfo info{};
        info.dosDate = dosDateTime(entry.time.isValid() ? entry.time : defaultTime());
        info.external_fa = entry.folder ? 0x10 : 0;
        if (entry.unixMode)
            info.external_fa |= uLong(entry.unixMode) << 16;
        const int method = entry.compressed ? Z_DEFLATED : 0;
        const int level = entry.compressed ? Z_DEFAULT_COMPRESSION : 0;
        if (zipOpenNewFileInZip4(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                 nullptr, 0, entry.unixMode ? madeOnUnix | zipVersion : madeOnMsDos | zipVersion,
                                 uLong(entry.flags))
            != ZIP_OK) {
            written = false;
            break;
        }
        if (!entry.data.isEmpty()
            && zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) != ZIP_OK)
            written = false;
        if (zipCloseFileInZip(zip) != ZIP_OK)
            written = false;
        if (!written)
            break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        written = false;
    return written;
}

bool writeLaidOutZipArchive(const QString &path, const QList<ZipWriterEntry> &entries, const ZipLayout &layout)
{
    constexpr quint32 inExtra = 0xffffffff;
    const bool everything = layout.zip64 == ZipLayout::Zip64::Everything;
    const bool zip64 = layout.zip64 != ZipLayout::Zip64::None;
    const quint16 version = zip64 ? zip64Version : quint16(zipVersion);
    Fields archive;
    Fields directory;
    for (const ZipWriterEntry &entry : entries) {
        const QByteArray stored = entry.compressed ? rawDeflated(entry.data) : entry.data;
        const quint32 time = dosDateTime(entry.time.isValid() ? entry.time : defaultTime());
        const quint16 method = entry.compressed ? Z_DEFLATED : 0;
        const quint64 offset = quint64(archive.data().size());
        const auto size = quint64(entry.data.size());
        const auto storedSize = quint64(stored.size());
        const QByteArray localName = entry.localName.isEmpty() ? entry.name : entry.localName;
        const QByteArray localExtra = (everything ? Fields().u16(1).u16(16).u64(size).u64(storedSize).data()
                                                  : QByteArray())
            + entry.localExtra;
        archive.u32(0x04034b50).u16(version).u16(entry.flags).u16(method).u16(time & 0xffff).u16(time >> 16)
            .u32(crcOf(entry.data)).u32(everything ? inExtra : storedSize).u32(everything ? inExtra : size)
            .u16(quint32(localName.size())).u16(quint32(localExtra.size())).bytes(localName).bytes(localExtra)
            .bytes(stored);
        Fields zip64Field;
        if (everything)
            zip64Field.u16(1).u16(24).u64(size).u64(storedSize).u64(offset);
        else if (zip64)
            zip64Field.u16(1).u16(16).u64(size).u64(storedSize);
        const QByteArray centralExtra = zip64Field.data() + entry.centralExtra;
        directory.u32(0x02014b50).u16(version).u16(version).u16(entry.flags).u16(method).u16(time & 0xffff)
            .u16(time >> 16).u32(crcOf(entry.data)).u32(zip64 ? inExtra : storedSize).u32(zip64 ? inExtra : size)
            .u16(quint32(entry.name.size())).u16(quint32(centralExtra.size())).u16(0).u16(0).u16(0).u32(0)
            .u32(everything ? inExtra : offset).bytes(entry.name).bytes(centralExtra);
    }
    const quint64 directoryOffset = quint64(archive.data().size());
    const quint64 directorySize = quint64(directory.data().size());
    archive.bytes(directory.data());
    const auto count = quint64(entries.size());
    if (zip64) {
        const quint64 end64Offset = quint64(archive.data().size());
        archive.u32(0x06064b50).u64(44).u16(zip64Version).u16(zip64Version).u32(0).u32(0).u64(count).u64(count)
            .u64(directorySize).u64(directoryOffset);
        archive.u32(0x07064b50).u32(0).u64(end64Offset).u32(1);
        if (everything)
            appendEnd(archive, 0xffff, inExtra, inExtra);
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
    constexpr quint32 modificationTimeFlag = 1;
    return Fields().u16(0x5455).u16(5).bytes(QByteArray(1, char(modificationTimeFlag))).u32(modified).data();
}

QByteArray oldUnixTimeField(quint32 accessed, quint32 modified)
{
    return Fields().u16(0x5855).u16(8).u32(accessed).u32(modified).data();
}

QByteArray unicodePathField(const QByteArray &storedName, const QByteArray &utf8Name)
{
    constexpr char fieldVersion = 1;
    return Fields().u16(0x7075).u16(quint32(5 + utf8Name.size())).bytes(QByteArray(1, fieldVersion))
        .u32(crcOf(storedName)).bytes(utf8Name).data();
}

bool writeSharedEntryArchive(const QString &path, const QByteArray &data, const QList<QByteArray> &names)
{
    if (names.isEmpty())
        return false;
    const quint32 time = dosDateTime(defaultTime());
    const auto size = quint32(data.size());
    Fields archive;
    archive.u32(0x04034b50).u16(zipVersion).u16(0).u16(0).u16(time & 0xffff).u16(time >> 16).u32(crcOf(data))
        .u32(size).u32(size).u16(quint32(names.first().size())).u16(0).bytes(names.first()).bytes(data);
    const quint64 directoryOffset = quint64(archive.data().size());
    for (const QByteArray &name : names) {
        archive.u32(0x02014b50).u16(zipVersion).u16(zipVersion).u16(0).u16(0).u16(time & 0xffff).u16(time >> 16)
            .u32(crcOf(data)).u32(size).u32(size).u16(quint32(name.size())).u16(0).u16(0).u16(0).u16(0).u32(0)
            .u32(0).bytes(name);
    }
    const quint64 directorySize = quint64(archive.data().size()) - directoryOffset;
    appendEnd(archive, quint64(names.size()), directorySize, directoryOffset);
    return writeBytes(path, archive.data());
}
