#include "tests/support/zipwriter.h"

#include <QFile>

#include <minizip/zip.h>

namespace {

const QDateTime &defaultTime()
{
    static const QDateTime time(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
    return time;
}

constexpr uLong madeOnUnix = 3u << 8;
constexpr uLong madeOnMsDos = 0;
constexpr uLong zipVersion = 20;  // 2.0: deflate and folders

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
