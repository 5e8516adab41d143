/*
 * Checks and prepares the installation directory before any file is copied, then builds the file
 * list. prepareInstallation requires a full path and holds the folder from the root down through
 * platform::HeldFolder. It makes the missing parts inside the held folders, asks before
 * overwriting a non-empty folder and checks for files in use. It then tests writability and runs
 * the kind-specific preparation. Each step runs only while `result` is true and `cancelled` is
 * false, and prepareFileList runs last under the same condition.
 */
#include "engine/product.h"

#include "boxes/messagebox.h"
#include "boxes/waitcursor.h"
#include "engine/installlog.h"
#include "engine/merix.h"
#include "engine/zfm.h"
#include "foundation/appsupport.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/trust.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"

#include <QDir>
#include <QStringList>
#include <QLineEdit>

#include <optional>

bool Product::prepareInstallation()
{
    const QString dir = installDir(true, true);
    // Only the first checked platform is used; with no list or none checked, the platform is
    // empty.
    const QString platform = platformView ? platformView->checkedItems().value(0) : QString();
    const QString item = QStringLiteral("   -");
    bool result = true;

    logStepBegin(tr("Preparation"));
    // Whatever the page let through, an empty or relative field would put
    // the files into the working directory.
    if (!installDirFieldIsFullPath()) {
        const QString field = installDirEdit ? installDirEdit->text() : QString();
        writeLog(QStringLiteral(" ") + tr("Installation dir.:") + logSafe(field) + QStringLiteral("\n"));
        writeLog(item + tr("is not a full path") + QStringLiteral("\n"));
        logStepEnd(false);
        return false;
    }
    // The cursor is optional so it can be re-created after a box and dropped before the file list.
    std::optional<WaitCursor> waitCursor(std::in_place);
    writeLog(QStringLiteral(" ") + tr("Installation dir.:") + logSafe(dir) + QStringLiteral("\n"));

    // Whoever may change the folder could change what this run installs and
    // starts there, and what every user starts from it later. The folder is
    // held from the root down as it is judged, and what is missing is made
    // inside the folders held: what the run judged is what it then uses.
    const auto refuse = [&](const QString &reason) {
        writeLog(item + tr("can be changed by another user: %1").arg(logSafe(reason)) + QStringLiteral("\n"));
        criticalBox(tr("The installation directory can be changed by another user:\n%1\n"
                       "Choose a directory that only the administrator can change.\n")
                        .arg(reason),
                    0, tr("Ok"));
        waitCursor->restoredByBox();
        logStepEnd(false);
        return false;
    };
    QStringList missing;
    QString reason;
    // takeNearest fills missing and reason, and both are used below.
    installFolder = platform::HeldFolder::takeNearest(dir, missing, reason);
    // A walk that failed on a folder another user can change names it as
    // the check of the path does; any other failure (a file on the way) is
    // a folder that cannot be made.
    if (const QString untrusted = installFolder.isHeld() ? QString() : platform::whyThisRunMayNotTrust(dir);
        !untrusted.isEmpty())
        return refuse(untrusted);

    // A folder that could not be held and one with parts missing both come here.
    if (!installFolder.isHeld() || !missing.isEmpty()) {
        writeLog(item + tr("does not exist") + QStringLiteral("\n"));
        writeLog(item + tr("user selected") + QStringLiteral(": "));
        writeLog(tr("create now") + QStringLiteral("\n"));
        // The missing parts are made only inside the folder already held.
        if (installFolder.isHeld())
            installFolder = installFolder.below(missing, platform::HeldFolder::Missing::Made, reason);
        if (const QString untrusted = installFolder.isHeld() ? QString() : platform::whyThisRunMayNotTrust(dir);
            !untrusted.isEmpty())
            return refuse(untrusted);
        if (!installFolder.isHeld()) {
            // The reason reaches the log only in a run with administrator rights.
            if (platform::runsWithAdministratorRights())
                writeLog(item + logSafe(reason) + QStringLiteral("\n"));
            reportInstallError(tr("Failed to create directory!\n"));
            waitCursor->restoredByBox();
            result = false;
        } else {
            writeLog(item + tr("created") + QStringLiteral("\n"));
            // Clean-up may take away what this run made, and only that.
            createdInstallDir = QDir(dir).absolutePath();
        }
    } else {
        // The folder exists as a whole, so its contents decide whether to ask.
        const bool empty = isDirectoryEmpty(QDir(dir));
        writeLog(item + tr("already exists") + QStringLiteral("\n"));
        writeLog(item + tr("is empty: ") + (empty ? tr("Yes") : tr("No")) + QStringLiteral("\n"));
        if (!empty) {
            writeLog(item + tr("user selected") + QStringLiteral(": "));
            bool overwrite = true;
            // The user is asked only when show_overwritedirmsg is exactly "1"; otherwise a
            // non-empty folder is overwritten without a question. Only the answer 1 means
            // overwrite.
            if (show_overwritedirmsg == QLatin1String("1")) {
                overwrite = warningBox(tr("Selected installation directory already exists!\nOverwrite existing directory?"),
                                       2, tr("Yes"), tr("No"))
                    == 1;
                waitCursor->restoredByBox();
            }
            // Declining sets cancelled as well as the failure, so none of the later steps here
            // runs.
            if (!overwrite) {
                writeLog(tr("cancel installation") + QStringLiteral("\n"));
                result = false;
                cancelled = true;
            } else {
                writeLog(tr("overwrite installation") + QStringLiteral("\n"));
                // The in-use check is skipped only when nofileinusecheck is exactly "1".
                if (nofileinusecheck != QLatin1String("1") && !checkInstallDirNotInUse(dir, platform)) {
                    waitCursor->restoredByBox();
                    result = false;
                }
            }
            // The cursor is shown again whatever the answer was.
            waitCursor.emplace();
        }
    }

    if (!cancelled && result) {
        // The write test runs only when nothing has failed or been cancelled.
        if (!isDirectoryWritable(QDir(dir))) {
            reportInstallError(tr("Directory is not writable!"));
            waitCursor->restoredByBox();
            result = false;
        } else {
            writeLog(item + tr("is writable") + QStringLiteral("\n"));
        }
    }
    if (!cancelled && result)
        result = prepareSpecialKind(dir, platform);

    logStepEnd(result);
    // The file list shows its own boxes; the wait cursor goes first.
    waitCursor.reset();
    // The file list is built only after this step is closed in the log, and only when every step
    // succeeded.
    if (!cancelled && result)
        result = prepareFileList();
    return result;
}

bool Product::checkInstallDirNotInUse(const QString &dir, const QString &platform)
{
    // The start time is kept so the log can show how long the check took.
    const QString start = LogFile::timeStamp();
    writeLog(QStringLiteral("   -") + tr("File check") + QStringLiteral(" ... \n"));
    processPendingEvents(1000);
    if (progressBar)
        progressBar->startAnimation();

    const QString base = normalizePath(dir, false);
    // Three subfolders are checked: the platform's folder, setup and uninstall.
    const QStringList subDirectories{MERIX(platform).platformDir(), QStringLiteral("setup"), QStringLiteral("uninstall")};
    bool free = true;
    for (const QString &sub : subDirectories) {
        // Only .exe and .dll files are tested, and the first folder that fails ends the loop.
        // cancelled is passed so the check can see a cancel.
        if (!checkFilesNotInUse(QDir(base + sub), &cancelled, QStringLiteral("*.exe *.dll"))) {
            free = false;
            break;
        }
    }
    if (progressBar)
        progressBar->stopAnimation();
    if (!free)
        reportInstallError(tr("File check") + QStringLiteral(" ...\n") + tr("failed") + QStringLiteral("!\n")
                           + tr("Files in use?") + QStringLiteral("\n"));
    writeLog(QStringLiteral("        ") + tr("finished")
             + QStringLiteral("  [%1 - %2]").arg(start, LogFile::timeStamp()) + QStringLiteral("\n"));
    return free;
}

bool Product::prepareSpecialKind(const QString &dir, const QString &platform)
{
    // The hotfix kind is tested first, so it gets only the hotfix preparation.
    if (m_specialCheck.kind == ProductKind::ZfmHotfix) {
        writeLog(QStringLiteral("\n\n") + tr("Special preparation for ZFM Hotfix") + QStringLiteral(" ...\n"));
        ZFM zfm(platform);
        bool declined = false;
        bool result = zfm.prepareHotfix(dir, zfm.ZFMPlatformDir(), m_specialCheck.release, m_specialCheck.servicePack,
                                        m_specialCheck.hotfix, m_specialCheck, declined);
        // A user who declines ends the run through cancelled, not as a failure: the result is
        // true, and prepareInstallation skips the file list.
        if (declined) {
            cancelled = true;
            result = true;
        }
        writeLog(QStringLiteral("\n... ") + (result ? tr("ok") : tr("failed")) + QStringLiteral("\n\n"));
        return result;
    }
    if (m_specialCheck.reportsHostLevels()) {
        writeLog(QStringLiteral("\n\n") + tr("Special preparation for ZFM") + QStringLiteral(" ...\n"));
        const bool result = ZFM(platform).prepareInstall(m_specialCheck, dir);
        writeLog(QStringLiteral("\n... ") + (result ? tr("ok") : tr("failed")) + QStringLiteral("\n"));
        return result;
    }
    // Other kinds need no preparation.
    return true;
}
