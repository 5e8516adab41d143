// The two installation steps that write to the registry: the file
// associations of the checked extensions and the uninstall entry.

#include "engine/product.h"
#include "engine/productrecords.h"

#include "engine/installfile.h"
#include "engine/installlog.h"
#include "foundation/clock.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "foundation/shellentries.h"
#include "platform/systemstate.h"
#include "widgets/iqlistview.h"

#include <QDir>

namespace {

// The path is relative to HKEY_LOCAL_MACHINE, as the log line below prints it. Both the key path
// and the record's entry are built from it.
const QString uninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

// Whether the registry's store may be used: a run with administrator rights
// keeps it only where nobody else can change it. Logs the reason otherwise.
bool registryStoreIsTrusted()
{
    const QString reason = platform::whyStateFolderIsNotTrusted();
    if (reason.isEmpty())
        return true;
    // The reason goes through logSafe before it reaches the log. The caller then ends its step as
    // failed without writing anything.
    writeLog(QStringLiteral("  ")
             + Product::tr("The registry's store can be changed by another user: %1").arg(logSafe(reason))
             + QStringLiteral("\n"));
    return false;
}

} // namespace

// Walks the product's extensions in their own order and registers only those whose name is among
// the checked values of the extension view. With none checked, it writes nothing and returns true.
// One failed extension makes the result false, but the loop goes on to the rest.
bool Product::registerFileExtensions()
{
    logStepBegin(tr("Register file extensions"));
    // The store is tested before any write, so a refused store leaves no association at all.
    if (!registryStoreIsTrusted()) {
        logStepEnd(false);
        return false;
    }
    const QString dir = normalizePath(installDir(true, true), false);
    const QStringList checked = checkedValues(extensionView);

    bool result = true;
    for (const Extension *extension : extensions) {
        if (!checked.contains(extension->extension))
            continue;
        writeLog(QStringLiteral("  ") + tr("File extension")
                 + QStringLiteral(" [%1]:").arg(logSafe(extension->extension)) + QStringLiteral("\n"));
        const QString executable = dir + nativeConfigPath(extension->executable);
        // The icon location is the executable path, a comma and the icon index, so an index of 2
        // gives a location ending in ",2".
        const QString iconLocation = executable + QLatin1Char(',') + extension->iconIndex;
        bool written = false;
        if (extension->extension.isEmpty() || extension->type.isEmpty()) {
            // Either would make the association write the root's own default
            // value.
            writeLog(QStringLiteral("     ") + tr("An empty extension or type is not registered.")
                     + QStringLiteral("\n"));
        } else {
            written = registerFileExtension(extension->extension, iconLocation, executable, extension->type,
                                            extension->typeName);
        }
        if (!written)
            result = false;
        // The details are logged after the attempt, also for a skipped extension, so each entry in
        // the log ends with its outcome.
        writeLog(QStringLiteral("     Icon : ") + logSafe(iconLocation) + QStringLiteral("\n")
                 + QStringLiteral("     Exec.: ") + logSafe(executable) + QStringLiteral("\n")
                 + QStringLiteral("     Type : ") + logSafe(extension->type) + QStringLiteral("\n")
                 + QStringLiteral("     Name : ") + logSafe(extension->typeName) + QStringLiteral("\n")
                 + QStringLiteral("  ") + (written ? tr("ok") : tr("failed")) + QStringLiteral("\n"));
    }
    logStepEnd(result);
    return result;
}

bool Product::createUninstallInfo()
{
    logStepBegin(tr("Create uninstallation info in the registry."));
    if (!registryStoreIsTrusted()) {
        logStepEnd(false);
        return false;
    }
    // The quotes keep a path with spaces as one command token.
    const QString command = QLatin1Char('"') + normalizePath(installDir(true, true), false)
                            + nativeConfigPath(uninstallinfoinregistry) + QLatin1Char('"');
    // The key name is the product's name(1), a dash and the current time to the minute, so runs in
    // different minutes get separate uninstall entries.
    const QString keyName = name(1) + QStringLiteral(" - ") + Clock::now().toString(QStringLiteral("yyyyMMddhhmm"));
    const QString keyPath = uninstallKey + QLatin1Char('\\') + keyName;

    writeLog(QStringLiteral("\n") + QStringLiteral(" ") + tr("Registry path ") + QStringLiteral(": ")
             + QStringLiteral("HKEY_LOCAL_MACHINE\\") + logSafe(keyPath) + QStringLiteral("\n"));
    writeLog(QStringLiteral(" ") + tr("Uninstallation") + QStringLiteral(": ") + logSafe(command)
             + QStringLiteral("\n\n"));

    // The install record gets its entry only after the registry entry is written, as key and name
    // joined by a comma, with number 0. Without an install file, the registry write alone decides
    // the result.
    bool result = writeUninstallEntry(keyPath, keyName, command);
    if (result && installFile)
        result = installFile->writeEntryAndSave(QStringLiteral("uninstallInfoInRegistry"),
                                                uninstallKey + QLatin1Char(',') + keyName, 0);
    logStepEnd(result);
    return result;
}
