#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>


namespace platform {

// A folder held open by its descriptor. Whatever is made or opened below it
// goes by that descriptor and never through a symbolic link, so a folder
// that is swapped for a link after it was opened cannot lead anything
// elsewhere. Errors come back as errno numbers.
class FolderHandle
{
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    // The existing folder at `path`; links on the way are followed, as for
    // any path a user names.
    static FolderHandle open(const QString &path, int &error);

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

    // A second handle on the same folder; not open when this one is not.
    [[nodiscard]] FolderHandle duplicate() const;

    // Whether `path` still names this folder (and not one made there since).
    [[nodiscard]] bool isAt(const QString &path) const;

    // Whether `other` holds the same folder as this one, by whatever way
    // each was reached.
    [[nodiscard]] bool isSameFolderAs(const FolderHandle &other) const;

    // The folder `name` (one part of a path) inside this one, made with the
    // mode 0755 (less the umask; exactly 0755 in a run with administrator
    // rights) when it is missing. A link of that name is
    // not followed (ELOOP), a file there gives ENOTDIR.
    FolderHandle subfolder(const QByteArray &name, int &error) const;

    // The folder that the link `name` inside this one leads to, when that
    // folder is `root` or lies below it as the folders are now; ELOOP when it
    // lies elsewhere, ENOENT or ENOTDIR when it leads to no folder.
    FolderHandle linkedFolderInside(const QByteArray &name, const FolderHandle &root, int &error) const;

    // Gives the folder exactly these permission bits.
    [[nodiscard]] bool setPermissions(quint32 permissions) const;

    // The rwx bits of the plain file `name` inside this one when it belongs
    // to this program's user (a link is not followed); -1 when no such file
    // has that name. Bits that somebody else gave a file are no choice of
    // this user's to keep.
    [[nodiscard]] int ownFilePermissions(const QByteArray &name) const;

    // Walking an existing tree: entries are looked at and removed by name inside this folder, links never followed.
    enum class EntryKind { Folder, Link, File, Special };
    struct Entry
    {
        QByteArray name;
        EntryKind kind = EntryKind::File;
    };

    // The existing folder `name` inside this one, never made: a link of that
    // name is not followed (ELOOP), a missing one gives ENOENT, anything else
    // there ENOTDIR.
    FolderHandle existingSubfolder(const QByteArray &name, int &error) const;

    // Every entry of this folder, hidden ones included and "." and ".." left
    // out, in the file system's own order. A link is a link, whatever it
    // leads to; pipes, sockets and devices are Special.
    QList<Entry> entries(int &error) const;

    // Removes the entry `name` that is no folder (a file, a link, a pipe): a
    // link goes, what it leads to stays. A folder there stays (EISDIR).
    [[nodiscard]] bool removeEntry(const QByteArray &name, int &error) const;

    // Removes the empty folder `name`; a link or a file there stays (ENOTDIR),
    // and so does a folder that is not empty (ENOTEMPTY).
    [[nodiscard]] bool removeFolderEntry(const QByteArray &name, int &error) const;

    // Whether this folder belongs to another file system than the folder
    // `root` (another device, or where something is mounted), or either
    // cannot be looked at.
    [[nodiscard]] bool isOtherFileSystemThan(const FolderHandle &root) const;

    // Whether this program may write the entry `name` (not followed when it
    // is a link).
    [[nodiscard]] bool canWriteEntry(const QByteArray &name) const;

    // Whether another program holds the entry `name`: it cannot be opened
    // for reading and writing (a link is not followed and so counts as held),
    // or a non-blocking exclusive lock on it cannot be taken. The probe
    // changes nothing and keeps no lock.
    [[nodiscard]] bool isEntryInUse(const QByteArray &name) const;

    // Replacing and moving by name, never through a link.
    // The folder that holds `path`, opened from the folder `root` one part at
    // a time, and the last part of `path` in `name`. `root` is opened as any
    // path a user names; below it no link is followed, except one that leads
    // to a folder inside `root` (ELOOP for one that leads out). `path` must
    // lie below `root` (EINVAL otherwise); missing folders are not made.
    static FolderHandle parentInside(const QString &root, const QString &path, QByteArray &name, int &error);
    // The same from the folder `root` held already, whose path is `rootPath`
    // (only to tell which parts of `path` lie below it): nothing is opened
    // by that path.
    static FolderHandle parentInside(const FolderHandle &root, const QString &rootPath, const QString &path,
                                     QByteArray &name, int &error);
    // The existing folder that the folders `parts` lead to from `root`
    // (none: `root` itself), entered as `parentInside` enters them.
    static FolderHandle existingBelow(const QString &root, const QList<QByteArray> &parts, int &error);
    // Renames `from` in this folder to `to` in `target`. With `replace`, a
    // file or link at `to` is replaced without being followed; without it,
    // anything at `to` fails the rename (EEXIST).
    [[nodiscard]] bool renameTo(const QByteArray &from, const FolderHandle &target, const QByteArray &to, bool replace,
                  int &error) const;

private:
    explicit FolderHandle(int fd);
    friend int folderDescriptor(const FolderHandle &folder);

    // The existing folders `parts` below `root`, entered one by one from
    // `root` without following a link that leads out of it.
    static FolderHandle openedBelow(const QString &root, const QList<QByteArray> &parts, int &error);
    static FolderHandle openedBelow(const FolderHandle &root, const QList<QByteArray> &parts, int &error);

    int m_fd = -1;
};

// Renames `from` to `to`, both below the folder `root`, as
// `FolderHandle::renameTo` renames.
[[nodiscard]] bool renameInside(const QString &root, const QString &from, const QString &to, bool replace, int &error);

} // namespace platform
