#include "platform/filereading.h"

#include "platform/folderhandle.h"
#include "platform/readatfile.h"
#include "platform/systeminfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads a plain file of `size` bytes by `readAt`, which reads at an offset
// as `ReadAtFile::readAt` does. One byte past the limit is asked for, so a
// file that grew since its size was taken is refused as well.
template<typename ReadAt>
bool readBounded(qint64 size, qint64 limit, QByteArray &data, int &error, const ReadAt &readAt)
{
    if (size > limit) {
        error = EFBIG;
        return false;
    }
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                error = EFBIG;
                return false;
            }
            bytes.resize(qMin(limit + 1, done * 2 + 1));
        }
        const qint64 got = readAt(quint64(done), bytes.data() + done, bytes.size() - done, error);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    data = bytes;
    error = 0;
    return true;
}

// The size of the file open as `fd`, which must be a plain file; -1, with
// the reason in `error`, otherwise.
qint64 plainFileSize(int fd, int &error)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
        return -1;
    }
    return qint64(info.st_size);
}

// Reads up to `size` bytes at `offset` of the file open as `fd`, leaving its
// file offset where it is: the number read, 0 at its end, -1 on an error.
qint64 readAt(int fd, quint64 offset, char *into, qint64 size, int &error)
{
    for (;;) {
        const ssize_t got = ::pread(fd, into, size_t(size), off_t(offset));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

// Reads the whole of the file open as `fd`, which must be a plain file.
bool readOpenFile(int fd, qint64 limit, QByteArray &data, int &error)
{
    const qint64 size = plainFileSize(fd, error);
    return size >= 0
        && readBounded(size, limit, data, error, [fd](quint64 offset, char *into, qint64 length, int &readError) {
               return readAt(fd, offset, into, length, readError);
           });
}

} // namespace

bool readWholeFile(const ReadAtFile &file, qint64 limit, QByteArray &data, int &error)
{
    return readBounded(file.size(), limit, data, error,
                       [&file](quint64 offset, char *into, qint64 size, int &readError) {
                           return file.readAt(offset, into, size, readError);
                       });
}

bool readFileTail(int fd, qint64 limit, QByteArray &data, qint64 &before, int &error)
{
    const qint64 size = plainFileSize(fd, error);
    if (size < 0)
        return false;
    const qint64 start = qMax(qint64(0), size - limit);
    QByteArray bytes(size - start, Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 got = readAt(fd, quint64(start + done), bytes.data() + done, bytes.size() - done, error);
        if (got < 0)
            return false;
        if (got == 0)
            break;  // cut short since its size was taken
        done += got;
    }
    bytes.truncate(done);
    data = bytes;
    before = start;
    error = 0;
    return true;
}

bool readFileInside(const FolderHandle &folder, const QByteArray &name, qint64 limit, QByteArray &data, int &error)
{
    ReadAtFile file;
    return file.openInside(folder, name, error) && readWholeFile(file, limit, data, error);
}

bool readFileInFolder(const QString &path, qint64 limit, QByteArray &data, int &error)
{
    const QFileInfo info(path);
    const FolderHandle folder = FolderHandle::open(info.absolutePath(), error);
    return folder.isOpen() && readFileInside(folder, QFile::encodeName(info.fileName()), limit, data, error);
}

bool readMediumFile(const QString &path, qint64 limit, QByteArray &data, int &error)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = encoded.isEmpty() ? -1 : ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = encoded.isEmpty() ? ENOENT : errno;
        return false;
    }
    const bool read = readOpenFile(fd, limit, data, error);
    ::close(fd);
    return read;
}

QString readFailureText(int error, qint64 limit)
{
    switch (error) {
    case ELOOP:
        return QCoreApplication::translate("QObject", "It is a symbolic link.");
    case EINVAL:
        return QCoreApplication::translate("QObject", "It is not a plain file.");
    case EFBIG:
        return QCoreApplication::translate("QObject", "It is larger than %1 MiB.").arg(limit >> 20);
    default:
        return systemErrorText(error);
    }
}

} // namespace platform
