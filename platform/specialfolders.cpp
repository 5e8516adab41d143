/*
 * Maps each special folder to a path: below the configured system root when one is set, else to
 * Qt's writable user locations or to fixed folders under /usr/local/share.
 */
#include "platform/specialfolders.h"

#include "platform/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

// For root /tmp/s, CommonPrograms gives /tmp/s/all-users/applications.
QString belowSystemRoot(const QString &root, SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::UserDesktop:
        return root + QStringLiteral("/user/Desktop");
    case SpecialFolder::CommonDesktop:
        return root + QStringLiteral("/all-users/Desktop");
    case SpecialFolder::UserPrograms:
        return root + QStringLiteral("/user/applications");
    case SpecialFolder::CommonPrograms:
        return root + QStringLiteral("/all-users/applications");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

} // namespace

QString specialFolder(SpecialFolder folder)
{
    const QString root = settings::systemRoot();
    // A relative root is made absolute against the current folder, and cleanPath removes doubled
    // separators and dot parts.
    if (!root.isEmpty())
        return QDir::cleanPath(belowSystemRoot(QDir(root).absolutePath(), folder));

    switch (folder) {
    case SpecialFolder::UserDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case SpecialFolder::CommonDesktop:
        return QStringLiteral("/usr/local/share/desktop");
    case SpecialFolder::UserPrograms:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
               + QStringLiteral("/applications");
    case SpecialFolder::CommonPrograms:
        return QStringLiteral("/usr/local/share/applications");
    }
    return QString();
}

} // namespace platform
