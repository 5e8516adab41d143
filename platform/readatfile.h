#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

class FolderHandle;

// A file by its device and inode: whatever takes its name later is another
// file, as long as the file itself is held open (so that its inode cannot
// be given to a new file).
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    [[nodiscard]] bool isKnown() const { return device != 0 || inode != 0; }
    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
};

// A file read at given offsets: one open file serves any number of threads
// at once.
class ReadAtFile
{
public:
    ReadAtFile() = default;
    ~ReadAtFile();
    ReadAtFile(const ReadAtFile &) = delete;
    ReadAtFile &operator=(const ReadAtFile &) = delete;

    [[nodiscard]] bool open(const QString &path, int &error);
    // Opens the file `name` inside `folder`, which must be a plain file: a
    // link there is not followed (ELOOP), and a pipe or a device is not read
    // (EINVAL), nor waited for.
    [[nodiscard]] bool openInside(const FolderHandle &folder, const QByteArray &name, int &error);
    // The open file's device and inode; none while nothing is open.
    [[nodiscard]] FileIdentity identity() const;
    // Whether the open file is `identity`, a plain file of this program's
    // user with no other name that nobody else may write.
    [[nodiscard]] bool isOwnSoleFile(const FileIdentity &identity) const;
    void close();
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    // The file's size in bytes, -1 on an error.
    qint64 size() const;
    // Reads up to `size` bytes at `offset`: the number read, 0 at the end of
    // the file, -1 on an error.
    qint64 readAt(quint64 offset, char *data, qint64 size, int &error) const;

private:
    int m_fd = -1;
};

} // namespace platform
