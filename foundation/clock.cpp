/*
 * Holds one process-wide fixed moment, invalid until `fix`; `now` prefers it whenever it is valid.
 */
#include "foundation/clock.h"

namespace {
QDateTime fixedMoment;
}

QDateTime Clock::now()
{
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

void Clock::fix(const QDateTime &moment)
{
    fixedMoment = moment;
}

void Clock::release()
{
    fixedMoment = QDateTime();
}
