#pragma once

#include <QString>

namespace platform {
class FolderHandle;
}

// The traces an installation leaves in the shell and the registry. Each
// reports success by its result; the registry writers log the system's
// error text through `logSystemError` when a step is refused, and leave
// what they wrote before it in place.

// The support contact and the web address that the uninstall entry
// publishes (build settings).
extern const QString uninstallHelpLink;
extern const QString uninstallInfoUrl;

// The file that a link named `linkPath` (with its ".lnk" ending) is saved
// as on this system.
QString shellLinkFile(const QString &linkPath);

// Saves a link named `linkPath` (with its ".lnk" ending) that starts
// `target` with `arguments` in `workingDirectory`; the icon only when
// `iconFile` is not empty. When it was saved, `savedPath` (if given) names
// the file written, shellLinkFile(linkPath).
bool createShellLink(const QString &target, const QString &linkPath, const QString &arguments,
                     const QString &workingDirectory, const QString &description,
                     const QString &iconFile, QString *savedPath = nullptr);
// The same for the link `linkName` (one name with its ".lnk" ending) inside
// the folder `folder` held already, whose path is `folderPath`: the file is
// written by the folder's descriptor, never by the path.
bool createShellLink(const QString &target, const platform::FolderHandle &folder, const QString &folderPath,
                     const QString &linkName, const QString &arguments, const QString &workingDirectory,
                     const QString &description, const QString &iconFile, QString *savedPath = nullptr);

// Associates the extension with the type below HKEY_CLASSES_ROOT: the
// extension's key names the type; the type's key holds its display name,
// its icon and the open command "\"EXECUTABLE\" \"%1\"", under "open" and
// under the verb "Open with NAME". True when all five keys were written
// and the shell was told of the change (a failed notice is logged).
bool registerFileExtension(const QString &extension, const QString &iconLocation,
                           const QString &executable, const QString &type, const QString &typeName);

// Writes the uninstall entry HKEY_LOCAL_MACHINE\KEYPATH: Publisher,
// UninstallString, HelpLink, URLAboutInfo, URLUpdateInfo and DisplayName.
// True when all six values were written.
bool writeUninstallEntry(const QString &keyPath, const QString &displayName,
                         const QString &uninstallCommand);
