#pragma once

#include "platform/folderhandle.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>

namespace platform {

// A file made afresh inside a folder and written through its descriptor.
// The folder must stay open while the file is.
class NewFile
{
public:
    NewFile() = default;
    // Discards a file that was not finished.
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Creates `name` inside `folder` for writing, never through a link. When
    // something is there already, a file or a link, the data goes to a new
    // hidden file beside it, which `finish` renames over the name: until
    // then, and after a discard, the old file stays whole. A folder there
    // stays (EISDIR). Until `finish`, only the owner may open the new file.
    //
    // With `expected`, an old file of exactly that size that is a plain
    // file of this program's user with no other name, which no program holds
    // open for writing (where the file system can tell), is first compared
    // with the data written: while they agree nothing is written, and when
    // the data is the old file's own, `finish` keeps the old file (with the
    // new permissions and time) instead of replacing it, so that a repair or
    // a reinstall leaves its unchanged files alone. A difference in the
    // first block written starts the new file as above. A difference
    // further on, or an old file whose times changed while it was compared,
    // starts it with the part that agreed copied from the old file. Where
    // the file system grants a read lease on the old file, it is held from
    // the start of the compare to the end of the copy: nobody can write the
    // file under it, so the part copied is the part compared, and a lease
    // broken meanwhile (a program opened the file for writing) makes
    // `write` or `finish` answer `Untrusted`. Without a lease its own
    // program may be writing the file meanwhile: `finish` puts the new file
    // in place only when what landed in it has the expected CRC-32, and
    // otherwise answers `Untrusted`, as `write` does when the old file
    // cannot give the part back whole. The data is then to be written again
    // into a file created without `expected`.
    struct Expected
    {
        qint64 size = 0;
        quint32 crc = 0;  // the CRC-32 of the whole data
    };
    [[nodiscard]] bool create(const FolderHandle &folder, const QByteArray &name, int &error,
                              std::optional<Expected> expected = std::nullopt);
    // Whether `create` found a file or link at the name, which `finish` then
    // replaces (or keeps).
    [[nodiscard]] bool replacesAName() const { return !m_replaces.isEmpty(); }

    enum class Result {
        Written,
        Failed,     // the error tells why; the file is to be discarded
        Untrusted,  // the old file compared with cannot be trusted (see `create`); it stays
    };
    // Writes the whole of `data`.
    [[nodiscard]] Result write(const char *data, qint64 size, int &error);
    // Gives the file exactly these permission bits and the modification time
    // (seconds since the epoch, before 1970 too; none: now; the access time
    // stays), closes it and puts it in place of an old file of its name.
    [[nodiscard]] Result finish(quint32 permissions, std::optional<qint64> modified, int &error);
    // Closes the file and removes it; an old file of its name stays.
    void discard();

private:
    // A stretch of the agreed part as it is copied from the old file.
    enum class Copied { Whole, Failed, Short };
    struct Stretch
    {
        qint64 from = 0;
        qint64 to = 0;
        Copied copied = Copied::Failed;
        int error = 0;
        unsigned long crc = 0;  // of the bytes written
    };
    // Copies the stretch of `source` to the same place in `target`, and
    // counts the CRC-32 of the very bytes written, whatever `source` holds
    // by then.
    static void copyStretch(int source, int target, Stretch &stretch);

    void clear();
    // Whether the data from `m_compared` on agrees with the old file.
    bool agreesWithOld(const char *data, qint64 size, int &error) const;
    // Leaves the comparison before anything agreed: makes the hidden file.
    bool startWriting(int &error);
    // Leaves the comparison after a part agreed: makes the hidden file with
    // that part copied from the old file. Unless the old file's lease held
    // all along, what lands is counted into the CRC-32 that `finish` checks.
    Result startFromAgreedPart(int &error);
    // Lets the rest of the data follow the part copied, and lets the old file go.
    Result continueAfterAgreedPart(int &error);
    // Whether the old file's size and times are still those it had when the
    // comparison began: nothing wrote to it meanwhile.
    bool oldFileUnchanged() const;

    int m_folder = -1;
    QByteArray m_name;      // the name written: the final one or a hidden one beside it
    QByteArray m_replaces;  // the final name when something was there, else empty
    int m_fd = -1;
    int m_old = -1;           // the old file while the data is compared with it
    bool m_leased = false;    // whether a read lease on it was had as the compare began
    qint64 m_oldSize = 0;
    qint64 m_oldModified = 0;  // its modification time then, in nanoseconds since the epoch
    qint64 m_oldChanged = 0;   // its change time then
    qint64 m_compared = 0;    // how much of the data agreed
    quint32 m_expectedCrc = 0;
    bool m_checksLanded = false;  // whether part of the data came from the old file
    quint32 m_landedCrc = 0;      // of what landed in the new file then
};

// Writes `data` as the file `path` below the folder `root` (the folder is
// opened as `FolderHandle::parentInside` opens it) with exactly these
// permission bits: a file or link of that name is replaced, never written
// through, and a failed write leaves it as it was.
[[nodiscard]] bool replaceFileInside(const QString &root, const QString &path, const QByteArray &data,
                                     quint32 permissions, int &error);
// The same for the file `name` inside the folder `folder` held already.
[[nodiscard]] bool replaceFileInside(const FolderHandle &folder, const QByteArray &name, const QByteArray &data,
                                     quint32 permissions, int &error);

// Writes `data` as `replaceFileInside` does, for a file whose user may keep
// it from others: a plain file of that name that belongs to this program's
// user keeps its rwx bits; any other (somebody else's, a link) and a new one
// get `permissions` less the umask, as any file a program makes.
[[nodiscard]] bool rewriteFileInside(const QString &root, const QString &path, const QByteArray &data,
                                     quint32 permissions, int &error);
// The same for the file `name` inside the folder `folder` held already.
[[nodiscard]] bool rewriteFileInside(const FolderHandle &folder, const QByteArray &name, const QByteArray &data,
                                     quint32 permissions, int &error);

// Letters that nobody can foresee, as many as end the hidden names of
// `NewFile`: for a name in a shared folder that another user must not be
// able to take first.
QByteArray unforeseeableLetters();

// Now, in nanoseconds since the epoch, on the clock that the kernel stamps
// the times of files with: a file changed after this moment never bears an
// earlier change time.
qint64 fileClockNow();

// The hidden files that `NewFile` leaves beside the names it was replacing
// when the program writing them was killed: each a whole copy, which would
// pile up run after run. One object serves one installation run, however
// many archives it unpacks: while the run writes, each name it writes is
// noted, and whether it replaced one; once nothing is written for the run
// any more, `remove` takes what killed runs left beside the replaced names.
// Noting is safe from several threads at once.
class ReplacementLeftovers
{
public:
    // Files changed since `runStarted` (on the clock of `fileClockNow`) are
    // never taken for leftovers.
    explicit ReplacementLeftovers(qint64 runStarted);

    // Notes that the run writes the file `path` (its parts) below the folder
    // `root` into `folder`, the folder that the other parts lead to, and
    // whether a file or link of its name was there to be replaced.
    void noteWritten(const FolderHandle &folder, const QString &root, const QList<QByteArray> &path,
                     bool replaced);

    // Removes, in each folder where the run replaced a name, the leftovers
    // of replacing it: files named exactly as `NewFile` names them for that
    // name, that are plain files of this program's user with one name and
    // exactly the bits of a file still being written, changed before the
    // run started, and that the run did not write itself. Each folder is
    // opened again from its root, without following a link out of it, and
    // must still be the folder noted. Only for when nothing is written for
    // the run: no other thread's work on a name can then come between the
    // look at a leftover and its removal. The notes are cleared.
    void remove();

private:
    struct Folder
    {
        QString root;
        QList<QByteArray> parts;
        QSet<QByteArray> written;
        QSet<QByteArray> replaced;
    };
    // Whether the file `leftover` inside `folder` is what a killed run left.
    bool isLeftover(int folder, const QByteArray &leftover) const;

    const qint64 m_since;  // in nanoseconds since the epoch, on the clock of the files' times
    std::mutex m_mutex;
    // By folder (device and inode).
    QHash<QPair<quint64, quint64>, Folder> m_folders;
};

} // namespace platform
