#include "platform/desktop.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

// The help page goes to the desktop's opener, found in PATH: which opener a
// run starts, with which arguments, and with which environment.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opener_data();
    void opener();

private:
    // The recorder as the opener in the folder `name` below the test's own.
    QString plantOpener(const QString &name);

    QTemporaryDir m_dir;
    QByteArray m_path;
    QString m_workingDirectory;
};

void TestDesktop::init()
{
    QVERIFY(m_dir.isValid());
    m_path = qgetenv("PATH");
    m_workingDirectory = QDir::currentPath();
}

void TestDesktop::cleanup()
{
    qputenv("PATH", m_path);
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "DISPLAY"})
        qunsetenv(name);
    QDir::setCurrent(m_workingDirectory);
}

QString TestDesktop::plantOpener(const QString &name)
{
    const QString folder = m_dir.filePath(QStringLiteral("%1/%2").arg(QTest::currentDataTag(), name));
    const QString opener = folder + QStringLiteral("/xdg-open");
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral(ZERN_ARGV_RECORDER), opener))
        return QString();
    return opener;
}

void TestDesktop::opener_data()
{
    // The folders that hold the recorder as the opener, in PATH's order
    // ("." for the working directory, which holds one then), the one of
    // them that another user owns, the one whose opener must start (none
    // when nothing may), and whether the case needs a run as root.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("othersFolder");
    QTest::addColumn<QString>("startedIn");
    QTest::addColumn<bool>("needsRoot");
    QTest::newRow("a folder with a blank") << QStringList{"my tools"} << "" << "my tools" << false;
    QTest::newRow("a trusted folder") << QStringList{"bin"} << "" << "bin" << true;
    QTest::newRow("another user's folder") << QStringList{"theirs"} << "theirs" << "" << true;
    QTest::newRow("another user's folder first") << QStringList{"theirs", "bin"} << "theirs" << "bin" << true;
    QTest::newRow("the working directory") << QStringList{"."} << "" << "" << true;
}

void TestDesktop::opener()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, othersFolder);
    QFETCH(QString, startedIn);
    QFETCH(bool, needsRoot);
    const bool root = ::geteuid() == 0;
    if (needsRoot && !root)
        QSKIP("Needs root: only a run with administrator rights judges the opener and resets its environment");

    const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QStringList path;
    QStringList openers;
    for (const QString &folder : std::as_const(folders)) {
        const QString opener = plantOpener(folder == QLatin1String(".") ? QStringLiteral("work") : folder);
        QVERIFY(!opener.isEmpty());
        openers << opener;
        if (folder == QLatin1String(".")) {
            QVERIFY(QDir::setCurrent(QFileInfo(opener).path()));
            path << folder;
        } else {
            path << QFileInfo(opener).path();
        }
        if (folder == othersFolder)
            giveToAnotherUser(QFileInfo(opener).path());
    }
    qputenv("PATH", QFile::encodeName(path.join(QLatin1Char(':'))));
    // The invoking user's settings, as a privileged run may have kept them.
    qputenv("HOME", QFile::encodeName(base + QStringLiteral("/invoker")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/invoker/.config")));
    qputenv("DISPLAY", ":77");

    const QString page = base + QStringLiteral("/help pages/wwhelp.htm");
    const bool started = platform::openWithDesktop(page);
    QCOMPARE(started, !startedIn.isEmpty());
    if (!started) {
        // Nothing starts late either.
        QTest::qWait(500);
        for (const QString &opener : std::as_const(openers))
            QVERIFY2(!QFileInfo::exists(opener + QStringLiteral(".argv")), qPrintable(opener));
        return;
    }

    const QString opener = base + QLatin1Char('/') + startedIn + QStringLiteral("/xdg-open");
    const QString record = opener + QStringLiteral(".argv");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    for (const QString &other : std::as_const(openers)) {
        if (other != opener)
            QVERIFY2(!QFileInfo::exists(other + QStringLiteral(".argv")), qPrintable(other));
    }
    QStringList arguments = QString::fromLocal8Bit(readFile(record)).split(QChar(0));
    QCOMPARE(arguments.takeLast(), QString());
    QCOMPARE(arguments, QStringList({opener, QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)}));
    QVERIFY(arguments.last().contains(QLatin1String("help%20pages")));

    QStringList environment = QString::fromLocal8Bit(readFile(record + QStringLiteral(".environment"))).split(QChar(0));
    QCOMPARE(environment.takeLast(), QString());
    if (!root) {
        // A run of the user's own keeps the user's settings.
        QVERIFY(environment.contains(QStringLiteral("XDG_CONFIG_HOME=%1/invoker/.config").arg(base)));
        return;
    }
    const passwd *account = ::getpwuid(0);
    QVERIFY(account);
    const QString rootName = QFile::decodeName(account->pw_name);
    QVERIFY2(environment.contains(QStringLiteral("HOME=") + QFile::decodeName(account->pw_dir)),
             qPrintable(environment.join(QLatin1Char(' '))));
    QVERIFY(environment.contains(QStringLiteral("USER=") + rootName));
    QVERIFY(environment.contains(QStringLiteral("LOGNAME=") + rootName));
    QVERIFY(environment.contains(QStringLiteral("PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin")));
    QVERIFY(environment.contains(QStringLiteral("DISPLAY=:77")));
    for (const QString &variable : std::as_const(environment))
        QVERIFY2(!variable.startsWith(QLatin1String("XDG_CONFIG_HOME=")), qPrintable(variable));
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
