/*
 * Keeps the fixed order of the installation steps, picks the steps a product runs, and shows their
 * progress in the step list and the log. One static table pairs each step with a test of the
 * product's fields and the member that runs it. appliedStepRules filters that table, and
 * installSteps turns the result into the steps whose texts fill the list, so a step's line there
 * is its place among the applied rules. setInstallStepState sets a line's icon, and logStepBegin
 * and logStepEnd frame each step's log output with the time of day.
 */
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

// The table is built on the first call and kept for the program's life, so the pointers
// appliedStepRules hands out stay valid. The order here is the run's order, and clean-up comes
// last and applies to every product.
const QList<Product::StepRule> &Product::stepRules()
{
    const auto always = [](const Product &) { return true; };
    static const QList<StepRule> rules{
        {InstallStep::Preparation, always, &Product::runPreparation},
        {InstallStep::PreCommand, [](const Product &product) { return !product.externalapp_pre.isEmpty(); },
         &Product::runPreCommand},
        {InstallStep::InstallFiles, always, &Product::runInstallFiles},
        {InstallStep::Shortcuts, [](const Product &product) { return !product.shortcuts.isEmpty(); },
         &Product::runShortcuts},
        // A product registers file extensions only along with its shortcuts.
        {InstallStep::FileExtensions,
         [](const Product &product) { return !product.shortcuts.isEmpty() && !product.extensions.isEmpty(); },
         &Product::runFileExtensions},
        {InstallStep::UninstallEntry, [](const Product &product) { return !product.uninstallinfoinregistry.isEmpty(); },
         &Product::runUninstallEntry},
        {InstallStep::PostCommand, [](const Product &product) { return !product.externalapp_post.isEmpty(); },
         &Product::runPostCommand},
        {InstallStep::CleanUp, always, &Product::runCleanUp},
    };
    return rules;
}

// Each rule's test runs against the product's fields at the time of the call. A list built earlier
// and a run started later agree only while those fields stay unchanged.
QList<const Product::StepRule *> Product::appliedStepRules() const
{
    QList<const StepRule *> applied;
    for (const StepRule &rule : stepRules()) {
        if (rule.applies(*this))
            applied << &rule;
    }
    return applied;
}

QList<InstallStep> Product::installSteps() const
{
    QList<InstallStep> steps;
    for (const StepRule *rule : appliedStepRules())
        steps << rule->step;
    return steps;
}

// All eight steps, whatever the product.
QList<InstallStep> Product::everyInstallStep()
{
    QList<InstallStep> steps;
    for (const StepRule &rule : stepRules())
        steps << rule.step;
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
    // Reached only by a value outside the listed steps.
    return QString();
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
    stepList->item(step - 1)->setIcon(QIcon(stepIcon(icon, stepList->palette().color(QPalette::Base))));
}

void Product::logStepBegin(const QString &title)
{
    // Pads the title to 40 characters: "Register file extensions" has 24 and gets 16 dashes. A
    // longer title gets none instead of a negative count.
    const QString dashes(std::max<qsizetype>(0, 40 - title.size()), QLatin1Char('-'));
    writeLog(tr("------------ %1 %2 ").arg(title, dashes) + timeOfDay() + QStringLiteral("\n"));
}

void Product::logStepEnd(bool ok)
{
    writeLog(QStringLiteral("\n") + tr("------------ ") + tr("Finished")
             + QStringLiteral(": %1 ---------------------------- ").arg(ok ? tr("ok") : tr("failed"))
             + timeOfDay() + QStringLiteral("\n\n"));
}
