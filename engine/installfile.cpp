#include "engine/installfile.h"

#include "boxes/messagebox.h"
#include "foundation/logfile.h"
#include "platform/newfile.h"

#include <QCoreApplication>
#include <QFile>

InstallFile::InstallFile(const platform::HeldFolder &folder, const QString &name)
    : m_folder(folder.duplicate())
    , m_name(QFile::encodeName(name))
{
    setFileName(folder.path() + QLatin1Char('/') + name);
}

bool InstallFile::createHeader(double version, int skintype)
{
    setSection(QStringLiteral("LogInfo"));
    writeEntry(QStringLiteral("Version"), version);
    writeEntry(QStringLiteral("skintype"), skintype);
    setSection(QStringLiteral("ProductInfo"));
    return save();
}

bool InstallFile::writeEntryAndSave(const QString &key, const QString &value, int number)
{
    const QString entryKey = number != 0 ? key + QString::number(number) : key;
    if (!keepsEntry(entryKey, value)) {
        m_complete = false;
        writeLog(QCoreApplication::translate("QObject", "The install file cannot hold this entry as it is:")
                 + QStringLiteral(" ") + logSafe(entryKey) + QStringLiteral(" = ") + logSafe(value)
                 + QStringLiteral("\n"));
        return false;
    }
    writeEntry(entryKey, value);
    return save();
}

bool InstallFile::save()
{
    constexpr quint32 permissions = 0644;
    int error = 0;
    if (m_folder.isOpen() && platform::rewriteFileInside(m_folder, m_name, contents(), permissions, error)) {
        // Held only when a plain file is there as written. The clean-up
        // takes the file held, or one that only the installing user can
        // have saved in its place; else it lands the run's own entries.
        m_saved.hold(m_folder, m_name, error);
        return true;
    }
    m_complete = false;
    standardCriticalBox(QCoreApplication::translate("QObject", "ZERN Installer"),
                        QCoreApplication::translate("QObject", "Failed to write to install file!"));
    return false;
}
