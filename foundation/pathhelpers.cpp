#include "foundation/pathhelpers.h"

#include "platform/environment.h"
#include "platform/heldfolder.h"
#include "platform/trust.h"

#include <QCoreApplication>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString normalizePath(const QString &path, bool dropLast)
{
    QString result = path;
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('\\')))
        result += QLatin1Char('/');
    while (result.contains(QLatin1String(" /")))
        result.replace(QLatin1String(" /"), QLatin1String("/"));
    while (result.contains(QLatin1String(" \\")))
        result.replace(QLatin1String(" \\"), QLatin1String("\\"));
    if (dropLast)
        result.chop(1);
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(result);
}

bool isFullPath(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

bool makeDirectoryPath(const QDir &dir)
{
    if (dir.isRoot())
        return false;
    const QString path = dir.path();
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString parentPath = info.path();
    // "." and the like name no parent of their own: nothing to create.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || parentPath == path)
        return false;
    if (QFileInfo::exists(path))
        return false;
    // Made from the root down through held folders: a run with
    // administrator rights neither makes a folder in one that another user
    // can change nor takes one that such a user made first.
    QString reason;
    return platform::HeldFolder::take(QDir(path).absolutePath(), platform::HeldFolder::Missing::Made, reason)
        .isHeld();
}

QString nearestExistingDir(const QString &path)
{
    QString current = path;
    current.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (!QDir(current).exists()) {
        const int slash = current.lastIndexOf(QLatin1Char('/'));
        if (slash > 0)
            current = current.left(slash);
        else if (slash == 0)
            current = QStringLiteral("/"); // this machine's only drive root
        else
            break;
    }
    return QDir(current).absolutePath();
}

QString tempPath()
{
    return platform::temporaryDirectory();
}

bool settleTemporaryDirectory(QString &dir, QString &notice)
{
    const QString systemTemp = QStringLiteral("/tmp/");
    notice.clear();
    dir = tempPath();
    if (dir.isEmpty())
        dir = systemTemp;
    // Judged before a missing part is made, so that nothing is made in
    // another user's folder, and after, since in a shared folder another
    // user may have made it first.
    QString reason = platform::whyThisRunMayNotTrustWhatItMakesIn(dir);
    if (reason.isEmpty() && !QDir(dir).exists()) {
        makeDirectoryPath(QDir(dir));
        reason = platform::whyThisRunMayNotTrustWhatItMakesIn(dir);
    }
    if (!reason.isEmpty()) {
        notice = QCoreApplication::translate("Trust", "Temporary directory %1 not used: %2; using %3 instead")
                     .arg(QLatin1Char('"') + dir + QLatin1Char('"'), reason,
                          QLatin1Char('"') + systemTemp + QLatin1Char('"'));
        dir = systemTemp;
    }
    return QDir(dir).exists();
}

bool isDirectoryEmpty(const QDir &dir)
{
    // Hidden and system entries count: a folder holding only a user's dot
    // files is not one to install into without asking.
    QDirIterator entries(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !entries.hasNext();
}

bool isDirectoryWritable(const QDir &dir)
{
    const QFileInfo dot(dir, QStringLiteral("."));
    if (!dot.exists() || !dot.isDir())
        return false;
    if (dot.isWritable())
        return true;
    return probeDirectoryWritable(dir);
}

bool probeDirectoryWritable(const QDir &dir)
{
    QString candidate = dir.path() + QStringLiteral("/tmpzrn");
    for (;;) {
        candidate += QLatin1Char('0');
        const QFileInfo existing(candidate);
        if (existing.exists() || existing.isSymLink())
            continue;
        // Created exclusively, so a link planted in the meantime is never
        // followed; a name taken in the meantime means trying the next one.
        QFile probe(candidate);
        if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            probe.close();
            probe.remove();
            return true;
        }
        const QFileInfo after(candidate);
        if (!after.exists() && !after.isSymLink())
            return false;
    }
}
