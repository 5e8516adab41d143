#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// What the entries of an installation's archives take on the disk: what
// their directories declare, and what unpacking them adds to a folder as it
// is now, so that a repair or a reinstall over the same files needs no room
// for bytes that only replace bytes. Figures never wrap: they stop at the
// largest number, which no disk has room for.
class UnpackedSize
{
public:
    // Adds an entry as its archive's directory declares it; a folder takes
    // no room.
    void add(const QString &name, bool isFolder, quint64 declaredBytes);
    void clear();

    // Every byte the entries declare.
    quint64 declared() const { return m_declared; }
    // What unpacking adds below `folder`: for each entry its declared size
    // less what replacing the regular file its path names there now frees
    // (a sparse file or one with a second name frees less than its size),
    // never below nothing. An entry whose name would lead outside counts
    // whole.
    quint64 growthOver(const QString &folder) const;

private:
    struct Entry
    {
        QByteArray path;  // encoded, "/" between its parts; empty: refused
        quint64 bytes;
    };

    std::vector<Entry> m_entries;
    quint64 m_declared = 0;
};
