/*
 * Takes hold of a folder by walking its path one part at a time through open descriptors and, in a
 * run with administrator rights, judging each folder and link before stepping past it. take and
 * takeNearest start from "/", below continues from a folder already held, and all three go through
 * walk. walk can make missing folders, or stop at the first missing one and hand back the rest,
 * and it follows a link by putting its target's parts in front of the parts still to walk. take
 * and below name the result by the path asked for, not by where links led.
 */
#include "platform/heldfolder.h"

#include "platform/folderaccess.h"
#include "platform/trust.h"
#include "platform/trustrule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The bits every folder that a run with administrator rights makes gets.
constexpr mode_t madeFolderBits = 0755;

QString joined(const QString &folder, const QString &name)
{
    // Keeps "/" from doubling: "/" and "etc" give "/etc", "/srv" and "etc" give "/srv/etc".
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/usr/lib" gives "/usr"; "/usr" (slash at 0) and a path with no slash (-1) both give "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList partsOf(const QString &path)
{
    // Empty parts are dropped, so "//srv/data/" gives ["srv", "data"]; "." and ".." stay for walk
    // to handle.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString absoluteClean(const QString &path)
{
    // A relative path is taken against the current folder, and ".." is collapsed by text alone,
    // before any link on the way is seen.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString cannotOpen(const QString &path, int error)
{
    return QCoreApplication::translate("Trust", "%1 cannot be opened: %2")
        .arg(QLatin1Char('"') + path + QLatin1Char('"'), QString::fromLocal8Bit(std::strerror(error)));
}

// Why this run may not trust the folder held as `folder` at `path`; empty
// in a run without administrator rights, which judges nothing.
QString judgedFolder(const FolderHandle &folder, const QString &path, bool standsAbove)
{
    if (!runsWithAdministratorRights())
        return QString();
    struct stat info {};
    if (::fstat(folderDescriptor(folder), &info) != 0)
        return unreadableEntry(path, errno);
    return judgedEntry(path, info, standsAbove);
}

} // namespace

HeldFolder::HeldFolder(FolderHandle folder, QString path, QStringList made)
    : m_folder(std::move(folder))
    , m_path(std::move(path))
    , m_made(std::move(made))
{
}

HeldFolder HeldFolder::take(const QString &path, Missing missing, QString &reason)
{
    const QString clean = absoluteClean(path);
    int error = 0;
    FolderHandle top = FolderHandle::open(QStringLiteral("/"), error);
    const QStringList parts = partsOf(clean);
    // The third argument tells judgedEntry whether more of the path lies below; for the path "/"
    // itself it is false.
    reason = top.isOpen() ? judgedFolder(top, QStringLiteral("/"), !parts.isEmpty()) : cannotOpen(QStringLiteral("/"), error);
    if (!reason.isEmpty())
        return HeldFolder();
    HeldFolder held = walk(std::move(top), QStringLiteral("/"), parts, missing, nullptr, reason);
    // The cleaned path asked for, whatever links the walk took on its way.
    held.m_path = held.isHeld() ? clean : QString();
    return held;
}

HeldFolder HeldFolder::takeNearest(const QString &path, QStringList &missing, QString &reason)
{
    const QString clean = absoluteClean(path);
    int error = 0;
    FolderHandle top = FolderHandle::open(QStringLiteral("/"), error);
    const QStringList parts = partsOf(clean);
    missing.clear();
    reason = top.isOpen() ? judgedFolder(top, QStringLiteral("/"), !parts.isEmpty()) : cannotOpen(QStringLiteral("/"), error);
    if (!reason.isEmpty())
        return HeldFolder();
    HeldFolder held = walk(std::move(top), QStringLiteral("/"), parts, Missing::Refused, &missing, reason);
    // Named by the path asked for, less what is missing, where the walk
    // followed no link that changed the way.
    if (held.isHeld() && missing.size() <= parts.size() && parts.mid(parts.size() - missing.size()) == missing) {
        QString nearest = QStringLiteral("/");
        for (const QString &part : parts.first(parts.size() - missing.size()))
            nearest = joined(nearest, part);
        held.m_path = nearest;
    }
    return held;
}

HeldFolder HeldFolder::below(const QStringList &parts, Missing missing, QString &reason) const
{
    if (!isHeld()) {
        reason = cannotOpen(m_path, EBADF);
        return HeldFolder();
    }
    QStringList relative;
    for (const QString &part : parts)
        relative += partsOf(part);
    // A duplicate is walked, so this held folder keeps its own descriptor whatever the walk does
    // with its copy.
    HeldFolder held = walk(duplicate(), m_path, relative, missing, nullptr, reason);
    if (held.isHeld()) {
        QString path = m_path;
        for (const QString &part : relative)
            path = part == QLatin1String("..") ? parentOf(path) : part == QLatin1String(".") ? path : joined(path, part);
        held.m_path = path;
    }
    return held;
}

FolderHandle HeldFolder::duplicate() const
{
    return m_folder.duplicate();
}

QString HeldFolder::whyNotTrusted() const
{
    return isHeld() ? judgedFolder(m_folder, m_path, false) : QString();
}

QString whyThisRunMayNotTrust(const FolderHandle &folder, const QString &path)
{
    return folder.isOpen() ? judgedFolder(folder, path, false) : QString();
}

HeldFolder HeldFolder::walk(FolderHandle start, const QString &startPath, QStringList parts, Missing make,
                            QStringList *missing, QString &reason)
{
    const bool judging = runsWithAdministratorRights();
    FolderHandle at = std::move(start);
    QString atPath = startPath;
    QStringList made;
    int linksFollowed = 0;
    reason.clear();
    while (!parts.isEmpty()) {
        const QString name = parts.takeFirst();
        if (name == QLatin1String("."))
            continue;
        const bool last = parts.isEmpty();
        const QString entryPath = name == QLatin1String("..") ? parentOf(atPath) : joined(atPath, name);
        const QByteArray encoded = QFile::encodeName(name);
        int error = 0;
        FolderHandle next = at.existingSubfolder(encoded, error);
        bool madeHere = false;
        // While judging, the folder is made 0700 so that nobody else can use it before its bits
        // become 0755 below; without administrator rights, 0777 less the umask.
        if (!next.isOpen() && error == ENOENT && make == Missing::Made) {
            // Inside a folder held and judged: nobody else can make, swap or
            // rename anything here, or the folder would have been refused.
            if (::mkdirat(folderDescriptor(at), encoded.constData(), judging ? 0700 : 0777) == 0) {
                madeHere = true;
            } else if (errno != EEXIST) {
                reason = cannotOpen(entryPath, errno);
                return HeldFolder();
            }
            // Made by another in between is judged as found.
            next = at.existingSubfolder(encoded, error);
            if (madeHere && next.isOpen() && judging && !next.setPermissions(madeFolderBits)) {
                reason = cannotOpen(entryPath, errno);
                return HeldFolder();
            }
        }
        // Only when a list for the rest is given: the walk ends at the deepest folder held, and
        // the missing name with every part after it goes into that list.
        if (!next.isOpen() && error == ENOENT && missing) {
            *missing = QStringList{name} + parts;
            return HeldFolder(std::move(at), atPath, made);
        }
        if (!next.isOpen() && error == ELOOP) {
            // A link: judged by its owner as the rule judges links, then
            // followed through held folders.
            struct stat info {};
            // The entry is looked at again without following it; if it is no longer a link, the
            // walk is refused rather than guessing what is there now.
            if (::fstatat(folderDescriptor(at), encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISLNK(info.st_mode)) {
                reason = cannotOpen(entryPath, ELOOP);
                return HeldFolder();
            }
            if (judging) {
                reason = judgedEntry(entryPath, info, !last);
                if (!reason.isEmpty())
                    return HeldFolder();
            }
            // One count for the whole walk, so a chain or cycle of links ends with a reason
            // instead of running on.
            if (++linksFollowed > maxLinksFollowed) {
                reason = tooManyLinks(entryPath);
                return HeldFolder();
            }
            // One byte more than PATH_MAX, so a target that fills the whole buffer shows it was
            // cut short.
            QByteArray target(PATH_MAX + 1, '\0');
            const ssize_t length =
                ::readlinkat(folderDescriptor(at), encoded.constData(), target.data(), size_t(target.size()));
            if (length < 0 || length >= target.size()) {
                reason = unreadableEntry(entryPath, length < 0 ? errno : ENAMETOOLONG);
                return HeldFolder();
            }
            target.truncate(length);
            const QString leadsTo = QFile::decodeName(target);
            // A relative target is read from the folder that holds the link: a link "lib" to
            // "../share" with ["x"] still to walk leaves ["..", "share", "x"].
            parts = partsOf(leadsTo) + parts;
            if (leadsTo.startsWith(QLatin1Char('/'))) {
                // "/" was judged when the walk began; it is judged again as
                // it is opened now.
                FolderHandle top = FolderHandle::open(QStringLiteral("/"), error);
                if (!top.isOpen()) {
                    reason = cannotOpen(QStringLiteral("/"), error);
                    return HeldFolder();
                }
                reason = judgedFolder(top, QStringLiteral("/"), true);
                if (!reason.isEmpty())
                    return HeldFolder();
                // An absolute target is walked from a newly opened and judged "/", not from the
                // folder that held the link.
                at = std::move(top);
                atPath = QStringLiteral("/");
            }
            continue;
        }
        if (!next.isOpen()) {
            reason = cannotOpen(entryPath, error);
            return HeldFolder();
        }
        // Every folder is judged before it is entered; !last tells the judge whether the walk goes
        // on below it.
        reason = judgedFolder(next, entryPath, !last);
        if (!reason.isEmpty())
            return HeldFolder();
        // Only folders this walk made and that then passed judgement are listed as made.
        if (madeHere)
            made.append(entryPath);
        at = std::move(next);
        atPath = entryPath;
    }
    // The whole path was held, so nothing is missing.
    if (missing)
        missing->clear();
    return HeldFolder(std::move(at), atPath, made);
}

} // namespace platform
