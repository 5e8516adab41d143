#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {

class FolderHandle;
class ReadAtFile;

enum class SavedFileMove {
    Moved,     // the file at the old name is at its new name, and gone from the old one
    Replaced,  // a file not to be taken, a link or a pipe stands at the old name: nothing was moved
    Gone,      // nothing stands at the old name
    Failed,    // the file could not be moved; `error` says why
};

// The file that this program has just written at a name, held open so that
// it can be told from whatever takes its name later.
class SavedFile
{
public:
    SavedFile();
    ~SavedFile();
    SavedFile(const SavedFile &) = delete;
    SavedFile &operator=(const SavedFile &) = delete;

    // Holds the file now at `name` inside `folder` (never through a link),
    // which this program has just written; whatever was held before is let
    // go. False, with nothing held, when it is no plain file.
    bool hold(const FolderHandle &folder, const QByteArray &name, int &error);

    // Moves the file at `from` to `to`, both below the folder `root` held
    // already at the path `rootPath` (the folders below it entered as
    // `FolderHandle::parentInside` enters them), when it is a plain file of
    // this program's user with no other name that nobody else may write, and
    // either still the file held or in a folder that nobody but this user
    // and root may change (so that only they can have put it there, as an
    // editor that saves through a new file does). It is renamed through the
    // folders held, taking the place of a file or link at `to`; across file
    // systems the data is copied from the file judged (at most `limit`
    // bytes) and the old name removed. Anything else at `from` gives
    // Replaced and is not moved; so does another file that took the name
    // between the look and the rename, which then stands at `to` for the
    // caller to replace.
    [[nodiscard]] SavedFileMove moveInside(const FolderHandle &root, const QString &rootPath, const QString &from,
                                           const QString &to, qint64 limit, int &error) const;

private:
    std::unique_ptr<ReadAtFile> m_file;
};

} // namespace platform
