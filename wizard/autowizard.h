#pragma once

#include <QObject>
#include <QPointer>

class WizardBase;
class QWidget;

// Drives a wizard with its pages' defaults, as a user who only presses the
// buttons would (ZERN_AUTO_WIZARD): Next on every page, which runs the
// page's own checks and starts each installation, and Finish on the last
// page. When Next leaves the wizard where it was, the drive cancels the
// wizard instead of pressing Next for ever.
class AutoWizard : public QObject
{
    Q_OBJECT
public:
    explicit AutoWizard(WizardBase *wizard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void step();

private:
    void scheduleStep();

    WizardBase *m_wizard;
    bool m_scheduled = false;
};
