/*
 * Binds a CConfigFile to the version-control file inside one installation directory and wraps
 * reading and writing in the installer's error boxes. The constructor normalizes the directory, so
 * the file name is always that directory with its separator plus versionControlFileName. load
 * passes the bytes of a size-limited read to readFrom, and save writes the whole content.
 */
#include "engine/versioncontrolfile.h"

#include "boxes/messagebox.h"
#include "engine/addin.h"
#include "platform/filereading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

CVersionControlFile::CVersionControlFile(const QString &dir)
{
    QString path = dir;
    // Backslashes become slashes first, so the trailing-separator test sees one kind. "C:\inst"
    // becomes "C:/inst/" before its conversion to native form.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    directory = QDir::toNativeSeparators(path);
    setFileName(directory + versionControlFileName);
}

bool CVersionControlFile::exists() const
{
    return QFileInfo::exists(fileName());
}

bool CVersionControlFile::load()
{
    // The file lies in an installation folder, which others may write: a
    // link at its name is refused, not followed, and so is a pipe there.
    QByteArray bytes;
    int error = 0;
    // A missing file is no error: load gives true with nothing read. Callers that need the file
    // test exists first, as installedVersion does.
    if (!exists())
        return true;
    if (platform::readFileInFolder(fileName(), platform::versionControlReadLimit, bytes, error)) {
        readFrom(bytes);
        return true;
    }
    // The reason text and the size limit come from the same platform helpers as the read, so the
    // box names why it failed.
    criticalBox(QCoreApplication::translate("QObject", "Cannot read") + QStringLiteral(" '") + absolutePath()
                + QStringLiteral("'!\n\n") + platform::readFailureText(error, platform::versionControlReadLimit)
                + QStringLiteral("\n\n") + QCoreApplication::translate("QObject", "Exit ...") + QStringLiteral("\n"));
    return false;
}

void CVersionControlFile::selectInstSection()
{
    setSection(QStringLiteral("inst"));
}

bool CVersionControlFile::save()
{
    if (write())
        return true;
    standardCriticalBox(QStringLiteral("ZERN"),
                        QCoreApplication::translate("QObject", "Failed to write to install file!"));
    return false;
}

QString CVersionControlFile::absolutePath() const
{
    return QDir::toNativeSeparators(QFileInfo(fileName()).absoluteFilePath());
}
