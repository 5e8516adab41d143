#include "platform/systemstate.h"

#include "platform/settings.h"
#include "platform/trust.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>

namespace platform {

namespace {

// The data folder of root: the invoking user's HOME or XDG_DATA_HOME may be
// kept by a privileged run, and would put root's state in that user's hands.
QString administratorDataDirectory()
{
    const passwd *entry = ::getpwuid(0);
    const QString home = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QStringLiteral("/root");
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

} // namespace

QString systemStateDirectory()
{
    const QString root = settings::systemRoot();
    if (!root.isEmpty())
        return QDir::cleanPath(QDir(root).absolutePath() + QStringLiteral("/system"));
    const QString data = runsWithAdministratorRights()
                             ? administratorDataDirectory()
                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + QStringLiteral("/zern-system");
}

QString whyStateFolderIsNotTrusted()
{
    return whyThisRunMayNotTrust(systemStateDirectory());
}

HeldFolder takeSystemStateFolder(HeldFolder::Missing missing, QString &reason)
{
    return HeldFolder::take(systemStateDirectory(), missing, reason);
}

} // namespace platform
