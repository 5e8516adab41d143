/*
 * Judges from stat fields alone whether a file is the effective user's own.
 */
#include "platform/ownfile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isOwnPlainFile(mode_t mode, uid_t owner)
{
    return S_ISREG(mode) && owner == ::geteuid();
}

bool isOwnSoleFile(mode_t mode, nlink_t links, uid_t owner)
{
    // Group and other write bits must both be clear.
    return isOwnPlainFile(mode, owner) && links == 1 && (mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace platform
