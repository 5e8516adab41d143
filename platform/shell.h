#pragma once

#include <QString>

namespace platform {
class FolderHandle;
}

// The shell's side of an installation: links and the notice that file
// associations have changed.
namespace platform::shell {

struct ShellLink
{
    QString target;            // the program the link starts
    QString arguments;         // its command-line arguments, as one text
    QString workingDirectory;
    QString description;
    QString iconFile;          // empty: no icon of its own
};

// The file that a link named `linkPath` (a Windows link name, ending in
// ".lnk") is saved as: desktops and menus show only Desktop Entry files
// ending in ".desktop", so that ending takes the place of ".lnk" (and is
// appended to a name without either).
QString linkFilePath(const QString &linkPath);

// Saves the link as a freedesktop Desktop Entry at linkFilePath(linkPath),
// named after the link, executable (mode 0755) as desktops expect of
// launchers. The file is replaced in one step, and a link at its name is
// replaced, never written through; a folder on the way that is a link
// leading out of the special folder holding it fails the save. Returns the
// path written, which the install record and the uninstaller name; empty
// when it cannot be saved, for example when its folder does not exist.
QString saveShellLink(const ShellLink &link, const QString &linkPath);
// The same inside the folder `folder` held already, whose path is
// `folderPath`: the file linkFilePath(`linkName`) (one name, no path) is
// written by the folder's descriptor, so a folder swapped for a link after
// it was entered takes nothing. Returns the path written (`folderPath` and
// that name), empty when it cannot be saved.
QString saveShellLink(const ShellLink &link, const FolderHandle &folder, const QString &folderPath,
                      const QString &linkName);

// Tells the shell that file associations have changed. Here nothing needs
// to know, so the notice is only counted in the system-state folder, where
// tests (and other processes) can read it. 0, or why the notice could not
// be recorded (the record of notices is read back as any state file); the
// notice has no result of its own, so that is only worth a log line.
int notifyAssociationsChanged();
// The notices recorded; 0 also when their record cannot be read.
int associationChangeNotices();

} // namespace platform::shell
