#include "wizard/firstpageprobe.h"

#include "wizard/wizardbase.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

FirstPageProbe::FirstPageProbe(WizardBase *wizard)
    : QObject(wizard)
    , m_wizard(wizard)
{
    wizard->installEventFilter(this);
}

bool FirstPageProbe::eventFilter(QObject *watched, QEvent *event)
{
    // The window's first paint event opens the pass that paints the page
    // and all its widgets; the report waits until that pass is over.
    if (watched == m_wizard && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &FirstPageProbe::report);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPageProbe::report()
{
    std::fputs("first page shown\n", stderr);
    std::fflush(stderr);
    m_wizard->done(0);
}
