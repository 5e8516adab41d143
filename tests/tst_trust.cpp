/*
 * Checks the platform trust rules a run with administrator rights uses to refuse paths that
 * another user could change. whyAnotherUserCanChange walks a path and names the first owner or
 * permission bits at fault. HeldFolder::take and takeNearest walk a path, optionally making
 * missing folders, and hold what they reach; below() continues a walk from a folder already held.
 * Most slots skip without root, including every one that hands entries to the user nobody through
 * giveToAnotherUser, while onlyARootRunJudges runs only without root. The data rows build the same
 * small tree of folders, a file and links inside a temporary folder, and compare only the end of
 * the reason text, so the random temporary prefix does not matter.
 */
#include "platform/heldfolder.h"
#include "platform/systemstate.h"
#include "platform/trust.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    void heldFolders_data();
    void heldFolders();
    void madeFoldersHaveTheirBits();
    void theNearestFolderIsHeld();
    void aHeldFolderStaysWhatWasJudged();
    void onlyARootRunJudges();
    void administratorStateIsInRootsHome();
};

void TestTrust::administratorRightsAreTheRealOnes()
{
    // The variable is set to the opposite of the real effective uid. The result must still follow
    // geteuid, so the variable can neither grant the rights nor take them away.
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

    // A row expects an empty result only when no entry from the root down to the checked one is
    // changeable by another user. Otherwise the reason ends with the quoted path at fault and why.
    QTest::newRow("own folders") << false << 0755 << "a/b/f" << true << "";
    QTest::newRow("the entry itself another user's") << true << 0755 << "a" << true
                                                     << "/a\" belongs to another user (nobody)";
    QTest::newRow("a folder above another user's") << true << 0755 << "a/b/f" << true
                                                    << "/a\" belongs to another user (nobody)";
    QTest::newRow("writable by others above") << false << 0777 << "a/b" << true << "/a\" is writable by other users";
    QTest::newRow("writable by the group above") << false << 0775 << "a/b/f" << true
                                                 << "/a\" is writable by its group";
    // The sticky bit on a root-owned folder stops others from renaming or removing root's entries
    // in it, so passing through it is accepted. As the checked entry itself it is still faulted,
    // because others can write in it.
    QTest::newRow("root's sticky folder above") << false << 01777 << "a/b/f" << true << "";
    QTest::newRow("root's sticky folder itself") << false << 01777 << "a" << true << "/a\" is writable by other users";
    // Stickiness is of no help when the folder is not root's: owned by nobody, it is faulted for
    // its owner.
    QTest::newRow("another user's sticky folder above") << true << 01777 << "a/b" << true
                                                        << "/a\" belongs to another user (nobody)";
    // Missing parts are judged by what exists above them, and a path continuing below the file
    // a/b/f is not faulted either.
    QTest::newRow("missing below own folders") << false << 0755 << "a/b/new/deeper" << true << "";
    QTest::newRow("below a file") << false << 0755 << "a/b/f/deeper" << true << "";
    QTest::newRow("missing below a folder writable by others") << false << 0777 << "a/new" << true
                                                               << "/a\" is writable by other users";
    // With Followed, the final link l is judged at its target a/b/f, below a folder owned by
    // nobody. With AsItIs it is judged as the link itself, in the test's own folder. Earlier links
    // on the way are followed in both modes: s/b resolves through s to a/b, so the fault is
    // reported at the real path /a.
    QTest::newRow("a followed link judged where it leads") << true << 0755 << "l" << true
                                                           << "/a\" belongs to another user (nobody)";
    QTest::newRow("a link used as it is") << true << 0755 << "l" << false << "";
    QTest::newRow("a link on the way is always followed") << false << 0777 << "s/b" << false
                                                          << "/a\" is writable by other users";
    // The link t is followed, and /tmp, as the checked entry, is reported under its own path.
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
    // a/b gets fixed bits so they do not depend on the umask at the time it was made; only a
    // varies from row to row.
    QVERIFY(QFile::setPermissions(dir.filePath("a/b"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // chmod is used here because the sticky bit in 01777 has no QFile permission flag.
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("a")).constData(), mode_t(mode)) == 0);
    if (otherOwner)
        giveToAnotherUser(dir.filePath("a"));

    const QString found = platform::whyAnotherUserCanChange(
        dir.filePath(checked), followed ? platform::FinalLink::Followed : platform::FinalLink::AsItIs);
    // Only the tail is compared, because the head of the reason carries the random temporary path.
    if (reason.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.endsWith(reason), qPrintable(found));
}

void TestTrust::whatTheRunMakesIsNotOthersToChange()
{
    if (::geteuid() != 0)
        QSKIP("Only a run with administrator rights narrows its umask");
    // With umask 002, new folders would keep group write. keepWhatTheRunMakesFromOthers must
    // narrow the mask to 022, which umask(before) reads back while restoring the old mask. mkpath
    // then gives 0777 less 022, so made/deeper ends up 0755.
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

void TestTrust::heldFolders_data()
{
    // Below the test's own folder (root's, 0700, in /tmp): "a" with the
    // given owner and bits, "a/b" root's 0755 folder, "a/b/f" root's file,
    // "l" a link to "a/b", "s" a relative one to "a", "o" a link of
    // another user's to "a/b", "t" one to "/tmp".
    QTest::addColumn<bool>("otherOwner"); // "a" belongs to nobody
    QTest::addColumn<int>("mode");        // of "a"
    QTest::addColumn<QString>("taken");
    QTest::addColumn<bool>("make");
    QTest::addColumn<QString>("reason");  // the end of the reason; empty: held
    QTest::addColumn<QStringList>("made");

    // made lists, parent first, the folders take is expected to create. Every refused row expects
    // none, because a refused walk must leave nothing behind.
    QTest::newRow("own folders") << false << 0755 << "a/b" << false << "" << QStringList();
    QTest::newRow("made below own folders") << false << 0755 << "a/b/new/deeper" << true << ""
                                            << QStringList{"a/b/new", "a/b/new/deeper"};
    // With Missing::Refused, a missing part fails with its open error. With Made, a file in the
    // way still fails, since it cannot be opened as a folder.
    QTest::newRow("missing, not made") << false << 0755 << "a/b/new" << false
                                       << "/a/b/new\" cannot be opened: No such file or directory" << QStringList();
    QTest::newRow("a file on the way") << false << 0755 << "a/b/f/deeper" << true
                                       << "/a/b/f\" cannot be opened: Not a directory" << QStringList();
    QTest::newRow("another user's folder itself") << true << 0755 << "a" << false
                                                  << "/a\" belongs to another user (nobody)" << QStringList();
    // The walk is refused at /a before anything is made below it.
    QTest::newRow("another user's folder above") << true << 0755 << "a/b/new" << true
                                                 << "/a\" belongs to another user (nobody)" << QStringList();
    QTest::newRow("writable by others above") << false << 0777 << "a/b" << false
                                              << "/a\" is writable by other users" << QStringList();
    QTest::newRow("writable by the group, made below") << false << 0775 << "a/new" << true
                                                       << "/a\" is writable by its group" << QStringList();
    // A root-owned sticky folder can be passed through and can receive made folders, but as the
    // held folder itself it is refused.
    QTest::newRow("root's sticky folder above") << false << 01777 << "a/b" << false << "" << QStringList();
    QTest::newRow("made in root's sticky folder") << false << 01777 << "a/new" << true << ""
                                                  << QStringList{"a/new"};
    QTest::newRow("root's sticky folder itself") << false << 01777 << "a" << false
                                                 << "/a\" is writable by other users" << QStringList();
    // l is followed to a/b, so made names the real location a/b/new, not l/new.
    QTest::newRow("an own link followed") << false << 0755 << "l/new" << true << "" << QStringList{"a/b/new"};
    QTest::newRow("a link judged where it leads") << true << 0755 << "l" << false
                                                  << "/a\" belongs to another user (nobody)" << QStringList();
    QTest::newRow("a relative link") << false << 0755 << "s/b" << false << "" << QStringList();
    // o is a link owned by nobody. It is refused as /o even though its target is root's a/b, while
    // l, root's link to the same folder, is held.
    QTest::newRow("another user's link") << false << 0755 << "o" << false
                                         << "/o\" belongs to another user (nobody)" << QStringList();
    QTest::newRow("a link to the shared temporary folder") << false << 0755 << "t" << false
                                                           << "\"/tmp\" is writable by other users" << QStringList();
    // path() is compared with cleanPath, so a/../a/b is expected back as a/b.
    QTest::newRow("a way up and down again") << false << 0755 << "a/../a/b" << false << "" << QStringList();
}

void TestTrust::heldFolders()
{
    QFETCH(bool, otherOwner);
    QFETCH(int, mode);
    QFETCH(QString, taken);
    QFETCH(bool, make);
    QFETCH(QString, reason);
    QFETCH(QStringList, made);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    QTemporaryDir dir(QDir::tempPath() + "/held-XXXXXX");
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("a/b/f"), "root's");
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("a/b")).constData(), 0755) == 0);
    QVERIFY(QFile::link(dir.filePath("a/b"), dir.filePath("l")));
    QVERIFY(QFile::link(dir.filePath("a/b"), dir.filePath("o")));
    // Only the link o is handed to nobody; its target a/b stays root's.
    giveToAnotherUser(dir.filePath("o"));
    QVERIFY(QFile::link("/tmp", dir.filePath("t")));
    QVERIFY(::symlink("a", QFile::encodeName(dir.filePath("s")).constData()) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("a")).constData(), mode_t(mode)) == 0);
    if (otherOwner)
        giveToAnotherUser(dir.filePath("a"));

    QString found;
    const platform::HeldFolder held = platform::HeldFolder::take(
        dir.filePath(taken), make ? platform::HeldFolder::Missing::Made : platform::HeldFolder::Missing::Refused,
        found);
    // The two folders that rows with make would create, a/b/new and a/new, must both be absent
    // after a refusal.
    if (!reason.isEmpty()) {
        QVERIFY2(found.endsWith(reason), qPrintable(found));
        QVERIFY(!held.isHeld());
        // What a refused walk would have made is not there.
        QVERIFY(!QFileInfo::exists(dir.filePath("a/b/new")) && !QFileInfo::exists(dir.filePath("a/new")));
        return;
    }
    QVERIFY2(found.isEmpty(), qPrintable(found));
    QVERIFY(held.isHeld());
    // path() keeps the path as given, only cleaned, with links unresolved. For l/new it ends in
    // l/new, while madeFolders names a/b/new. folder() must open that same place.
    QCOMPARE(held.path(), QDir::cleanPath(dir.filePath(taken)));
    QStringList expected;
    for (const QString &folder : made)
        expected << dir.filePath(folder);
    QCOMPARE(held.madeFolders(), expected);
    QVERIFY(held.folder().isAt(dir.filePath(taken)));
}

void TestTrust::madeFoldersHaveTheirBits()
{
    if (::geteuid() != 0)
        QSKIP("Only a run with administrator rights gives made folders their bits");
    QTemporaryDir dir(QDir::tempPath() + "/held-XXXXXX");
    QVERIFY(dir.isValid());
    // A default ACL on the parent would give what is made below it other
    // bits than the umask leaves: the group's write and another user's.
    const QString parent = dir.filePath("acl");
    QVERIFY(QDir().mkpath(parent));
    // The default ACL grants nobody and the group rwx on whatever is made below. Without ACL
    // support the test cannot show anything, so it skips.
    const int acl = QProcess::execute("setfacl", {"-d", "-m", "u:nobody:rwx,g::rwx,m::rwx", parent});
    if (acl != 0)
        QSKIP("No default ACLs here (setfacl missing or the file system has none)");
    // A umask of 0 removes the usual mask, so only take itself can bring the made folders down to
    // 0755.
    const mode_t before = ::umask(0);
    QString reason;
    const platform::HeldFolder held =
        platform::HeldFolder::take(parent + "/made/deeper", platform::HeldFolder::Missing::Made, reason);
    ::umask(before);
    QVERIFY2(held.isHeld(), qPrintable(reason));
    for (const QString &folder : {parent + "/made", parent + "/made/deeper"}) {
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 07777), 0755);
        // Called with one argument, whyAnotherUserCanChange uses its default treatment of the
        // final link.
        QCOMPARE(platform::whyAnotherUserCanChange(folder), QString());
    }
}

void TestTrust::theNearestFolderIsHeld()
{
    QTemporaryDir dir(QDir::tempPath() + "/held-XXXXXX");
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("a")));
    QStringList missing;
    QString reason;
    // takeNearest holds the deepest existing folder, a, and returns the missing names in order
    // without making anything.
    const platform::HeldFolder nearest = platform::HeldFolder::takeNearest(dir.filePath("a/new/deeper"), missing, reason);
    QVERIFY2(nearest.isHeld(), qPrintable(reason));
    QCOMPARE(nearest.path(), dir.filePath("a"));
    QCOMPARE(missing, QStringList({"new", "deeper"}));
    QVERIFY(!QFileInfo::exists(dir.filePath("a/new")));

    // What is made later is made where the nearest folder was held, even
    // once its path names another folder.
    QVERIFY(QDir(dir.path()).rename("a", "moved"));
    QVERIFY(QDir().mkpath(dir.filePath("a")));
    const platform::HeldFolder made = nearest.below(missing, platform::HeldFolder::Missing::Made, reason);
    QVERIFY2(made.isHeld(), qPrintable(reason));
    QVERIFY(QFileInfo(dir.filePath("moved/new/deeper")).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath("a/new")));
    QCOMPARE(made.madeFolders(), QStringList({dir.filePath("a/new"), dir.filePath("a/new/deeper")}));

    // When the whole path exists, nothing is missing and the path itself is held.
    const platform::HeldFolder whole = platform::HeldFolder::takeNearest(dir.filePath("moved/new"), missing, reason);
    QVERIFY(whole.isHeld());
    QVERIFY(missing.isEmpty());
    QCOMPARE(whole.path(), dir.filePath("moved/new"));
    writeFile(dir.filePath("file"), "x");
    // A file where a folder is needed fails with the open error for the file, not for the missing
    // part below it.
    QVERIFY(!platform::HeldFolder::takeNearest(dir.filePath("file/new"), missing, reason).isHeld());
    QVERIFY2(reason.endsWith("/file\" cannot be opened: Not a directory"), qPrintable(reason));
}

void TestTrust::aHeldFolderStaysWhatWasJudged()
{
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    QTemporaryDir dir(QDir::tempPath() + "/held-XXXXXX");
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("prod")));
    QString reason;
    const platform::HeldFolder held =
        platform::HeldFolder::take(dir.filePath("prod"), platform::HeldFolder::Missing::Refused, reason);
    // whyNotTrusted judges the held folder again and is empty right after a successful take.
    QVERIFY2(held.isHeld() && held.whyNotTrusted().isEmpty(), qPrintable(reason));
    // Another user's folder made below it is refused as it is entered.
    QVERIFY(QDir().mkpath(dir.filePath("prod/bin")));
    // bin is made after the take and then given to nobody with 0755. below() refuses it when it
    // enters bin.
    giveToAnotherUser(dir.filePath("prod/bin"), 0755);
    QVERIFY(!held.below({"bin"}, platform::HeldFolder::Missing::Made, reason).isHeld());
    QVERIFY2(reason.endsWith("/prod/bin\" belongs to another user (nobody)"), qPrintable(reason));
    // A folder that became another user's to change is judged as it is now.
    QVERIFY(::chmod(QFile::encodeName(dir.filePath("prod")).constData(), 0777) == 0);
    QVERIFY(held.whyNotTrusted().endsWith("/prod\" is writable by other users"));
}

void TestTrust::onlyARootRunJudges()
{
    if (::geteuid() == 0)
        QSKIP("A run as root judges");
    QTemporaryDir dir;
    // Without root, a folder anyone can write in is still taken with a child made in it, and
    // whyThisRunMayNotTrust finds nothing.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    QString reason;
    QVERIFY(platform::HeldFolder::take(dir.filePath("new"), platform::HeldFolder::Missing::Made, reason).isHeld());
    QCOMPARE(platform::whyThisRunMayNotTrust(dir.path()), QString());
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
    // HOME and XDG_DATA_HOME name another user's home here, yet the result must come from root's
    // entry in the password database.
    const QString state = platform::systemStateDirectory();
    qputenv("ZERN_SYSTEM_ROOT", systemRoot);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", data);
    if (data.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    const passwd *root = ::getpwuid(0);
    QVERIFY(root);
    // The expected path is root's home plus .local/share, cleaned, then zern-system; a home of
    // /root gives /root/.local/share/zern-system.
    QCOMPARE(state, QDir::cleanPath(QFile::decodeName(root->pw_dir) + "/.local/share") + "/zern-system");
}

QTEST_GUILESS_MAIN(TestTrust)
#include "tst_trust.moc"
