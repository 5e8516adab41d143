/*
 * Tests the helpers that answer Windows-style questions (system version, platform, administrator
 * rights, user, special folders, registry values, free disk space, environment) on a host where
 * ZERN_* environment variables can force their answers and the registry is a JSON store file below
 * ZERN_SYSTEM_ROOT. initTestCase points that root into a temporary folder once, so every registry
 * write and created folder stays inside it. cleanup unsets the forcing variables and deletes the
 * global log after each test. Registry tests write through platform::registry and read back
 * through readRegKey, and the store tests then inspect the store file on disk.
 */
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "platform/environment.h"
#include "platform/registry.h"
#include "tests/support/testfiles.h"
#include "tests/support/unsafefiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using platform::registry::Root;

class TestWinHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void logSystemErrorBlock();
    void windowsVersion_data();
    void windowsVersion();
    void platformName_data();
    void platformName();
    void isAdministrator_data();
    void isAdministrator();
    void userName();
    void specialFolders();
    void readRegKey_data();
    void readRegKey();
    void readRegKeyKeepsValueForUnknownRoot();
    void registryStoreSurvivesReload();
    void corruptStoreIsNotOverwritten();
    void unsafeStoreIsNotRead_data();
    void unsafeStoreIsNotRead();
    void storeKeptPrivateStaysPrivate();
    void freeDiskSpaceOfRealFolders();
    void freeDiskSpaceLimit_data();
    void freeDiskSpaceLimit();
    void freeDiskSpaceFailure();
    void getEnv();

private:
    // Lives for the whole test case and holds the system root, the log and the store copy;
    // QTemporaryDir removes it with all it holds when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestWinHelpers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A system of this test's own: the store and the folders below it.
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("system-root"))));
}

void TestWinHelpers::cleanup()
{
    // Rows set these variables only when their setting is not empty, so they are cleared after
    // every test function and row to let the next one see the host's own answers.
    for (const char *name : {"ZERN_WINDOWS_VERSION", "ZERN_PLATFORM", "ZERN_ADMINISTRATOR", "ZERN_FREE_SPACE"})
        qunsetenv(name);
    // logSystemError writes through this global pointer, and resetting it to null leaves no
    // dangling log for the next test.
    delete logFile;
    logFile = nullptr;
}

void TestWinHelpers::logSystemErrorBlock()
{
    const QString path = m_dir.filePath(QStringLiteral("error.log"));
    logFile = new LogFile(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The size right after construction marks where the test's own blocks begin, so whatever the
    // log writes on creation is skipped.
    const qint64 header = file.size();

    ::logSystemError(EACCES, QStringLiteral("RegCreateKeyEx"));
    ::logSystemError(ENOENT, QStringLiteral("RegSetValue 2"));
    file.seek(header);
    // Each block is two newlines, the padded label with the caller's text, the code in hexadecimal
    // without leading zeros (EACCES 13 gives 0xD, ENOENT 2 gives 0x2), the system's text for that
    // code, and three newlines.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()),
             QStringLiteral("\n\nsysErrMsg:    RegCreateKeyEx\n   (0xD)\n   Permission denied\n\n\n"
                            "\n\nsysErrMsg:    RegSetValue 2\n   (0x2)\n   No such file or directory\n\n\n"));

    delete logFile;
    logFile = nullptr;
    ::logSystemError(EACCES, QStringLiteral("without a log"));  // nothing to write to, no crash
}

void TestWinHelpers::windowsVersion_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("expected");
    // Without the variable, windowsVersion returns 0x601.
    QTest::newRow("stand-in's own") << QByteArray() << 0x601;
    // A dotted setting is read as a major and a minor number, combined as major times 256 plus
    // minor: 5.1 gives 1281, that is 0x501.
    QTest::newRow("dotted") << QByteArray("5.1") << 5 * 256 + 1;
    QTest::newRow("hexadecimal") << QByteArray("0x602") << 0x602;
}

void TestWinHelpers::windowsVersion()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, expected);
    if (!setting.isEmpty())
        qputenv("ZERN_WINDOWS_VERSION", setting);
    QCOMPARE(::windowsVersion(), expected);
}

void TestWinHelpers::platformName_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("64-bit host") << QByteArray() << "win64";
    QTest::newRow("forced 32-bit") << QByteArray("win32") << "win32";
    QTest::newRow("forced 64-bit") << QByteArray("win64") << "win64";
    // An unrecognised setting is ignored and the host's own answer is given.
    QTest::newRow("unknown setting ignored") << QByteArray("amiga") << "win64";
}

void TestWinHelpers::platformName()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, expected);
    // The row with no setting expects win64 from the host itself, which holds only where pointers
    // are eight bytes.
    if (sizeof(void *) != 8 && setting.isEmpty())
        QSKIP("not a 64-bit host");
    if (!setting.isEmpty())
        qputenv("ZERN_PLATFORM", setting);
    QCOMPARE(::platformName(), expected);
    // isWow64 follows platformName: it is true exactly when win64 is reported, forced or not.
    QCOMPARE(::isWow64(), expected == QLatin1String("win64"));
}

void TestWinHelpers::isAdministrator_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<int>("expected");
    // Without the variable the answer follows the effective user ID, 1 for root and 0 otherwise;
    // -1 appears only when forced.
    QTest::newRow("effective user") << QByteArray() << (::geteuid() == 0 ? 1 : 0);
    QTest::newRow("forced no") << QByteArray("0") << 0;
    QTest::newRow("forced error") << QByteArray("-1") << -1;
    QTest::newRow("forced yes") << QByteArray("1") << 1;
}

void TestWinHelpers::isAdministrator()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, expected);
    if (!setting.isEmpty())
        qputenv("ZERN_ADMINISTRATOR", setting);
    QCOMPARE(::isAdministrator(), expected);
}

void TestWinHelpers::userName()
{
    QVERIFY(!::userName().isEmpty());
    QCOMPARE(::userName(), platform::userName());
}

void TestWinHelpers::specialFolders()
{
    const QString root = m_dir.filePath(QStringLiteral("system-root"));
    const QList<std::pair<bool, QString>> desktops{{false, "/user/Desktop"}, {true, "/all-users/Desktop"}};
    for (const auto &[allUsers, tail] : desktops) {
        QString path = QStringLiteral("untouched");
        // The preset text shows that the call overwrites the output, and the folder below the
        // system root exists once the call returns.
        QVERIFY(::desktopFolder(allUsers, path));
        QCOMPARE(path, root + tail);
        QVERIFY(QFileInfo(path).isDir());
    }
    const QList<std::pair<bool, QString>> programs{{false, "/user/applications"},
                                                   {true, "/all-users/applications"}};
    for (const auto &[allUsers, tail] : programs) {
        QString path;
        QVERIFY(::programsFolder(allUsers, path));
        QCOMPARE(path, root + tail);
        QVERIFY(QFileInfo(path).isDir());
    }
    QString path = QStringLiteral("untouched");
    QVERIFY(!::specialFolderPath(0x05, path));  // not one the installer uses
    QCOMPARE(path, QStringLiteral("untouched"));
}

void TestWinHelpers::readRegKey_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    // The fixture below holds HKLM\Software\ZERN\Tools: "" = "default",
    // Path = "/opt/zern", Long1023 and Long1024, Zero = "ab\0cd", and
    // HKCU\Environment: Editor = "vi".
    QTest::newRow("named value") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "Path" << true << "/opt/zern";
    // Key and value names are matched without regard to case.
    QTest::newRow("names ignore case") << "HKEY_LOCAL_MACHINE" << "SOFTWARE\\zern\\tools" << "PATH" << true
                                       << "/opt/zern";
    // Empty path parts from a doubled or a final backslash are ignored.
    QTest::newRow("extra separators") << "HKEY_LOCAL_MACHINE" << "Software\\\\ZERN\\Tools\\" << "Path" << true
                                      << "/opt/zern";
    // An empty value name reads the key's default value.
    QTest::newRow("default value") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "" << true << "default";
    QTest::newRow("other root") << "HKEY_CURRENT_USER" << "Environment" << "Editor" << true << "vi";
    // Each root has its own keys: the path that holds Path under HKEY_LOCAL_MACHINE is not found
    // under HKEY_USERS.
    QTest::newRow("same key, other root") << "HKEY_USERS" << "Software\\ZERN\\Tools" << "Path" << false << "";
    QTest::newRow("missing key") << "HKEY_LOCAL_MACHINE" << "Software\\Nothing" << "Path" << false << "";
    QTest::newRow("missing value") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "None" << false << "";
    // A value of 1023 characters is returned whole, while one of 1024 is reported as not found.
    QTest::newRow("1023 characters fit") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "Long1023" << true
                                         << QString(1023, 'x');
    QTest::newRow("1024 characters do not") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "Long1024"
                                            << false << "";
    // The stored text holds a zero character, and readRegKey returns only what comes before it.
    QTest::newRow("text ends at a zero") << "HKEY_LOCAL_MACHINE" << "Software\\ZERN\\Tools" << "Zero" << true
                                         << "ab";
}

void TestWinHelpers::readRegKey()
{
    QFETCH(QString, root);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    const QString tools = QStringLiteral("Software\\ZERN\\Tools");
    // The fixture is written again for every row; each setter returns 0 on success and an errno
    // value otherwise.
    QCOMPARE(platform::registry::setDefaultValue(Root::LocalMachine, tools, QStringLiteral("default")), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, tools, QStringLiteral("Path"),
                                          QStringLiteral("/opt/zern")), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, tools, QStringLiteral("Long1023"),
                                          QString(1023, 'x')), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, tools, QStringLiteral("Long1024"),
                                          QString(1024, 'x')), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, tools, QStringLiteral("Zero"),
                                          QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), 0);
    QCOMPARE(platform::registry::createKey(Root::CurrentUser, QStringLiteral("Environment")), 0);
    QCOMPARE(platform::registry::setValue(Root::CurrentUser, QStringLiteral("Environment"),
                                          QStringLiteral("Editor"), QStringLiteral("vi")), 0);

    QString value = QStringLiteral("stale");
    QCOMPARE(::readRegKey(root, key, name, value), found);
    // The output starts as "stale", and every row that is not found expects an empty string, so
    // under a known root a miss clears the output.
    QCOMPARE(value, expected);
}

void TestWinHelpers::readRegKeyKeepsValueForUnknownRoot()
{
    // A named value goes only into a key that exists.
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, QStringLiteral("Nowhere\\Key"),
                                          QStringLiteral("x"), QStringLiteral("1")), ENOENT);
    QString value;
    // The failed write left no key Nowhere behind.
    QVERIFY(!::readRegKey(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("Nowhere"), QString(), value));
    QCOMPARE(platform::registry::createKey(Root::LocalMachine, QStringLiteral("Software")), 0);
    // Only the full upper-case root names are accepted: lower case, the short HKLM form and an
    // empty name are all refused even though Software exists.
    for (const char *rootName : {"hkey_local_machine", "HKLM", ""}) {
        QString value = QStringLiteral("stale");
        QVERIFY(!::readRegKey(QString::fromLatin1(rootName), QStringLiteral("Software"), QString(), value));
        // For an unknown root the output keeps its old text, unlike a missing key or value, which
        // clears it.
        QCOMPARE(value, QStringLiteral("stale"));
    }
}

void TestWinHelpers::registryStoreSurvivesReload()
{
    // Key names are data: none of them may become a file or folder.
    const QString odd = QStringLiteral("..\\..\\escape/../x\\Sub");
    QCOMPARE(platform::registry::setDefaultValue(Root::ClassesRoot, odd, QStringLiteral("odd")), 0);
    const QString store = platform::registry::storeFile();
    QVERIFY(QFileInfo(store).isFile());
    // Only registry.json stands in the store's folder, so the dots and slashes in the key name
    // created no file or folder.
    QCOMPARE(QDir(QFileInfo(store).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"registry.json"});

    // Another process reads the file as it is now: a copy read back in place
    // of the store gives the same answers.
    const QString copy = m_dir.filePath(QStringLiteral("store-copy.json"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(store, copy));
    QVERIFY(QFile::remove(store));
    QString value;
    // With the store file gone the read fails, so readRegKey reads the file on each call instead
    // of keeping an earlier copy.
    QVERIFY(!::readRegKey(QStringLiteral("HKEY_CLASSES_ROOT"), odd, QString(), value));
    QVERIFY(QFile::copy(copy, store));
    QVERIFY(::readRegKey(QStringLiteral("HKEY_CLASSES_ROOT"), odd, QString(), value));
    QCOMPARE(value, QStringLiteral("odd"));
}

void TestWinHelpers::corruptStoreIsNotOverwritten()
{
    const QString store = platform::registry::storeFile();
    QFile::remove(store);
    QFile file(store);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not a store");
    file.close();

    // A store that does not parse makes the write fail with EIO, and the read that follows fails
    // too.
    QCOMPARE(platform::registry::setDefaultValue(Root::ClassesRoot, QStringLiteral(".zrn"),
                                                 QStringLiteral("t")), EIO);
    QString value = QStringLiteral("stale");
    QVERIFY(!::readRegKey(QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral(".zrn"), QString(), value));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The unparseable text is still there, so the failed write did not replace it with a fresh
    // store.
    QCOMPARE(file.readAll(), QByteArray("{ not a store"));
    file.close();
    // The store is removed so the tests that follow start without one.
    QVERIFY(QFile::remove(store));
}

void TestWinHelpers::unsafeStoreIsNotRead_data()
{
    QTest::addColumn<UnsafeFile>("kind");
    QTest::addColumn<int>("reason");
    // Each kind maps to the errno that both the write and the read return: ELOOP for a link,
    // EINVAL for a pipe or device, EFBIG for an oversized file.
    QTest::newRow("link to a private file") << UnsafeFile::LinkToPrivateFile << ELOOP;
    QTest::newRow("named pipe") << UnsafeFile::Pipe << EINVAL;
    QTest::newRow("device") << UnsafeFile::Device << EINVAL;
    QTest::newRow("oversized sparse file") << UnsafeFile::Oversized << EFBIG;
}

void TestWinHelpers::unsafeStoreIsNotRead()
{
    // What stands at the store's name in the state folder is read only when
    // it is a plain file of a store's size: nothing is read through a link
    // (least of all copied into the store), and nothing is waited for. The
    // change fails with the reason and leaves the name as it was.
    QFETCH(UnsafeFile, kind);
    QFETCH(int, reason);
    const QString store = platform::registry::storeFile();
    // The store's folder is made first so that the entry can be planted at the store's name.
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    const QString secret = m_dir.filePath(QStringLiteral("private-store.json"));
    const QByteArray privateStore =
        R"({"roots": {"HKEY_CLASSES_ROOT": {"keys": {"secret": {"name": "Secret"}}}}})";
    writeFile(secret, privateStore);
    QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString whyNot;
    if (!plantUnsafeFile(kind, store, secret, whyNot))
        QSKIP(qPrintable(whyNot));
    const PipeUnblocker unblocker(store);
    // Taken before the calls and compared after them, to show that the entry at the store's name
    // is neither replaced nor resized.
    const QFileInfo before(store);

    QCOMPARE(platform::registry::setDefaultValue(Root::ClassesRoot, QStringLiteral(".zrn"), QStringLiteral("t")),
             reason);
    QString value;
    // A read fails with the same errno as the write, so the key held in the private file is never
    // returned.
    QCOMPARE(platform::registry::queryValue(Root::ClassesRoot, QStringLiteral("Secret"), QString(), value), reason);
    const QFileInfo after(store);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(readFile(secret), privateStore);
    // unlink removes the entry itself, be it a link, a pipe or a device node, so the next row can
    // plant its own.
    QVERIFY(::unlink(QFile::encodeName(store).constData()) == 0);
}

void TestWinHelpers::storeKeptPrivateStaysPrivate()
{
    const QString store = platform::registry::storeFile();
    QFile::remove(store);
    QCOMPARE(platform::registry::setDefaultValue(Root::ClassesRoot, QStringLiteral(".zrn"), QStringLiteral("a")), 0);
    // The store is narrowed to owner read and write after the first save.
    QVERIFY(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QCOMPARE(platform::registry::setDefaultValue(Root::ClassesRoot, QStringLiteral(".zrn"), QStringLiteral("b")), 0);
    // The user flags are masked out because Qt sets them from the current user's access. What
    // remains must be exactly owner read and write, so the second save did not widen the mode.
    QCOMPARE(QFileInfo(store).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(QFile::remove(store));
}

void TestWinHelpers::freeDiskSpaceOfRealFolders()
{
    const QStorageInfo storage(m_dir.path());
    // freeDiskSpace reports the mount root with a final slash, so the expected root gets one when
    // QStorageInfo gives none.
    const QString expectedRoot = storage.rootPath().endsWith(QLatin1Char('/'))
                                     ? storage.rootPath() : storage.rootPath() + QLatin1Char('/');
    // An existing folder, and one whose folders do not exist yet (a new
    // installation directory).
    for (const QString &path : {m_dir.path(), m_dir.filePath(QStringLiteral("not/there/yet")),
                                m_dir.filePath(QStringLiteral("not\\there"))}) {
        QString freeText = QStringLiteral("untouched");
        QString root;
        QVERIFY(::freeDiskSpace(path, freeText, root));
        QCOMPARE(root, expectedRoot);
        bool isNumber = false;
        const quint64 megabytes = freeText.toULongLong(&isNumber);
        // freeText holds either a count of whole mebibytes or a dash.
        QVERIFY2(freeText == QLatin1String("-") || isNumber, qPrintable(freeText));
        if (isNumber) {
            // What the user can use, not the blocks kept for root. Other
            // programs write meanwhile: allow some slack.
            const qint64 expected = storage.bytesAvailable() >> 20;
            QVERIFY2(qAbs(qint64(megabytes) - expected) < 1024, qPrintable(freeText));
        }
    }
}

void TestWinHelpers::freeDiskSpaceLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // 999999999999 bytes are 953674 whole MiB: 953674 times 1048576 is 999999668224, and one more
    // MiB would pass the byte count.
    QTest::newRow("one byte below the limit") << QByteArray("999999999999") << "953674";
    // From 10^12 bytes upward the amount is given as a dash.
    QTest::newRow("at the limit") << QByteArray("1000000000000") << "-";
    QTest::newRow("above the limit") << QByteArray("5000000000000") << "-";
    // 2097151 is one byte short of 2 MiB, so it rounds down to 1.
    QTest::newRow("rounded down") << QByteArray("2097151") << "1";
    QTest::newRow("nothing free") << QByteArray("0") << "0";
}

void TestWinHelpers::freeDiskSpaceLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // ZERN_FREE_SPACE forces the byte count that freeDiskSpace converts, and cleanup removes it
    // after each row.
    qputenv("ZERN_FREE_SPACE", bytes);
    QString freeText;
    QString root;
    QVERIFY(::freeDiskSpace(m_dir.path(), freeText, root));
    QCOMPARE(freeText, expected);
}

void TestWinHelpers::freeDiskSpaceFailure()
{
    // The text "fail" makes the query fail, which leaves freeText as it was but still sets the
    // root.
    qputenv("ZERN_FREE_SPACE", "fail");
    QString freeText = QStringLiteral("untouched");
    QString root;
    QVERIFY(!::freeDiskSpace(m_dir.path(), freeText, root));
    QCOMPARE(freeText, QStringLiteral("untouched"));
    QVERIFY(root.endsWith(QLatin1Char('/')));  // the root is set in every case
}

void TestWinHelpers::getEnv()
{
    qputenv("ZERN_TEST_EMPTY", "");
    qunsetenv("ZERN_TEST_UNSET");
    qputenv("ZERN_TEST_SET", "value");
    // A variable set to an empty value reads the same as one that is not set at all.
    QCOMPARE(::getEnv(QStringLiteral("ZERN_TEST_EMPTY")), QString());
    QCOMPARE(::getEnv(QStringLiteral("ZERN_TEST_UNSET")), QString());
    QCOMPARE(::getEnv(QStringLiteral("ZERN_TEST_SET")), QStringLiteral("value"));
}

QTEST_MAIN(TestWinHelpers)
#include "tst_winhelpers.moc"
