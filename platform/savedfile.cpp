#include "platform/savedfile.h"

#include "platform/filereading.h"
#include "platform/folderhandle.h"
#include "platform/newfile.h"


#include <cerrno>

namespace platform {

namespace {

// Whether the entry `name` inside `folder` is the file `saved`.
bool holdsSavedFile(const FolderHandle &folder, const QByteArray &name, const FileIdentity &saved)
{
    ReadAtFile file;
    int error = 0;
    return file.openInside(folder, name, error) && file.isOwnSoleFile(saved);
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
        && copy.finish(permissions, -1, error) == NewFile::Result::Written && source.removeEntry(from, error);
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
    if (!saved.isKnown() || !there.openInside(source, fromName, error) || !there.isOwnSoleFile(saved))
        return SavedFileMove::Replaced;
    if (!source.renameTo(fromName, target, toName, true, error)) {
        if (error != EXDEV)
            return SavedFileMove::Failed;
        return copyHeldFile(*m_file, source, fromName, target, toName, limit, error) ? SavedFileMove::Moved
                                                                                     : SavedFileMove::Failed;
    }
    // The name may have been given to another file between the look and
    // the rename: then that file is what went.
    return holdsSavedFile(target, toName, saved) ? SavedFileMove::Moved : SavedFileMove::Replaced;
}

} // namespace platform
