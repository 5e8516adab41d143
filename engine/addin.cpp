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

QString formatTimestamp(const QDateTime &moment)
{
    return QLocale::system().toString(moment, timestampFormat);
}

QString hostPlatformDir(const QString &platform)
{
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
    return value.split(QLatin1Char(',')).value(index);
}

int levelNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

