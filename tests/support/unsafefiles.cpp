/*
 * Puts at a path one of four kinds of file that a reader should not take as an ordinary file,
 * after removing what was there. It also offers a thread that keeps opening and closing a named
 * pipe, so that a reader waiting on it is let go. whyNot is set only when a device is asked for
 * without root.
 */
#include "tests/support/unsafefiles.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

const char *unsafeFileName(UnsafeFile kind)
{
    switch (kind) {
    case UnsafeFile::LinkToPrivateFile:
        return "link to a private file";
    case UnsafeFile::Pipe:
        return "named pipe";
    case UnsafeFile::Device:
        return "device";
    case UnsafeFile::Oversized:
        return "oversized sparse file";
    }
    // Reached only for a value outside the listed ones, which gets an empty name.
    return "";
}

bool plantUnsafeFile(UnsafeFile kind, const QString &path, const QString &privateFile, QString &whyNot)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    switch (kind) {
    case UnsafeFile::LinkToPrivateFile:
        return ::symlink(QFile::encodeName(privateFile).constData(), name.constData()) == 0;
    case UnsafeFile::Pipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case UnsafeFile::Device: {
        constexpr unsigned zeroMajor = 1;
        constexpr unsigned zeroMinor = 5;
        // Checked before trying, so the caller learns why; other failures leave whyNot unchanged.
        if (::geteuid() != 0) {
            whyNot = QStringLiteral("making a device node needs root");
            return false;
        }
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(zeroMajor, zeroMinor)) == 0;
    }
    case UnsafeFile::Oversized: {
        // 20 shifted left by 30 is 21474836480 bytes, 20 GiB. resize extends the file without
        // writing data, so a file system with holes keeps it sparse.
        constexpr qint64 size = qint64(20) << 30;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }
    }
    return false;
}

PipeUnblocker::PipeUnblocker(const QString &path)
    : m_thread([this, name = QFile::encodeName(path)] {
        // m_done is checked once per round, so the destructor may wait about 50 ms plus the two
        // opens.
        while (!m_done) {
            // Both ends opened without waiting release whoever waits in an
            // open for the other end; the close then ends a reader's data.
            const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // A non-blocking open for writing fails while no reader is open, so the reader end is
            // opened first.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            if (reader >= 0)
                ::close(reader);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    })
{
}

PipeUnblocker::~PipeUnblocker()
{
    // Set before the join, so the loop ends at its next check and the join returns.
    m_done = true;
    m_thread.join();
}
