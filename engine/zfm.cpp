#include "engine/zfm.h"

#include <QDir>

ZFM::ZFM(const QString &platform)
    : platform(platform)
{
}

QString ZFM::ZFMPlatformDir() const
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

void ZFM::markerFile(const QString &directory, QString &name)
{
    name.clear();
    QDir dir(directory);
    if (!dir.exists())
        return;
    // Name filters match without regard to case; the order is case-sensitive.
    const QStringList files = dir.entryList({QStringLiteral("ZERN_Form_Modeler_*.*.*.txt")}, QDir::Files,
                                            QDir::Name);
    if (!files.isEmpty())
        name = files.first();
}
