#include "platform/filesystemboundary.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

struct Placement
{
    quint64 device = 0;
    bool mountRoot = false;
};

// Where `path` lies (a final link followed when `followLink` is set); false
// when it cannot be looked at. The kernel tells a mount's root apart even
// where the device is the same (a bind mount).
bool placementOf(const QString &path, bool followLink, Placement &placement)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty())
        return false;
    const int flags = AT_NO_AUTOMOUNT | (followLink ? 0 : AT_SYMLINK_NOFOLLOW);
    struct statx info {};
    if (::statx(AT_FDCWD, encoded.constData(), flags, STATX_TYPE, &info) != 0)
        return false;
    placement.device = quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
    placement.mountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                          && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

} // namespace

FileSystemBoundary::FileSystemBoundary(const QString &root)
{
    Placement placement;
    m_known = placementOf(root, true, placement);
    m_device = placement.device;
}

bool FileSystemBoundary::isBeyond(const QString &path) const
{
    Placement placement;
    if (!m_known || !placementOf(path, false, placement))
        return true;
    return placement.device != m_device || placement.mountRoot;
}

} // namespace platform
