// Backups of the add-in product before a newer level replaces its platform
// directory, and the version-control file's entries for them.

#include "boxes/messagebox.h"
#include "engine/addin.h"
#include "engine/specialcheck.h"
#include "engine/versioncontrolfile.h"
#include "engine/zfm.h"
#include "foundation/clock.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/folderhandle.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace {

// `relative` inside the installation directory `dir` (which ends in a
// separator), without a final separator: a link is then renamed or removed
// as the link it is.
QString pathIn(const QString &dir, const QString &relative)
{
    return normalizePath(dir + relative, true);
}

// Renames within the installation `dir`; a backup never takes the place of
// something there, and never lands outside through a linked folder.
bool renamePath(const QString &dir, const QString &from, const QString &to)
{
    return renameBelow(dir, from, to, false);
}

// The first name "<name>.bak<k>" (k = 1, 2, ...) that is free in `folder`.
QString freeBackupName(const QString &folder, const QString &name)
{
    for (int k = 1;; ++k) {
        const QString candidate = name + QStringLiteral(".bak") + QString::number(k);
        const QFileInfo info(folder + QStringLiteral("/") + candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
    }
}

class InstallLog
{
public:
    void line(const QString &message) { writeLog(zfmLogIndent + message + QStringLiteral("\n")); }
    void directoryInUse(const char *point)
    {
        writeLog(zfmLogIndent + QObject::tr("Directory in use?") + QStringLiteral(" (") + QLatin1String(point)
                 + QStringLiteral(")\n"));
    }
};

// Whether the folder `setup` holds an entry `name` of any kind.
bool holdsEntry(const platform::FolderHandle &setup, const QString &name)
{
    int error = 0;
    const platform::FolderHandle entry = setup.existingSubfolder(QFile::encodeName(name), error);
    return entry.isOpen() || error != ENOENT;
}

// Removes the old backup folder `name` inside the folder `setup` held open,
// whose path is `path`; false, logged with its failure point, when it
// resists. Nothing outside `setup` is reached: a link of that name is no
// backup and is not followed.
bool removeBackup(InstallLog &log, const platform::FolderHandle &setup, const QString &name, const QString &path,
                  const char *point)
{
    if (removeSubfolderRecursive(setup, QFile::encodeName(name), path)) {
        log.line(QObject::tr("Successfully removed: %1").arg(logSafe(path)));
        return true;
    }
    log.line(QObject::tr("Remove directory failed! %1").arg(logSafe(path)));
    log.directoryInUse(point);
    return false;
}

// The folder "setup" of the installation `dir`, entered from the
// installation folder held open: a link there counts only when it stays
// inside the installation. Not open, with `ok` kept, when there is no such
// folder; not open and `ok` false, with the reason logged, when it cannot be
// entered or leads elsewhere.
platform::FolderHandle backupFolder(InstallLog &log, const QString &dir, bool &ok)
{
    int error = 0;
    QByteArray name;
    platform::FolderHandle setup =
        platform::FolderHandle::parentInside(dir, pathIn(dir, QStringLiteral("setup/backup")), name, error);
    if (setup.isOpen() || error == ENOENT || error == ENOTDIR)
        return setup;
    ok = false;
    const QString path = pathIn(dir, QStringLiteral("setup"));
    if (error == ELOOP)
        log.line(QObject::tr("%1 leads out of the installation: no backup is removed.").arg(logSafe(path)));
    else
        log.line(QObject::tr("Cannot open %1: %2").arg(logSafe(path), QString::fromLocal8Bit(std::strerror(error))));
    return setup;
}

} // namespace

bool ZFM::prepareInstall(const SpecialCheck &specialCheck, const QString &installDir)
{
    const QString dir = normalizePath(installDir, false);
    const QString P = ZFMPlatformDir();
    const QString &newGA = specialCheck.release;
    const QString &newSP = specialCheck.servicePack;
    const QString newHF = specialCheck.hotfixLevel();

    int oldGA = -1;
    int oldSP = -1;
    int oldHF = -1;
    QString oldTime;
    const bool installed = versionCheck(specialCheck, installDir, oldGA, oldSP, oldHF, oldTime);
    InstallLog log;

    bool ok = true;
    if (installed) {
        const QString setup = pathIn(dir, QStringLiteral("setup"));
        const platform::FolderHandle setupFolder = backupFolder(log, dir, ok);
        for (int n = 0; n < 20 && ok && setupFolder.isOpen(); ++n) {
            const QString platformName = P + QStringLiteral("_SP") + QString::number(n);
            const QString platformBackup = pathIn(dir, QStringLiteral("setup/") + platformName);
            if (holdsEntry(setupFolder, platformName)
                && !removeBackup(log, setupFolder, platformName, platformBackup, "3a")) {
                ok = false;
                break;
            }
            const QString mediaName = QStringLiteral("media_SP") + QString::number(n);
            const QString mediaBackup = pathIn(dir, QStringLiteral("setup/") + mediaName);
            if (holdsEntry(setupFolder, mediaName) && !removeBackup(log, setupFolder, mediaName, mediaBackup, "3b")) {
                // What cannot be removed is put aside, so that the new
                // backup gets its name.
                const QString aside = freeBackupName(setup, mediaName);
                if (renamePath(dir, mediaBackup, setup + QStringLiteral("/") + aside)) {
                    log.line(QObject::tr("Successfully renamed backup directory to: %1").arg(aside));
                } else {
                    log.line(QObject::tr("Rename directory failed! %1").arg(aside));
                    log.directoryInUse("6");
                    ok = false;
                }
            }
        }

        QDir(dir).mkdir(QStringLiteral("setup"));
        const QString oldLevel = QString::number(oldSP);
        if (ok) {
            const QString target = pathIn(dir, QStringLiteral("setup/") + P + QStringLiteral("_SP") + oldLevel);
            if (renamePath(dir, pathIn(dir, P), target)) {
                log.line(QObject::tr("Backup created: %1").arg(logSafe(target)));
            } else {
                ok = false;
                log.line(QObject::tr("Create backup failed! %1").arg(P));
                log.directoryInUse("4");
            }
        }
        const QString media = pathIn(dir, QStringLiteral("media"));
        if (QFileInfo::exists(media)) {
            if (ok) {
                const QString target = pathIn(dir, QStringLiteral("setup/media_SP") + oldLevel);
                if (renamePath(dir, media, target)) {
                    log.line(QObject::tr("Backup created: %1").arg(logSafe(target)));
                } else {
                    ok = false;
                    log.line(QObject::tr("Create backup failed! %1").arg(QStringLiteral("media")));
                    log.directoryInUse("5");
                }
            }
        } else {
            writeLog(zfmLogIndent + QObject::tr("%1 does not exist.\n").arg(QStringLiteral("media")));
        }
        if (!ok)
            return false;
    }

    // The file is written afresh: the new level and, after an update, the
    // one backup that is kept.
    CVersionControlFile file(installDir);
    const QString now = currentTimestamp();
    file.selectInstSection();
    file.writeEntry(P, newGA + QStringLiteral(",") + newSP + QStringLiteral(",") + newHF + QStringLiteral(",")
                             + now + QStringLiteral(",") + now);
    if (installed)
        file.writeEntry(P + QStringLiteral("_SP") + QString::number(oldSP),
                        QStringLiteral("%1,%2,%3,").arg(oldGA).arg(oldSP).arg(oldHF) + now + QStringLiteral(",")
                            + oldTime);
    if (!file.save()) {
        writeLog(zfmLogIndent + QObject::tr("Cannot write '%1'!\n\nExit ...\n").arg(logSafe(file.absolutePath())));
        return false;
    }
    return true;
}

bool ZFM::prepareHotfix(const QString &installDir, const QString &P, const QString &GA, const QString &SP,
                        const QString &HF, const SpecialCheck &specialCheck, bool &userCancelled)
{
    bool ok = true;
    userCancelled = false;
    const QString dir = normalizePath(installDir, false);
    CVersionControlFile file(installDir);
    if (!file.load())
        return false;

    QString ga;
    QString sp;
    QString hf;
    QString tm;
    if (!readInstalledVersion(installDir, &file, specialCheck, ga, sp, hf, tm))
        return false;
    // Levels are numbers: " 2", "02" and "2" are one level, and an empty
    // field is no hotfix.
    const int installedGA = levelNumber(ga);
    const int installedSP = levelNumber(sp);
    const int installedHF = levelNumber(hf);

    if (installedGA == levelNumber(GA) && installedSP == levelNumber(SP) && installedHF == levelNumber(HF)) {
        reportZFMError(QObject::tr("Hotfix already installed in") + QStringLiteral(" \"") + P + QStringLiteral("\""));
        return false;
    }

    // A backup of the new level shows that it was installed and rolled back.
    // Its name must not run on into a longer number (HF1 is not HF10).
    const QString newLevelBackup = P + QStringLiteral("_R") + GA + QStringLiteral("_SP") + SP + QStringLiteral("_HF") + HF;
    if (file.exists()) {
        file.selectInstSection();
        const QString pattern = QRegularExpression::escape(newLevelBackup) + QStringLiteral("(?![0-9])");
        if (!file.readEntries(pattern, false).isEmpty()) {
            reportZFMError(QObject::tr("Hotfix was installed before!\nPlease use the ZFM Software Management\n"
                                       "to rollback the Hotfix."));
            return false;
        }
    }

    const QString now = currentTimestamp();
    file.selectInstSection();
    if (installedHF == 0) {
        const QString backup = P + QStringLiteral("_R") + QString::number(installedGA) + QStringLiteral("_SP")
                               + QString::number(installedSP) + QStringLiteral("_HF0");
        writeLog(QStringLiteral("Create Hotfix: ") + backup + QStringLiteral("\n\n"));
        QDir(dir).mkdir(QStringLiteral("setup"));
        const QString target = pathIn(dir, QStringLiteral("setup/") + backup);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            writeLog(QStringLiteral("\n") + QObject::tr("Backup directory already exists!") + QStringLiteral("\n"));
            ok = false;
        } else if (!renamePath(dir, pathIn(dir, P), target)) {
            ok = false;
            reportZFMError(QObject::tr("Create Hotfix backup") + QStringLiteral(" ") + QObject::tr("failed!\n")
                           + QObject::tr("Directory in use?"));
        }
        if (ok)
            file.writeEntry(tempPreKey, backup + QStringLiteral(",") + QString::number(installedGA)
                                            + QStringLiteral(",") + QString::number(installedSP)
                                            + QStringLiteral(",0,") + tm + QStringLiteral(",") + now);
    } else {
        const int answer = warningBox(QObject::tr("There is currently an older Hotfix installed.\nBefore you can "
                                                  "successfully install this Hotfix,\nthe older Hotfix requires "
                                                  "de-installing.\nUninstall now?"),
                                      2, QObject::tr("Yes"), QObject::tr("No"));
        if (answer != 1) {
            userCancelled = true;
            writeLog(QObject::tr("User canceled installation because Hotfix %1 is installed.\n").arg(logSafe(hf)));
            return false;
        }
        writeLog(QObject::tr("User wants to remove ZFM Hotfix %1.\n").arg(logSafe(hf)));
        const QString failure = QObject::tr("Remove Hotfix directory") + QStringLiteral(" ")
                                + QObject::tr("failed!\n") + QObject::tr("Directory in use?");
        const QString removed = pathIn(dir, P + Clock::now().toString(QStringLiteral("-hh-mm-ss")));
        if (renamePath(dir, pathIn(dir, P), removed)) {
            if (removeDirectoryRecursive(QDir(removed)))
                writeLog(QObject::tr("Successfully removed!") + QStringLiteral(" [1]") + QStringLiteral("\n"));
            else
                reportZFMError(failure + QStringLiteral(" (2)"));
        } else {
            ok = false;
            reportZFMError(failure + QStringLiteral(" (1)"));
        }
        file.selectInstSection();
        file.removeEntry(P);
    }

    if (ok) {
        file.writeEntry(tempNewKey, P + QStringLiteral(",") + GA + QStringLiteral(",") + SP + QStringLiteral(",")
                                        + HF + QStringLiteral(",") + now + QStringLiteral(",") + now);
        if (!file.save()) {
            criticalBox(QObject::tr("Cannot write '%1'!\n\nExit ...\n").arg(file.absolutePath()));
            ok = false;
        }
    }
    return ok;
}

bool ZFM::commitVersionControl(const QString &installDir)
{
    CVersionControlFile file(installDir);
    if (!file.load())
        return false;
    file.selectInstSection();

    // "key,field 1,...,field 5" becomes the entry key = its fields.
    const auto commit = [&file](const QString &entry) {
        const QStringList fields = entry.split(QLatin1Char(','));
        file.writeEntry(fields.first(), fields.mid(1, 5).join(QLatin1Char(',')));
    };
    const QString backup = file.readEntry(tempPreKey);
    if (!backup.isEmpty())
        commit(backup);
    const QString newLevel = file.readEntry(tempNewKey);
    if (newLevel.isEmpty()) {
        writeLog(QStringLiteral("\n") + QStringLiteral("Temp. new product entry is empty!\n"));
        return false;
    }
    commit(newLevel);
    file.removeEntry(tempPreKey);
    file.removeEntry(tempNewKey);
    if (!file.save()) {
        criticalBox(QObject::tr("Cannot write '%1'!\n\nExit ...\n").arg(file.absolutePath()));
        return false;
    }
    return true;
}
