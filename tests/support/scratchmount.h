#pragma once

#include <QString>

// A file system mounted on a folder inside a test's tree for the length of a
// test, as a USB stick or a bind mount below an installation would be:
// either a bind mount of another folder (same device, so only the kernel's
// mount table tells it apart) or a small fresh tmpfs (another device). The
// mount point is created when missing. Mounting needs the right to mount;
// when it is refused, `isMounted` is false and `error` says why, so the
// test can skip. Unmounted when the object goes, whatever the test did.
class ScratchMount
{
public:
    enum Kind { BindMount, TemporaryFileSystem };

    // `source` is the folder to bind (ignored for a tmpfs).
    ScratchMount(Kind kind, const QString &source, const QString &mountPoint);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_error;
};
