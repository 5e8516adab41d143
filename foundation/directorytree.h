#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class FolderHandle;
class HeldFolder;
}

// Files and directory trees: copying and moving a file, the files-in-use
// check before an installation overwrites a tree, removing a tree and
// listing sub-folders. Directory objects are taken by value: the caller's
// object is never changed.

// Copies `source` onto `destination` (created, or replaced when it exists)
// and then, with `removeSource`, removes the source by its name in its
// folder; the result is then the result of that removal. A missing source
// is no failure: true, nothing created. The source is opened through its
// folder and must be a plain file: a link (even a dangling one), a pipe or a
// device there gives false, and nothing is read through it or waited for.
// The destination is written beside its final name and put in place only
// once every byte is written, so a failed or short write gives false and
// leaves both the source and an old destination as they were; a link at the
// destination is replaced, never written through. A file copied onto itself
// (the same path, or a link to it) stays as it is.
[[nodiscard]] bool copyFile(const QString &source, const QString &destination, bool removeSource);

// copyFile with removeSource set. Both folders are entered by descriptor
// from the deepest folder that holds both paths, so a folder on the way that
// is a link leading out of it fails the move.
[[nodiscard]] bool moveFile(const QString &source, const QString &destination);

// No step of the installer copies or moves a file by these two any more:
// the clean-up writes the run's record into "uninstall" from the bytes the
// run recorded, so that nothing planted at its name is read. They stay as
// the directory-tree helpers of the foundation, tested with the others, for
// a file that must be copied or moved whole with the same safety.

// Writes `data` as the file `path` below the folder `root` with exactly
// these permission bits, entering the folders on the way by descriptor from
// `root` (a link leading out of it fails the write): a file or link of that
// name is replaced, never written through, and a failed write leaves it as
// it was.
[[nodiscard]] bool writeFileBelow(const QString &root, const QString &path, const QByteArray &data,
                                  quint32 permissions);

// Removes what stands at `path` below the folder `root` (a file, a link, a
// pipe: never a folder) by its name in its folder, entered as
// writeFileBelow enters it: a link there goes, what it leads to stays. True
// also when nothing is there.
[[nodiscard]] bool removeFileBelow(const QString &root, const QString &path);

// Renames `from` to `to`, both below the folder `root` (the installation
// or backup folder they belong to), by the folders' descriptors: a folder
// on the way that is a link leading out of `root` fails the rename. With
// `replace`, a file or link at `to` is replaced, never followed; without
// it, anything at `to` fails the rename.
[[nodiscard]] bool renameBelow(const QString &root, const QString &from, const QString &to, bool replace);

// True when no file below `dir` whose name matches `filter` (blank-separated
// wildcards; empty for every name) is in use or read-only. Sub-directories
// are entered whatever their names and checked with the filter
// "*.exe *.dll"; links are not followed, and a sub-directory on another
// file system than `dir` (a mount point) is not entered but logged as
// "     Not checked, another file system: path" (what is mounted there is
// not the installation's, and no reason to fail). Every offending entry is
// logged as "     (1): path" (in use) or "     (0): path" (not writable)
// and the walk goes on. Pending events are processed between entries, and
// the walk stops before the next entry once `*cancelled` is set (a null
// pointer never cancels). A directory that does not exist gives true. Each
// folder below `dir` is opened from its parent without following a link, so
// a folder swapped for a link while the walk runs is left out.
[[nodiscard]] bool checkFilesNotInUse(const QDir &dir, const bool *cancelled, const QString &filter);

// Writes "Not removed, another file system: path" to the run's log.
void logOtherFileSystem(const QString &path);

// Writes "Not removed: reason" to the run's log.
void logRefusedRemoval(const QString &reason);

// Observers of a tree removal: the remover keeps its window alive and logs
// what resisted; by default only the directories left because they lie on
// another file system are logged.
struct TreeRemovalHooks
{
    // Called before each entry is looked at.
    std::function<void()> beforeEntry;
    // A file (or link) that could not be removed, by its path; the walk goes on.
    std::function<void(const QString &path)> fileNotRemoved;
    // The final removal of a directory failed, by the directory's name.
    std::function<void(const QString &name)> directoryNotRemoved;
    // A sub-directory on another file system than the tree's (something is
    // mounted there), by its path: neither entered nor removed.
    std::function<void(const QString &path)> otherFileSystem = logOtherFileSystem;
    // The tree was not reached, by the reason (see holdTreeParent): nothing
    // was touched.
    std::function<void(const QString &reason)> refused = logRefusedRemoval;
};

// The folder that holds the tree of `dir`, taken from "/" as a held folder
// into `parent`, and the tree's name in it into `name`: what a removal then
// works on, never the path again. In a run as root every folder on the way
// is judged as it is opened, and the tree's own entry as it is (a link at
// its name is judged, not followed), so that nothing that another user can
// change points the removal elsewhere. False with the reason (the folder
// that another user can change, or that cannot be opened) when the parent
// cannot be held or the tree may not be trusted; false with no reason for
// the root, judged on the cleaned absolute path ("/tmp/.." is the root).
[[nodiscard]] bool holdTreeParent(const QDir &dir, platform::HeldFolder &parent, QByteArray &name,
                                  QString &reason);

// Removes the tree of `dir` and then the directory itself: true when the
// directory is gone. The tree is reached through its parent as
// holdTreeParent holds it: the root, and a tree that cannot be reached so,
// are refused (the latter through the hook `refused`), and nothing is
// touched. Hidden entries are removed
// like the others; a symbolic link is removed as a link and never followed
// (a directory given as a link is not emptied, and the removal fails). The
// walk stays on the tree's file system: a sub-directory where something is
// mounted (a bind mount included) is neither entered nor removed. Such a
// directory, and files that resist, are passed over, so the final removal
// then fails; a sub-directory that cannot be removed ends the walk with
// false. Partial removals are not undone. Entries are taken in name order,
// ignoring case (a default directory object's order). Each folder is held
// open while it is emptied and every entry is removed by its name in the
// folder held, so a folder swapped for a link while the walk runs leads
// nowhere: the link in its place is removed as a link.
[[nodiscard]] bool removeDirectoryRecursive(const QDir &dir, const TreeRemovalHooks &hooks = {});

// Removes the folder `name` inside the folder `parent` held open, with its
// tree, as removeDirectoryRecursive removes one: a link of that name is not
// followed, so nothing it leads to is emptied, and the removal fails. `path`
// names the folder for the hooks.
[[nodiscard]] bool removeSubfolderRecursive(const platform::FolderHandle &parent, const QByteArray &name,
                                            const QString &path, const TreeRemovalHooks &hooks = {});

// The sub-folders below base + "/" + relative, relative to base with "/"
// between the parts, depth first, each folder before its own sub-folders, in
// case-sensitive name order (A, A/B, A/B/C, D, a). Hidden folders (names
// beginning with ".") are left out with everything below them; so are links
// to folders, so a looping link cannot recurse, and folders on another file
// system than base (mount points). Each folder is opened from its parent
// without following a link, so a folder swapped for a link while the list is
// made is no part of it.
QStringList subFolderList(const QString &base, const QString &relative);

// Every folder below the start menu's Programs folder: the one of all users
// or the current user's. Empty when there is none.
QStringList startMenuFolders(bool allUsers);
