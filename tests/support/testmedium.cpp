/*
 * Builds a throwaway installation medium. The constructor lays out install/ and products/ in a
 * temporary folder, and the writers put Latin-1 text or zip archives below root(). The free
 * writeZipArchive turns ZipEntry lists into ZipWriterEntry ones for the general writer.
 */
#include "tests/support/testmedium.h"

#include "tests/support/testfiles.h"
#include "tests/support/zipwriter.h"

#include <QDir>
#include <QFileInfo>


bool writeZipArchive(const QString &path, const QList<ZipEntry> &entries)
{
    QList<ZipWriterEntry> written;
    for (const ZipEntry &entry : entries) {
        // toLatin1 turns characters outside Latin-1 into '?', so such names are not stored as
        // given.
        const QByteArray name = entry.name.toLatin1();
        // A trailing slash alone makes the entry a folder, and a folder's data is not passed on.
        written << (entry.name.endsWith(QLatin1Char('/')) ? ZipWriterEntry::directory(name, entry.time)
                                                           : ZipWriterEntry::file(name, entry.data, entry.time));
    }
    // The leading :: picks the overload from zipwriter.h that takes ZipWriterEntry items, not this
    // function.
    return ::writeZipArchive(path, written);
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
    // root() already ends with '/', so no separator is added before "products/".
    const QString path = root() + QStringLiteral("products/") + productDir + QLatin1Char('/') + archive;
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeZipArchive(path, entries);
    return path;
}

// The leading :: reaches the writeFile of testfiles.h, which makes missing folders and fails the
// test on error; inside the class the member of the same name would hide it.
void TestMedium::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    ::writeFile(root() + relativePath, bytes);
}
