#pragma once

#include <QString>

class QFile;

namespace platform {

// Opens `path` for reading and appending in text mode, creating it readable
// by its owner only. A file in a shared folder such as /tmp could be planted
// by another user, so a symbolic link at the path, anything but a regular
// file, and a file owned by someone else are refused. On success `file` is
// open (on a descriptor, so it keeps no file name); on failure it stays
// closed.
bool openPrivateAppendFile(QFile &file, const QString &path);

} // namespace platform
