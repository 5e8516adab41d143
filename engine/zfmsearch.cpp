// The search for installations of the add-in product that lie side by side
// in one parent directory.

#include "engine/versioncontrolfile.h"
#include "engine/zfm.h"
#include "foundation/logfile.h"
#include "platform/trust.h"

#include <QDir>
#include <QFileInfo>

void ZFM::findInstallations(const QString &start, QStringList &list)
{
    searchStopped = false;
    searchInstallations(start, QString(), list);
}

void ZFM::stopSearch()
{
    searchStopped = true;
}

void ZFM::searchInstallations(const QString &start, const QString &relative, QStringList &list)
{
    const QString dir = start + QStringLiteral("/") + relative;
    // Judged on the cleaned path: "/Doc/.." is the root as well.
    if (QDir(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())).isRoot())
        return;

    const QStringList names =
        QDir(dir).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        if (searchStopped)
            break;
        const QString candidate = relative.isEmpty() ? name : relative + QStringLiteral("/") + name;
        const QString candidateDir = start + QStringLiteral("/") + candidate + QStringLiteral("/");
        if (!CVersionControlFile(candidateDir).exists())
            continue;
        QString marker;
        markerFile(QDir(candidateDir).absolutePath(), marker);
        if (marker.isEmpty())
            continue;
        // A run with administrator rights would write into it and run the
        // documentation's commands for it: another user's folder could lead
        // them anywhere.
        const QString reason = platform::whyThisRunMayNotTrust(candidateDir);
        if (!reason.isEmpty()) {
            writeLog(QObject::tr("Installation left out: %1 (%2)").arg(logSafe(candidate), logSafe(reason))
                     + QStringLiteral("\n"));
            continue;
        }
        list.append(QDir::toNativeSeparators(candidate));
    }
}
