#include "platform/folderhandle.h"

#include "platform/filesystemboundary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int newFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// A file is its owner's alone until `finish` gives it its own bits: one that
// is to stay private must not be opened by others while it is written.
constexpr mode_t unfinishedMode = 0600;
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

// How the new file that is to replace a name is named: "." + the name +
// the ending + random letters.
constexpr char replacementLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr qsizetype randomLetters = 6;
constexpr char replacementEnding[] = ".zern-";

// A name for the new file that is to replace `name`: hidden, beside it,
// and telling which file it stands in for while it is written. A name too
// long for that gets a short one.
QByteArray replacementName(const QByteArray &name)
{
    const QByteArray ending(replacementEnding);
    QByteArray result = '.' + name + ending;
    if (result.size() + randomLetters > NAME_MAX)
        result = ending;
    for (qsizetype i = 0; i < randomLetters; ++i)
        result += replacementLetters[QRandomGenerator::global()->bounded(int(sizeof replacementLetters) - 1)];
    return result;
}

// The name that the hidden file `hidden` stands in for, when
// `replacementName` made it for one; empty otherwise.
QByteArray replacedNameOf(const QByteArray &hidden)
{
    const QByteArray ending(replacementEnding);
    const qsizetype tail = ending.size() + randomLetters;
    const qsizetype letters = hidden.size() - randomLetters;
    if (hidden.size() <= tail + 1 || !hidden.startsWith('.')
        || hidden.mid(letters - ending.size(), ending.size()) != ending)
        return QByteArray();
    for (qsizetype i = letters; i < hidden.size(); ++i) {
        if (hidden.at(i) == '\0' || !std::strchr(replacementLetters, hidden.at(i)))
            return QByteArray();
    }
    return hidden.mid(1, hidden.size() - tail - 1);
}

qint64 nanosecondsOf(const struct timespec &time)
{
    constexpr qint64 perSecond = 1000000000;
    return qint64(time.tv_sec) * perSecond + qint64(time.tv_nsec);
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

// Writes the whole of `data` to `fd`.
bool writeAll(int fd, const char *data, qint64 size, int &error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    error = 0;
    return true;
}

// A new hidden file beside `name` inside `folder`, its name in `written`.
int createHidden(int folder, const QByteArray &name, QByteArray &written)
{
    int fd = -1;
    do {
        written = replacementName(name);
        fd = ::openat(folder, written.constData(), newFileFlags, unfinishedMode);
    } while (fd < 0 && errno == EEXIST);
    return fd;
}

// The file `name` inside `folder` opened for reading when its data may be
// kept for a new file of `size` bytes: a plain file of exactly that size, of
// this program's user, that nobody else may write and that has no other
// name (through which a change of its bits would reach elsewhere); else -1.
// What it was found to be is in `info`.
int openKeepable(int folder, const QByteArray &name, qint64 size, struct stat &info)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size && info.st_nlink == 1
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Permissions and time are kept where the file system can keep them; a
// file system that cannot (FAT) still gets the file.
void applyPermissionsAndTime(int fd, quint32 permissions, qint64 modified)
{
    ::fchmod(fd, mode_t(permissions));
    if (modified >= 0) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(modified), 0}};
        ::futimens(fd, times);
    }
}

// The umask, read without being changed: setting it, even for a moment,
// would change the folders and files other threads make meanwhile.
mode_t currentUmask()
{
    constexpr mode_t usual = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return usual;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("Umask:"))
            continue;
        bool ok = false;
        const uint mask = line.mid(int(sizeof "Umask:") - 1).trimmed().toUInt(&ok, 8);
        return ok ? mode_t(mask) : usual;
    }
    return usual;
}

} // namespace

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
    if (::mkdirat(m_fd, name.constData(), 0755) != 0 && errno != EEXIST) {
        error = errno;
        return FolderHandle();
    }
    return existingSubfolder(name, error);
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
    if (m_fd < 0 || ::fstatat(m_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid())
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

FolderHandle FolderHandle::openedBelow(const QString &root, const QList<QByteArray> &parts, bool make, int &error)
{
    const FolderHandle top = open(root, error);
    if (!top.isOpen())
        return FolderHandle();
    FolderHandle at(::fcntl(top.m_fd, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray &part : parts) {
        FolderHandle next = make ? at.subfolder(part, error) : at.existingSubfolder(part, error);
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

FolderHandle FolderHandle::parentInside(const QString &root, const QString &path, QByteArray &name, int &error)
{
    QList<QByteArray> parts;
    if (!partsBelow(root, path, parts)) {
        error = EINVAL;
        return FolderHandle();
    }
    name = parts.takeLast();
    return openedBelow(root, parts, false, error);
}

FolderHandle FolderHandle::madeInside(const QString &root, const QString &path, int &error)
{
    QList<QByteArray> parts;
    const bool isRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!isRoot && !partsBelow(root, path, parts)) {
        error = EINVAL;
        return FolderHandle();
    }
    return openedBelow(root, parts, true, error);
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

bool replaceFileInside(const QString &root, const QString &path, const QByteArray &data, quint32 permissions,
                       int &error)
{
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(root, path, name, error);
    NewFile file;
    return folder.isOpen() && file.create(folder, name, error) && file.write(data.constData(), data.size(), error)
        && file.finish(permissions, -1, error);
}

bool rewriteFileInside(const QString &root, const QString &path, const QByteArray &data, quint32 permissions,
                       int &error)
{
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(root, path, name, error);
    if (!folder.isOpen())
        return false;
    const int kept = folder.ownFilePermissions(name);
    const quint32 bits = kept >= 0 ? quint32(kept) : permissions & ~quint32(currentUmask());
    NewFile file;
    return file.create(folder, name, error) && file.write(data.constData(), data.size(), error)
        && file.finish(bits, -1, error);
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

NewFile::~NewFile()
{
    discard();
}

bool NewFile::create(const FolderHandle &folder, const QByteArray &name, int &error, qint64 expectedSize)
{
    discard();
    m_mustStartOver = false;
    // Where nothing is yet, which is most files of a first installation,
    // the file is written in place.
    int fd = ::openat(folder.m_fd, name.constData(), newFileFlags, unfinishedMode);
    QByteArray written = name;
    QByteArray replaces;
    if (fd < 0 && errno == EEXIST) {
        // Never opened in place: a link there would be followed, a file
        // another program holds open would change under it, and a write
        // that fails would leave neither the old file nor the new.
        struct stat info {};
        if (::fstatat(folder.m_fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
            error = EISDIR;
            return false;
        }
        replaces = name;
        // An old file that may hold the data already is compared first;
        // the hidden file is made only at the first difference.
        struct stat old {};
        m_old = expectedSize >= 0 ? openKeepable(folder.m_fd, name, expectedSize, old) : -1;
        if (m_old < 0) {
            fd = createHidden(folder.m_fd, name, written);
        } else {
            m_oldModified = nanosecondsOf(old.st_mtim);
            m_oldChanged = nanosecondsOf(old.st_ctim);
        }
    }
    if (fd < 0 && m_old < 0) {
        error = errno;
        return false;
    }
    m_folder = folder.m_fd;
    m_name = written;
    m_replaces = replaces;
    m_fd = fd;
    m_oldSize = m_old >= 0 ? expectedSize : 0;
    error = 0;
    return true;
}

bool NewFile::agreesWithOld(const char *data, qint64 size, int &error) const
{
    if (m_compared + size > m_oldSize)
        return false;
    char old[64 * 1024];
    for (qint64 done = 0; done < size;) {
        const ssize_t got =
            ::pread(m_old, old, size_t(qMin<qint64>(size - done, qint64(sizeof old))), off_t(m_compared + done));
        if (got < 0 && errno == EINTR)
            continue;
        // What cannot be read is no agreement: the new data is written.
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            return false;
        }
        if (std::memcmp(old, data + done, size_t(got)) != 0)
            return false;
        done += got;
    }
    return true;
}

bool NewFile::startWriting(int &error)
{
    ::close(m_old);
    m_old = -1;
    m_fd = createHidden(m_folder, m_replaces, m_name);
    error = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

bool NewFile::startOver(int &error)
{
    ::close(m_old);
    m_old = -1;
    m_mustStartOver = true;
    error = ECANCELED;
    return false;
}

bool NewFile::oldFileUnchanged() const
{
    struct stat now {};
    return ::fstat(m_old, &now) == 0 && now.st_size == m_oldSize && nanosecondsOf(now.st_mtim) == m_oldModified
        && nanosecondsOf(now.st_ctim) == m_oldChanged;
}

bool NewFile::write(const char *data, qint64 size, int &error)
{
    if (m_old >= 0) {
        if (agreesWithOld(data, size, error)) {
            m_compared += size;
            error = 0;
            return true;
        }
        // What agreed is gone from here, and the old file is no source for
        // it: its own program may have changed it since.
        if (m_compared > 0)
            return startOver(error);
        if (!startWriting(error))
            return false;
    }
    return writeAll(m_fd, data, size, error);
}

bool NewFile::finish(quint32 permissions, qint64 modified, int &error)
{
    if (m_old >= 0 && m_compared == m_oldSize && oldFileUnchanged()) {
        // The old file holds exactly the new data: it stays as it is.
        applyPermissionsAndTime(m_old, permissions, modified);
        ::close(m_old);
        m_old = -1;
        clear();
        error = 0;
        return true;
    }
    // New data shorter than the old file's is no agreement, and a file
    // written to while it was compared may no longer hold what agreed; with
    // nothing agreed, the data is the empty file.
    if (m_old >= 0 && !(m_compared > 0 ? startOver(error) : startWriting(error))) {
        discard();
        return false;
    }
    applyPermissionsAndTime(m_fd, permissions, modified);
    if (::close(m_fd) != 0 && errno != EINTR) {
        error = errno;
        m_fd = -1;
        ::unlinkat(m_folder, m_name.constData(), 0);
        clear();
        return false;
    }
    m_fd = -1;
    // The old file goes only now, in one step, with the new one whole.
    if (!m_replaces.isEmpty()
        && ::renameat(m_folder, m_name.constData(), m_folder, m_replaces.constData()) != 0) {
        error = errno;
        ::unlinkat(m_folder, m_name.constData(), 0);
        clear();
        return false;
    }
    clear();
    error = 0;
    return true;
}

void NewFile::clear()
{
    m_folder = -1;
    m_name.clear();
    m_replaces.clear();
    m_oldSize = 0;
    m_compared = 0;
}

void NewFile::discard()
{
    if (m_old >= 0)
        ::close(m_old);
    m_old = -1;
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder, m_name.constData(), 0);
    }
    m_fd = -1;
    clear();
}

ReplacementLeftovers::ReplacementLeftovers()
{
    // The coarse clock is the one the kernel stamps files with: a file made
    // after this moment never bears an earlier time.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    m_since = nanosecondsOf(now);
}

void ReplacementLeftovers::removeBeside(const FolderHandle &folder, const QByteArray &name)
{
    struct stat here {};
    if (::fstat(folder.m_fd, &here) != 0)
        return;
    QList<QByteArray> leftovers;
    {
        std::lock_guard locker(m_mutex);
        const QPair<quint64, quint64> key(here.st_dev, here.st_ino);
        auto listed = m_listed.find(key);
        if (listed == m_listed.end()) {
            QHash<QByteArray, QList<QByteArray>> byName;
            int error = 0;
            for (const FolderHandle::Entry &entry : folder.entries(error)) {
                const QByteArray replaced = entry.kind == FolderHandle::EntryKind::File
                    ? replacedNameOf(entry.name)
                    : QByteArray();
                if (!replaced.isEmpty())
                    byName[replaced].append(entry.name);
            }
            listed = m_listed.insert(key, byName);
        }
        leftovers = listed->take(name);
    }
    for (const QByteArray &leftover : std::as_const(leftovers)) {
        struct stat info {};
        if (::fstatat(folder.m_fd, leftover.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid() && nanosecondsOf(info.st_ctim) < m_since)
            ::unlinkat(folder.m_fd, leftover.constData(), 0);
    }
}

ReadAtFile::~ReadAtFile()
{
    close();
}

void ReadAtFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

qint64 ReadAtFile::size() const
{
    struct stat info {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

bool ReadAtFile::open(const QString &path, int &error)
{
    close();
    const QByteArray encoded = QFile::encodeName(path);
    // Non-blocking, so that a FIFO of that name cannot hold the open; it
    // fails at the first read.
    m_fd = encoded.isEmpty() ? -1 : ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    error = m_fd < 0 ? (encoded.isEmpty() ? ENOENT : errno) : 0;
    return m_fd >= 0;
}

bool ReadAtFile::openInside(const FolderHandle &folder, const QByteArray &name, int &error)
{
    close();
    // Non-blocking, so that a pipe of that name cannot hold the open.
    m_fd = ::openat(folder.m_fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close();
        errno = EINVAL;
    }
    error = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

FileIdentity ReadAtFile::identity() const
{
    struct stat info {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}
                                                  : FileIdentity();
}

bool ReadAtFile::isOwnSoleFile(const FileIdentity &identity) const
{
    struct stat info {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} == identity;
}

qint64 ReadAtFile::readAt(quint64 offset, char *data, qint64 size, int &error) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, data + done, size_t(size - done), off_t(offset + quint64(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    error = 0;
    return done;
}

} // namespace platform
