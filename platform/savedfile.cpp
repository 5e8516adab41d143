#include "platform/savedfile.h"

#include "platform/filereading.h"
#include "platform/folderaccess.h"
#include "platform/folderhandle.h"
#include "platform/newfile.h"
#include "platform/readatfile.h"


#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether nobody but this program's user and root can change what the
// names in `folder` stand for: it belongs to one of them, and neither its
// group nor others may write it.
bool isUnsharedFolder(const FolderHandle &folder)
{
    struct stat info {};
    return ::fstat(folderDescriptor(folder), &info) == 0 && S_ISDIR(info.st_mode)
        && (info.st_uid == ::geteuid() || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the file open in `file`, found in `folder`, is one to move: a
// plain file of this program's user with no other name that nobody else may
// write, and either the file of the last save or one that only this user
// (or root) can have put in `folder`.
bool isFileToMove(const ReadAtFile &file, const FolderHandle &folder, const FileIdentity &saved)
{
    return file.isOwnSoleFile(saved) || (file.isOwnSoleFile(file.identity()) && isUnsharedFolder(folder));
}

// Whether the entry `name` inside `folder` is the file `identity`.
bool holdsFile(const FolderHandle &folder, const QByteArray &name, const FileIdentity &identity)
{
    ReadAtFile file;
    int error = 0;
    return file.openInside(folder, name, error) && file.identity() == identity;
}

// Writes the data of the open file `held` as `to` inside `folder`, then
// removes `from` inside `source`.
bool copyHeldFile(const ReadAtFile &held, const FolderHandle &source, const QByteArray &from,
                  const FolderHandle &folder, const QByteArray &to, qint64 limit, int &error)
{
    constexpr quint32 permissions = 0644;
    QByteArray data;
    NewFile copy;
    return readWholeFile(held, limit, data, error) && copy.create(folder, to, error)
        && copy.write(data.constData(), data.size(), error) == NewFile::Result::Written
        && copy.finish(permissions, std::nullopt, error) == NewFile::Result::Written && source.removeEntry(from, error);
}

} // namespace

SavedFile::SavedFile() = default;

SavedFile::~SavedFile() = default;

bool SavedFile::hold(const FolderHandle &folder, const QByteArray &name, int &error)
{
    m_file.reset();
    auto file = std::make_unique<ReadAtFile>();
    if (!folder.isOpen() || !file->openInside(folder, name, error))
        return false;
    m_file = std::move(file);
    return true;
}

SavedFileMove SavedFile::moveInside(const FolderHandle &root, const QString &rootPath, const QString &from,
                                    const QString &to, qint64 limit, int &error) const
{
    QByteArray fromName;
    QByteArray toName;
    const FolderHandle source = FolderHandle::parentInside(root, rootPath, from, fromName, error);
    if (!source.isOpen())
        return SavedFileMove::Failed;
    const FolderHandle target = FolderHandle::parentInside(root, rootPath, to, toName, error);
    if (!target.isOpen())
        return SavedFileMove::Failed;
    const FileIdentity saved = m_file ? m_file->identity() : FileIdentity();
    ReadAtFile there;
    if (!there.openInside(source, fromName, error))
        return error == ENOENT ? SavedFileMove::Gone : SavedFileMove::Replaced;
    // The look decides what may be moved. Across file systems it is the
    // whole guarantee: the bytes copied are read from the very file judged.
    if (!isFileToMove(there, source, saved))
        return SavedFileMove::Replaced;
    const FileIdentity judged = there.identity();
    if (!source.renameTo(fromName, target, toName, true, error)) {
        if (error == ENOENT)
            return SavedFileMove::Gone;
        if (error != EXDEV)
            return SavedFileMove::Failed;
        return copyHeldFile(there, source, fromName, target, toName, limit, error) ? SavedFileMove::Moved
                                                                                   : SavedFileMove::Failed;
    }
    // A rename goes by name, and the name may have been given to another
    // file between the look and the rename: then that file is what went,
    // and it was never judged.
    return holdsFile(target, toName, judged) ? SavedFileMove::Moved : SavedFileMove::Replaced;
}

} // namespace platform
