#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One entry of a zip archive written by `writeZipArchive`.
struct ZipWriterEntry
{
    QByteArray name;          // stored exactly as given
    QByteArray data;
    QDateTime time;           // local time; an invalid one stores 2001-02-03 04:05:06
    bool folder = false;      // sets the MS-DOS folder attribute
    bool compressed = true;   // deflated, else stored as it is
    quint32 flags = 0;        // general-purpose flags (bit 11: UTF-8 name)
    quint32 unixMode = 0;     // when set: made on Unix, with these mode bits
    // Only for `writeLaidOutZipArchive`: a name of the local header other
    // than `name` (empty: the same), and extra fields as they are stored.
    QByteArray localName;
    QByteArray centralExtra;
    QByteArray localExtra;
    // Only for `writeLaidOutZipArchive`: the local header's offset that the
    // directory records, when not where the header is.
    std::optional<quint64> localOffset;

    static ZipWriterEntry file(const QByteArray &name, const QByteArray &data,
                               const QDateTime &time = QDateTime());
    // A folder entry: the folder attribute set, nothing stored.
    static ZipWriterEntry directory(const QByteArray &name, const QDateTime &time = QDateTime());
};

// Writes a zip archive of the entries, in their order, at `path` (replaced
// when it exists). False when the archive cannot be written.
bool writeZipArchive(const QString &path, const QList<ZipWriterEntry> &entries);

// How `writeLaidOutZipArchive` lays an archive out.
struct ZipLayout
{
    enum class Zip64 {
        None,
        // Every entry's sizes and offset in zip64 extra fields, in the
        // directory and the local header (the 32-bit fields hold 0xFFFFFFFF,
        // those of the end record too).
        Everything,
        // Only the directory's sizes in a zip64 field; the local header
        // holds them plainly, the offset stays 32-bit and the end record
        // holds the directory's real place beside the zip64 end records.
        DirectorySizes,
    };
    Zip64 zip64 = Zip64::None;
    // Bytes in front of the archive (a self-extracting stub); the offsets
    // stay those of the archive alone.
    QByteArray prefix;
};

// Writes the entries byte by byte as `layout` says; with any zip64 layout
// the directory is found through the zip64 end records. Names, data and
// flags as `writeZipArchive` has them; folders and Unix modes are not
// written.
bool writeLaidOutZipArchive(const QString &path, const QList<ZipWriterEntry> &entries, const ZipLayout &layout);
// `writeLaidOutZipArchive` with every size and offset in zip64 fields.
bool writeZip64Archive(const QString &path, const QList<ZipWriterEntry> &entries);

// Extra fields as zip tools write them into the directory: the extended
// timestamp with a modification time, the older Unix field with access and
// modification times, and the Unicode path of `storedName` (whose CRC-32
// it carries).
QByteArray extendedTimeField(quint32 modified);
QByteArray oldUnixTimeField(quint32 accessed, quint32 modified);
QByteArray unicodePathField(const QByteArray &storedName, const QByteArray &utf8Name);

// Writes an archive of one stored local entry that every name of the
// directory points to: a zip bomb that needs no compression. The names must
// have the length of the first.
bool writeSharedEntryArchive(const QString &path, const QByteArray &data, const QList<QByteArray> &names);

// The MS-DOS date (high 16 bits) and time (low 16 bits) of a local time.
quint32 dosDateTime(const QDateTime &time);
