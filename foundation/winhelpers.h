#pragma once

#include <QString>

// What the installer asks the system about itself and its surroundings, in
// Qt types. Nothing here shows a box; failures come back as results (false,
// "", -1), and `logSystemError` writes them to the log.

// The shell's special-folder numbers that `specialFolderPath` knows.
enum SpecialFolderId {
    CSIDL_PROGRAMS = 0x02,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_COMMON_PROGRAMS = 0x17,
    CSIDL_COMMON_DESKTOPDIRECTORY = 0x19,
};

// Writes "\n\nsysErrMsg: ", the block "   CONTEXT\n   (0xCODE)\n   TEXT\n" and
// "\n\n" to the log, TEXT being the system's words for the error number.
void logSystemError(int code, const QString &context);

// Major version in bits 8-15, minor version in bits 0-7 (0x601 for 6.1).
int windowsVersion();
// Whether the 32-bit installer runs on a 64-bit system.
bool isWow64();
// "win64" on a 64-bit system, else "win32".
QString platformName();
// The user's logon name, "" when it cannot be found.
QString userName();
// 1 administrator, 0 not, -1 when it cannot be told. Callers treat every
// answer but 1 as "no administrator".
int isAdministrator();

// The path of a special folder (one of SpecialFolderId), made when missing;
// false for an unknown number or a folder that cannot be made.
bool specialFolderPath(int folderId, QString &path);
bool desktopFolder(bool allUsers, QString &path);
bool programsFolder(bool allUsers, QString &path);

// A registry value as text; the empty value name reads the key's default
// value. An unknown root name (the Windows names, exact case) gives false
// with `value` untouched; a missing key or value, or data of more than 1024
// bytes with its terminating zero, gives false with `value` "".
bool readRegKey(const QString &rootName, const QString &keyPath, const QString &valueName,
                QString &value);

// The free space of the file system holding `path` (or, for a folder still
// to be made, its nearest existing ancestor), in whole units of 2^20 bytes
// as decimal text; "-" at 10^12 bytes or more. `root` becomes the file
// system's mount point with a final separator in every case; false, with
// `freeText` untouched, when the query fails.
bool freeDiskSpace(const QString &path, QString &freeText, QString &root);
// The same query in bytes, without the limit: false, with `freeBytes`
// untouched, when it fails. `blockBytes`, where given, becomes the size of
// the blocks the file system gives its files (1 where it cannot be told).
bool freeDiskBytes(const QString &path, quint64 &freeBytes, QString &root, quint64 *blockBytes = nullptr);

// An environment variable's value, "" when unset.
QString getEnv(const QString &name);
