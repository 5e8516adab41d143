#include "platform/filesystemboundary.h"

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

// Where the folder open as `fd` lies; false when it cannot be looked at.
// The kernel tells a mount's root apart even where the device is the same
// (a bind mount).
bool placementOf(int fd, Placement &placement)
{
    if (fd < 0)
        return false;
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0)
        return false;
    placement.device = quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
    placement.mountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                          && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

} // namespace

FileSystemBoundary::FileSystemBoundary(int rootFolder)
{
    Placement placement;
    m_known = placementOf(rootFolder, placement);
    m_device = placement.device;
}

bool FileSystemBoundary::isBeyond(int folder) const
{
    Placement placement;
    if (!m_known || !placementOf(folder, placement))
        return true;
    return placement.device != m_device || placement.mountRoot;
}

} // namespace platform
