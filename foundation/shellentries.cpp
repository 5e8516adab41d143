/*
 * Writes shell links and registry entries for an installed product through the platform layer.
 * Each link builder packs its arguments into a `ShellLink` value and hands it to a saver, by path
 * or by an already held folder. `reportSaved` turns the saver's returned file name into the
 * result. The registry writers go step by step and log a refused step with its number through
 * `logSystemError`. registerFileExtension also notifies the shell after its final key.
 */
#include "foundation/shellentries.h"

#include "foundation/winhelpers.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QList>

#include <utility>

using platform::registry::Root;

const QString uninstallHelpLink = QStringLiteral(ZERN_UNINSTALL_HELP_LINK);
const QString uninstallInfoUrl = QStringLiteral(ZERN_UNINSTALL_INFO_URL);

namespace {

const QString publisher = QStringLiteral("ZERN Torvanic");

} // namespace

QString shellLinkFile(const QString &linkPath)
{
    return platform::shell::linkFilePath(linkPath);
}

namespace {

// Packs the five link properties into one value that both createShellLink overloads pass on.
platform::shell::ShellLink shellLink(const QString &target, const QString &arguments,
                                     const QString &workingDirectory, const QString &description,
                                     const QString &iconFile)
{
    platform::shell::ShellLink link;
    link.target = target;
    link.arguments = arguments;
    link.workingDirectory = workingDirectory;
    link.description = description;
    link.iconFile = iconFile;
    return link;
}

// An empty name from a saver means failure: `savedPath` keeps its old contents and the result is
// false.
bool reportSaved(const QString &saved, QString *savedPath)
{
    if (savedPath && !saved.isEmpty())
        *savedPath = saved;
    return !saved.isEmpty();
}

} // namespace

bool createShellLink(const QString &target, const QString &linkPath, const QString &arguments,
                     const QString &workingDirectory, const QString &description,
                     const QString &iconFile, QString *savedPath)
{
    return reportSaved(platform::shell::saveShellLink(
                           shellLink(target, arguments, workingDirectory, description, iconFile), linkPath),
                       savedPath);
}

bool createShellLink(const QString &target, const platform::FolderHandle &folder, const QString &folderPath,
                     const QString &linkName, const QString &arguments, const QString &workingDirectory,
                     const QString &description, const QString &iconFile, QString *savedPath)
{
    return reportSaved(platform::shell::saveShellLink(
                           shellLink(target, arguments, workingDirectory, description, iconFile), folder,
                           folderPath, linkName),
                       savedPath);
}

bool registerFileExtension(const QString &extension, const QString &iconLocation,
                           const QString &executable, const QString &type, const QString &typeName)
{
    // Both the program and the placeholder are quoted, so paths with blanks stay one argument
    // each: "C:\P\app.exe" gives "\"C:\P\app.exe\" \"%1\"".
    const QString command = QLatin1Char('"') + executable + QStringLiteral("\" \"%1\"");
    // The text comes from the translation context "QApplication". Without a translation it stays
    // "Open with".
    const QString openWith = QCoreApplication::translate("QApplication", "Open with");
    // Each pair is a key path below HKEY_CLASSES_ROOT and its default value. For type "Foo.Doc"
    // named "Foo Doc", the last key is "Foo.Doc\shell\Open with Foo Doc\command".
    const QList<std::pair<QString, QString>> keys{
        {extension, type},
        {type, typeName},
        {type + QStringLiteral("\\DefaultIcon"), iconLocation},
        {type + QStringLiteral("\\shell\\open\\command"), command},
        {type + QStringLiteral("\\shell\\") + openWith + QLatin1Char(' ') + typeName
             + QStringLiteral("\\command"),
         command},
    };
    // A refused write is logged with its one-based step, e.g. the third key as "RegSetValue 3".
    const auto writeKey = [&](qsizetype step) {
        const int error = platform::registry::setDefaultValue(Root::ClassesRoot, keys[step].first,
                                                              keys[step].second);
        if (error != 0)
            logSystemError(error, QStringLiteral("RegSetValue %1").arg(step + 1));
        return error == 0;
    };
    // The named verb is written on its own so the shell notice follows it whether it succeeds or
    // not. An earlier failure returns before any notice is sent.
    const qsizetype last = keys.size() - 1;
    for (qsizetype step = 0; step < last; ++step) {
        if (!writeKey(step))
            return false;
    }
    const bool written = writeKey(last);
    // The shell hears of the change even when the last verb failed. The
    // notice has no result of its own: one that cannot be recorded is only
    // logged.
    const int noticeError = platform::shell::notifyAssociationsChanged();
    if (noticeError != 0)
        logSystemError(noticeError, QStringLiteral("SHChangeNotify"));
    return written;
}

bool writeUninstallEntry(const QString &keyPath, const QString &displayName,
                         const QString &uninstallCommand)
{
    // The key must exist before any value is set. When it cannot be made, no value is written.
    int error = platform::registry::createKey(Root::LocalMachine, keyPath);
    if (error != 0) {
        logSystemError(error, QStringLiteral("RegCreateKeyEx"));
        return false;
    }
    // The values are written in this order, with DisplayName last. The about and update addresses
    // are the same string.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("Publisher"), publisher},
        {QStringLiteral("UninstallString"), uninstallCommand},
        {QStringLiteral("HelpLink"), uninstallHelpLink},
        {QStringLiteral("URLAboutInfo"), uninstallInfoUrl},
        {QStringLiteral("URLUpdateInfo"), uninstallInfoUrl},
        {QStringLiteral("DisplayName"), displayName},
    };
    for (qsizetype position = 0; position < values.size(); ++position) {
        error = platform::registry::setValue(Root::LocalMachine, keyPath, values[position].first,
                                             values[position].second);
        if (error != 0) {
            // The number is one-based: a refused HelpLink logs "RegSetValueEx 3".
            logSystemError(error, QStringLiteral("RegSetValueEx %1").arg(position + 1));
            return false;
        }
    }
    return true;
}
