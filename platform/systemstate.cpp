#include "platform/systemstate.h"

#include "platform/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString systemStateDirectory()
{
    const QString root = settings::systemRoot();
    if (!root.isEmpty())
        return QDir::cleanPath(QDir(root).absolutePath() + QStringLiteral("/system"));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/zern-system");
}

} // namespace platform
