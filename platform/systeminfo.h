#pragma once

#include <QString>
#include <QtGlobal>

// What the installer asks the system about itself and its surroundings.
namespace platform {

// 1 when the process has administrator rights (effective user root), 0 when
// not, -1 when that cannot be told; ZERN_ADMINISTRATOR overrides.
int administratorState();

// Whether the host is a 64-bit system; ZERN_PLATFORM ("win32"/"win64")
// overrides.
bool is64BitHost();

// The Windows version the installer reports, major * 256 + minor: 6.1 here
// unless ZERN_WINDOWS_VERSION names another.
int windowsVersion();

// The system's text for an error number, as the C library words it.
QString systemErrorText(int code);

// The most bytes a path given to the system may have: nothing longer can
// be made or found.
qsizetype longestPathBytes();

struct FreeSpace
{
    bool ok = false;          // the file system could be asked
    quint64 freeBytes = 0;    // what the user can use: not the blocks kept for root
    quint64 blockBytes = 1;   // every file takes a whole number of these (1 where it cannot be told)
    QString root;             // the mount point with a final separator
};

// The free space of the file system that holds `existingDirectory` (an
// existing absolute folder); ZERN_FREE_SPACE overrides the free figure, not
// the block size.
FreeSpace freeSpace(const QString &existingDirectory);

} // namespace platform
