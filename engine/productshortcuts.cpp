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
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A link name may come from the registry or the environment through its ZRI
// expression: it names one file in the link folder and never a path.
QString linkFileName(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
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
                            if (!desktopFolder(allUsers, desktop)) {
                                reportInstallError(tr("Failed to determine path to Desktop folder!"));
                                result = false;
                                continue;
                            }
                            ++desktopLinks;
                            if (!createShortcut(linkName, desktop, fields.value(0), fields.value(1), description,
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
                            // Made inside the start menu: a folder there that
                            // leads elsewhere takes no links. No folder at all
                            // would be the start menu itself, which the
                            // product's uninstaller would remove as its own.
                            if (programFolder().isEmpty() || !makeFolderBelow(programs, folder)) {
                                reportInstallError(tr("Failed to create program folder in start menu!"));
                                result = false;
                                continue;
                            }
                            const QString folderKey = QStringLiteral("Dir_ProgramFolder");
                            if (installFile && !installFile->writeEntryAndSave(folderKey, folder, 1))
                                result = false;
                            ++startMenuLinks;
                            if (!createShortcut(linkName, folder, fields.value(0), fields.value(1), description,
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

bool Product::createShortcut(const QString &linkName, const QString &linkFolder, const QString &target,
                             const QString &arguments, const QString &description, const QString &iconFile,
                             const QString &locationTitle, const QString &recordKey, int recordNumber)
{
    const QString dir = normalizePath(installFolder.path(), false);
    const QString targetPath = dir + nativeConfigPath(target);
    QString linkPath = normalizePath(linkFolder, false) + linkFileName(linkName);
    const QString iconPath = iconFile.isEmpty() ? QString() : dir + nativeConfigPath(iconFile);
    // The name is taken when this system's file for the link (a Desktop
    // Entry) exists.
    while (QFileInfo::exists(shellLinkFile(linkPath + QStringLiteral(".lnk"))))
        linkPath += QLatin1Char('_');
    linkPath += QStringLiteral(".lnk");
    const QString linkFile = shellLinkFile(linkPath);
    const QString workingDirectory = startupDirEdit && startupDirEdit->isEnabled()
                                         ? startupDirEdit->text()
                                         : QStringLiteral("%HOMEDRIVE%%HOMEPATH%");

    writeLog(QStringLiteral("     ") + locationTitle + QStringLiteral("\n        bin URL: ") + logSafe(targetPath)
             + QStringLiteral("\n        args   : ") + logSafe(arguments) + QStringLiteral("\n        lnk URL: ")
             + logSafe(linkFile) + QStringLiteral("\n        Desc.  : ") + logSafe(description)
             + QStringLiteral("\n        workdir: ") + logSafe(workingDirectory) + QStringLiteral("\n        Icon   : ")
             + logSafe(iconPath) + QStringLiteral("\n"));

    QString savedFile;
    if (createShellLink(targetPath, linkPath, arguments, workingDirectory, description, iconPath, &savedFile)) {
        writeLog(QStringLiteral("     ") + tr("ok") + QStringLiteral("\n\n"));
        return !installFile || installFile->writeEntryAndSave(recordKey, savedFile, recordNumber);
    }
    writeLog(QStringLiteral("     ") + tr("failed") + QStringLiteral("\n\n"));
    informationBox(tr("Error creating shortcut!\n%1\n%2\n%3\n").arg(locationTitle, targetPath, linkFile), 0,
                   QString(), QString(), QString());
    return false;
}
