#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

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

    static ZipWriterEntry file(const QByteArray &name, const QByteArray &data,
                               const QDateTime &time = QDateTime());
    // A folder entry: the folder attribute set, nothing stored.
    static ZipWriterEntry directory(const QByteArray &name, const QDateTime &time = QDateTime());
};

// Writes a zip archive of the entries, in their order, at `path` (replaced
// when it exists). False when the archive cannot be written.
bool writeZipArchive(const QString &path, const QList<ZipWriterEntry> &entries);

// Writes the entries as a zip64 archive: every entry with its sizes and
// offset in zip64 extra fields (the 32-bit fields hold 0xFFFFFFFF), and
// the directory found through the zip64 end records. Names and data as
// `writeZipArchive` has them; folders and Unix modes are not written.
bool writeZip64Archive(const QString &path, const QList<ZipWriterEntry> &entries);

// Writes an archive of one stored local entry that every name of the
// directory points to: a zip bomb that needs no compression. The names must
// have the length of the first.
bool writeSharedEntryArchive(const QString &path, const QByteArray &data, const QList<QByteArray> &names);

// The MS-DOS date (high 16 bits) and time (low 16 bits) of a local time.
quint32 dosDateTime(const QDateTime &time);
