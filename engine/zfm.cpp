/*
 * Finds how the add-in product is installed in a directory and at which level. Each check first
 * normalizes the directory and looks for the platform directory that hostPlatformDir names for the
 * platform given at construction. readInstalledVersion takes the level from the "inst" entry named
 * after that directory, and from the host check command when "media" exists. installedVersion adds
 * loading and number conversion, and versionCheck logs the installed level beside the one about to
 * be installed.
 */
#include "engine/zfm.h"

#include "boxes/messagebox.h"
#include "boxes/waitcursor.h"
#include "engine/addin.h"
#include "engine/merix.h"
#include "engine/specialcheck.h"
#include "engine/versioncontrolfile.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void reportZFMError(const QString &text)
{
    // The box comes first and the log line second, so both carry the same text.
    criticalBox(text);
    writeLog(text);
}

ZFM::ZFM(const QString &platform)
    : platform(platform)
{
}

QString ZFM::ZFMPlatformDir() const
{
    return hostPlatformDir(platform);
}

bool ZFM::TargetIsAddInLite(const QString &directory)
{
    const QString dir = normalizePath(directory, false);
    const QString P = ZFMPlatformDir();
    // Without the platform directory the target counts as neither kind.
    if (!QFileInfo::exists(dir + P)) {
        writeLog(QStringLiteral("[TargetIsAddInLite] ZFMPlatformDir does not exist! ") + P
                 + QStringLiteral("\n"));
        return false;
    }
    // Any "media" entry, file or folder, rules out the lite add-in.
    return !QFileInfo::exists(dir + QStringLiteral("media"));
}

bool ZFM::HotfixTargetIsStandAlone(const QString &directory)
{
    const QString dir = normalizePath(directory, false);
    const QString P = ZFMPlatformDir();
    if (!QFileInfo::exists(dir + P)) {
        writeLog(QStringLiteral("[HotfixTargetIsStandAlone] ZFMPlatformDir does not exist! ") + P
                 + QStringLiteral("\n"));
        return false;
    }
    if (!QFileInfo::exists(dir + QStringLiteral("media")))
        return false;
    // "media" alone is not enough: a standalone marker file must also lie directly in the
    // directory.
    return !QDir(dir).entryList({QStringLiteral("ZERN_Form_Modeler_Standalone.*.*.txt")}, QDir::Files).isEmpty();
}

void ZFM::markerFile(const QString &directory, QString &name)
{
    // Cleared first, so a missing directory or no match leaves name empty.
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

bool ZFM::readInstalledVersion(const QString &directory, CVersionControlFile *file, const SpecialCheck &specialCheck,
                               QString &GA, QString &SP, QString &HF, QString &time)
{
    const QString dir = normalizePath(directory, false);
    const QString P = ZFMPlatformDir();
    // All three start as "0", so a missing platform directory or a missing version-control file
    // leaves "0". time is left untouched on the early return.
    GA = SP = HF = QStringLiteral("0");
    if (!QFileInfo::exists(dir + P)) {
        writeLog(QStringLiteral("ZFMPlatformDir does not exist! ") + P + QStringLiteral("\n"));
        return false;
    }

    bool result = true;
    if (file && file->exists()) {
        // No section is current before this, so the entry read would otherwise come from the wrong
        // place.
        file->selectInstSection();
        const QString entry = file->readEntry(P);
        if (!entry.isEmpty()) {
            // The entry's first four comma fields are release, service pack, hotfix and time, in
            // that order.
            GA = valueField(entry, 0);
            SP = valueField(entry, 1);
            HF = valueField(entry, 2);
            time = valueField(entry, 3);
            writeLog(QStringLiteral("\n") + QStringLiteral("Previously installed ZFM version:  GA: ") + logSafe(GA)
                     + QStringLiteral("  SP: ") + logSafe(SP) + QStringLiteral("  HF: ") + logSafe(HF)
                     + QStringLiteral("\n"));
        } else {
            writeLog(QStringLiteral("\n") + QStringLiteral("Active product entry is empty!\n"));
            // An empty entry makes the result false, but the "media" check below still runs and
            // can set GA and SP.
            result = false;
        }
    } else {
        writeLog(zfmLogIndent + tr("No ZFM VersionControlFile found.") + QStringLiteral("\n"));
        const QString platformPath = QDir(dir).absolutePath() + QStringLiteral("/") + P;
        // Without the file, the time stamp is the platform directory's last modification time.
        time = formatTimestamp(QFileInfo(platformPath).lastModified());
    }

    // A standalone installation carries the host system in "media": its
    // check command knows release and service pack.
    if (QFileInfo::exists(dir + QStringLiteral("media"))) {
        MERIX merix(platform);
        // The checks' results are not tested, so whatever values they leave here, -1 included,
        // replace GA and SP.
        int release = -1;
        int servicePack = -1;
        const QString mediaDir = normalizePath(dir + QStringLiteral("media"), true);
        merix.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, mediaDir, release);
        merix.MERIXVersionCheck(QStringLiteral("-spk"), specialCheck, mediaDir, servicePack);
        GA = QString::number(release);
        SP = QString::number(servicePack);
    }
    return result;
}

bool ZFM::installedVersion(const QString &directory, const SpecialCheck &specialCheck, int &GA, int &SP, int &HF,
                           QString &time)
{
    GA = SP = HF = -1;
    time.clear();
    CVersionControlFile file(directory);
    // Without the file or a readable one, all three levels stay -1 and time stays empty.
    if (!file.exists() || !file.load())
        return false;

    QString ga = QStringLiteral("-1");
    QString sp = ga;
    QString hf = ga;
    // The wait cursor stays up while the read may run the host check command twice, and it is
    // restored before the conversion.
    WaitCursor cursor;
    const bool found = readInstalledVersion(directory, &file, specialCheck, ga, sp, hf, time);
    cursor.restore();

    GA = levelNumber(ga);
    SP = levelNumber(sp);
    HF = levelNumber(hf);
    if (found)
        writeLog(zfmLogIndent + QStringLiteral("ZFM Version: ") + tr("ok")
                 + QStringLiteral("  (%1, %2, %3)").arg(GA).arg(SP).arg(HF) + QStringLiteral(".\n"));
    return found;
}

bool ZFM::versionCheck(const SpecialCheck &specialCheck, const QString &directory, int &GA, int &SP, int &HF,
                       QString &time)
{
    GA = SP = HF = -1;
    writeLog(zfmLogIndent + QStringLiteral("ZFM Version Check in: ") + logSafe(directory) + QStringLiteral("\n"));
    if (!installedVersion(directory, specialCheck, GA, SP, HF, time)) {
        writeLog(zfmLogIndent + tr("No previously installed ZFM found.") + QStringLiteral("\n"));
        return false;
    }

    const QString &release = specialCheck.release;
    const QString &servicePack = specialCheck.servicePack;
    const QString hotfix = specialCheck.hotfixLevel();
    const QString levels = QStringLiteral("   GA: %1   SP: %2  HF: %3\n");
    writeLog(zfmLogIndent + tr("Current ZFM version:") + levels.arg(GA).arg(SP).arg(HF));
    writeLog(zfmLogIndent + tr("About to install ZFM:")
             + levels.arg(logSafe(release), logSafe(servicePack), logSafe(hotfix)));
    // The levels are compared as numbers, so "02" matches an installed 2. A match is only logged,
    // and the result is true either way.
    if (specialCheck.releaseLevel() == GA && specialCheck.servicePackLevel() == SP && levelNumber(hotfix) == HF)
        writeLog(zfmLogIndent + QCoreApplication::translate("QObject", "Found the same installation level.")
                 + QStringLiteral(" \"") + ZFMPlatformDir() + QStringLiteral("\"\n"));
    return true;
}
