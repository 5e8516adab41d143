/*
 * Wraps one read-only descriptor for positional reads: it is opened by path or inside a held
 * folder, then readAt uses pread, which moves no shared file offset, so several threads can read
 * through it at once. identity and isOwnSoleFile ask fstat of the open descriptor each time, so
 * they describe the file actually open, not whatever now bears its name.
 */
#include "platform/readatfile.h"

#include "platform/folderaccess.h"
#include "platform/ownfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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
    // An empty encoded name gives ENOENT without calling open; otherwise the failed open's errno
    // is reported.
    error = m_fd < 0 ? (encoded.isEmpty() ? ENOENT : errno) : 0;
    return m_fd >= 0;
}

bool ReadAtFile::openInside(const FolderHandle &folder, const QByteArray &name, int &error)
{
    close();
    struct stat info {};
    m_fd = openPlainFileAt(folderDescriptor(folder), name, info, error);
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
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && platform::isOwnSoleFile(info.st_mode, info.st_nlink, info.st_uid)
        && FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} == identity;
}

qint64 ReadAtFile::readAt(quint64 offset, char *data, qint64 size, int &error) const
{
    qint64 done = 0;
    while (done < size) {
        // pread may return fewer bytes than asked, so the loop goes on from offset plus done: 100
        // bytes that arrive as 60 then 40 ask for 40 more at offset+60.
        const ssize_t got = ::pread(m_fd, data + done, size_t(size - done), off_t(offset + quint64(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        // At the end of the file the loop stops with what was read, so a short count means the
        // file ended.
        if (got == 0)
            break;
        done += got;
    }
    error = 0;
    return done;
}

} // namespace platform
