#include "platform/privatefile.h"

#include "platform/newfile.h"
#include "platform/ownfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The numbered names tried after the one asked for: enough for any number
// of runs started in one second.
constexpr int maxOtherNames = 99;

// Opens `fd` (a plain file of this user with a single name) as `file`;
// closes it on failure.
bool openOwnFile(QFile &file, int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !isOwnPlainFile(info.st_mode, info.st_uid) || info.st_nlink != 1) {
        ::close(fd);
        return false;
    }
    // The non-blocking flag only guarded the open against a planted FIFO.
    ::fcntl(fd, F_SETFL, O_APPEND);
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

int openFile(const QString &path, int flags)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    return ::open(encoded.constData(), flags | O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                  S_IRUSR | S_IWUSR);
}

// `path` with "-" and `tail` before its extension ".log" (at its end
// without one).
QString nameWithTail(const QString &path, const QString &tail)
{
    const QString extension = QStringLiteral(".log");
    const QString suffix = QLatin1Char('-') + tail;
    if (path.endsWith(extension))
        return path.left(path.size() - extension.size()) + suffix + extension;
    return path + suffix;
}

} // namespace

bool openPrivateAppendFile(QFile &file, const QString &path)
{
    const int fd = openFile(path, 0);
    return fd >= 0 && openOwnFile(file, fd);
}

bool createPrivateNewFile(QFile &file, QString &path)
{
    // Every numbered name can be foreseen, and taken in advance by another
    // user; after them come names with a tail of letters that nobody can
    // foresee, tried until one is free.
    for (int number = 0;; ++number) {
        const QString candidate = number == 0              ? path
                                  : number <= maxOtherNames ? nameWithTail(path, QString::number(number))
                                                            : nameWithTail(path, QString::fromLatin1(unforeseeableLetters()));
        const int fd = openFile(candidate, O_EXCL);
        if (fd >= 0) {
            if (!openOwnFile(file, fd))
                return false;
            path = candidate;
            return true;
        }
        // Only a name taken is worth another try (with O_EXCL a link at the
        // name is taken too, never followed): any other failure, a missing
        // or closed folder, stays so for every name.
        if (errno != EEXIST)
            return false;
    }
}

} // namespace platform
