/*
 * Formats timestamps for the version-control file, maps platform names to installation directory
 * names, and parses comma-separated fields and level numbers.
 */
#include "engine/addin.h"

#include "foundation/clock.h"
#include "foundation/logfile.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

QString currentTimestamp()
{
    return formatTimestamp(Clock::now());
}

namespace {

// `name`, or `english` where Latin-1 cannot hold `name`.
QString latin1Name(const QString &name, const QString &english)
{
    for (const QChar c : name) {
        // A character above 0xff does not fit in one Latin-1 byte, so the whole name falls back to
        // English.
        if (c.unicode() > 0xff)
            return english;
    }
    return name;
}

} // namespace

QString formatTimestamp(const QDateTime &moment, const QLocale &locale)
{
    const QLocale latin = QLocale::c();
    const QDate date = moment.date();
    const QString month = latin1Name(locale.monthName(date.month()), latin.monthName(date.month()));
    const QString weekday = latin1Name(locale.dayName(date.dayOfWeek()), latin.dayName(date.dayOfWeek()));
    return QStringLiteral("%1-%2-%3 (%4) * %5")
        .arg(latin.toString(date, QStringLiteral("yyyy")), month, latin.toString(date, QStringLiteral("dd")), weekday,
             latin.toString(moment.time(), QStringLiteral("hh:mm:ss")));
}

QString hostPlatformDir(const QString &platform)
{
    // Uppercasing makes the match ignore case, so "Win64" and "win64" both give "win_b64".
    const QString os = platform.toUpper();
    if (os == QLatin1String("WIN32"))
        return QStringLiteral("intel_a");
    if (os == QLatin1String("WIN64"))
        return QStringLiteral("win_b64");
    if (os == QLatin1String("HPUX"))
        return QStringLiteral("hpux_b");
    if (os == QLatin1String("AIX"))
        return QStringLiteral("aix_a");
    return QStringLiteral("ZFM: unknown OS");
}

QString valueField(const QString &value, int index)
{
    // QList::value returns an empty string past the end, so "a,,c" gives "" at index 1 and also at
    // index 5.
    return value.split(QLatin1Char(',')).value(index);
}

int levelNumber(const QString &text)
{
    bool ok = false;
    // Blanks are trimmed first, so " 7 " gives 7, while "7a" fails to parse and gives 0.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

