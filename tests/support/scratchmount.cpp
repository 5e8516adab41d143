/*
 * Mounts either a bind mount of a folder or a 1 MiB tmpfs on a mount point through mount(2), keeps
 * whether that worked and the error text, and in the destructor unmounts only what it did mount.
 */
#include "tests/support/scratchmount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScratchMount::ScratchMount(Kind kind, const QString &source, const QString &mountPoint)
    : m_mountPoint(mountPoint)
{
    // The result is not checked; a mount point that could not be made shows up as the mount's own
    // error.
    QDir().mkpath(mountPoint);
    const QByteArray target = QFile::encodeName(mountPoint);
    const int result = kind == BindMount
                           ? ::mount(QFile::encodeName(source).constData(), target.constData(), nullptr, MS_BIND,
                                     nullptr)
                           : ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=1m");
    m_mounted = result == 0;
    // strerror reads errno straight after the failed mount, before another call can change it.
    if (!m_mounted)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

ScratchMount::~ScratchMount()
{
    // A mount that failed leaves nothing to undo.
    if (!m_mounted)
        return;
    // Detached, so that the mount goes even while something still looks
    // into it.
    ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}
