#include "engine/product.h"

#include "boxes/messagebox.h"
#include "engine/installfile.h"
#include "engine/installlog.h"
#include "foundation/logfile.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"

#include <QListWidget>
#include <QPushButton>

void Product::slotInitInstallation()
{
    // The button's caption only shows what a press does; what it does
    // follows from the run's state, so no translation can change it.
    if (!installationRunning) {
        logProductInfo();
        if (stepList)
            stepList->clear();
        for (const InstallStep step : installSteps())
            addInstallStep(installStepText(step));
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
    } else if (!cancelled) {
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
    }
    // A run whose cancel is confirmed ends at its next test of the flag.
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

    const QString failedText = tr("failed!\n");
    const auto stateOf = [](bool ok) { return ok ? StepState::Ok : StepState::Failed; };

    cancelled = false;
    createdInstallDir.clear();
    setStepState(InstallStep::Preparation, StepState::Running);

    results.preparation = prepareInstallation();
    setStepState(InstallStep::Preparation, stateOf(results.preparation));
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
    const auto runSteps = [&]() {
        if (!externalapp_pre.isEmpty()) {
            if (installButton)
                installButton->setEnabled(false);
            setStepState(InstallStep::PreCommand, StepState::Running);
            results.pre = slotExecuteExternalAppPre();
            setStepState(InstallStep::PreCommand, stateOf(results.pre));
            if (installButton)
                installButton->setEnabled(true);
            if (!results.pre) {
                reportInstallError(tr("Executing external command") + QStringLiteral(" ") + failedText);
                return false;
            }
        }

        setStepState(InstallStep::InstallFiles, StepState::Running);
        results.copy = copyFiles();
        setStepState(InstallStep::InstallFiles, stateOf(results.copy && !cancelled));
        if (!results.copy)
            reportInstallError(tr("Copy files") + QStringLiteral(" ") + failedText);
        if (cancelled || !results.copy)
            return false;

        if (!shortcuts.isEmpty()) {
            setStepState(InstallStep::Shortcuts, StepState::Running);
            results.shortcuts = createShortcuts();
            setStepState(InstallStep::Shortcuts, stateOf(results.shortcuts && !cancelled));
            if (cancelled)
                return false;
            if (!extensions.isEmpty()) {
                setStepState(InstallStep::FileExtensions, StepState::Running);
                results.extensions = registerFileExtensions();
                setStepState(InstallStep::FileExtensions, stateOf(results.extensions));
            }
        }

        if (!uninstallinfoinregistry.isEmpty()) {
            setStepState(InstallStep::UninstallEntry, StepState::Running);
            const bool created = createUninstallInfo();
            setStepState(InstallStep::UninstallEntry, stateOf(created && !cancelled));
            if (cancelled)
                return false;
        }

        if (!externalapp_post.isEmpty()) {
            if (installButton)
                installButton->setEnabled(false);
            setStepState(InstallStep::PostCommand, StepState::Running);
            if (m_specialCheck.kind == ProductKind::ZfmDocu) {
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
            setStepState(InstallStep::PostCommand, stateOf(results.post));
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
    if (recorded && runSteps())
        results.closing = showClosingNotices();
    // An entry the record could not take is something the uninstaller
    // will miss.
    results.record = installFile->isComplete();

    // Nothing of a failed pre-installation command was unpacked either: the
    // run is cleaned up as a failure, so a hotfix is not committed and a
    // directory the run made goes again.
    setStepState(InstallStep::CleanUp, StepState::Running);
    results.cleanUp = cleanUp(!recorded || !results.copy || !results.pre);
    setStepState(InstallStep::CleanUp, stateOf(results.cleanUp));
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
        // The host system's kinds have had their level report.
        if (!m_specialCheck.reportsHostLevels())
            informationBox(tr("Successfully installed") + QStringLiteral("\n") + plainName + QStringLiteral("\n"),
                           0, tr("Ok"));
    } else {
        informationBox(tr("Failure during installation!") + QStringLiteral("\n") + plainName + QStringLiteral("\n"),
                       0, tr("Ok"));
    }
}
