#include "engine/product.h"

#include "engine/installlog.h"
#include "foundation/clock.h"
#include "foundation/logfile.h"
#include "images/stepicons.h"

#include <QListWidget>

namespace {

QString timeOfDay()
{
    return Clock::now().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

QList<InstallStep> Product::installSteps() const
{
    QList<InstallStep> steps{InstallStep::Preparation};
    if (!externalapp_pre.isEmpty())
        steps << InstallStep::PreCommand;
    steps << InstallStep::InstallFiles;
    if (!shortcuts.isEmpty()) {
        steps << InstallStep::Shortcuts;
        if (!extensions.isEmpty())
            steps << InstallStep::FileExtensions;
    }
    if (!uninstallinfoinregistry.isEmpty())
        steps << InstallStep::UninstallEntry;
    if (!externalapp_post.isEmpty())
        steps << InstallStep::PostCommand;
    steps << InstallStep::CleanUp;
    return steps;
}

QString Product::installStepText(InstallStep step)
{
    switch (step) {
    case InstallStep::Preparation:
        return tr("Prepare installation.");
    case InstallStep::PreCommand:
        return tr("Starting external command. (pre)");
    case InstallStep::InstallFiles:
        return tr("Install files.");
    case InstallStep::Shortcuts:
        return tr("Create shortcuts.");
    case InstallStep::FileExtensions:
        return tr("Register file extensions.");
    case InstallStep::UninstallEntry:
        return tr("Create uninstallation info in the registry.");
    case InstallStep::PostCommand:
        return tr("Starting external command. (post)");
    case InstallStep::CleanUp:
        return tr("Clean up.");
    }
    return QString();
}

void Product::setStepState(InstallStep step, StepState state)
{
    const qsizetype line = installSteps().indexOf(step);
    if (line >= 0)
        setInstallStepState(int(line) + 1, state);
}

void Product::addInstallStep(const QString &text)
{
    if (stepList)
        stepList->addItem(new QListWidgetItem(QIcon(stepIcon(StepIcon::Waiting)), text));
}

void Product::setInstallStepState(int step, StepState state)
{
    if (!stepList || step < 1 || step > stepList->count())
        return;
    StepIcon icon = StepIcon::Waiting;
    switch (state) {
    case StepState::Waiting:
        icon = StepIcon::Waiting;
        break;
    case StepState::Running:
        icon = StepIcon::Running;
        break;
    case StepState::Ok:
        icon = StepIcon::Ok;
        break;
    case StepState::Failed:
        icon = StepIcon::Failed;
        break;
    }
    stepList->item(step - 1)->setIcon(QIcon(stepIcon(icon)));
}

void Product::logStepBegin(const QString &title)
{
    const QString dashes(std::max<qsizetype>(0, 40 - title.size()), QLatin1Char('-'));
    writeLog(tr("------------ %1 %2 ").arg(title, dashes) + timeOfDay() + QStringLiteral("\n"));
}

void Product::logStepEnd(bool ok)
{
    writeLog(QStringLiteral("\n") + tr("------------ ") + tr("Finished")
             + QStringLiteral(": %1 ---------------------------- ").arg(ok ? tr("ok") : tr("failed"))
             + timeOfDay() + QStringLiteral("\n\n"));
}
