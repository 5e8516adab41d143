// The installation step "Create Shortcuts": the links the checked components
// define for the checked platforms and languages, in the checked locations,
// each recorded in the install record for the uninstaller.

#include "engine/product.h"
#include "engine/productrecords.h"

#include "boxes/messagebox.h"
#include "engine/installfile.h"
#include "engine/installlog.h"
#include "engine/zri.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "foundation/shellentries.h"
#include "foundation/winhelpers.h"
#include "widgets/iqlistview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

#include <cerrno>

namespace {

// A link name may come from the registry or the environment through its ZRI
// expression: it names one file in the link folder and never a path.
QString linkFileName(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

// The reason a folder of the links could not be taken, for the log.
void logReason(const QString &reason)
{
    if (!reason.isEmpty())
        writeLog(reason + QStringLiteral("\n"));
}

// The program folder `folder` (a relative path) below the start menu
// `programs`, made where missing and entered one part at a time from the
// start menu held: a part there that is a link, which could lead elsewhere,
// takes no links. The links are then written into the folder held, so that
// a folder swapped for a link after it was made leads nothing elsewhere.
platform::HeldFolder programFolderBelow(const QString &programs, const QString &folder, QString &reason)
{
    platform::HeldFolder held = platform::HeldFolder::take(programs, platform::HeldFolder::Missing::Made, reason);
    const QStringList parts = QDir::fromNativeSeparators(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (!held.isHeld())
            break;
        int error = 0;
        // Only the part itself is looked at: in a run that judges, nobody
        // else may change the folder held, so nobody can lay a link there
        // between this look and the step below.
        if (part == QLatin1String("..")
            || (!held.folder().existingSubfolder(QFile::encodeName(part), error).isOpen() && error == ELOOP))
            return platform::HeldFolder();
        held = held.below({part}, platform::HeldFolder::Missing::Made, reason);
    }
    return held;
}

} // namespace

QString Product::shortcutLocationTitle(const QString &location)
{
    if (location == QLatin1String("Desktop"))
        return tr("Desktop");
    if (location == QLatin1String("Start menu"))
        return tr("Start menu");
    if (location == QLatin1String("Binary folder"))
        return tr("Binary folder");
    return location;
}

bool Product::createShortcuts()
{
    logStepBegin(tr("Create Shortcuts"));
    // The links name programs in the folder the run holds, by the path it
    // was taken by; a step without a preparation takes it as it would.
    QString reason;
    if (!installFolder.isHeld())
        installFolder = platform::HeldFolder::take(installDir(true, true), platform::HeldFolder::Missing::Refused,
                                                   reason);
    if (!installFolder.isHeld()) {
        reportInstallError(reason + QStringLiteral("\n"));
        logStepEnd(false);
        return false;
    }
    writeLog(QStringLiteral("InstallDir  : ") + logSafe(normalizePath(installDir(true, true), false))
             + QStringLiteral("\n"));
    if (startupDirEdit)
        writeLog(QStringLiteral("WorkDir     : ") + logSafe(startupDirEdit->text()) + QStringLiteral("\n\n"));

    const QStringList platformNames = checkedTexts(platformView);
    const QStringList languageNames = checkedTexts(languageView) << QString();
    const QStringList locations = checkedValues(shortcutView);
    const QStringList componentNames = checkedTexts(componentView);
    const bool allUsers = allUsersButton && allUsersButton->isChecked();

    bool result = true;
    int desktopLinks = 0;
    int startMenuLinks = 0;
    for (const QString &componentName : componentNames) {
        if (cancelled)
            break;
        writeLog(QStringLiteral("\n") + tr("Selected component") + QStringLiteral(": ") + logSafe(componentName)
                 + QStringLiteral("\n"));
        const Component *component = findComponent(componentName);
        if (!component) {
            reportInstallError(tr("  '%1'\ndoes not exist! (selected Component)\n").arg(logSafe(componentName)));
            continue;
        }
        for (const QString &platform : platformNames) {
            if (cancelled)
                break;
            for (const QString &language : languageNames) {
                if (cancelled)
                    break;
                const QString code = language.isEmpty() ? QString() : languageCode(language);
                QString pattern = QStringLiteral("*.shortcut.") + platform;
                if (!language.isEmpty())
                    pattern += QLatin1Char('.') + code;
                const QMap<QString, QString> definitions = component->entriesMatching(pattern);
                for (const QString &definition : definitions) {
                    writeLog(QStringLiteral("  ") + tr("shortcut [%1.%2]").arg(logSafe(platform), logSafe(code))
                             + QStringLiteral("\n"));
                    const QStringList fields = definition.split(QLatin1Char(','));
                    // A failed expression leaves the field empty.
                    QString linkName = fields.value(2);
                    QString description = fields.value(3);
                    linkName = expandValue(linkName, this);
                    description = expandValue(description, this);
                    for (const QString &location : locations) {
                        const QString title = shortcutLocationTitle(location);
                        if (location == QLatin1String("Desktop")) {
                            QString desktop;
                            platform::HeldFolder held;
                            if (desktopFolder(allUsers, desktop))
                                held = platform::HeldFolder::take(desktop, platform::HeldFolder::Missing::Made,
                                                                  reason);
                            if (!held.isHeld()) {
                                logReason(reason);
                                reportInstallError(tr("Failed to determine path to Desktop folder!"));
                                result = false;
                                continue;
                            }
                            ++desktopLinks;
                            if (!createShortcut(linkName, held, fields.value(0), fields.value(1), description,
                                                fields.value(4), title, QStringLiteral("Shortcut_Desktop"),
                                                desktopLinks))
                                result = false;
                        } else if (location == QLatin1String("Start menu")) {
                            QString programs;
                            if (!programsFolder(allUsers, programs)) {
                                reportInstallError(tr("Failed to determine path to program folder!"));
                                result = false;
                                continue;
                            }
                            const QString folder = QDir::toNativeSeparators(programs + QLatin1Char('/') + programFolder());
                            // No folder at all would be the start menu itself,
                            // which the product's uninstaller would remove as
                            // its own.
                            const platform::HeldFolder held =
                                programFolder().isEmpty() ? platform::HeldFolder()
                                                          : programFolderBelow(programs, programFolder(), reason);
                            if (!held.isHeld()) {
                                logReason(reason);
                                reportInstallError(tr("Failed to create program folder in start menu!"));
                                result = false;
                                continue;
                            }
                            const QString folderKey = QStringLiteral("Dir_ProgramFolder");
                            if (installFile && !installFile->writeEntryAndSave(folderKey, folder, 1))
                                result = false;
                            ++startMenuLinks;
                            if (!createShortcut(linkName, held, fields.value(0), fields.value(1), description,
                                                fields.value(4), title, QStringLiteral("Shortcut_Programfolder"),
                                                startMenuLinks))
                                result = false;
                        } else if (location == QLatin1String("Binary folder")) {
                            informationBox(title, 0, QString(), QString(), QString());
                        }
                    }
                }
            }
        }
    }
    logStepEnd(result);
    return result;
}

bool Product::createShortcut(const QString &linkName, const platform::HeldFolder &linkFolder, const QString &target,
                             const QString &arguments, const QString &description, const QString &iconFile,
                             const QString &locationTitle, const QString &recordKey, int recordNumber)
{
    const QString dir = normalizePath(installFolder.path(), false);
    const QString targetPath = dir + nativeConfigPath(target);
    const QString iconPath = iconFile.isEmpty() ? QString() : dir + nativeConfigPath(iconFile);
    // The name is taken when this system's file for the link (a Desktop
    // Entry) exists in the folder held, whatever it is (a link counts).
    QSet<QByteArray> taken;
    int error = 0;
    for (const platform::FolderHandle::Entry &entry : linkFolder.folder().entries(error))
        taken.insert(entry.name);
    QString name = linkFileName(linkName);
    while (taken.contains(QFile::encodeName(shellLinkFile(name + QStringLiteral(".lnk")))))
        name += QLatin1Char('_');
    name += QStringLiteral(".lnk");
    const QString linkFile = normalizePath(linkFolder.path(), false) + shellLinkFile(name);
    const QString workingDirectory = startupDirEdit && startupDirEdit->isEnabled()
                                         ? startupDirEdit->text()
                                         : QStringLiteral("%HOMEDRIVE%%HOMEPATH%");

    writeLog(QStringLiteral("     ") + locationTitle + QStringLiteral("\n        bin URL: ") + logSafe(targetPath)
             + QStringLiteral("\n        args   : ") + logSafe(arguments) + QStringLiteral("\n        lnk URL: ")
             + logSafe(linkFile) + QStringLiteral("\n        Desc.  : ") + logSafe(description)
             + QStringLiteral("\n        workdir: ") + logSafe(workingDirectory) + QStringLiteral("\n        Icon   : ")
             + logSafe(iconPath) + QStringLiteral("\n"));

    QString savedFile;
    if (createShellLink(targetPath, linkFolder.folder(), linkFolder.path(), name, arguments, workingDirectory,
                        description, iconPath, &savedFile)) {
        writeLog(QStringLiteral("     ") + tr("ok") + QStringLiteral("\n\n"));
        return !installFile || installFile->writeEntryAndSave(recordKey, savedFile, recordNumber);
    }
    writeLog(QStringLiteral("     ") + tr("failed") + QStringLiteral("\n\n"));
    informationBox(tr("Error creating shortcut!\n%1\n%2\n%3\n").arg(locationTitle, targetPath, linkFile), 0,
                   QString(), QString(), QString());
    return false;
}
