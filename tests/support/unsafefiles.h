#pragma once

#include <QMetaType>
#include <QString>

#include <atomic>
#include <thread>

// What a user who may write in a folder can put at the name of a file the
// programs read back: none of them may be read, copied or waited for.
enum class UnsafeFile { LinkToPrivateFile, Pipe, Device, Oversized };
Q_DECLARE_METATYPE(UnsafeFile)

// The file's kind as a row name.
const char *unsafeFileName(UnsafeFile kind);

// Puts `kind` at `path` (whatever stood there goes): a link to
// `privateFile`, a named pipe, the device /dev/zero (a device node of its
// own, which only root may make) or a sparse file of 20 GB. False, with
// `whyNot`, when it cannot be made here, so that the row can skip.
bool plantUnsafeFile(UnsafeFile kind, const QString &path, const QString &privateFile, QString &whyNot);

// While it lives, opens and closes both ends of the named pipe at `path`
// again and again, so that whoever waits on the pipe (to open it, or for
// the end of its data) goes on instead of waiting for ever: code that still
// uses a pipe then fails its test instead of hanging it.
class PipeUnblocker
{
public:
    explicit PipeUnblocker(const QString &path);
    ~PipeUnblocker();
    PipeUnblocker(const PipeUnblocker &) = delete;
    PipeUnblocker &operator=(const PipeUnblocker &) = delete;

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
