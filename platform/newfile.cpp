#include "platform/newfile.h"

#include "platform/folderaccess.h"
#include "platform/ownfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

#include <zlib.h>

namespace platform {

namespace {

constexpr int newFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// A file is its owner's alone until `finish` gives it its own bits: one that
// is to stay private must not be opened by others while it is written.
constexpr mode_t unfinishedMode = 0600;
// The part of an old file that agreed is copied in blocks of this size,
// and from this size on by several threads at once.
constexpr qint64 copyBlock = 1 << 20;
constexpr qint64 parallelCopySize = 64 << 20;
constexpr int copyThreads = 4;

// How the new file that is to replace a name is named: "." + the stem +
// the ending + random letters, the stem being the name itself, or for a
// name too long for that "~" and a short hash of it.
constexpr char replacementLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr qsizetype randomLetters = 6;
constexpr char replacementEnding[] = ".zern-";
constexpr qsizetype hashedStemBytes = 8;

// The stem of the hidden names that stand in for `name`: it ties a leftover
// of a killed run to the file it was to replace, whatever the name's length.
QByteArray replacementStem(const QByteArray &name)
{
    if (1 + name.size() + qsizetype(sizeof replacementEnding) - 1 + randomLetters <= NAME_MAX)
        return name;
    return '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).left(hashedStemBytes).toHex();
}

// A name for the new file that is to replace `name`: hidden, beside it,
// and telling which file it stands in for while it is written.
QByteArray replacementName(const QByteArray &name)
{
    return '.' + replacementStem(name) + replacementEnding + unforeseeableLetters();
}

// The stem of the hidden file `hidden`, when `replacementName` made it for
// a name; empty otherwise.
QByteArray replacedStemOf(const QByteArray &hidden)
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

// The signal that tells of the break of a lease: when a program opens an
// old file for writing while it is compared or copied, the kernel makes that
// open wait until the lease is given back, and tells the thread that took
// the lease. The handler gives it back at once, so that the other program
// does not wait on this one; the holder learns of the break from the lease,
// which is gone by then. The signal's own default would end the program.
constexpr int leaseBreakSignal = SIGIO;

void giveBackBrokenLease(int, siginfo_t *info, void *)
{
    const int saved = errno;
    ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
    errno = saved;
}

// Where the program handles or ignores the signal already, that stays.
void handleLeaseBreaks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(leaseBreakSignal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO)
            || current.sa_handler != SIG_DFL)
            return;
        // Not restarted: a call that waits on the lease in the holder's own
        // thread returns, so that the handler runs even where signals are
        // only handled between calls; the holder's own calls go on after
        // EINTR.
        struct sigaction action {};
        action.sa_sigaction = giveBackBrokenLease;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(leaseBreakSignal, &action, nullptr);
    });
}

// Whether no process holds the open file `fd` open for writing, a writable
// shared mapping among them: the kernel refuses a read lease while one
// does. The lease granted stays, `leased` set, until the file is closed: as
// long as it is not broken, nobody can have written to the file since.
// Where the file system offers no leases, nothing is known, and the file's
// times tell alone whether it was written while it was compared.
bool nobodyWrites(int fd, bool &leased)
{
    handleLeaseBreaks();
    // With a signal of its own the break tells which file it is.
    leased = ::fcntl(fd, F_SETSIG, leaseBreakSignal) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (!leased)
        return errno != EAGAIN;
    // Only the thread that took the lease is told of its break: no other
    // thread's wait is cut short by it.
    struct f_owner_ex self {F_OWNER_TID, ::gettid()};
    ::fcntl(fd, F_SETOWN_EX, &self);
    return true;
}

// Whether the read lease on `fd` is still held: once broken, it never is again.
bool leaseHeld(int fd)
{
    return ::fcntl(fd, F_GETLEASE) == F_RDLCK;
}

// Copies the first `size` bytes of `source` to the same place in `target`
// in the kernel; `Refused` where the kernel or the file systems do not.
enum class KernelCopy { Whole, Refused, Failed, Short };
KernelCopy copyInKernel(int source, int target, qint64 size, int &error)
{
    loff_t from = 0;
    loff_t to = 0;
    while (from < size) {
        const ssize_t copied = ::copy_file_range(source, &from, target, &to, size_t(size - from), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                           || errno == EBADF || errno == ETXTBSY))
            return KernelCopy::Refused;
        if (copied < 0) {
            error = errno;
            return KernelCopy::Failed;
        }
        if (copied == 0)
            return KernelCopy::Short;
    }
    return KernelCopy::Whole;
}

// The file `name` inside `folder` opened for reading when its data may be
// kept for a new file of `size` bytes: a plain file of exactly that size, of
// this program's user, that nobody else may write and that has no other
// name (through which a change of its bits would reach elsewhere), and that
// no program holds open for writing as the compare starts (its changes
// would not show in its times); else -1. What it was found to be is in
// `info`; whether a read lease on it is held, in `leased`.
int openKeepable(int folder, const QByteArray &name, qint64 size, struct stat &info, bool &leased)
{
    int error = 0;
    const int fd = openPlainFileAt(folder, name, info, error);
    if (fd < 0)
        return -1;
    if (info.st_size == size && isOwnSoleFile(info.st_mode, info.st_nlink, info.st_uid) && nobodyWrites(fd, leased))
        return fd;
    ::close(fd);
    return -1;
}

// Permissions and time are kept where the file system can keep them; a
// file system that cannot (FAT) still gets the file.
void applyPermissionsAndTime(int fd, quint32 permissions, std::optional<qint64> modified)
{
    ::fchmod(fd, mode_t(permissions));
    if (modified) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(*modified), 0}};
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

QByteArray unforeseeableLetters()
{
    QByteArray letters;
    for (qsizetype i = 0; i < randomLetters; ++i)
        letters += replacementLetters[QRandomGenerator::global()->bounded(int(sizeof replacementLetters) - 1)];
    return letters;
}

NewFile::~NewFile()
{
    discard();
}

bool NewFile::create(const FolderHandle &folder, const QByteArray &name, int &error,
                     std::optional<Expected> expected)
{
    discard();
    const int at = folderDescriptor(folder);
    // Where nothing is yet, which is most files of a first installation,
    // the file is written in place.
    int fd = ::openat(at, name.constData(), newFileFlags, unfinishedMode);
    QByteArray written = name;
    QByteArray replaces;
    if (fd < 0 && errno == EEXIST) {
        // Never opened in place: a link there would be followed, a file
        // another program holds open would change under it, and a write
        // that fails would leave neither the old file nor the new.
        struct stat info {};
        if (::fstatat(at, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
            error = EISDIR;
            return false;
        }
        replaces = name;
        // An old file that may hold the data already is compared first;
        // the hidden file is made only at the first difference.
        struct stat old {};
        m_old = expected ? openKeepable(at, name, expected->size, old, m_leased) : -1;
        if (m_old < 0) {
            fd = createHidden(at, name, written);
        } else {
            m_oldModified = nanosecondsOf(old.st_mtim);
            m_oldChanged = nanosecondsOf(old.st_ctim);
        }
    }
    if (fd < 0 && m_old < 0) {
        error = errno;
        return false;
    }
    m_folder = at;
    m_name = written;
    m_replaces = replaces;
    m_fd = fd;
    m_oldSize = m_old >= 0 ? expected->size : 0;
    m_expectedCrc = expected ? expected->crc : 0;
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
    m_leased = false;
    m_fd = createHidden(m_folder, m_replaces, m_name);
    error = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

NewFile::Result NewFile::startFromAgreedPart(int &error)
{
    m_fd = createHidden(m_folder, m_replaces, m_name);
    if (m_fd < 0) {
        error = errno;
        return Result::Failed;
    }
    // Under a lease that nobody broke from the start of the compare to the
    // end of the copy, the part copied is the very part compared, so the
    // new file holds exactly the data written to it, whose CRC-32 the
    // writer checks.
    if (m_leased) {
        switch (copyInKernel(m_old, m_fd, m_compared, error)) {
        case KernelCopy::Whole:
            if (!leaseHeld(m_old)) {
                discard();
                error = 0;
                return Result::Untrusted;
            }
            return continueAfterAgreedPart(error);
        case KernelCopy::Short:
            discard();
            error = 0;
            return Result::Untrusted;
        case KernelCopy::Failed:
            return Result::Failed;
        case KernelCopy::Refused:
            break;
        }
    }
    // Else what lands is counted as it is copied. A large part goes in
    // stretches side by side: nothing is unpacked meanwhile, and the cores
    // are free.
    const int count = m_compared >= parallelCopySize ? copyThreads : 1;
    std::vector<Stretch> stretches(static_cast<size_t>(count));
    std::vector<std::thread> helpers;
    for (int i = 0; i < count; ++i) {
        Stretch &stretch = stretches[size_t(i)];
        stretch.from = m_compared * i / count;
        stretch.to = m_compared * (i + 1) / count;
        if (i > 0)
            helpers.emplace_back([this, &stretch] { copyStretch(m_old, m_fd, stretch); });
    }
    copyStretch(m_old, m_fd, stretches.front());
    for (std::thread &helper : helpers)
        helper.join();
    uLong crc = crc32_z(0, nullptr, 0);
    for (const Stretch &stretch : stretches) {
        // Shortened or unreadable meanwhile: the part is had from the
        // archive after all.
        if (stretch.copied == Copied::Short) {
            discard();
            error = 0;
            return Result::Untrusted;
        }
        if (stretch.copied == Copied::Failed) {
            error = stretch.error;
            return Result::Failed;
        }
        crc = crc32_combine(crc, stretch.crc, z_off_t(stretch.to - stretch.from));
    }
    m_checksLanded = true;
    m_landedCrc = quint32(crc);
    return continueAfterAgreedPart(error);
}

NewFile::Result NewFile::continueAfterAgreedPart(int &error)
{
    // The part went to its place; the rest of the data follows it.
    if (::lseek(m_fd, off_t(m_compared), SEEK_SET) < 0) {
        error = errno;
        return Result::Failed;
    }
    ::close(m_old);
    m_old = -1;
    m_leased = false;
    error = 0;
    return Result::Written;
}

void NewFile::copyStretch(int source, int target, Stretch &stretch)
{
    std::vector<char> block(static_cast<size_t>(copyBlock));
    stretch.crc = crc32_z(0, nullptr, 0);
    for (qint64 at = stretch.from; at < stretch.to;) {
        const ssize_t got = ::pread(source, block.data(), size_t(qMin(copyBlock, stretch.to - at)), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            stretch.copied = Copied::Short;
            return;
        }
        stretch.crc = crc32_z(stretch.crc, reinterpret_cast<const Bytef *>(block.data()), z_size_t(got));
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(target, block.data() + done, size_t(got - done), off_t(at + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0) {
                stretch.copied = Copied::Failed;
                stretch.error = errno;
                return;
            }
            done += put;
        }
        at += got;
    }
    stretch.copied = Copied::Whole;
}

bool NewFile::oldFileUnchanged() const
{
    struct stat now {};
    return ::fstat(m_old, &now) == 0 && now.st_size == m_oldSize && nanosecondsOf(now.st_mtim) == m_oldModified
        && nanosecondsOf(now.st_ctim) == m_oldChanged;
}

NewFile::Result NewFile::write(const char *data, qint64 size, int &error)
{
    if (m_old >= 0) {
        if (agreesWithOld(data, size, error)) {
            m_compared += size;
            error = 0;
            return Result::Written;
        }
        // What agreed is not unpacked again: it comes from the old file.
        if (m_compared > 0) {
            const Result started = startFromAgreedPart(error);
            if (started != Result::Written)
                return started;
        } else if (!startWriting(error)) {
            return Result::Failed;
        }
    }
    if (!writeAll(m_fd, data, size, error))
        return Result::Failed;
    if (m_checksLanded)
        m_landedCrc = quint32(crc32_z(m_landedCrc, reinterpret_cast<const Bytef *>(data), z_size_t(size)));
    return Result::Written;
}

NewFile::Result NewFile::finish(quint32 permissions, std::optional<qint64> modified, int &error)
{
    if (m_old >= 0 && m_compared == m_oldSize && oldFileUnchanged() && (!m_leased || leaseHeld(m_old))) {
        // The old file holds exactly the new data: it stays as it is.
        applyPermissionsAndTime(m_old, permissions, modified);
        ::close(m_old);
        m_old = -1;
        clear();
        error = 0;
        return Result::Written;
    }
    // New data shorter than the old file's is no agreement, and a file
    // written to while it was compared, or opened for writing under its
    // lease, may no longer hold what agreed: the part is copied and checked
    // as after a later difference. With nothing agreed, the data is the
    // empty file.
    if (m_old >= 0 && m_compared > 0) {
        const Result started = startFromAgreedPart(error);
        if (started != Result::Written) {
            discard();
            return started;
        }
    } else if (m_old >= 0 && !startWriting(error)) {
        discard();
        return Result::Failed;
    }
    // A writer on the old file may have changed the part while it was
    // copied: the file goes in place only as the data it is meant to be.
    if (m_checksLanded && m_landedCrc != m_expectedCrc) {
        discard();
        error = 0;
        return Result::Untrusted;
    }
    applyPermissionsAndTime(m_fd, permissions, modified);
    if (::close(m_fd) != 0 && errno != EINTR) {
        error = errno;
        m_fd = -1;
        ::unlinkat(m_folder, m_name.constData(), 0);
        clear();
        return Result::Failed;
    }
    m_fd = -1;
    // The old file goes only now, in one step, with the new one whole.
    if (!m_replaces.isEmpty()
        && ::renameat(m_folder, m_name.constData(), m_folder, m_replaces.constData()) != 0) {
        error = errno;
        ::unlinkat(m_folder, m_name.constData(), 0);
        clear();
        return Result::Failed;
    }
    clear();
    error = 0;
    return Result::Written;
}

void NewFile::clear()
{
    m_folder = -1;
    m_name.clear();
    m_replaces.clear();
    m_oldSize = 0;
    m_compared = 0;
    m_expectedCrc = 0;
    m_checksLanded = false;
    m_landedCrc = 0;
}

void NewFile::discard()
{
    if (m_old >= 0)
        ::close(m_old);
    m_old = -1;
    m_leased = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder, m_name.constData(), 0);
    }
    m_fd = -1;
    clear();
}

bool replaceFileInside(const QString &root, const QString &path, const QByteArray &data, quint32 permissions,
                       int &error)
{
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(root, path, name, error);
    return folder.isOpen() && replaceFileInside(folder, name, data, permissions, error);
}

bool replaceFileInside(const FolderHandle &folder, const QByteArray &name, const QByteArray &data,
                       quint32 permissions, int &error)
{
    NewFile file;
    return file.create(folder, name, error)
        && file.write(data.constData(), data.size(), error) == NewFile::Result::Written
        && file.finish(permissions, std::nullopt, error) == NewFile::Result::Written;
}

bool rewriteFileInside(const QString &root, const QString &path, const QByteArray &data, quint32 permissions,
                       int &error)
{
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(root, path, name, error);
    return folder.isOpen() && rewriteFileInside(folder, name, data, permissions, error);
}

bool rewriteFileInside(const FolderHandle &folder, const QByteArray &name, const QByteArray &data,
                       quint32 permissions, int &error)
{
    const int kept = folder.ownFilePermissions(name);
    const quint32 bits = kept >= 0 ? quint32(kept) : permissions & ~quint32(currentUmask());
    return replaceFileInside(folder, name, data, bits, error);
}

qint64 fileClockNow()
{
    // The coarse clock is the one the kernel stamps files with.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanosecondsOf(now);
}

ReplacementLeftovers::ReplacementLeftovers(qint64 runStarted)
    : m_since(runStarted)
{
}

void ReplacementLeftovers::noteWritten(const FolderHandle &folder, const QString &root,
                                       const QList<QByteArray> &path, bool replaced)
{
    struct stat here {};
    if (path.isEmpty() || ::fstat(folderDescriptor(folder), &here) != 0)
        return;
    const QByteArray &name = path.last();
    const QPair<quint64, quint64> key(here.st_dev, here.st_ino);
    std::lock_guard locker(m_mutex);
    auto noted = m_folders.find(key);
    if (noted == m_folders.end())
        noted = m_folders.insert(key, Folder{root, path.first(path.size() - 1), {}, {}});
    noted->written.insert(name);
    if (replaced)
        noted->replaced.insert(name);
}

bool ReplacementLeftovers::isLeftover(int folder, const QByteArray &leftover) const
{
    // A file still being written is its owner's alone; whatever has other
    // bits, another name or another owner was made or kept by somebody.
    struct stat info {};
    return ::fstatat(folder, leftover.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && isOwnSoleFile(info.st_mode, info.st_nlink, info.st_uid) && (info.st_mode & 07777) == unfinishedMode
        && nanosecondsOf(info.st_ctim) < m_since;
}

void ReplacementLeftovers::remove()
{
    std::lock_guard locker(m_mutex);
    for (auto noted = m_folders.cbegin(); noted != m_folders.cend(); ++noted) {
        const Folder &notes = noted.value();
        if (notes.replaced.isEmpty())
            continue;
        QSet<QByteArray> stems;
        for (const QByteArray &name : notes.replaced)
            stems.insert(replacementStem(name));
        int error = 0;
        const FolderHandle folder = FolderHandle::existingBelow(notes.root, notes.parts, error);
        struct stat here {};
        const int at = folderDescriptor(folder);
        if (!folder.isOpen() || ::fstat(at, &here) != 0
            || QPair<quint64, quint64>(here.st_dev, here.st_ino) != noted.key())
            continue;
        for (const FolderHandle::Entry &entry : folder.entries(error)) {
            if (entry.kind != FolderHandle::EntryKind::File || notes.written.contains(entry.name)
                || !stems.contains(replacedStemOf(entry.name)) || !isLeftover(at, entry.name))
                continue;
            static_cast<void>(folder.removeEntry(entry.name, error));
        }
    }
    m_folders.clear();
}

} // namespace platform
