#include "engine/product.h"

#include "engine/addin.h"
#include "engine/installfile.h"
#include "engine/installlog.h"
#include "foundation/logfile.h"
#include "foundation/messagebox.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The kinds whose result is the level report, not the success box.
bool reportsLevels(const QString &kind)
{
    return kind == QLatin1String("merix_addin_independent") || kind == QLatin1String("merix_addin_lite")
        || kind == QLatin1String("merix_standalone");
}

} // namespace

QString Product::specialKind() const
{
    return valueField(performspecialcheck, 0);
}

QStringList Product::installStepTexts() const
{
    QStringList steps{tr("Prepare installation.")};
    if (!externalapp_pre.isEmpty())
        steps << tr("Starting external command. (pre)");
    steps << tr("Install files.");
    if (!shortcuts.isEmpty()) {
        steps << tr("Create shortcuts.");
        if (!extensions.isEmpty())
            steps << tr("Register file extensions.");
    }
    if (!uninstallinfoinregistry.isEmpty())
        steps << tr("Create uninstallation info in the registry.");
    if (!externalapp_post.isEmpty())
        steps << tr("Starting external command. (post)");
    steps << tr("Clean up.");
    return steps;
}

void Product::slotInitInstallation()
{
    const QString buttonText =
        installButton ? installButton->text() : (installationRunning ? tr("Cancel") : tr("Install"));
    if (buttonText == tr("Install")) {
        logProductInfo();
        if (stepList)
            stepList->clear();
        for (const QString &step : installStepTexts())
            addInstallStep(step);
        // Only a "Yes" starts: closing the box is no consent.
        if (warningBox(tr("Begin installation?"), 1, tr("Yes"), tr("No")) != 1) {
            writeLog(QStringLiteral("User has not started the installation!\n"));
            return;
        }
        if (installButton) {
            installButton->setText(tr("Cancel"));
            installButton->show();
        }
        installationRunning = true;
        runInstallation();
        installationRunning = false;
        if (installButton) {
            installButton->hide();
            installButton->setText(tr("Install"));
        }
        if (progressBar)
            progressBar->reset();
        writeLog(QStringLiteral("\n\n") + QString(64, QLatin1Char('*')) + QStringLiteral("\n\n"));
    } else if (buttonText == tr("Cancel")) {
        // Only a "Yes" cancels: closing the box lets the run go on.
        if (warningBox(tr("Cancel installation?"), 2, tr("Yes"), tr("No")) != 1) {
            writeLog(QStringLiteral("User interrupted the installation but did not cancel it!\n"));
            return;
        }
        writeLog(QStringLiteral("\n\nUser canceled the installation!\n\n"));
        cancelled = true;
        if (installButton) {
            installButton->hide();
            installButton->setText(tr("Install"));
        }
    } else {
        informationBox(QStringLiteral("unknown button!!!"), 0, tr("Ok"));
    }
}

void Product::runInstallation()
{
    struct Results
    {
        bool preparation = true;
        bool header = true;
        bool pre = true;
        bool copy = true;
        bool shortcuts = true;
        bool extensions = true;
        bool post = true;
        bool closing = true;
        bool record = true;
        bool cleanUp = true;
        bool all() const
        {
            return preparation && header && pre && copy && shortcuts && extensions && post && closing && record
                   && cleanUp;
        }
    } results;

    const QStringList steps = installStepTexts();
    const auto number = [&steps](const QString &text) { return int(steps.indexOf(text)) + 1; };
    const QString failedText = tr("failed!\n");

    cancelled = false;
    createdInstallDir.clear();
    setInstallStepState(1, 2);

    results.preparation = prepareInstallation();
    setInstallStepState(1, results.preparation ? 1 : 0);
    // A failed or cancelled preparation leaves nothing to clean up.
    if (cancelled || !results.preparation) {
        closeInstallation(results.all());
        return;
    }

    delete installFile;
    installFile = new InstallFile(installDir(true, true), QStringLiteral("product.zri"));
    const int skintype = plainName.contains(QLatin1String("Skiv"), Qt::CaseInsensitive) ? 0 : 1;
    if (!installFile->createHeader(configVersion, skintype)) {
        results.header = false;
        reportInstallError(QStringLiteral("installFile->createHeader ") + failedText);
        closeInstallation(results.all());
        return;
    }
    // Without these the uninstaller cannot use the record: nothing is
    // installed then, and what the run made so far goes again.
    const bool recorded =
        installFile->writeEntryAndSave(QStringLiteral("MustBeAdmin"),
                                       mustbeadmin == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"), 0)
        && installFile->writeEntryAndSave(QStringLiteral("DirMain"), installDir(true, true), 1);
    if (!recorded) {
        results.header = false;
        reportInstallError(tr("Write install file") + QStringLiteral(" ") + failedText);
    }

    // The steps up to the closing stage; false when the run must skip to
    // clean-up.
    const auto installSteps = [&]() {
        if (!externalapp_pre.isEmpty()) {
            const int step = number(tr("Starting external command. (pre)"));
            if (installButton)
                installButton->setEnabled(false);
            setInstallStepState(step, 2);
            results.pre = slotExecuteExternalAppPre();
            setInstallStepState(step, results.pre ? 1 : 0);
            if (installButton)
                installButton->setEnabled(true);
            if (!results.pre) {
                reportInstallError(tr("Executing external command") + QStringLiteral(" ") + failedText);
                return false;
            }
        }

        const int copyStep = number(tr("Install files."));
        setInstallStepState(copyStep, 2);
        results.copy = copyFiles();
        setInstallStepState(copyStep, results.copy && !cancelled ? 1 : 0);
        if (!results.copy)
            reportInstallError(tr("Copy files") + QStringLiteral(" ") + failedText);
        if (cancelled || !results.copy)
            return false;

        if (!shortcuts.isEmpty()) {
            const int step = number(tr("Create shortcuts."));
            setInstallStepState(step, 2);
            results.shortcuts = createShortcuts();
            setInstallStepState(step, results.shortcuts && !cancelled ? 1 : 0);
            if (cancelled)
                return false;
            if (!extensions.isEmpty()) {
                const int extensionStep = number(tr("Register file extensions."));
                setInstallStepState(extensionStep, 2);
                results.extensions = registerFileExtensions();
                setInstallStepState(extensionStep, results.extensions ? 1 : 0);
            }
        }

        if (!uninstallinfoinregistry.isEmpty()) {
            const int step = number(tr("Create uninstallation info in the registry."));
            setInstallStepState(step, 2);
            const bool created = createUninstallInfo();
            setInstallStepState(step, created && !cancelled ? 1 : 0);
            if (cancelled)
                return false;
        }

        if (!externalapp_post.isEmpty()) {
            const int step = number(tr("Starting external command. (post)"));
            if (installButton)
                installButton->setEnabled(false);
            setInstallStepState(step, 2);
            if (specialKind() == QLatin1String("zfm_docu")) {
                // Once for every installation the documentation attaches to.
                const QStringList targets = attachView ? attachView->checkedItems() : QStringList();
                for (const QString &target : targets) {
                    attachEntry = target;
                    results.post = slotExecuteExternalAppPost();
                    if (!results.post)
                        break;
                }
            } else {
                results.post = slotExecuteExternalAppPost();
            }
            setInstallStepState(step, results.post ? 1 : 0);
            if (installButton)
                installButton->setEnabled(true);
            if (!results.post) {
                reportInstallError(tr("Executing external command") + QStringLiteral(" ") + tr("failed! (post)\n"));
                return false;
            }
        }
        return true;
    };

    // The closing notices follow a run that got past its last command.
    if (recorded && installSteps())
        results.closing = showClosingNotices();
    // An entry the record could not take is something the uninstaller
    // will miss.
    results.record = installFile->isComplete();

    // Nothing of a failed pre-installation command was unpacked either: the
    // run is cleaned up as a failure, so a hotfix is not committed and a
    // directory the run made goes again.
    const int cleanUpStep = int(steps.size());
    setInstallStepState(cleanUpStep, 2);
    results.cleanUp = cleanUp(!recorded || !results.copy || !results.pre);
    setInstallStepState(cleanUpStep, results.cleanUp ? 1 : 0);
    delete installFile;
    installFile = nullptr;

    closeInstallation(results.all());
}

void Product::closeInstallation(bool succeeded)
{
    if (cancelled) {
        writeLog(QStringLiteral("\n\n") + tr("User canceled the installation!\n") + QStringLiteral("\n"));
        return;
    }
    if (succeeded) {
        if (!reportsLevels(specialKind()))
            informationBox(tr("Successfully installed") + QStringLiteral("\n") + plainName + QStringLiteral("\n"),
                           0, tr("Ok"));
    } else {
        informationBox(tr("Failure during installation!") + QStringLiteral("\n") + plainName + QStringLiteral("\n"),
                       0, tr("Ok"));
    }
}
