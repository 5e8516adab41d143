#include "platform/shell.h"

#include "platform/filereading.h"
#include "platform/newfile.h"
#include "platform/specialfolders.h"
#include "platform/systemstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>

namespace platform::shell {

namespace {

const QByteArray noticesName = QByteArrayLiteral("association-notices");

// The notices that the record `notices` counts: it holds their number; one
// of the older kind holds a line per notice.
quint64 noticeCount(const QByteArray &notices)
{
    bool isCount = false;
    const quint64 count = notices.trimmed().toULongLong(&isCount);
    return isCount ? count : quint64(notices.count('\n'));
}

// A value of a Desktop Entry: backslashes and control characters escaped.
QString entryValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line: quoted when it holds anything but plain
// characters, with the characters that are special inside quotes escaped,
// and "%" doubled so that it is not read as a field code.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool quote = text.isEmpty();
    for (const QChar c : text)
        quote = quote || reserved.contains(c);
    if (!quote)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A link's working directory may name environment variables as %NAME%,
// which the Windows shell resolves when the link starts; a Desktop Entry
// takes its Path as it stands, so they are resolved here. An empty result
// leaves Path out: the program then starts in the home folder, which is
// what the installers' usual %HOMEDRIVE%%HOMEPATH% names.
QString resolvedWorkingDirectory(const QString &directory)
{
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString resolved = directory;
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = reference.match(resolved, from)).hasMatch()) {
        const QString value = qEnvironmentVariable(match.captured(1).toLocal8Bit().constData());
        resolved.replace(match.capturedStart(), match.capturedLength(), value);
        from = match.capturedStart() + value.size();
    }
    return resolved;
}

// The folder below which a link is saved: the special folder that holds
// it, so that a program folder there that is a link leading elsewhere is
// refused; for a link elsewhere, its own folder. Where one special folder
// holds another (a desktop that is the home folder), the nearest one
// counts: the way to it is the user's own setting, links and all.
QString linkRoot(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString nearest;
    for (const SpecialFolder folder : {SpecialFolder::UserDesktop, SpecialFolder::CommonDesktop,
                                       SpecialFolder::UserPrograms, SpecialFolder::CommonPrograms}) {
        const QString root = QDir::cleanPath(specialFolder(folder));
        if (!root.isEmpty() && root.size() > nearest.size() && absolute.startsWith(root + QLatin1Char('/')))
            nearest = root;
    }
    return nearest.isEmpty() ? QFileInfo(absolute).absolutePath() : nearest;
}

QString execLine(const ShellLink &link)
{
    QStringList parts{execArgument(link.target)};
    for (const QString &argument : QProcess::splitCommand(link.arguments))
        parts.append(execArgument(argument));
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString linkFilePath(const QString &linkPath)
{
    const QString desktopEnding = QStringLiteral(".desktop");
    if (linkPath.endsWith(desktopEnding))
        return linkPath;
    QString path = linkPath;
    if (path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        path.chop(4);
    return path + desktopEnding;
}

namespace {

// The bits of a launcher: executable, as desktops expect.
constexpr quint32 launcherBits = 0755;

// The Desktop Entry of `link`, named `name`.
QByteArray desktopEntry(const ShellLink &link, const QString &name)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + entryValue(name) + QLatin1Char('\n');
    if (!link.description.isEmpty())
        text += QStringLiteral("Comment=") + entryValue(link.description) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + entryValue(execLine(link)) + QLatin1Char('\n');
    const QString workingDirectory = resolvedWorkingDirectory(link.workingDirectory);
    if (!workingDirectory.isEmpty())
        text += QStringLiteral("Path=") + entryValue(workingDirectory) + QLatin1Char('\n');
    if (!link.iconFile.isEmpty())
        text += QStringLiteral("Icon=") + entryValue(link.iconFile) + QLatin1Char('\n');
    return text.toUtf8();
}

} // namespace

QString saveShellLink(const ShellLink &link, const QString &linkPath)
{
    const QString path = linkFilePath(linkPath);
    const QString name = QFileInfo(path).completeBaseName();
    int error = 0;
    return replaceFileInside(linkRoot(path), path, desktopEntry(link, name), launcherBits, error) ? path : QString();
}

QString saveShellLink(const ShellLink &link, const FolderHandle &folder, const QString &folderPath,
                      const QString &linkName)
{
    const QString fileName = linkFilePath(linkName);
    if (fileName.contains(QLatin1Char('/')))
        return QString();
    const QString name = QFileInfo(fileName).completeBaseName();
    int error = 0;
    if (!replaceFileInside(folder, QFile::encodeName(fileName), desktopEntry(link, name), launcherBits, error))
        return QString();
    return QDir::cleanPath(folderPath + QLatin1Char('/') + fileName);
}

int notifyAssociationsChanged()
{
    // The notices are only counted, so their record stays a few bytes long
    // however many installations tell of a change. It lies in the state
    // folder, held (and made) from "/" down: it is read as any state file (a
    // link, a pipe, a device or a file past any record of notices is
    // refused) and written back in one step, never through a link.
    QString reason;
    const HeldFolder state = takeSystemStateFolder(HeldFolder::Missing::Made, reason);
    if (!state.isHeld())
        return whyStateFolderIsNotTrusted().isEmpty() ? EIO : EACCES;
    const FolderHandle &folder = state.folder();
    QByteArray notices;
    int error = 0;
    if (!readFileInside(folder, noticesName, noticesReadLimit, notices, error) && error != ENOENT)
        return error;
    constexpr quint32 permissions = 0644;
    return rewriteFileInside(folder, noticesName, QByteArray::number(noticeCount(notices) + 1) + '\n', permissions,
                             error)
        ? 0
        : error;
}

int associationChangeNotices()
{
    QString reason;
    const HeldFolder state = takeSystemStateFolder(HeldFolder::Missing::Refused, reason);
    QByteArray notices;
    int error = 0;
    if (!state.isHeld() || !readFileInside(state.folder(), noticesName, noticesReadLimit, notices, error))
        return 0;
    return int(noticeCount(notices));
}

} // namespace platform::shell
