/*
 * Small file operations for tests on POSIX. The writing and ownership helpers report failure
 * through the running QTest test and return; the readers answer with an empty or sentinel value
 * instead. Others clear logs from /tmp, take log names in a folder with links, or run
 * desktop-file-validate.
 */
#include "tests/support/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // QVERIFY2 and QCOMPARE return from this void function on failure, so nothing is written once
    // open fails.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), qint64(content.size()));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readTextFile(const QString &path)
{
    return QString::fromLocal8Bit(readFile(path));
}

QString takeSystemTemporaryLog(const QString &prefix, const QString &marker)
{
    QString found;
    // Only regular files directly in /tmp match. Every one holding marker is removed, and when
    // several do, the text of the last in entryList order is returned.
    const QStringList names =
        QDir(QStringLiteral("/tmp")).entryList(QStringList{prefix + QLatin1Char('*')}, QDir::Files);
    for (const QString &name : names) {
        const QString path = QStringLiteral("/tmp/") + name;
        const QString text = readTextFile(path);
        if (text.contains(marker)) {
            found = text;
            QFile::remove(path);
        }
    }
    return found;
}

QStringList takeNumberedLogNames(const QString &folder, const QString &program, int seconds, const QString &target)
{
    QStringList names;
    const QDateTime now = QDateTime::currentDateTime();
    // From a second before now: the clock may turn between here and the
    // program's start.
    for (int second = -1; second < seconds; ++second) {
        const QString stem = program + QStringLiteral("__")
                             + now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
        for (int number = 0; number <= 99; ++number) {
            // Number 0 gives the bare stem with ".log"; numbers 1 to 99 add "-1" to "-99" before
            // it.
            const QString name = stem + (number == 0 ? QString() : QLatin1Char('-') + QString::number(number))
                                 + QStringLiteral(".log");
            // QFile::link fails when the name already exists. The function stops at the first
            // failure and returns the names taken so far, which stay in place.
            if (!QFile::link(target, folder + QLatin1Char('/') + name)) {
                QTest::qFail(qPrintable(QStringLiteral("cannot take %1").arg(name)), __FILE__, __LINE__);
                return names;
            }
            names << name;
        }
    }
    return names;
}

quint32 permissionsOf(const QString &path)
{
    struct stat info {};
    // lstat reads a link's own mode, and the mask drops the file-type bits; after the mask no real
    // mode can reach 0xffffffff.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? quint32(info.st_mode & 07777) : 0xffffffffu;
}

void giveToAnotherUser(const QString &path, int permissions)
{
    const QByteArray encoded = QFile::encodeName(path);
    // The same id is given as owner and group; giving a file to another user needs root.
    QVERIFY2(::lchown(encoded.constData(), anotherUserId, anotherUserId) == 0, qPrintable(path));
    if (permissions >= 0)
        QVERIFY2(::chmod(encoded.constData(), mode_t(permissions)) == 0, qPrintable(path));
}

std::optional<QString> desktopEntryComplaints(const QString &path)
{
    // nullopt is kept apart from an empty string, which means the tool accepted the file.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {path});
    if (!process.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A crash or a non-zero exit counts as a complaint even without output, reported as "refused";
    // a zero exit may still return warnings or hints as text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("refused") : output;
    return output;
}
