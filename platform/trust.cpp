/*
 * Judges whether a user other than root and this run's user could change an entry. It walks the
 * absolute path from "/" one part at a time, checks each part with lstat, and applies the
 * per-entry rule in judgedEntry. When a part is a symbolic link, its target's parts are put in
 * front of the parts still to walk, so everything the path really passes through gets judged, up
 * to maxLinksFollowed links. The public checks judge only when the effective user is root and
 * return empty otherwise. The file also finds which program file a command would start and narrows
 * the umask for root runs.
 */
#include "platform/trust.h"

#include "platform/trustrule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The quotes show where a name starts and ends in a reason, even when it holds spaces.
QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// The owner as the boxes name it: the user's name where the system has
// one, the number otherwise.
QString ownerName(uid_t owner)
{
    // The reentrant form: a walk may run beside another thread's.
    passwd entry {};
    passwd *found = nullptr;
    char buffer[4096];
    // A failed lookup, no entry or an empty name falls back to the number; for one, getpwuid_r
    // gives ERANGE when 4096 bytes cannot hold the record.
    if (::getpwuid_r(owner, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return QFile::decodeName(found->pw_name);
    return QString::number(owner);
}

QStringList partsOf(const QString &path)
{
    // Skipping empty pieces drops leading, doubled and trailing slashes, so "/a//b/" gives ["a",
    // "b"].
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // No slash, or only the leading one, means the root: "/a" and "/" both give "/", so ".." never
    // climbs above it.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString joined(const QString &folder, const QString &name)
{
    // "/" plus "etc" gives "/etc" and "/usr" plus "lib" gives "/usr/lib", with no doubled slash.
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString unreadableEntry(const QString &path, int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    return QCoreApplication::translate("Trust", "%1 cannot be looked at: %2").arg(quoted(path), text);
}

QString tooManyLinks(const QString &path)
{
    return QCoreApplication::translate("Trust", "%1 leads through too many links").arg(quoted(path));
}

QString judgedEntry(const QString &path, const struct stat &info, bool standsAbove)
{
    const uid_t owner = info.st_uid;
    // The owner is checked before anything else, links included: uid 0 and the effective uid pass,
    // while an entry of uid 1001 in a root run is refused here.
    if (owner != 0 && owner != ::geteuid())
        return QCoreApplication::translate("Trust", "%1 belongs to another user (%2)")
            .arg(quoted(path), ownerName(owner));
    // The bits of a link mean nothing: only its folder decides who may
    // replace it.
    if (S_ISLNK(info.st_mode))
        return QString();
    const bool stickyRootFolder = S_ISDIR(info.st_mode) && owner == 0 && (info.st_mode & S_ISVTX);
    // The sticky root folder passes only above the entry; as the entry itself, a root-owned /tmp
    // with mode 1777 still falls to the write-bit check below.
    if (standsAbove && stickyRootFolder)
        return QString();
    // Others' bit is tested before the group's, so the reason names the wider access.
    if (info.st_mode & S_IWOTH)
        return QCoreApplication::translate("Trust", "%1 is writable by other users").arg(quoted(path));
    if (info.st_mode & S_IWGRP)
        return QCoreApplication::translate("Trust", "%1 is writable by its group").arg(quoted(path));
    return QString();
}

bool runsWithAdministratorRights()
{
    // The effective uid is used, not the real one, so a set-uid-root run counts.
    return ::geteuid() == 0;
}

namespace {

// whyAnotherUserCanChange, with the last part judged as a folder that
// stands above an entry when `lastStandsAbove` is set.
QString judgedPath(const QString &path, FinalLink finalLink, bool lastStandsAbove)
{
    // cleanPath already resolves "a/../b", so "." and ".." below can only come from link targets
    // spliced in.
    QStringList pending = partsOf(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    QString current = QStringLiteral("/");
    struct stat info {};
    // The root is judged first, as a folder above whenever parts remain or lastStandsAbove is set.
    if (::lstat("/", &info) != 0)
        return unreadableEntry(current, errno);
    QString reason = judgedEntry(current, info, !pending.isEmpty() || lastStandsAbove);
    int linksFollowed = 0;
    while (reason.isEmpty() && !pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name == QLatin1String("."))
            continue;
        // The walk steps back without judging again: every folder in current was judged when the
        // walk entered it.
        if (name == QLatin1String("..")) {
            current = parentOf(current);
            continue;
        }
        const QString entry = joined(current, name);
        const QByteArray encoded = QFile::encodeName(entry);
        // lstat, not stat, so a link is seen as itself and judged before it is followed.
        if (::lstat(encoded.constData(), &info) != 0) {
            // Nothing is there, and nothing can be made there by this name.
            if (errno == ENOENT || errno == ENOTDIR)
                return QString();
            return unreadableEntry(entry, errno);
        }
        const bool last = pending.isEmpty();
        // Only the final part counts as the entry itself, unless lastStandsAbove makes it a folder
        // above too.
        reason = judgedEntry(entry, info, !last || lastStandsAbove);
        // A reason ends the loop through its condition; a part that is not a link simply becomes
        // the new current folder.
        if (!reason.isEmpty() || !S_ISLNK(info.st_mode)) {
            current = entry;
            continue;
        }
        if (last && finalLink == FinalLink::AsItIs)
            break;
        // Each link followed counts, so a loop such as a->b, b->a ends on the 41st.
        if (++linksFollowed > maxLinksFollowed)
            return tooManyLinks(path);
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
        // The extra byte makes a length equal to the buffer size mean the target did not fit,
        // which is then reported as unreadable.
        if (length < 0 || length >= target.size())
            return unreadableEntry(entry, errno);
        target.truncate(length);
        const QString leadsTo = QFile::decodeName(target);
        // Current stays at the link's folder: a link /a/l to "x/y" with ["z"] still pending
        // continues as /a/x/y/z.
        pending = partsOf(leadsTo) + pending;
        // The folder above is judged already; a target from the root starts
        // over there, where the root was judged too.
        if (leadsTo.startsWith(QLatin1Char('/')))
            current = QStringLiteral("/");
    }
    return reason;
}

} // namespace

QString whyAnotherUserCanChange(const QString &path, FinalLink finalLink)
{
    return judgedPath(path, finalLink, false);
}

QString whyThisRunMayNotTrust(const QString &path, FinalLink finalLink)
{
    return runsWithAdministratorRights() ? whyAnotherUserCanChange(path, finalLink) : QString();
}

QString whyThisRunMayNotTrustWhatItMakesIn(const QString &folder)
{
    // lastStandsAbove makes a root-owned sticky folder such as /tmp pass, since the entry to be
    // made lies below it.
    return runsWithAdministratorRights() ? judgedPath(folder, FinalLink::Followed, true) : QString();
}

QString programToStart(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A path with a slash is only made absolute and cleaned; whether the file exists is not
    // checked.
    if (program.contains(QLatin1Char('/')))
        return QDir::cleanPath(QDir::current().absoluteFilePath(program));
    return QStandardPaths::findExecutable(program);
}

void keepWhatTheRunMakesFromOthers()
{
    if (!runsWithAdministratorRights())
        return;
    // A umask can only be read by setting it, so it is set to 0 and then restored with the two
    // write bits added, for example 0002 becoming 0022.
    const mode_t mask = ::umask(0);
    ::umask(mask | S_IWGRP | S_IWOTH);
}

} // namespace platform
