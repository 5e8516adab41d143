#include "platform/systemstate.h"
#include "platform/trust.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// What a run with administrator rights takes for another user's to change.
class TestTrust : public QObject
{
    Q_OBJECT

private slots:
    void administratorRightsAreTheRealOnes();
    void anotherUsersToChange_data();
    void anotherUsersToChange();
    void whatTheRunMakesIsNotOthersToChange();
    void administratorStateIsInRootsHome();
};

void TestTrust::administratorRightsAreTheRealOnes()
{
    qputenv("ZERN_ADMINISTRATOR", ::geteuid() == 0 ? "0" : "1");
    QCOMPARE(platform::runsWithAdministratorRights(), ::geteuid() == 0);
    qunsetenv("ZERN_ADMINISTRATOR");
}

void TestTrust::anotherUsersToChange_data()
{
    // Below the test's own folder (root's, 0700, in /tmp): "a" with the
    // given owner and bits, "a/b" root's 0755 folder, "a/b/f" root's file,
    // "l" a link to "a/b/f", "s" a relative one to "a" and "t" one to "/tmp".
    QTest::addColumn<bool>("otherOwner");  // "a" belongs to nobody
    QTest::addColumn<int>("mode");         // of "a"
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("reason");   // the end of the text at fault; empty: nobody else can change it

    QTest::newRow("own folders") << false << 0755 << "a/b/f" << true << "";
    QTest::newRow("the entry itself another user's") << true << 0755 << "a" << true
                                                     << "/a\" belongs to another user (65534)";
    QTest::newRow("a folder above another user's") << true << 0755 << "a/b/f" << true
                                                    << "/a\" belongs to another user (65534)";
    QTest::newRow("writable by others above") << false << 0777 << "a/b" << true << "/a\" is writable by other users";
    QTest::newRow("writable by the group above") << false << 0775 << "a/b/f" << true
                                                 << "/a\" is writable by its group";
    QTest::newRow("root's sticky folder above") << false << 01777 << "a/b/f" << true << "";
    QTest::newRow("root's sticky folder itself") << false << 01777 << "a" << true << "/a\" is writable by other users";
    QTest::newRow("another user's sticky folder above") << true << 01777 << "a/b" << true
                                                        << "/a\" belongs to another user (65534)";
    QTest::newRow("missing below own folders") << false << 0755 << "a/b/new/deeper" << true << "";
    QTest::newRow("below a file") << false << 0755 << "a/b/f/deeper" << true << "";
    QTest::newRow("missing below a folder writable by others") << false << 0777 << "a/new" << true
                                                               << "/a\" is writable by other users";
    QTest::newRow("a followed link judged where it leads") << true << 0755 << "l" << true
                                                           << "/a\" belongs to another user (65534)";
    QTest::newRow("a link used as it is") << true << 0755 << "l" << false << "";
    QTest::newRow("a link on the way is always followed") << false << 0777 << "s/b" << false
                                                          << "/a\" is writable by other users";
    QTest::newRow("the shared temporary folder itself") << false << 0755 << "t" << true
                                                        << "\"/tmp\" is writable by other users";
}

void TestTrust::anotherUsersToChange()
{
    QFETCH(bool, otherOwner);
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(bool, followed);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    // In /tmp itself, whatever TMPDIR names: the rows expect the folders
    // above the test's own to be root's, as /tmp and / are.
    QTemporaryDir dir("/tmp/trust-XXXXXX");
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("a/b/f"), "root's");
    QVERIFY(QFile::link(dir.filePath("a/b/f"), dir.filePath("l")));
    QVERIFY(QFile::link("/tmp", dir.filePath("t")));
    QVERIFY(::symlink("a", QFile::encodeName(dir.filePath("s")).constData()) == 0);
    QVERIFY(QFile::setPermissions(dir.filePath("a/b"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("a")).constData(), mode_t(mode)) == 0);
    if (otherOwner)
        giveToAnotherUser(dir.filePath("a"));

    const QString found = platform::whyAnotherUserCanChange(
        dir.filePath(checked), followed ? platform::FinalLink::Followed : platform::FinalLink::AsItIs);
    if (reason.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.endsWith(reason), qPrintable(found));
}

void TestTrust::whatTheRunMakesIsNotOthersToChange()
{
    if (::geteuid() != 0)
        QSKIP("Only a run with administrator rights narrows its umask");
    const mode_t before = ::umask(002);
    platform::keepWhatTheRunMakesFromOthers();
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("made/deeper")));
    const mode_t after = ::umask(before);
    QCOMPARE(int(after), 022);
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(dir.filePath("made/deeper")).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 07777), 0755);
}

void TestTrust::administratorStateIsInRootsHome()
{
    if (::geteuid() != 0)
        QSKIP("Only a run with administrator rights ignores HOME for its state");
    // A root run that kept the invoking user's environment.
    const QByteArray systemRoot = qgetenv("ZERN_SYSTEM_ROOT");
    const QByteArray home = qgetenv("HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qunsetenv("ZERN_SYSTEM_ROOT");
    qputenv("HOME", "/home/somebody");
    qputenv("XDG_DATA_HOME", "/home/somebody/.local/share");
    const QString state = platform::systemStateDirectory();
    qputenv("ZERN_SYSTEM_ROOT", systemRoot);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", data);
    if (data.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    const passwd *root = ::getpwuid(0);
    QVERIFY(root);
    QCOMPARE(state, QDir::cleanPath(QFile::decodeName(root->pw_dir) + "/.local/share") + "/zern-system");
}

QTEST_GUILESS_MAIN(TestTrust)
#include "tst_trust.moc"
