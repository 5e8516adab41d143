#include "engine/product.h"

#include "engine/installfile.h"
#include "engine/installlog.h"
#include "engine/zfm.h"
#include "foundation/appsupport.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/filereading.h"
#include "platform/folderhandle.h"
#include "platform/newfile.h"
#include "platform/savedfile.h"
#include "widgets/iqlistview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// A removal of many files takes a while: the page repaints meanwhile, with
// the clean-up marked running, and takes keys.
TreeRemovalHooks removalHooks()
{
    TreeRemovalHooks hooks;
    hooks.beforeEntry = eventPauses(pauseIntervalMs);
    return hooks;
}

} // namespace

bool Product::cleanUp(bool failed)
{
    bool result = true;
    logStepBegin(tr("Clean up"));
    writeLog(QStringLiteral("\n"));

    const QString path = normalizePath(installDir(true, true), false);
    const QString record = installFile ? installFile->fileName() : path + QStringLiteral("product.zri");
    const bool hotfix = m_specialCheck.kind == ProductKind::ZfmHotfix;

    if (failed || cancelled) {
        // A hotfix's target is an installation that must stay whole.
        if (!hotfix)
            result = removeFailedInstallation(path, record);
    } else if (hotfix) {
        result = commitHotfix();
        // A hotfix whose version entries could not be committed keeps its
        // record where it is.
        if (result)
            result = placeInstallRecord(path, record);
    } else {
        result = placeInstallRecord(path, record);
    }

    writeLog(QStringLiteral("\n"));
    logStepEnd(result);
    return result;
}

bool Product::removeFailedInstallation(const QString &path, const QString &record)
{
    // Only what this run made goes: a directory it created, with everything
    // unpacked into it; in a directory that existed before, only the run's
    // install record, or whatever took its name, a link included. What was
    // there before the run, backups included, stays.
    const bool created = !createdInstallDir.isEmpty();
    const QFileInfo recordInfo(record);
    if (!created && !recordInfo.exists() && !recordInfo.isSymLink())
        return true;
    writeLog(QStringLiteral("   ") + tr("Removing installation directory") + QStringLiteral("!  [")
             + logSafe(created ? installDir(true, true) : record) + QStringLiteral("]\n"));
    bool removed = true;
    if (!created)
        removed = removeFileBelow(path, record);
    else if (QFileInfo(createdInstallDir).isDir())
        removed = removeDirectoryRecursive(QDir(createdInstallDir), removalHooks());
    if (!removed)
        reportInstallError(tr("Failed to remove installation directory!"));
    return removed;
}

bool Product::commitHotfix()
{
    writeLog(QStringLiteral("\n\n") + tr("Special preparation for ZFM Hotfix") + QStringLiteral(" ...\n"));
    const QString platform = platformView ? platformView->checkedItems().value(0) : QString();
    const bool committed = ZFM(platform).commitVersionControl(installDir(true, true));
    writeLog(QStringLiteral("\n ... ") + (committed ? tr("ok") : tr("failed")) + QStringLiteral("\n\n"));
    return committed;
}

bool Product::placeInstallRecord(const QString &path, const QString &record)
{
    // The record lies in the folder that the run has held since the
    // preparation: it is moved or removed through that folder, never by the
    // path, which another user may have pointed elsewhere since.
    const platform::FolderHandle &folder = installFolder.folder();
    const QString uninstallDir = path + QStringLiteral("uninstall");
    int error = 0;
    // A link there is left to the move, which refuses one leading out.
    const bool hasUninstallDir =
        folder.isOpen() && (folder.existingSubfolder(QByteArrayLiteral("uninstall"), error).isOpen() || error == ELOOP);
    if (hasUninstallDir) {
        const QString destination = uninstallDir + QStringLiteral("/") + QFileInfo(record).fileName();
        if (installFile && moveRecord(record, destination)) {
            writeLog(QStringLiteral(" ") + tr("Created uninstall file: ") + logSafe(destination)
                     + QStringLiteral("\n"));
            return true;
        }
        writeLog(QStringLiteral(" ") + tr("Failed to move uninstall file") + QStringLiteral(": ")
                 + logSafe(destination) + QStringLiteral("\n"));
        return false;
    }
    const QByteArray recordName = QFile::encodeName(QFileInfo(record).fileName());
    if (!folder.isOpen() || (!folder.removeEntry(recordName, error) && error != ENOENT)) {
        writeLog(QStringLiteral(" ") + tr("Failed to delete uninstall file:") + logSafe(record)
                 + QStringLiteral("\n"));
        return false;
    }
    writeLog(QStringLiteral(" ") + tr("Deleted uninstall file:") + logSafe(record) + QStringLiteral("\n"));
    return true;
}

bool Product::moveRecord(const QString &record, const QString &destination)
{
    // The record that lands is the file at its name: the run's last save
    // with what the product's own commands added to it, or the file they
    // saved in its place, when only the installing user can have put it
    // there. Whatever else stands at its name now (whoever may write in the
    // installation folder could have put a link to a private file, a forged
    // record or a pipe there) is not taken, and nothing there is no record:
    // the run's own entries land in its place. Either takes the place of a
    // file or link of its name in "uninstall", and an "uninstall" that is a
    // link leading out of the installation fails it. Both are reached from
    // the installation folder held.
    const platform::FolderHandle &folder = installFolder.folder();
    const QString root = installFolder.path();
    int error = 0;
    const platform::SavedFileMove moved = installFile->savedFile().moveInside(
        folder, root, record, destination, platform::installRecordReadLimit, error);
    if (moved == platform::SavedFileMove::Moved || moved == platform::SavedFileMove::Failed)
        return moved == platform::SavedFileMove::Moved;
    const QString why = moved == platform::SavedFileMove::Gone
        ? tr("The install file is gone; the entries of this run are kept")
        : tr("The install file had been replaced; the entries of this run are kept");
    writeLog(QStringLiteral(" ") + why + QStringLiteral(": ") + logSafe(record) + QStringLiteral("\n"));
    constexpr quint32 recordPermissions = 0644;
    QByteArray destinationName;
    const platform::FolderHandle uninstall =
        platform::FolderHandle::parentInside(folder, root, destination, destinationName, error);
    QByteArray recordName;
    const platform::FolderHandle recordFolder =
        platform::FolderHandle::parentInside(folder, root, record, recordName, error);
    return uninstall.isOpen() && recordFolder.isOpen()
        && platform::replaceFileInside(uninstall, destinationName, installFile->contents(), recordPermissions,
                                       error)
        && (recordFolder.removeEntry(recordName, error) || error == ENOENT);
}
