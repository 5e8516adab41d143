#pragma once

#include <QString>

namespace platform {

// Opens a local file with the program the desktop has registered for it,
// without a shell and without waiting. False when nothing could be started.
bool openWithDesktop(const QString &path);

} // namespace platform
