#pragma once

// For the platform library's own files only: what makes a file this
// program's user's own, judged from what the file system says of it.
// Nothing outside this folder includes it.

#include <sys/types.h>

namespace platform {

// Whether a file of the type and permission bits `mode` that belongs to
// `owner` is a plain file of this program's user.
bool isOwnPlainFile(mode_t mode, uid_t owner);

// Whether a file of the type and permission bits `mode` with `links` names
// that belongs to `owner` is a plain file of this program's user with one
// name that nobody else may write: nobody else can change its data or bits,
// neither through its own name nor through another.
bool isOwnSoleFile(mode_t mode, nlink_t links, uid_t owner);

} // namespace platform
