#pragma once

#include <QString>

class QFile;

namespace platform {

// Opens `path` for reading and appending in text mode, creating it readable
// by its owner only. A file in a shared folder such as /tmp could be planted
// by another user, so a symbolic link at the path, anything but a regular
// file, a file owned by someone else and a file with more than one name (a
// hard link to someone's file) are refused. On success `file` is open (on a
// descriptor, so it keeps no file name); on failure it stays closed.
bool openPrivateAppendFile(QFile &file, const QString &path);

// Creates a new file at `path` for reading and appending in text mode,
// readable by its owner only, never opening what is there: in a shared
// folder anybody may take a name in advance. When the name is taken (by a
// file, a link, a pipe, a folder), the next free one of the same name with
// "-1", "-2", ... "-99" before its extension ".log" (at its end without one)
// is created, and when all of those are taken, one with "-" and random
// letters there, tried until one is free. `path` becomes the name created.
// Fails only when the folder lets no file be made; `file` stays closed then.
bool createPrivateNewFile(QFile &file, QString &path);

} // namespace platform
