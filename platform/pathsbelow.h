#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// What is at paths below one folder now, asked through the folder held open
// so that a long list of paths costs one call each. A link at the end of a
// path is reported, not followed; links on the way are followed.
class PathsBelow
{
public:
    // Opens the folder when it exists; otherwise every path is `None`.
    explicit PathsBelow(const QString &folder);
    ~PathsBelow();
    PathsBelow(const PathsBelow &) = delete;
    PathsBelow &operator=(const PathsBelow &) = delete;

    enum class Kind { None, File, Folder, Link, Other };
    struct Found
    {
        Kind kind = Kind::None;
        // What replacing a regular file gives back to its file system: the
        // blocks it holds (a sparse file holds fewer than its size asks),
        // and nothing when another name keeps it. 0 for the others.
        quint64 freedByReplacing = 0;
        // For a regular file: its size and modification time (seconds since
        // the epoch), and whether a run may keep it in place of an entry
        // that holds its data: it is this program's user's, with no other
        // name.
        quint64 size = 0;
        qint64 modified = 0;
        bool keepable = false;
    };

    // `relativePath` is encoded as file names are and separated by "/".
    Found lookUp(const QByteArray &relativePath) const;

private:
    int m_fd = -1;
};

} // namespace platform
