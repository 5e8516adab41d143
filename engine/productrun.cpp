#include "engine/product.h"

#include "boxes/messagebox.h"
#include "engine/installfile.h"
#include "engine/installlog.h"
#include "foundation/logfile.h"
#include "platform/newfile.h"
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
        // Only a "Yes" cancels: closing the box lets the run go on. The
        // box comes while the run goes on: Alt and a letter answer it.
        if (warningBox(tr("Cancel installation?"), 2, tr("&Yes"), tr("&No")) != 1) {
            writeLog(QStringLiteral("User interrupted the installation but did not cancel it!\n"));
            return;
        }
        cancelled = true;
        if (stopUnpacking)
            stopUnpacking();
        writeLog(QStringLiteral("\n\nUser canceled the installation!\n\n"));
        if (installButton) {
            installButton->hide();
            installButton->setText(tr("Install"));
        }
    }
    // A run whose cancel is confirmed ends at its next test of the flag.
}

struct Product::Run
{    // On the clock of the files' times: what the run's own steps write
    // bears a later time.
    const qint64 started = platform::fileClockNow();

    // Every result starts true: a step that does not run leaves its own so.
    bool preparation = true;
    bool header = true;  // the record's header and the entries it begins with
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

    // Set once a step sends the run past the remaining steps.
    bool toCleanUp = false;
    // The step list's line of the step that runs, from 1.
    int line = 0;
};

namespace {

StepState stateOf(bool ok)
{
    return ok ? StepState::Ok : StepState::Failed;
}

QString failedText()
{
    return Product::tr("failed!\n");
}

} // namespace

void Product::runInstallation()
{
    Run run;
    cancelled = false;
    createdInstallDir.clear();
    installFolder = platform::HeldFolder();
    // The steps are those the list was built from, taken once: a step's line
    // is its place among them, also for the steps a skip to clean-up passes
    // over.
    const QList<const StepRule *> steps = appliedStepRules();
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const StepRule &rule = *steps[index];
        if (run.toCleanUp && rule.step != InstallStep::CleanUp)
            continue;
        run.line = int(index) + 1;
        const StepFlow flow = (this->*rule.run)(run);
        if (flow == StepFlow::Stop)
            break;
        if (flow == StepFlow::ToCleanUp)
            run.toCleanUp = true;
    }
    closeInstallation(run);
}

void Product::setStepState(const Run &run, StepState state)
{
    setInstallStepState(run.line, state);
}

Product::StepFlow Product::runPreparation(Run &run)
{
    setStepState(run, StepState::Running);
    run.preparation = prepareInstallation();
    setStepState(run, stateOf(run.preparation));
    // A failed or cancelled preparation leaves nothing to clean up.
    if (cancelled || !run.preparation)
        return StepFlow::Stop;

    // The install record begins with the prepared directory, before any
    // later step has something to record in it.
    delete installFile;
    installFile = new InstallFile(installFolder, QStringLiteral("product.zri"));
    const int skintype = plainName.contains(QLatin1String("Skiv"), Qt::CaseInsensitive) ? 0 : 1;
    if (!installFile->createHeader(configVersion, skintype)) {
        run.header = false;
        reportInstallError(QStringLiteral("installFile->createHeader ") + failedText());
        return StepFlow::Stop;
    }
    // Without these the uninstaller cannot use the record: nothing is
    // installed then, and what the run made so far goes again.
    const bool recorded =
        installFile->writeEntryAndSave(QStringLiteral("MustBeAdmin"),
                                       mustbeadmin == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"), 0)
        && installFile->writeEntryAndSave(QStringLiteral("DirMain"), installDir(true, true), 1);
    if (!recorded) {
        run.header = false;
        reportInstallError(tr("Write install file") + QStringLiteral(" ") + failedText());
        return StepFlow::ToCleanUp;
    }
    return StepFlow::Next;
}

Product::StepFlow Product::runPreCommand(Run &run)
{
    if (installButton)
        installButton->setEnabled(false);
    setStepState(run, StepState::Running);
    run.pre = slotExecuteExternalAppPre();
    setStepState(run, stateOf(run.pre));
    if (installButton)
        installButton->setEnabled(true);
    if (!run.pre) {
        reportInstallError(tr("Executing external command") + QStringLiteral(" ") + failedText());
        return StepFlow::ToCleanUp;
    }
    return StepFlow::Next;
}

Product::StepFlow Product::runInstallFiles(Run &run)
{
    setStepState(run, StepState::Running);
    run.copy = copyFiles(run.started);
    setStepState(run, stateOf(run.copy && !cancelled));
    if (!run.copy)
        reportInstallError(tr("Copy files") + QStringLiteral(" ") + failedText());
    return cancelled || !run.copy ? StepFlow::ToCleanUp : StepFlow::Next;
}

Product::StepFlow Product::runShortcuts(Run &run)
{
    setStepState(run, StepState::Running);
    run.shortcuts = createShortcuts();
    setStepState(run, stateOf(run.shortcuts && !cancelled));
    return cancelled ? StepFlow::ToCleanUp : StepFlow::Next;
}

Product::StepFlow Product::runFileExtensions(Run &run)
{
    setStepState(run, StepState::Running);
    run.extensions = registerFileExtensions();
    setStepState(run, stateOf(run.extensions));
    return StepFlow::Next;
}

Product::StepFlow Product::runUninstallEntry(Run &run)
{
    // Its failure only marks the line: the installation stands without it.
    setStepState(run, StepState::Running);
    const bool created = createUninstallInfo();
    setStepState(run, stateOf(created && !cancelled));
    return cancelled ? StepFlow::ToCleanUp : StepFlow::Next;
}

Product::StepFlow Product::runPostCommand(Run &run)
{
    if (installButton)
        installButton->setEnabled(false);
    setStepState(run, StepState::Running);
    if (m_specialCheck.kind == ProductKind::ZfmDocu) {
        // Once for every installation the documentation attaches to.
        const QStringList targets = attachView ? attachView->checkedItems() : QStringList();
        for (const QString &target : targets) {
            attachEntry = target;
            run.post = slotExecuteExternalAppPost();
            if (!run.post)
                break;
        }
    } else {
        run.post = slotExecuteExternalAppPost();
    }
    setStepState(run, stateOf(run.post));
    if (installButton)
        installButton->setEnabled(true);
    if (!run.post) {
        reportInstallError(tr("Executing external command") + QStringLiteral(" ") + tr("failed! (post)\n"));
        return StepFlow::ToCleanUp;
    }
    return StepFlow::Next;
}

Product::StepFlow Product::runCleanUp(Run &run)
{
    // The closing notices follow a run that got past its last command.
    if (!run.toCleanUp)
        run.closing = showClosingNotices();
    // An entry the record could not take is something the uninstaller
    // will miss.
    run.record = installFile->isComplete();

    // Nothing of a failed pre-installation command was unpacked either: the
    // run is cleaned up as a failure, so a hotfix is not committed and a
    // directory the run made goes again. So is a run whose record lacks the
    // entries the uninstaller needs.
    setStepState(run, StepState::Running);
    run.cleanUp = cleanUp(!run.header || !run.copy || !run.pre);
    setStepState(run, stateOf(run.cleanUp));
    delete installFile;
    installFile = nullptr;
    return StepFlow::Next;
}

void Product::closeInstallation(const Run &run)
{
    if (cancelled) {
        writeLog(QStringLiteral("\n\n") + tr("User canceled the installation!\n") + QStringLiteral("\n"));
        return;
    }
    if (run.all()) {
        // The host system's kinds have had their level report.
        if (!m_specialCheck.reportsHostLevels())
            informationBox(tr("Successfully installed") + QStringLiteral("\n") + plainName + QStringLiteral("\n"),
                           0, tr("Ok"));
        return;
    }
    // The other steps have said why in a box of their own; these two only
    // mark their lines, so the box names them as their frames in the log do.
    QString unreported;
    if (!run.shortcuts)
        unreported += tr("Create Shortcuts") + QStringLiteral(" ") + failedText();
    if (!run.extensions)
        unreported += tr("Register file extensions") + QStringLiteral(" ") + failedText();
    if (!unreported.isEmpty())
        unreported.prepend(QLatin1Char('\n'));
    informationBox(tr("Failure during installation!") + QStringLiteral("\n") + plainName + QStringLiteral("\n")
                       + unreported,
                   0, tr("Ok"));
}
