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

void Product::addInstallStep(const QString &text)
{
    if (stepList)
        stepList->addItem(new QListWidgetItem(QIcon(stepIcon(StepIcon::Waiting)), text));
}

void Product::setInstallStepState(int step, int state)
{
    if (!stepList || step < 1 || step > stepList->count())
        return;
    StepIcon icon;
    switch (state) {
    case 0:
        icon = StepIcon::Failed;
        break;
    case 1:
        icon = StepIcon::Ok;
        break;
    case 2:
        icon = StepIcon::Running;
        break;
    default:
        return;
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
