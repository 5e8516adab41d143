#pragma once

#include <QString>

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

// Saves the link as a freedesktop Desktop Entry at `linkPath`, whatever its
// name ends in (the install record and the uninstaller name the file). The
// file is replaced in one step. False when it cannot be saved, for example
// when its folder does not exist.
bool saveShellLink(const ShellLink &link, const QString &linkPath);

// Tells the shell that file associations have changed. Here nothing needs
// to know, so the notice is only counted in the system-state folder, where
// tests (and other processes) can read it.
void notifyAssociationsChanged();
int associationChangeNotices();

} // namespace platform::shell
