#include "engine/product.h"

#include "engine/installlog.h"
#include "engine/zfm.h"
#include "foundation/appsupport.h"
#include "foundation/directorytree.h"
#include "foundation/iqlistview.h"
#include "foundation/iqprogressbar.h"
#include "foundation/logfile.h"
#include "foundation/messagebox.h"
#include "foundation/pathhelpers.h"

#include <QApplication>
#include <QDir>

namespace {

// The wait cursor while a step works. A message box takes the cursor away
// before it shows; `show` brings it back only when it is gone, and the
// step ends with the cursor as it found it.
class StepWaitCursor
{
public:
    StepWaitCursor() { show(); }
    ~StepWaitCursor()
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    StepWaitCursor(const StepWaitCursor &) = delete;
    StepWaitCursor &operator=(const StepWaitCursor &) = delete;

    void show()
    {
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
};

} // namespace

bool Product::prepareInstallation()
{
    const QString dir = installDir(true, true);
    const QString platform = platformView ? platformView->checkedItems().value(0) : QString();
    const QString item = QStringLiteral("   -");
    bool result = true;

    logStepBegin(QStringLiteral("Preparation"));
    StepWaitCursor waitCursor;
    writeInstallLog(QStringLiteral(" ") + tr("Installation dir.:") + dir + QStringLiteral("\n"));

    if (!QDir(dir).exists()) {
        writeInstallLog(item + tr("does not exist") + QStringLiteral("\n"));
        writeInstallLog(item + tr("user selected") + QStringLiteral(": "));
        writeInstallLog(tr("create now") + QStringLiteral("\n"));
        if (!makeDirectoryPath(QDir(dir))) {
            reportInstallError(tr("Failed to create directory!\n"));
            result = false;
        } else {
            writeInstallLog(item + tr("created") + QStringLiteral("\n"));
            // Clean-up may take away what this run made, and only that.
            createdInstallDir = QDir(dir).absolutePath();
        }
    } else {
        const bool empty = isDirectoryEmpty(QDir(dir));
        writeInstallLog(item + tr("already exists") + QStringLiteral("\n"));
        writeInstallLog(item + tr("is empty: ") + (empty ? tr("Yes") : tr("No")) + QStringLiteral("\n"));
        if (!empty) {
            writeInstallLog(item + tr("user selected") + QStringLiteral(": "));
            const bool overwrite = show_overwritedirmsg != QLatin1String("1")
                || warningBox(tr("Selected installation directory already exists!\nOverwrite existing directory?"), 2,
                              tr("Yes"), tr("No"))
                    == 1;
            if (!overwrite) {
                writeInstallLog(tr("cancel installation") + QStringLiteral("\n"));
                result = false;
                cancelled = true;
            } else {
                writeInstallLog(tr("overwrite installation") + QStringLiteral("\n"));
                if (nofileinusecheck != QLatin1String("1"))
                    result = checkInstallDirNotInUse(dir, platform);
            }
            waitCursor.show();
        }
    }

    if (!cancelled && result) {
        if (!isDirectoryWritable(QDir(dir))) {
            reportInstallError(tr("Directory is not writable!"));
            result = false;
        } else {
            writeInstallLog(item + tr("is writable") + QStringLiteral("\n"));
        }
    }
    // The add-in product's own preparation (hotfix, service pack) comes here.

    logStepEnd(result);
    // Product::prepareFileList follows here once the file list exists.
    return result;
}

bool Product::checkInstallDirNotInUse(const QString &dir, const QString &platform)
{
    const QString start = LogFile::timeStamp();
    writeInstallLog(QStringLiteral("   -") + tr("File check") + QStringLiteral(" ... \n"));
    processPendingEvents(1000);
    if (progressBar)
        progressBar->startAnimation();

    const QString base = normalizePath(dir, false);
    const QStringList subDirectories{ZFM(platform).ZFMPlatformDir(), QStringLiteral("setup"), QStringLiteral("uninstall")};
    bool free = true;
    for (const QString &sub : subDirectories) {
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
    writeInstallLog(QStringLiteral("        ") + tr("finished")
                    + QStringLiteral("  [%1 - %2]").arg(start, LogFile::timeStamp()) + QStringLiteral("\n"));
    return free;
}
