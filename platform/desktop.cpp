#include "platform/desktop.h"

#include "platform/trust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <pwd.h>

namespace platform {

namespace {

// The program that hands a document to the desktop's program for it.
const char *const openerName = "xdg-open";

// The PATH of a program started with administrator rights: the system's
// folders only, as privileged tools set it.
const char *const administratorPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// For a run with administrator rights: the first opener in PATH that
// nobody but root can change, nor any folder on the way to it. A relative
// entry (".", or an empty one) names whatever folder the run was started
// in, and an opener that another user can change would run with root's
// rights: both are passed over. Empty when there is no such opener.
QString trustedOpener()
{
    const QStringList entries = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    for (const QString &entry : entries) {
        if (!QDir::isAbsolutePath(entry))
            continue;
        const QString candidate = QDir::cleanPath(entry + QLatin1Char('/') + QLatin1String(openerName));
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable() && whyAnotherUserCanChange(candidate).isEmpty())
            return candidate;
    }
    return QString();
}

// The environment that an opener started with administrator rights gets.
// What the invoking user's HOME and XDG_* name (their mimeapps.list, their
// .desktop files, their data folders) would choose the program that runs as
// root, so root's own account stands in for them. The display stays, so
// that the page shows on the desktop that asked for it. The runtime folder
// holds the session's sockets (the message bus among them): it stays only
// when it is root's own, since through the invoking user's a program of
// theirs could tell root's opener what to start.
QProcessEnvironment administratorEnvironment()
{
    const QProcessEnvironment run = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QLatin1String(administratorPath));
    const passwd *root = ::getpwuid(0);
    const QString home = root && root->pw_dir ? QFile::decodeName(root->pw_dir) : QStringLiteral("/root");
    const QString name = root && root->pw_name ? QFile::decodeName(root->pw_name) : QStringLiteral("root");
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("USER"), name);
    environment.insert(QStringLiteral("LOGNAME"), name);
    for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"}) {
        const QString variable = QLatin1String(display);
        if (run.contains(variable))
            environment.insert(variable, run.value(variable));
    }
    const QString runtime = run.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() && whyAnotherUserCanChange(runtime).isEmpty())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

} // namespace

bool openWithDesktop(const QString &path)
{
    const bool privileged = runsWithAdministratorRights();
    const QString opener =
        privileged ? trustedOpener() : QStandardPaths::findExecutable(QLatin1String(openerName));
    if (opener.isEmpty())
        return false;
    // The program and its one argument go to the system as they are: a
    // blank in the opener's folder or in the page's path splits nothing.
    QProcess process;
    process.setProgram(opener);
    process.setArguments({QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded())});
    if (privileged)
        process.setProcessEnvironment(administratorEnvironment());
    return process.startDetached();
}

} // namespace platform
