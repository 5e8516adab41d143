#include "engine/merix.h"
#include "engine/product.h"
#include "engine/zfm.h"
#include "engine/zri.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "inifile/cconfigfile.h"
#include "platform/systeminfo.h"
#include "widgets/iqlistview.h"
#include "wizard/zerninstallerdialog.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <optional>

namespace {

// The platform the level queries are made for: the first checked platform
// as the list shows it.
QString chosenPlatform(const Product *product)
{
    return product->platformView ? product->platformView->checkedItems().value(0) : QString();
}

// A character for a message: itself in quotes, or its code when it cannot
// be seen.
QString characterName(char32_t c)
{
    if (QChar::isPrint(c) && !QChar::isSpace(c))
        return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Whether the run will make the two QLN Plenk directories: a Plenk archive
// is among the chosen components.
bool makesPlenkDirectories(const Product *product)
{
    const QStringList checked = product->componentView ? product->componentView->checkedItems() : QStringList();
    for (const QString &component : checked) {
        if (component.contains(QLatin1String("Plenk Archive"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// The first checks of a components page's validation: the installation
// directory, the level of a hotfix's target, a file that must (or must not)
// be in the installation directory, and the host system of an add-in. The
// first failure ends the group; each failure has marked its field and shown
// its box.
bool ZERNInstallerDialog::checkDirectoriesAndLevels(Product *product)
{
    const SpecialCheck &check = product->specialCheck();
    const QString dir = product->installDir(true, true);

    // An empty or relative field would install into the working directory;
    // a pasted blank in front of a full path is not part of it.
    if (product->installDirEdit && !product->installDirFieldIsFullPath()) {
        fieldError(product->installDirEdit, tr("Please enter the full path of the installation directory!"));
        return false;
    }
    // Nothing can be made at a path the system does not take; the checks
    // below need not walk it.
    if (QFile::encodeName(dir).size() > platform::longestPathBytes()) {
        fieldError(product->installDirEdit,
                   tr("Please select another installation directory!\n"
                      "The path is longer than the system allows (%1 bytes).")
                       .arg(platform::longestPathBytes()));
        return false;
    }
    // The product's uninstaller must find the directory in the install
    // record as it is.
    if (const std::optional<char32_t> character = CConfigFile::unwritableCharacter(dir)) {
        fieldError(product->installDirEdit,
                   tr("Please select another installation directory!\n"
                      "The character %1 cannot be used in an installation directory.")
                       .arg(characterName(*character)));
        return false;
    }
    if (product->installdirmustexist == QLatin1String("1") && (dir.isEmpty() || !QFileInfo::exists(dir))) {
        fieldError(product->installDirEdit, tr("Installation directory does not exist!") + QStringLiteral("\n%1\n").arg(dir));
        return false;
    }
    if (check.kind == ProductKind::ZfmHotfix && !checkHotfixTarget(product))
        return false;
    if (!checkFileInInstallDir(product))
        return false;
    if (check.kind == ProductKind::Qln && makesPlenkDirectories(product))
        return checkPlenkDirectories(product);
    if (check.isMerixAddIn())
        return checkHostSystem(product);
    return true;
}

bool ZERNInstallerDialog::checkHotfixTarget(Product *product)
{
    const QString dir = product->installDir(true, true);
    const QString target = normalizePath(dir, false);
    const QString again = tr("Please select another installation directory.");
    lockButtons();

    const SpecialCheck &check = product->specialCheck();
    const int release = check.releaseLevel();
    const int spMin = check.servicePackLevel();
    const bool noSpMax = check.highestServicePack.isEmpty();
    const int spMax = check.highestServicePackLevel();

    int ga = -1;
    int sp = -1;
    int hf = -1;
    QString time;
    QString message;
    bool lite = false;
    bool ok = false;
    {
        ZFM zfm(chosenPlatform(product));
        ok = zfm.versionCheck(check, target, ga, sp, hf, time) || ignoreSpecialCheckResult;
        lite = zfm.TargetIsAddInLite(target);
    }

    if (ok) {
        const QString levels = tr("Level found: %1\nLevel needed: %2");
        if (ga != release) {
            message = tr("The GA Level of the ZFM installation path is\nnot at the correct level associated with this hotfix.")
                + QStringLiteral("\n") + levels.arg(ga).arg(release) + QStringLiteral("\n\n") + again;
            ok = false;
        } else if (!lite && (sp < spMin || sp > spMax)) {
            const QString needed = noSpMax ? QStringLiteral("%1").arg(spMin) : QStringLiteral("%1 - %2").arg(spMin).arg(spMax);
            message = tr("The Service Pack of the ZFM installation path is\nnot at the correct level associated with this hotfix.")
                + QStringLiteral("\n") + levels.arg(sp).arg(needed) + QStringLiteral("\n\n") + again;
            ok = false;
        } else if (hf > 0) {
            message = tr("This ZFM installation already contains a hotfix.") + QStringLiteral("\n")
                + tr("Level found: %1\n").arg(hf) + QStringLiteral("\n\n") + again + QStringLiteral("\n")
                + tr("Or use the ZERN Software Management Tool to rollback\nthe prior Hotfix installation.")
                + QStringLiteral("\n\n");
            ok = false;
        }
    } else {
        // No installed level: a marker file of the add-in may still tell
        // that the directory is an installation of the right release.
        const int last = noSpMax ? spMin : spMax;
        for (int n = spMin; n <= last && !ok; ++n) {
            for (const char *pattern : {"ZERN_Form_Modeler_AddIn.R%1.%2.txt", "ZERNFormModelerAddIn.R%1.%2.txt"}) {
                const QString marker = dir + QString::fromLatin1(pattern).arg(release).arg(n);
                if (QFileInfo::exists(marker)) {
                    writeLog(QStringLiteral("AddIn found: ") + logSafe(marker));
                    ok = true;
                    break;
                }
            }
        }
        if (!ok)
            message = tr("No valid ZFM installation found!") + QStringLiteral("\n\n%1\n\n").arg(dir)
                + tr("Please choose the toplevel directory of an ZFM installation.");
    }

    unlockButtons();
    if (!ok)
        fieldError(product->installDirEdit, message);
    return ok;
}

bool ZERNInstallerDialog::checkFileInInstallDir(Product *product)
{
    if (product->checkforfileininstalldir.isEmpty())
        return true;
    QString path = product->checkforfileininstalldir.section(QLatin1Char(','), 0, 0);
    const bool needed = product->checkforfileininstalldir.section(QLatin1Char(','), 1, 1) == QLatin1String("1");
    expandValue(path, product);
    const bool exists = QFileInfo::exists(path);
    if (needed == exists)
        return true;
    writeLog(QStringLiteral("checkForFileInInstallDir: ") + logSafe(path) + QStringLiteral("   needed: ")
             + (needed ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("    file exists: ")
             + (exists ? QStringLiteral("1") : QStringLiteral("0")));
    fieldError(product->installDirEdit,
               needed ? tr("Please select another installation directory!\nThis directory does not contain the needed files.")
                      : tr("Please select another installation directory!\nThis directory already exists."));
    return false;
}

bool ZERNInstallerDialog::checkPlenkDirectories(Product *product)
{
    // Relative ones would be made in the working directory.
    const std::pair<QLineEdit *, QString> directories[] = {{product->defaultDir1Edit, product->defaultDir1(true)},
                                                            {product->defaultDir2Edit, product->defaultDir2(true)}};
    for (const auto &[edit, directory] : directories) {
        if (edit && !isFullPath(directory)) {
            fieldError(edit, tr("Please enter the full path of the QLN Plenk directory!"));
            return false;
        }
    }
    return true;
}

bool ZERNInstallerDialog::checkHostSystem(Product *product)
{
    const QString merixDir = product->merixDir();
    const QString invalid = tr("Please select a valid MERIX root directory!");
    // A relative directory would be looked for in the working directory.
    if (!isFullPath(merixDir) || !QFileInfo::exists(merixDir)) {
        fieldError(product->merixDirEdit, invalid);
        return false;
    }

    const SpecialCheck &check = product->specialCheck();
    const int release = check.releaseLevel();
    const auto releaseCaution = [this, release](int found) {
        return tr("CAUTION\nYou are trying to install ZFM R%1.\n\nCurrently MERIX R%2 is installed.").arg(release).arg(found);
    };
    QString message;
    bool ok = false;
    lockButtons();
    {
        MERIX merix(chosenPlatform(product));
        int level = -1;
        ok = merix.MERIXVersionCheck(QStringLiteral("-ga"), check, merixDir, level) || ignoreSpecialCheckResult;
        if (ok) {
            if (level != release) {
                message = releaseCaution(level);
                ok = false;
            }
        } else if (level < 0) {
            message = invalid;
        } else {
            message = releaseCaution(level);
        }

        if (ok) {
            int servicePack = -1;
            const bool passed = merix.MERIXVersionCheck(QStringLiteral("-spk"), check, merixDir, servicePack)
                || ignoreSpecialCheckResult;
            if (!passed && !check.highestServicePack.isEmpty() && servicePack > check.highestServicePackLevel()) {
                message = tr("CAUTION\nService Pack %1 is required.\n\nYou have a higher Service Pack: %2.")
                              .arg(check.highestServicePackLevel())
                              .arg(servicePack);
                ok = false;
            }
        }

        if (ok && check.kind == ProductKind::MerixAddInLite) {
            int hotfix = -1;
            if (!merix.MERIXHotfixCheck(check, merixDir, hotfix)) {
                message = invalid;
                ok = false;
            }
        }
    }
    unlockButtons();
    if (!ok)
        fieldError(product->merixDirEdit, message);
    return ok;
}
