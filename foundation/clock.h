#pragma once

#include <QDateTime>

// The clock behind every time stamp the programs write (log header, log
// lines, log file names, install record). A test can fix it.
class Clock
{
public:
    // The current local date and time, or the fixed one.
    static QDateTime now();
    // From now on `now()` answers `moment` until `release()`.
    static void fix(const QDateTime &moment);
    static void release();
};
