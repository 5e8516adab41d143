#include "platform/fileinuse.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

bool isFileInUse(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty())
        return true;
    // Non-blocking, so that a FIFO cannot hold the probe; never following a
    // link, so that only the entry itself is probed.
    const int fd = ::open(encoded.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Closing the descriptor also drops the lock taken here.
    ::close(fd);
    return locked;
}

} // namespace platform
