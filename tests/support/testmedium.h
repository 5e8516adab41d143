#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// One entry of a zip archive made by a test: a name ending in "/" is a
// folder (stored with the folder attribute), anything else a file with
// `data`.
struct ZipEntry
{
    QString name;
    QByteArray data;
    QDateTime time = QDateTime(QDate(2011, 9, 20), QTime(13, 24));
};

// Writes a zip archive with the entries in the given order (deflated), by
// the general writer of zipwriter.h.
bool writeZipArchive(const QString &path, const QList<ZipEntry> &entries);

// An installation medium in a temporary folder: "install/" with the
// configuration and its companions, "products/" with the products' archives.
// Everything goes away with the object.
class TestMedium
{
public:
    TestMedium();

    bool isValid() const { return m_dir.isValid(); }
    // The medium's root with a final separator, as the installer's
    // mediaRoot holds it.
    QString root() const;

    // install/zerninstaller.ini, the text written as it stands (Latin-1).
    void writeConfig(const QString &text) const;
    // Any file below install/ (the definitions file, a check command ...).
    void writeInstallFile(const QString &name, const QString &text) const;
    // products/<productDir>/<archive> with the entries; returns its path.
    QString addArchive(const QString &productDir, const QString &archive, const QList<ZipEntry> &entries) const;

private:
    void writeFile(const QString &relativePath, const QByteArray &bytes) const;

    QTemporaryDir m_dir;
};
