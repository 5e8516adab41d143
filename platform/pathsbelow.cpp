/*
 * Holds one folder open and answers each relative path with a single fstatat against its
 * descriptor, without following a link at the end; the descriptor is closed on destruction.
 */
#include "platform/pathsbelow.h"

#include "platform/ownfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PathsBelow::PathsBelow(const QString &folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

PathsBelow::~PathsBelow()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PathsBelow::Found PathsBelow::lookUp(const QByteArray &relativePath) const
{
    Found found;
    struct stat info {};
    // An unopened folder, an empty path or a failed stat, a missing entry included, all give the
    // default None.
    if (m_fd < 0 || relativePath.isEmpty()
        || ::fstatat(m_fd, relativePath.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return found;
    if (S_ISREG(info.st_mode)) {
        found.kind = Kind::File;
        // st_blocks counts units of 512 bytes, whatever the file system's block size.
        if (info.st_nlink == 1)
            found.freedByReplacing = quint64(info.st_blocks) * 512;
        found.size = quint64(info.st_size);
        // Only whole seconds are kept; the nanoseconds of st_mtim are dropped.
        found.modified = qint64(info.st_mtim.tv_sec);
        // Like freedByReplacing, keepable needs a single link, so a file that another name also
        // keeps is neither kept nor counted as freed.
        found.keepable = isOwnPlainFile(info.st_mode, info.st_uid) && info.st_nlink == 1;
    } else {
        found.kind = S_ISDIR(info.st_mode) ? Kind::Folder : S_ISLNK(info.st_mode) ? Kind::Link : Kind::Other;
    }
    return found;
}

} // namespace platform
