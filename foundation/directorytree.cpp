#include "foundation/directorytree.h"

#include "foundation/appsupport.h"
#include "foundation/logfile.h"
#include "platform/fileinuse.h"
#include "platform/filesystemboundary.h"
#include "platform/folderhandle.h"
#include "platform/specialfolders.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The directory's absolute path with "." and ".." resolved as written. The
// toolkit keeps ".." segments that climb above the root ("/tmp/../.." stays
// "/.."), although they name the root itself.
QString cleanAbsolutePath(const QDir &dir)
{
    QString path = QDir::cleanPath(dir.absolutePath());
    while (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        path.remove(0, 3);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

// checkFilesNotInUse for a tree that stays within `boundary`.
bool checkTreeNotInUse(const QDir &dir, const bool *cancelled, const QString &filter,
                       const platform::FileSystemBoundary &boundary)
{
    if (!dir.exists())
        return true;

    QDir listing(dir);
    // AllDirs: the name filter applies to files only.
    listing.setFilter(QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    listing.setSorting(QDir::Unsorted);
    listing.setNameFilters(filter.split(QLatin1Char(' '), Qt::SkipEmptyParts));

    bool result = true;
    const QFileInfoList entries = listing.entryInfoList();
    for (const QFileInfo &entry : entries) {
        if (cancelled && *cancelled)
            break;
        const QString path = entry.filePath();
        if (!entry.isWritable()) {
            writeLog(QStringLiteral("     (0): ") + logSafe(path) + QStringLiteral("\n"));
            result = false;
            continue;
        }
        // Lets a Cancel button be pressed while the walk goes on.
        processPendingEvents(100);
        if (entry.isDir()) {
            // What is mounted there is not the installation's: it is named,
            // not examined.
            if (boundary.isBeyond(path))
                writeLog(QStringLiteral("     Not checked, another file system: ") + logSafe(path)
                         + QStringLiteral("\n"));
            else if (!checkTreeNotInUse(QDir(path), cancelled, QStringLiteral("*.exe *.dll"), boundary))
                result = false;
        } else if (platform::isFileInUse(path)) {
            writeLog(QStringLiteral("     (1): ") + logSafe(path) + QStringLiteral("\n"));
            result = false;
        }
    }
    return result;
}

// Removes the tree at `path` (cleaned and absolute), listed with the
// settings of `dir`, and then the directory itself.
bool removeTree(const QDir &dir, const QString &path, const TreeRemovalHooks &hooks,
                const platform::FileSystemBoundary &boundary)
{
    const QFileInfo self(path);
    if (self.isDir() && !self.isSymLink()) {
        QDir listing(dir);
        listing.setPath(path);
        // System: broken links are listed too, and so removed.
        listing.setFilter(listing.filter() | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const QFileInfoList entries = listing.entryInfoList();
        for (const QFileInfo &entry : entries) {
            if (hooks.beforeEntry)
                hooks.beforeEntry();
            if (entry.isDir() && !entry.isSymLink()) {
                // Left like a file that resists: what is mounted there stays,
                // and the directory holding it cannot be removed.
                if (boundary.isBeyond(entry.filePath())) {
                    if (hooks.otherFileSystem)
                        hooks.otherFileSystem(entry.filePath());
                } else if (!removeTree(listing, entry.filePath(), hooks, boundary)) {
                    return false;
                }
            } else if (!QFile::remove(entry.filePath()) && hooks.fileNotRemoved) {
                hooks.fileNotRemoved(entry.filePath());
            }
        }
    }

    const QString name = self.fileName();
    const QDir parent = self.dir();
    if (!parent.exists())
        return false;
    if (parent.rmdir(name))
        return true;
    if (hooks.directoryNotRemoved)
        hooks.directoryNotRemoved(name);
    return false;
}

// subFolderList for a tree that stays within `boundary`.
QStringList subFolders(const QString &base, const QString &relative, const platform::FileSystemBoundary &boundary)
{
    QStringList folders;
    if (base.isEmpty())
        return folders;
    const QStringList names = QDir(base + QLatin1Char('/') + relative)
                                  .entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                             QDir::Name);
    for (const QString &name : names) {
        const QString folder = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        // A folder where something else is mounted is no part of the list.
        if (boundary.isBeyond(base + QLatin1Char('/') + folder))
            continue;
        folders << folder << subFolders(base, folder, boundary);
    }
    return folders;
}

} // namespace

bool copyFile(const QString &source, const QString &destination, bool removeSource)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return true;
    // Writing a file onto itself would empty it before it is read, and the
    // removal of the "source" would then take the only copy with it.
    const QFileInfo destinationInfo(destination);
    if (destinationInfo.exists() && sourceInfo.canonicalFilePath() == destinationInfo.canonicalFilePath())
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    int error = 0;
    QByteArray name;
    const platform::FolderHandle folder = platform::FolderHandle::parentInside(
        destinationInfo.absolutePath(), destinationInfo.absoluteFilePath(), name, error);
    platform::NewFile out;
    if (!folder.isOpen() || !out.create(folder, name, error))
        return false;

    constexpr quint32 permissions = 0644;
    char block[64 * 1024];
    while (!in.atEnd()) {
        const qint64 got = in.read(block, sizeof block);
        if (got < 0)
            return false;  // the unfinished destination is discarded
        if (got == 0)
            break;
        if (!out.write(block, got, error))
            return false;
    }
    if (!out.finish(permissions, -1, error))
        return false;
    in.close();
    return removeSource ? QFile::remove(source) : true;
}

bool moveFile(const QString &source, const QString &destination)
{
    return copyFile(source, destination, true);
}

bool renameBelow(const QString &root, const QString &from, const QString &to, bool replace)
{
    int error = 0;
    return platform::renameInside(root, from, to, replace, error);
}

bool makeFolderBelow(const QString &root, const QString &path)
{
    int error = 0;
    return platform::FolderHandle::madeInside(root, path, error).isOpen();
}

bool checkFilesNotInUse(const QDir &dir, const bool *cancelled, const QString &filter)
{
    return checkTreeNotInUse(dir, cancelled, filter, platform::FileSystemBoundary(dir.path()));
}

bool removeDirectoryRecursive(const QDir &dir, const TreeRemovalHooks &hooks)
{
    // Judged on the cleaned path, so that "/tmp/.." counts as the root it
    // names; the walk works on that same path.
    const QString path = cleanAbsolutePath(dir);
    if (QDir(path).isRoot())
        return false;
    return removeTree(dir, path, hooks, platform::FileSystemBoundary(path));
}

void logOtherFileSystem(const QString &path)
{
    writeLog(QStringLiteral("Not removed, another file system: ") + logSafe(path) + QStringLiteral("\n"));
}

QStringList subFolderList(const QString &base, const QString &relative)
{
    return subFolders(base, relative, platform::FileSystemBoundary(base));
}

QStringList startMenuFolders(bool allUsers)
{
    using platform::SpecialFolder;
    return subFolderList(platform::specialFolder(allUsers ? SpecialFolder::CommonPrograms
                                                          : SpecialFolder::UserPrograms),
                         QString());
}
