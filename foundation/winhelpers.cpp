/*
 * Gives the installer's questions about the system Qt types, passing most of them straight to
 * platform functions. Failures come back as false or empty results and are not shown. Special
 * folders are looked up by shell number and made when missing; the desktop and programs helpers
 * only choose the number. The free space in text form is built on the byte query.
 */
#include "foundation/winhelpers.h"

#include "foundation/commonconstants.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/environment.h"
#include "platform/heldfolder.h"
#include "platform/registry.h"
#include "platform/specialfolders.h"
#include "platform/systeminfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A registry value read through a buffer of this size, terminating zero
// included; longer data does not fit.
constexpr qsizetype registryBufferBytes = 1024;

// At this figure and above the free space is not told.
constexpr quint64 freeSpaceLimit = 1000000000000ULL;

} // namespace

void logSystemError(int code, const QString &context)
{
    // The code is printed as unsigned hex, so -1 shows as FFFFFFFF. The system's words for it go
    // on the third line.
    const QString block = QStringLiteral("   %1\n   (0x%2)\n   %3\n")
                              .arg(context, QString::number(uint(code), 16).toUpper(),
                                   platform::systemErrorText(code));
    writeLog(QStringLiteral("\n\nsysErrMsg: ") + block + QStringLiteral("\n\n"));
}

int windowsVersion()
{
    return platform::windowsVersion();
}

bool isWow64()
{
    return platform::is64BitHost();
}

QString platformName()
{
    return isWow64() ? QStringLiteral("win64") : defaultPlatform;
}

QString userName()
{
    return platform::userName();
}

int isAdministrator()
{
    return platform::administratorState();
}

bool specialFolderPath(int folderId, QString &path)
{
    platform::SpecialFolder folder;
    // Only the four SpecialFolderId numbers are known; any other number gives false and leaves
    // path untouched.
    switch (folderId) {
    case CSIDL_PROGRAMS: folder = platform::SpecialFolder::UserPrograms; break;
    case CSIDL_DESKTOPDIRECTORY: folder = platform::SpecialFolder::UserDesktop; break;
    case CSIDL_COMMON_PROGRAMS: folder = platform::SpecialFolder::CommonPrograms; break;
    case CSIDL_COMMON_DESKTOPDIRECTORY: folder = platform::SpecialFolder::CommonDesktop; break;
    default: return false;
    }
    // The shell's folders always exist; here they are made on first use,
    // from "/" down as a run with administrator rights judges them.
    const QString location = QDir::toNativeSeparators(platform::specialFolder(folder));
    // An empty location means the platform gave no folder, so nothing is made.
    if (location.isEmpty())
        return false;
    QString reason;
    // When the folder cannot be held, or made where it is missing, the reason is logged and path
    // keeps its old value.
    if (!platform::HeldFolder::take(platform::specialFolder(folder), platform::HeldFolder::Missing::Made, reason)
             .isHeld()) {
        writeLog(reason + QStringLiteral("\n"));
        return false;
    }
    path = location;
    return true;
}

bool desktopFolder(bool allUsers, QString &path)
{
    return specialFolderPath(allUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY, path);
}

bool programsFolder(bool allUsers, QString &path)
{
    return specialFolderPath(allUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, path);
}

bool readRegKey(const QString &rootName, const QString &keyPath, const QString &valueName,
                QString &value)
{
    const auto root = platform::registry::rootFromName(rootName);
    // An unknown root returns before value is cleared, so value keeps its old text.
    if (!root)
        return false;
    value.clear();
    QString data;
    if (platform::registry::queryValue(*root, keyPath, valueName, data) != 0)
        return false;
    // The length is counted in Latin-1 bytes plus the terminator, so 1023 characters fit and 1024
    // do not.
    if (data.toLatin1().size() + 1 > registryBufferBytes)
        return false;
    // Text stops at its first zero, as a C string would.
    const qsizetype zero = data.indexOf(QChar(0));
    // E.g. data "ab\0cd" gives "ab".
    value = zero < 0 ? data : data.left(zero);
    return true;
}

bool freeDiskBytes(const QString &path, quint64 &freeBytes, QString &root, quint64 *blockBytes)
{
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes before QFileInfo makes the path absolute.
    const QString absolute = QFileInfo(slashed).absoluteFilePath();
    // A path that does not exist yet is measured at its nearest existing ancestor.
    const platform::FreeSpace space = platform::freeSpace(nearestExistingDir(absolute));
    // root and blockBytes are set before ok is checked, so a failed query still fills them.
    root = QDir::toNativeSeparators(space.root);
    if (blockBytes)
        *blockBytes = space.blockBytes;
    if (!space.ok)
        return false;
    freeBytes = space.freeBytes;
    return true;
}

bool freeDiskSpace(const QString &path, QString &freeText, QString &root)
{
    quint64 freeBytes = 0;
    if (!freeDiskBytes(path, freeBytes, root))
        return false;
    // The shift gives whole mebibytes, e.g. 5,000,000,000 bytes gives "4768"; from 10^12 bytes on,
    // the text is "-".
    freeText = freeBytes >= freeSpaceLimit ? QStringLiteral("-") : QString::number(freeBytes >> 20);
    return true;
}

QString getEnv(const QString &name)
{
    return platform::environmentVariable(name);
}
