#include "platform/folderhandle.h"

#include "platform/filesystemboundary.h"
#include "platform/folderaccess.h"
#include "platform/ownfile.h"
#include "platform/trust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Deeper than any real tree; ends the walk up from a folder all the same.
constexpr int maxFolderDepth = 4096;

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the folder open as `fd` is the folder `root` or lies below it:
// its parents are walked up by "..", which shows where it is now, whatever
// path led to it.
bool liesInside(int fd, const struct stat &root)
{
    struct stat current {};
    if (::fstat(fd, &current) != 0)
        return false;
    int at = fd;
    bool inside = false;
    for (int depth = 0; depth < maxFolderDepth; ++depth) {
        if (sameEntry(current, root)) {
            inside = true;
            break;
        }
        const int parent = ::openat(at, "..", folderFlags);
        struct stat parentInfo {};
        const bool stepped = parent >= 0 && ::fstat(parent, &parentInfo) == 0;
        if (at != fd)
            ::close(at);
        at = parent;
        // The top of the tree is its own parent.
        if (!stepped || sameEntry(parentInfo, current))
            break;
        current = parentInfo;
    }
    if (at >= 0 && at != fd)
        ::close(at);
    return inside;
}

// The parts of `path` below `root`, both made absolute and clean; false
// when `path` is not below `root`.
bool partsBelow(const QString &root, const QString &path, QList<QByteArray> &parts)
{
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot : cleanRoot + QLatin1Char('/');
    if (root.isEmpty() || path.isEmpty() || !cleanPath.startsWith(prefix) || cleanPath.size() == prefix.size())
        return false;
    parts.clear();
    for (const QString &part : cleanPath.mid(prefix.size()).split(QLatin1Char('/')))
        parts << QFile::encodeName(part);
    return true;
}

} // namespace

int folderDescriptor(const FolderHandle &folder)
{
    return folder.m_fd;
}

int openPlainFileAt(int folder, const QByteArray &name, struct stat &info, int &error)
{
    // Non-blocking, so that a pipe of that name cannot hold the open.
    int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        error = EINVAL;
    }
    return fd;
}

FolderHandle::FolderHandle(int fd)
    : m_fd(fd)
{
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FolderHandle FolderHandle::open(const QString &path, int &error)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = encoded.isEmpty() ? -1 : ::open(encoded.constData(), folderFlags);
    error = fd < 0 ? (encoded.isEmpty() ? ENOENT : errno) : 0;
    return FolderHandle(fd);
}

FolderHandle FolderHandle::duplicate() const
{
    return FolderHandle(m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1);
}

bool FolderHandle::isAt(const QString &path) const
{
    struct stat here {};
    struct stat there {};
    return m_fd >= 0 && ::fstat(m_fd, &here) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0
        && sameEntry(here, there);
}

bool FolderHandle::isSameFolderAs(const FolderHandle &other) const
{
    struct stat here {};
    struct stat there {};
    return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &here) == 0 && ::fstat(other.m_fd, &there) == 0
        && sameEntry(here, there);
}

FolderHandle FolderHandle::subfolder(const QByteArray &name, int &error) const
{
    FolderHandle existing = existingSubfolder(name, error);
    if (existing.isOpen() || error != ENOENT)
        return existing;
    // Made by another thread in between is as good as made here.
    const bool made = ::mkdirat(m_fd, name.constData(), 0755) == 0;
    if (!made && errno != EEXIST) {
        error = errno;
        return FolderHandle();
    }
    FolderHandle folder = existingSubfolder(name, error);
    // A run with administrator rights gives what it makes its bits itself:
    // a default ACL on the folder above would give its group or another
    // user the right to write, whatever the umask says.
    if (made && folder.isOpen() && runsWithAdministratorRights() && !folder.setPermissions(0755)) {
        error = errno;
        return FolderHandle();
    }
    return folder;
}

FolderHandle FolderHandle::linkedFolderInside(const QByteArray &name, const FolderHandle &root, int &error) const
{
    struct stat rootInfo {};
    if (::fstat(root.m_fd, &rootInfo) != 0) {
        error = errno;
        return FolderHandle();
    }
    const int fd = ::openat(m_fd, name.constData(), folderFlags);
    if (fd < 0) {
        error = errno;
        return FolderHandle();
    }
    if (!liesInside(fd, rootInfo)) {
        ::close(fd);
        error = ELOOP;
        return FolderHandle();
    }
    error = 0;
    return FolderHandle(fd);
}

bool FolderHandle::setPermissions(quint32 permissions) const
{
    return m_fd >= 0 && ::fchmod(m_fd, mode_t(permissions)) == 0;
}

int FolderHandle::ownFilePermissions(const QByteArray &name) const
{
    struct stat info {};
    if (m_fd < 0 || ::fstatat(m_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !isOwnPlainFile(info.st_mode, info.st_uid))
        return -1;
    return int(info.st_mode & 0777);
}

// Walking an existing tree.

FolderHandle FolderHandle::existingSubfolder(const QByteArray &name, int &error) const
{
    const int fd = ::openat(m_fd, name.constData(), folderFlags | O_NOFOLLOW);
    if (fd >= 0) {
        error = 0;
        return FolderHandle(fd);
    }
    error = errno;
    if (error == ENOTDIR || error == ELOOP) {
        // The kernel names a link either way; tell a link from a file.
        struct stat info {};
        if (::fstatat(m_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            error = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    }
    return FolderHandle();
}

QList<FolderHandle::Entry> FolderHandle::entries(int &error) const
{
    QList<Entry> found;
    // The listing owns (and closes) the descriptor it is given.
    const int listed = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    DIR *listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        error = m_fd >= 0 ? errno : EBADF;
        if (listed >= 0)
            ::close(listed);
        return found;
    }
    // The copy shares its position with this handle: start from the top
    // whatever an earlier listing left.
    ::rewinddir(listing);
    error = 0;
    for (;;) {
        errno = 0;
        const struct dirent *entry = ::readdir(listing);
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type to a look at the entry itself.
            struct stat info {};
            if (::fstatat(m_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(info.st_mode)   ? DT_DIR
                       : S_ISLNK(info.st_mode) ? DT_LNK
                       : S_ISREG(info.st_mode) ? DT_REG
                                               : DT_FIFO;
        }
        const EntryKind kind = type == DT_DIR   ? EntryKind::Folder
                               : type == DT_LNK ? EntryKind::Link
                               : type == DT_REG ? EntryKind::File
                                                : EntryKind::Special;
        found.append({name, kind});
    }
    ::closedir(listing);
    return found;
}

bool FolderHandle::removeEntry(const QByteArray &name, int &error) const
{
    const bool removed = ::unlinkat(m_fd, name.constData(), 0) == 0;
    error = removed ? 0 : errno;
    return removed;
}

bool FolderHandle::removeFolderEntry(const QByteArray &name, int &error) const
{
    const bool removed = ::unlinkat(m_fd, name.constData(), AT_REMOVEDIR) == 0;
    error = removed ? 0 : errno;
    return removed;
}

bool FolderHandle::isOtherFileSystemThan(const FolderHandle &root) const
{
    return FileSystemBoundary(root.m_fd).isBeyond(m_fd);
}

bool FolderHandle::canWriteEntry(const QByteArray &name) const
{
    return m_fd >= 0 && ::faccessat(m_fd, name.constData(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FolderHandle::isEntryInUse(const QByteArray &name) const
{
    // Non-blocking, so that a FIFO cannot hold the probe.
    const int fd = m_fd < 0 ? -1
                            : ::openat(m_fd, name.constData(),
                                       O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Closing the descriptor also drops the lock taken here.
    ::close(fd);
    return locked;
}

FolderHandle FolderHandle::openedBelow(const QString &root, const QList<QByteArray> &parts, int &error)
{
    const FolderHandle top = open(root, error);
    if (!top.isOpen())
        return FolderHandle();
    return openedBelow(top, parts, error);
}

FolderHandle FolderHandle::openedBelow(const FolderHandle &top, const QList<QByteArray> &parts, int &error)
{
    if (!top.isOpen()) {
        error = EBADF;
        return FolderHandle();
    }
    FolderHandle at(::fcntl(top.m_fd, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray &part : parts) {
        FolderHandle next = at.existingSubfolder(part, error);
        // A link is followed only to a folder inside, as extraction does.
        if (error == ELOOP)
            next = at.linkedFolderInside(part, top, error);
        if (!next.isOpen())
            return FolderHandle();
        at = std::move(next);
    }
    error = at.isOpen() ? 0 : errno;
    return at;
}

FolderHandle FolderHandle::existingBelow(const QString &root, const QList<QByteArray> &parts, int &error)
{
    return openedBelow(root, parts, error);
}

FolderHandle FolderHandle::parentInside(const QString &root, const QString &path, QByteArray &name, int &error)
{
    QList<QByteArray> parts;
    if (!partsBelow(root, path, parts)) {
        error = EINVAL;
        return FolderHandle();
    }
    name = parts.takeLast();
    return openedBelow(root, parts, error);
}

FolderHandle FolderHandle::parentInside(const FolderHandle &root, const QString &rootPath, const QString &path,
                                        QByteArray &name, int &error)
{
    QList<QByteArray> parts;
    if (!partsBelow(rootPath, path, parts)) {
        error = EINVAL;
        return FolderHandle();
    }
    name = parts.takeLast();
    return openedBelow(root, parts, error);
}

bool FolderHandle::renameTo(const QByteArray &from, const FolderHandle &target, const QByteArray &to, bool replace,
                            int &error) const
{
    int result = replace ? ::renameat(m_fd, from.constData(), target.m_fd, to.constData())
                         : ::renameat2(m_fd, from.constData(), target.m_fd, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse in the same step: looked at
        // first, which leaves only a short race.
        struct stat info {};
        if (::fstatat(target.m_fd, to.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            error = EEXIST;
            return false;
        }
        result = ::renameat(m_fd, from.constData(), target.m_fd, to.constData());
    }
    error = result == 0 ? 0 : errno;
    return result == 0;
}

bool renameInside(const QString &root, const QString &from, const QString &to, bool replace, int &error)
{
    QByteArray fromName;
    QByteArray toName;
    const FolderHandle fromFolder = FolderHandle::parentInside(root, from, fromName, error);
    if (!fromFolder.isOpen())
        return false;
    const FolderHandle toFolder = FolderHandle::parentInside(root, to, toName, error);
    return toFolder.isOpen() && fromFolder.renameTo(fromName, toFolder, toName, replace, error);
}

} // namespace platform
