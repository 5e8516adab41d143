// The closing stage of a run: what the product's kind asks for after the
// post-installation command, and the product's own closing message.

#include "engine/product.h"

#include "boxes/messagebox.h"
#include "engine/installfile.h"
#include "engine/merix.h"
#include "engine/zfm.h"
#include "engine/zri.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "foundation/shellentries.h"
#include "widgets/iqlistview.h"

#include <QDir>

// The steps run in a fixed order: Plenk directories for the Qln kind, the hotfix notice, the
// uninstall entries, the level report, then the product's own message. Only the two uninstall
// entry writes decide the result, which stays true when neither is written.
bool Product::showClosingNotices()
{
    bool recorded = true;
    const ProductKind kind = m_specialCheck.kind;

    if (kind == ProductKind::Qln) {
        // Without a component list nothing is checked and no directory is made.
        const QStringList checked = componentView ? componentView->checkedItems() : QStringList();
        for (const QString &component : checked) {
            if (cancelled)
                break;
            // The text is matched case-insensitively anywhere in the name, and the same two
            // directories are made again for each matching checked component.
            if (!component.contains(QLatin1String("Plenk Archive"), Qt::CaseInsensitive))
                continue;
            writeLog(tr("Creating Plenk directories") + QStringLiteral(" ...\n"));
            makeDirectoryPath(QDir(defaultDir1(true)));
            makeDirectoryPath(QDir(defaultDir2(true)));
        }
    }

    if (kind == ProductKind::ZfmHotfix)
        showHotfixNotice();

    if (m_specialCheck.reportsHostLevels()) {
        // Ext_uninst1 is written only when an extra uninstaller is configured and the install file
        // exists; its placeholders are expanded first.
        if (!uninstaller_ext.isEmpty() && installFile) {
            QString command = uninstaller_ext;
            recorded = installFile->writeEntryAndSave(QStringLiteral("Ext_uninst1"), expandValue(command, this), 0);
        }
        // The Lite add-in gets no second entry.
        if (kind != ProductKind::MerixAddInLite && installFile) {
            const QString uninstaller = normalizePath(installDir(true, true) + QStringLiteral("media"), false)
                                        + QStringLiteral("tvuninstall.bat");
            // The new write comes first in the expression, so it is always attempted, and a failed
            // first write still keeps the result false.
            recorded = installFile->writeEntryAndSave(QStringLiteral("Ext_uninst2"), uninstaller, 1) && recorded;
        }
    }

    if (m_specialCheck.reportsHostLevels() && !ignoreSpecialCheckResult)
        showLevelReport();

    if (!postinstallmsg.isEmpty()) {
        QString message = postinstallmsg;
        // A "\n" written as two characters in the configuration becomes a line break, so
        // "Done.\nRestart" shows on two lines.
        message.replace(QLatin1String("\\n"), QLatin1String("\n"));
        informationBox(plainName + QStringLiteral("\n\n") + message, 1, tr("Ok"));
    }
    return recorded;
}

void Product::showHotfixNotice()
{
    const QString &release = m_specialCheck.release;
    const QString &servicePack = m_specialCheck.servicePack;
    const QString &hotfix = m_specialCheck.hotfix;
    const QString &prerequisiteHotfix = m_specialCheck.merixHotfix;
    const QStringList platformNames = checkedTexts(platformView);
    // Only the first checked platform is used; with none checked the name is empty.
    ZFM zfm(platformNames.value(0));

    QString text = tr("CAUTION") + QStringLiteral("\n");
    // The wording depends on whether the hotfix target is stand-alone; only in that case is a ZFM
    // installation named as the one to check.
    if (zfm.HotfixTargetIsStandAlone(installDir(true, true))) {
        text += tr("This Hotfix requires the prerequisite MERIX R%1 Service Pack %2 Hotfix %3 to be installed.")
                    .arg(release, servicePack, prerequisiteHotfix)
                + QStringLiteral("\n")
                + tr("Please make sure that the referenced ZFM installation has at least Service Pack %1 Hotfix %2 "
                     "installed.")
                      .arg(servicePack, prerequisiteHotfix);
    } else {
        text += tr("ZFM R%1 Hotfix version %2 requires the prerequisite MERIX R%3 Service Pack %4\nand MERIX R%5 "
                   "Service Pack %6 Hotfix %7 to be installed.")
                    .arg(release, hotfix, release, servicePack, release, servicePack, prerequisiteHotfix)
                + QStringLiteral("\n")
                + tr("Please make sure that the referenced MERIX installation has at least Service Pack %1\nand "
                     "Service Pack %2 Hotfix %3 installed. ")
                      .arg(servicePack, servicePack, prerequisiteHotfix);
    }
    text += QStringLiteral("\n")
            + tr("For questions about higher service packs please contact %1.").arg(uninstallHelpLink)
            + QStringLiteral("\n");
    informationBox(text, 1, tr("Ok"));
}

// ga and sp start at -1 and are passed to each check. Only the service-pack level is compared, and
// the box appears only when it is below the required one.
void Product::showLevelReport()
{
    const ProductKind kind = m_specialCheck.kind;
    const int release = m_specialCheck.releaseLevel();
    const int servicePack = m_specialCheck.servicePackLevel();
    int ga = -1;
    int sp = -1;
    const QStringList platformNames = checkedTexts(platformView);
    MERIX merix(platformNames.value(0));
    const QString hostDir = normalizePath(merixDir(), true);
    const QString mediaDir = normalizePath(installDir(true, true) + QStringLiteral("media"), true);

    const auto check = [&](const QString &directory) {
        merix.MERIXVersionCheck(QStringLiteral("-ga"), m_specialCheck, directory, ga);
        merix.MERIXVersionCheck(QStringLiteral("-spk"), m_specialCheck, directory, sp);
    };
    // The line reads ga and sp at the moment it is built, so it must directly follow the check it
    // reports.
    const auto levelLine = [&](const QString &where) {
        return tr("MERIX R%1 Service Pack %2 is currently installed in the %3 installation directory.")
            .arg(ga)
            .arg(sp)
            .arg(where);
    };
    const QString caution = tr("CAUTION\nZFM R%1 requires the prerequisite MERIX R%2 Service Pack %3 to be installed.")
                                .arg(release)
                                .arg(release)
                                .arg(servicePack);
    const QString request = tr("Please install at least MERIX R%1 Service Pack %2").arg(release).arg(servicePack);

    QString text = tr("You have successfully installed ZERN Form Modeler.\n\n");
    bool low = false;
    // The independent add-in checks both directories, host first. With Service Pack 3 required,
    // checks reading 2 in the host and 4 in the media directory still show the box.
    if (kind == ProductKind::MerixAddInIndependent) {
        text += caution + QStringLiteral("\n");
        check(hostDir);
        text += levelLine(QStringLiteral("MERIX")) + QStringLiteral("\n");
        low = sp < servicePack;
        check(mediaDir);
        text += levelLine(QStringLiteral("ZFM")) + QStringLiteral("\n\n");
        text += request + QStringLiteral("\n") + tr("in both MERIX and ZFM installation directories.")
                + QStringLiteral("\n\n");
        low = low || sp < servicePack;
    } else {
        // Other kinds check one directory: the host's for the Lite add-in, the media directory
        // otherwise.
        check(kind == ProductKind::MerixAddInLite ? hostDir : mediaDir);
        text += caution + QStringLiteral("\n");
        text += levelLine(kind == ProductKind::MerixAddInLite ? QStringLiteral("MERIX") : QStringLiteral("ZFM"))
                + QStringLiteral("\n\n");
        text += request + QStringLiteral(".\n\n");
        low = sp < servicePack;
    }
    if (low)
        informationBox(text, 1, tr("Ok"));
}
