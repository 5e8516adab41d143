#include "foundation/directorytree.h"

#include "foundation/appsupport.h"
#include "foundation/logfile.h"
#include "platform/folderhandle.h"
#include "platform/heldfolder.h"
#include "platform/newfile.h"
#include "platform/readatfile.h"
#include "platform/specialfolders.h"
#include "platform/trust.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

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

using platform::FolderHandle;

// The path of the entry `name` of the folder at `folder`, as the log lines
// and the hooks name it.
QString entryPath(const QString &folder, const QByteArray &name)
{
    const QString decoded = QFile::decodeName(name);
    return folder.endsWith(QLatin1Char('/')) ? folder + decoded : folder + QLatin1Char('/') + decoded;
}

// checkFilesNotInUse for the folder held as `folder` (named `path`) of the
// tree that starts at `root`.
bool checkFolderNotInUse(const FolderHandle &folder, const QString &path, const FolderHandle &root,
                         const bool *cancelled, const QStringList &filters)
{
    bool result = true;
    int error = 0;
    const QList<FolderHandle::Entry> entries = folder.entries(error);
    for (const FolderHandle::Entry &entry : entries) {
        if (cancelled && *cancelled)
            break;
        const bool isFolder = entry.kind == FolderHandle::EntryKind::Folder;
        // Links are left out; the filter applies to files only.
        if (entry.kind == FolderHandle::EntryKind::Link || entry.kind == FolderHandle::EntryKind::Special
            || (!isFolder && !filters.isEmpty() && !QDir::match(filters, QFile::decodeName(entry.name))))
            continue;
        const QString filePath = entryPath(path, entry.name);
        if (!folder.canWriteEntry(entry.name)) {
            writeLog(QStringLiteral("     (0): ") + logSafe(filePath) + QStringLiteral("\n"));
            result = false;
            continue;
        }
        // Lets a Cancel button be pressed while the walk goes on.
        processPendingEvents(100);
        if (isFolder) {
            // Opened without following a link: a folder swapped for one
            // since it was listed is left out like any link.
            const FolderHandle sub = folder.existingSubfolder(entry.name, error);
            if (!sub.isOpen())
                continue;
            // What is mounted there is not the installation's: it is named,
            // not examined.
            if (sub.isOtherFileSystemThan(root))
                writeLog(QStringLiteral("     Not checked, another file system: ") + logSafe(filePath)
                         + QStringLiteral("\n"));
            else if (!checkFolderNotInUse(sub, filePath, root, cancelled,
                                          {QStringLiteral("*.exe"), QStringLiteral("*.dll")}))
                result = false;
        } else if (folder.isEntryInUse(entry.name)) {
            writeLog(QStringLiteral("     (1): ") + logSafe(filePath) + QStringLiteral("\n"));
            result = false;
        }
    }
    return result;
}

// The entries of `folder` in the order of a default directory listing:
// by name, ignoring case.
QList<FolderHandle::Entry> entriesByName(const FolderHandle &folder)
{
    int error = 0;
    QList<FolderHandle::Entry> entries = folder.entries(error);
    std::sort(entries.begin(), entries.end(), [](const FolderHandle::Entry &a, const FolderHandle::Entry &b) {
        const QString first = QFile::decodeName(a.name);
        const QString second = QFile::decodeName(b.name);
        const int order = first.compare(second, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : first < second;
    });
    return entries;
}

// A tree removal under way: the tree's start folder and the hooks.
class TreeRemoval
{
public:
    TreeRemoval(const FolderHandle &root, const TreeRemovalHooks &hooks)
        : m_root(root)
        , m_hooks(hooks)
    {
    }

    // Removes every entry of the folder held as `folder` (named `path`):
    // false when a sub-folder could not be removed, which ends the walk.
    bool empty(const FolderHandle &folder, const QString &path) const
    {
        const QList<FolderHandle::Entry> entries = entriesByName(folder);
        for (const FolderHandle::Entry &entry : entries) {
            if (m_hooks.beforeEntry)
                m_hooks.beforeEntry();
            const QString filePath = entryPath(path, entry.name);
            if (entry.kind != FolderHandle::EntryKind::Folder)
                removeNonFolder(folder, entry.name, filePath);
            else if (!removeSubfolder(folder, entry.name, filePath))
                return false;
        }
        return true;
    }

private:
    void removeNonFolder(const FolderHandle &folder, const QByteArray &name, const QString &path) const
    {
        int error = 0;
        if (!folder.removeEntry(name, error) && m_hooks.fileNotRemoved)
            m_hooks.fileNotRemoved(path);
    }

    // Removes the sub-folder `name` of `folder` with its tree; true also when
    // it is left because it lies on another file system.
    bool removeSubfolder(const FolderHandle &folder, const QByteArray &name, const QString &path) const
    {
        int error = 0;
        const FolderHandle sub = folder.existingSubfolder(name, error);
        if (sub.isOpen()) {
            // Left like a file that resists: what is mounted there stays, and
            // the folder holding it cannot be removed.
            if (sub.isOtherFileSystemThan(m_root)) {
                if (m_hooks.otherFileSystem)
                    m_hooks.otherFileSystem(path);
                return true;
            }
            if (!empty(sub, path))
                return false;
        } else if (error == ENOENT) {
            return true;  // gone since it was listed
        } else if (error == ELOOP || error == ENOTDIR) {
            // Swapped for a link (or a file) since it was listed: removed as
            // such, never followed.
            removeNonFolder(folder, name, path);
            return true;
        }
        if (folder.removeFolderEntry(name, error))
            return true;
        if (error == ENOTDIR) {
            // Swapped for a link once it was open: the folder emptied went
            // elsewhere, the link in its place goes.
            removeNonFolder(folder, name, path);
            return true;
        }
        if (m_hooks.directoryNotRemoved)
            m_hooks.directoryNotRemoved(QFile::decodeName(name));
        return false;
    }

    const FolderHandle &m_root;
    const TreeRemovalHooks &m_hooks;
};

// subFolderList for the folder held as `folder` (base + "/" + relative) of
// the tree that starts at `root`.
QStringList subFolders(const FolderHandle &folder, const QString &relative, const FolderHandle &root)
{
    int error = 0;
    // By the name as shown, but opened by the name as stored: a name that is
    // not valid in the local encoding would not survive the way back.
    // Hidden folders (a ".cache" below the Programs folder) are no choice a
    // user makes, so neither they nor what they hold are listed.
    QList<std::pair<QString, QByteArray>> names;
    for (const FolderHandle::Entry &entry : folder.entries(error)) {
        if (entry.kind == FolderHandle::EntryKind::Folder && !entry.name.startsWith('.'))
            names.append({QFile::decodeName(entry.name), entry.name});
    }
    std::sort(names.begin(), names.end());

    QStringList folders;
    for (const auto &[name, stored] : std::as_const(names)) {
        // Opened without following a link, so a folder swapped for one since
        // it was listed is no part of the list, and neither is a folder where
        // something else is mounted.
        const FolderHandle sub = folder.existingSubfolder(stored, error);
        if (!sub.isOpen() || sub.isOtherFileSystemThan(root))
            continue;
        const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        folders << path << subFolders(sub, path, root);
    }
    return folders;
}

// The deepest folder that holds both paths.
QString commonFolder(const QString &first, const QString &second)
{
    const QStringList a = QDir::cleanPath(QFileInfo(first).absolutePath()).split(QLatin1Char('/'));
    const QStringList b = QDir::cleanPath(QFileInfo(second).absolutePath()).split(QLatin1Char('/'));
    qsizetype shared = 0;
    while (shared < a.size() && shared < b.size() && a.at(shared) == b.at(shared))
        ++shared;
    const QString common = a.mid(0, shared).join(QLatin1Char('/'));
    return common.isEmpty() ? QStringLiteral("/") : common;
}

// copyFile with the source's folder entered from `sourceRoot` and the
// destination's from `destinationRoot` by descriptor: a folder on the way
// that is a link leading out of its root fails the copy. The source is read
// through its folder: it must be a plain file there, never a link followed
// to what another user keeps private, nor a pipe that would hold the copy.
bool copyFileInside(const QString &sourceRoot, const QString &destinationRoot, const QString &source,
                    const QString &destination, bool removeSource)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() && !sourceInfo.isSymLink())
        return true;
    // Writing a file onto itself would empty it before it is read, and the
    // removal of the "source" would then take the only copy with it.
    const QFileInfo destinationInfo(destination);
    if (destinationInfo.exists() && sourceInfo.canonicalFilePath() == destinationInfo.canonicalFilePath())
        return true;

    int error = 0;
    QByteArray sourceName;
    const FolderHandle sourceFolder = FolderHandle::parentInside(sourceRoot, source, sourceName, error);
    platform::ReadAtFile in;
    if (!sourceFolder.isOpen() || !in.openInside(sourceFolder, sourceName, error))
        return false;
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(destinationRoot, destination, name, error);
    platform::NewFile out;
    if (!folder.isOpen() || !out.create(folder, name, error))
        return false;

    constexpr quint32 permissions = 0644;
    char block[64 * 1024];
    for (quint64 done = 0;;) {
        const qint64 got = in.readAt(done, block, sizeof block, error);
        if (got < 0)
            return false;  // the unfinished destination is discarded
        if (got == 0)
            break;
        if (out.write(block, got, error) != platform::NewFile::Result::Written)
            return false;
        done += quint64(got);
    }
    if (out.finish(permissions, std::nullopt, error) != platform::NewFile::Result::Written)
        return false;
    in.close();
    return !removeSource || sourceFolder.removeEntry(sourceName, error);
}

} // namespace

bool copyFile(const QString &source, const QString &destination, bool removeSource)
{
    return copyFileInside(QFileInfo(source).absolutePath(), QFileInfo(destination).absolutePath(), source,
                          destination, removeSource);
}

bool moveFile(const QString &source, const QString &destination)
{
    const QString root = commonFolder(source, destination);
    return copyFileInside(root, root, source, destination, true);
}

bool renameBelow(const QString &root, const QString &from, const QString &to, bool replace)
{
    int error = 0;
    return platform::renameInside(root, from, to, replace, error);
}

bool writeFileBelow(const QString &root, const QString &path, const QByteArray &data, quint32 permissions)
{
    int error = 0;
    return platform::replaceFileInside(root, path, data, permissions, error);
}

bool removeFileBelow(const QString &root, const QString &path)
{
    int error = 0;
    QByteArray name;
    const FolderHandle folder = FolderHandle::parentInside(root, path, name, error);
    return (folder.isOpen() && folder.removeEntry(name, error)) || error == ENOENT;
}

bool checkFilesNotInUse(const QDir &dir, const bool *cancelled, const QString &filter)
{
    // The start is a folder a user names: a link to one stands for it.
    int error = 0;
    const FolderHandle start = FolderHandle::open(dir.path(), error);
    if (!start.isOpen())
        return true;
    return checkFolderNotInUse(start, dir.path(), start, cancelled, filter.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool holdTreeParent(const QDir &dir, platform::HeldFolder &parent, QByteArray &name, QString &reason)
{
    reason.clear();
    // Judged on the cleaned path, so that "/tmp/.." counts as the root it
    // names; the walk works on that same path.
    const QString path = cleanAbsolutePath(dir);
    if (QDir(path).isRoot())
        return false;
    const QFileInfo self(path);
    parent = platform::HeldFolder::take(self.path(), platform::HeldFolder::Missing::Refused, reason);
    if (!parent.isHeld())
        return false;
    // Whoever may change the tree's own entry could have it hold anything.
    reason = platform::whyThisRunMayNotTrust(path, platform::FinalLink::AsItIs);
    name = QFile::encodeName(self.fileName());
    return reason.isEmpty();
}

bool removeDirectoryRecursive(const QDir &dir, const TreeRemovalHooks &hooks)
{
    platform::HeldFolder parent;
    QByteArray name;
    QString reason;
    if (!holdTreeParent(dir, parent, name, reason)) {
        if (!reason.isEmpty() && hooks.refused)
            hooks.refused(reason);
        return false;
    }
    return removeSubfolderRecursive(parent.folder(), name, cleanAbsolutePath(dir), hooks);
}

bool removeSubfolderRecursive(const FolderHandle &parent, const QByteArray &name, const QString &path,
                              const TreeRemovalHooks &hooks)
{
    // A start given as a link is not opened, so not emptied; its removal as
    // a folder then fails.
    int error = 0;
    const FolderHandle start = parent.existingSubfolder(name, error);
    if (start.isOpen() && !TreeRemoval(start, hooks).empty(start, path))
        return false;
    if (parent.removeFolderEntry(name, error))
        return true;
    if (hooks.directoryNotRemoved)
        hooks.directoryNotRemoved(QFile::decodeName(name));
    return false;
}

void logOtherFileSystem(const QString &path)
{
    writeLog(QStringLiteral("Not removed, another file system: ") + logSafe(path) + QStringLiteral("\n"));
}

void logRefusedRemoval(const QString &reason)
{
    writeLog(QStringLiteral("Not removed: ") + logSafe(reason) + QStringLiteral("\n"));
}

QStringList subFolderList(const QString &base, const QString &relative)
{
    if (base.isEmpty())
        return {};
    // The base is a folder a user names (a link to one stands for it); what
    // lies below it is opened step by step without following links.
    int error = 0;
    const FolderHandle root = FolderHandle::open(base, error);
    if (!root.isOpen())
        return {};
    FolderHandle below;
    const FolderHandle *folder = &root;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        below = folder->existingSubfolder(QFile::encodeName(part), error);
        if (!below.isOpen() || below.isOtherFileSystemThan(root))
            return {};
        folder = &below;
    }
    return subFolders(*folder, relative, root);
}

QStringList startMenuFolders(bool allUsers)
{
    using platform::SpecialFolder;
    return subFolderList(platform::specialFolder(allUsers ? SpecialFolder::CommonPrograms
                                                          : SpecialFolder::UserPrograms),
                         QString());
}
