/*
 * Small lookups in the process environment and the user database, each with a fallback when its
 * first source gives nothing.
 */
#include "platform/environment.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString environmentVariable(const QString &name)
{
    return qEnvironmentVariable(QFile::encodeName(name).constData());
}

QString temporaryDirectory()
{
    QString dir = qEnvironmentVariable("TMPDIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp");
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString userName()
{
    // The entry of the effective user ID, so it names the account the process acts as; USER is
    // used only when no entry is found.
    if (const passwd *entry = getpwuid(geteuid()))
        return QFile::decodeName(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace platform
