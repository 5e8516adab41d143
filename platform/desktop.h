#pragma once

#include <QString>

namespace platform {

// Opens a local file with the program the desktop has registered for it:
// starts the desktop's opener ("xdg-open", looked up in PATH) with the
// file's URL as its one argument, without a shell and without waiting.
// A run with administrator rights starts only an opener that nobody else
// can change, found through PATH entries that nobody else can change
// either, and with the environment privileged tools reset to: the system's
// PATH, root's HOME, USER and LOGNAME, the display kept and nothing of the
// invoking user's desktop settings. False when nothing could be started.
bool openWithDesktop(const QString &path);

} // namespace platform
