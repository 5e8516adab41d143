#pragma once

#include <QObject>

class WizardBase;

// Ends the wizard as soon as it has painted its first page, after reporting
// "first page shown" on standard error (ZERN_QUIT_AFTER_FIRST_PAGE), so a
// benchmark can time the installer's start from the outside.
class FirstPageProbe : public QObject
{
    Q_OBJECT
public:
    explicit FirstPageProbe(WizardBase *wizard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void report();

private:
    WizardBase *m_wizard;
    bool m_painted = false;
};
