/*
 * Steps a wizard through its pages from its first show. Each step runs from the event loop and
 * clicks Finish if it can, otherwise Next. A new step is scheduled only when the page changed, and
 * a page that stays puts cancelling the wizard in place of a new step.
 */
#include "wizard/autowizard.h"

#include "foundation/logfile.h"
#include "wizard/wizardbase.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

AutoWizard::AutoWizard(WizardBase *wizard)
    : QObject(wizard)
    , m_wizard(wizard)
{
    // The drive begins once the wizard is on the screen.
    wizard->installEventFilter(this);
}

bool AutoWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wizard && event->type() == QEvent::Show)
        scheduleStep();
    return QObject::eventFilter(watched, event);
}

void AutoWizard::scheduleStep()
{
    // The flag keeps repeated shows, or a show during a step, from queueing more than one step.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &AutoWizard::step);
}

void AutoWizard::step()
{
    m_scheduled = false;
    if (!m_wizard->isVisible())
        return;
    QWidget *page = m_wizard->currentPage();
    if (!page)
        return;
    QPushButton *finish = m_wizard->finishButton();
    if (finish->isVisible() && finish->isEnabled()) {
        finish->click();
        return;
    }
    QPushButton *next = m_wizard->nextButton();
    if (next->isVisible() && next->isEnabled())
        next->click();
    // Also reached when Next is hidden or disabled, since no click then leaves the page.
    if (m_wizard->currentPage() == page) {
        writeLog(QStringLiteral("Automatic wizard: the page \"%1\" cannot be left; cancelling.\n")
                     .arg(page->objectName()));
        m_wizard->cancelButton()->setEnabled(true);
        m_wizard->cancelButton()->click();
        // done(0) closes the wizard when the cancel click left it open.
        if (m_wizard->isVisible())
            m_wizard->done(0);
        return;
    }
    scheduleStep();
}
