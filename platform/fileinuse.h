#pragma once

#include <QString>

namespace platform {

// True when another program holds the file: it cannot be opened for reading
// and writing, or a non-blocking exclusive lock on it cannot be taken (some
// program holds a lock of its own on it). A file that cannot be opened at
// all counts as in use too. The probe changes nothing and keeps no lock.
bool isFileInUse(const QString &path);

} // namespace platform
