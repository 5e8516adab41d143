#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// What the entries of an installation's archives take on the disk: what
// their directories declare, in whole blocks, and what unpacking them needs
// free in a folder as it is now, so that a repair or a reinstall over the
// same files needs no room for bytes that only replace bytes. Figures never
// wrap: they stop at the largest number, which no disk has room for.
class UnpackedSize
{
public:
    // Adds an entry as its archive's directory declares it, with the time
    // its file gets (seconds since the epoch; none when it has no valid
    // time); a folder takes no room.
    void add(const QString &name, bool isFolder, quint64 declaredBytes, std::optional<qint64> modified);
    void clear();

    // What the files take on a file system whose files are made of blocks
    // of `blockBytes`: each its declared size rounded up to whole blocks,
    // one block at least. No folder needs more free for them.
    quint64 onDisk(quint64 blockBytes) const;
    // What unpacking needs free below `folder` at its fullest, with at most
    // `atOnce` files being written at the same time: for each file its
    // blocks less what replacing the regular file its path names there now
    // frees (a sparse file or one with a second name frees less), never
    // below nothing; and on top, for the `atOnce` replacements that free the
    // most among those that can need room, what they free, as an old file
    // stands until its new one is whole. An old file that the run may keep,
    // of the entry's size and time, needs none: it is the entry's own as a
    // run left it, which a repair keeps without writing a byte, and should
    // it differ all the same, its new file fails for want of room with the
    // old file whole. An entry whose name would lead outside counts whole.
    quint64 neededOver(const QString &folder, quint64 blockBytes, int atOnce) const;

private:
    struct Entry
    {
        QByteArray path;  // encoded, "/" between its parts; empty: refused
        quint64 bytes;
        std::optional<qint64> modified;
    };

    std::vector<Entry> m_entries;
};
