#include "tests/support/testmedium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

bool writeZipArchive(const QString &path, const QList<ZipEntry> &entries)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info = {};
        const QDate date = entry.time.date();
        const QTime time = entry.time.time();
        info.tmz_date.tm_year = uInt(date.year());
        info.tmz_date.tm_mon = uInt(date.month() - 1);
        info.tmz_date.tm_mday = uInt(date.day());
        info.tmz_date.tm_hour = uInt(time.hour());
        info.tmz_date.tm_min = uInt(time.minute());
        info.tmz_date.tm_sec = uInt(time.second());
        const bool folder = entry.name.endsWith(QLatin1Char('/'));
        if (folder)
            info.external_fa = 0x10;
        const QByteArray name = entry.name.toLatin1();
        ok = zipOpenNewFileInZip(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 folder ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION)
             == ZIP_OK;
        if (ok && !entry.data.isEmpty())
            ok = zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) == ZIP_OK;
        if (ok)
            ok = zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

TestMedium::TestMedium()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("install"));
    QDir(m_dir.path()).mkpath(QStringLiteral("products"));
}

QString TestMedium::root() const
{
    return m_dir.path() + QLatin1Char('/');
}

void TestMedium::writeConfig(const QString &text) const
{
    writeInstallFile(QStringLiteral("zerninstaller.ini"), text);
}

void TestMedium::writeInstallFile(const QString &name, const QString &text) const
{
    writeFile(QStringLiteral("install/") + name, text.toLatin1());
}

QString TestMedium::addArchive(const QString &productDir, const QString &archive,
                               const QList<ZipEntry> &entries) const
{
    const QString path = root() + QStringLiteral("products/") + productDir + QLatin1Char('/') + archive;
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeZipArchive(path, entries);
    return path;
}

void TestMedium::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = root() + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
