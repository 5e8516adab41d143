#pragma once

#include <QString>

namespace platform {

// The shell's special folders that shortcuts go to.
enum class SpecialFolder {
    UserDesktop,        // the user's desktop
    CommonDesktop,      // the desktop of all users
    UserPrograms,       // the user's start-menu programs
    CommonPrograms,     // the start-menu programs of all users
};

// The folder's path without a final separator, whether it exists or not.
// Here: the XDG desktop folder and $XDG_DATA_HOME/applications for the user,
// /usr/local/share/desktop and /usr/local/share/applications for all users;
// below ZERN_SYSTEM_ROOT (user/Desktop, user/applications,
// all-users/Desktop, all-users/applications) when that is set.
QString specialFolder(SpecialFolder folder);

} // namespace platform
