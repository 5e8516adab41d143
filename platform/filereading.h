#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

class FolderHandle;
class ReadAtFile;

// The most that a file of each kind read back by name may hold: far beyond
// any real one, and little enough to read at once. A larger file is no
// such file; it is refused before anything is read.
// The medium's configuration and its definitions file.
constexpr qint64 configurationReadLimit = qint64(32) << 20;
// The add-in product's version-control file.
constexpr qint64 versionControlReadLimit = qint64(4) << 20;
// The stand-in's registry store, which every installation makes larger (by
// a few KiB): enough for a hundred thousand of them.
constexpr qint64 registryStoreReadLimit = qint64(256) << 20;
// The stand-in's record of association-change notices: their count (older
// records hold a short line each).
constexpr qint64 noticesReadLimit = qint64(1) << 20;
// An install record.
constexpr qint64 installRecordReadLimit = qint64(4) << 20;
// A translation catalogue of the installer's or the toolkit's texts.
constexpr qint64 catalogueReadLimit = qint64(16) << 20;

// Every file that the programs read back whole by name goes through these:
// opened without waiting (a pipe at the name cannot hold the open), taken
// only when it is a plain file (ELOOP for a link where links are not
// followed, EINVAL for a pipe, a device, a folder or a socket) and no larger
// than `limit` (EFBIG), and read only then. On a failure `data` is left as
// it was and `error` holds the reason (ENOENT when nothing is there).

// The file `name` inside the held `folder` (an installation or a state
// folder): a link there is not followed.
[[nodiscard]] bool readFileInside(const FolderHandle &folder, const QByteArray &name, qint64 limit, QByteArray &data,
                                  int &error);

// The file `path` in the folder that holds it, which is opened as any path
// a user names; a link at the file's own name is not followed.
[[nodiscard]] bool readFileInFolder(const QString &path, qint64 limit, QByteArray &data, int &error);

// The file `path` on an installation medium, which may be laid out with
// links: they are followed, to a plain file only.
[[nodiscard]] bool readMediumFile(const QString &path, qint64 limit, QByteArray &data, int &error);

// Reads the whole of the plain file open in `file`, at most `limit` bytes
// (EFBIG beyond), from its start; the file stays open.
[[nodiscard]] bool readWholeFile(const ReadAtFile &file, qint64 limit, QByteArray &data, int &error);

// The last part of the plain file open as `fd`: at most `limit` bytes from
// its end, read at offsets so that the descriptor's own offset stays where
// its writer left it; `before` is the number of bytes in front of them.
// Whatever has taken the file's name since it was opened is not read.
[[nodiscard]] bool readFileTail(int fd, qint64 limit, QByteArray &data, qint64 &before, int &error);

// Why a read above failed, as one sentence for a box or the log: the
// refusals in words of their own, anything else in the system's words.
QString readFailureText(int error, qint64 limit);

} // namespace platform
