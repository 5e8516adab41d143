#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Small file helpers for fixtures. writeFile creates the missing parent
// folders and fails the running test when the file cannot be written.
void writeFile(const QString &path, const QByteArray &content);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The file's text in the local 8-bit encoding (logs).
QString readTextFile(const QString &path);
// The permission bits (with setuid, setgid and sticky) of what is at
// `path`, a link not followed; 0xffffffff when nothing is there.
quint32 permissionsOf(const QString &path);

// The text of the log in the system's own "/tmp" whose name begins with
// `prefix` and that holds `marker`, for a run that was made to log there
// instead of its TMPDIR. The file is removed, so that the test leaves
// nothing behind; empty when there is none.
QString takeSystemTemporaryLog(const QString &prefix, const QString &marker);

// The user that root-only tests give files to, as another user than the
// run's: nobody.
constexpr unsigned anotherUserId = 65534;
// Gives `path` (not followed when it is a link) to `anotherUserId` and sets
// its permission bits (not for a link) when `permissions` is given; fails
// the running test when that cannot be done.
void giveToAnotherUser(const QString &path, int permissions = -1);

// Takes in `folder`, with a link to `target` at each, every name that the
// log of `program` (its file name) can take by number when the program
// starts there within the coming `seconds`: the name of each second and
// the same with "-1" ... "-99", as another user could in a shared temporary
// folder. Returns the names taken; fails the running test when one cannot
// be.
QStringList takeNumberedLogNames(const QString &folder, const QString &program, int seconds, const QString &target);

// What desktop-file-validate says of the Desktop Entry file (its errors,
// warnings and hints): empty when it accepts the file as it stands. No
// answer when the tool is not installed.
std::optional<QString> desktopEntryComplaints(const QString &path);
