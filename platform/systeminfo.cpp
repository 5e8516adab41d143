/*
 * Answers the installer's questions about the host. Each function first checks its override
 * setting and otherwise asks the system: the effective user, the CPU architecture, the C library's
 * error texts, the path limit and a file system's free space.
 */
#include "platform/systeminfo.h"

#include "platform/settings.h"

#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>

#include <climits>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows 7 (6.1): a version every configuration of the products accepts.
constexpr int standInWindowsVersion = 6 * 256 + 1;

} // namespace

int administratorState()
{
    if (const auto forced = settings::administratorOverride())
        return *forced;
    return ::geteuid() == 0 ? 1 : 0;
}

bool is64BitHost()
{
    if (const auto forced = settings::platformOverride())
        return *forced == QLatin1String("win64");
    // Any architecture name containing "64", such as x86_64 or arm64, counts as 64-bit.
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

int windowsVersion()
{
    return settings::windowsVersionOverride().value_or(standInWindowsVersion);
}

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

qsizetype longestPathBytes()
{
    // PATH_MAX counts the final zero.
    return PATH_MAX - 1;
}

FreeSpace freeSpace(const QString &existingDirectory)
{
    FreeSpace result;
    QString mountPoint = QStorageInfo(existingDirectory).rootPath();
    if (mountPoint.isEmpty())
        mountPoint = QStringLiteral("/");
    result.root = mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');

    struct statvfs info {};
    const bool asked = ::statvfs(QFile::encodeName(existingDirectory).constData(), &info) == 0;
    if (asked && info.f_frsize > 0)
        result.blockBytes = quint64(info.f_frsize);
    // The override is checked after statvfs, so a forced figure still comes with the real block
    // size. It also answers when statvfs failed, with ok taken from the override.
    if (const auto forced = settings::freeSpaceOverride()) {
        result.ok = forced->has_value();
        result.freeBytes = forced->value_or(0);
        return result;
    }
    if (!asked)
        return result;
    result.ok = true;
    // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000.
    result.freeBytes = quint64(info.f_bavail) * quint64(info.f_frsize);
    return result;
}

} // namespace platform
