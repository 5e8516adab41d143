/*
 * Tests the path helpers from foundation/pathhelpers.h, each data-driven slot pairing a _data
 * function that fills rows with a function that reads them back through QFETCH. Each test builds
 * its fixture inside a fresh QTemporaryDir, so the folders, files, links and pipes it makes go
 * away when the object leaves scope. Tests that read TMPDIR save the variable first and put the
 * saved value back straight after the call, before any check that could end the test early. The
 * temporary-directory test changes ownership of a folder, so it runs only as root and skips
 * otherwise.
 */
#include "foundation/pathhelpers.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestPathHelpers : public QObject
{
    Q_OBJECT
private slots:
    void normalizePath_data();
    void normalizePath();
    void makeDirectoryPath();
    void nearestExistingDir_data();
    void nearestExistingDir();
    void tempPath_data();
    void tempPath();
    void settledTemporaryDirectory_data();
    void settledTemporaryDirectory();
    void isDirectoryEmpty_data();
    void isDirectoryEmpty();
    void isDirectoryWritable();
    void probeTakesTheNextFreeName();
};

// The rows show the rules: blanks just before a separator or at the end are removed, a blank just
// after a separator stays, backslashes become slashes, and a trailing slash is added unless
// dropLast is set. Empty input stays empty either way. For example "/a   /b   \\c" with dropLast
// gives "/a/b/c".
void TestPathHelpers::normalizePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dropLast");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blank before separator") << "/opt/Program Files /Foo" << false << "/opt/Program Files/Foo/";
    QTest::newRow("drop last") << "/opt/Program Files /Foo" << true << "/opt/Program Files/Foo";
    QTest::newRow("trailing blanks") << "/opt/Foo  " << false << "/opt/Foo/";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("empty, drop last") << "" << true << "";
    QTest::newRow("already normal") << "/opt/Foo/" << false << "/opt/Foo/";
    QTest::newRow("blank after separator stays") << "/ Foo" << false << "/ Foo/";
    QTest::newRow("backslashes become native") << "D:\\my cd \\" << false << "D:/my cd/";
    QTest::newRow("mixed separators") << "..\\..\\cd/x" << false << "../../cd/x/";
    QTest::newRow("default media root") << "../.." << false << "../../";
    QTest::newRow("runs of blanks") << "/a   /b   \\c" << true << "/a/b/c";
}

void TestPathHelpers::normalizePath()
{
    QFETCH(QString, path);
    QFETCH(bool, dropLast);
    QFETCH(QString, expected);
    QCOMPARE(::normalizePath(path, dropLast), expected);
}

void TestPathHelpers::makeDirectoryPath()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());

    // Both the root and a folder that already exists give false, so true means the call made at
    // least one new folder.
    QVERIFY(!::makeDirectoryPath(QDir(QStringLiteral("/"))));
    QVERIFY(!::makeDirectoryPath(QDir(base.path())));  // exists already

    const QString deep = base.path() + QStringLiteral("/a/b/c");
    QVERIFY(::makeDirectoryPath(QDir(deep)));
    QVERIFY(QFileInfo(deep).isDir());

    // A file where a parent folder must be: nothing can be created.
    QFile blocker(base.path() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The regular file named "file" stands where the first missing parent should go, so creating
    // "file/sub/dir" has to fail.
    QVERIFY(!::makeDirectoryPath(QDir(base.path() + QStringLiteral("/file/sub/dir"))));

    // A path naming no folder of its own ends, it does not recurse forever.
    QVERIFY(!::makeDirectoryPath(QDir(QStringLiteral("."))));
}

void TestPathHelpers::nearestExistingDir_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exists") << "Program Files" << "Program Files";
    QTest::newRow("missing below") << "Program Files/New/Sub" << "Program Files";
    QTest::newRow("backslashes") << "Program Files\\New\\Sub" << "Program Files";
}

void TestPathHelpers::nearestExistingDir()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("Program Files")));
    QString path = base.path() + QLatin1Char('/') + relative;
    // For backslash rows the joint after the base is a backslash too, so the whole tail uses
    // backslashes. The expected result still uses slashes, so nearestExistingDir turns separators
    // around before it walks upward.
    if (relative.contains(QLatin1Char('\\')))
        path = base.path() + QLatin1Char('\\') + relative;
    QCOMPARE(::nearestExistingDir(path), base.path() + QLatin1Char('/') + expected);
}

void TestPathHelpers::tempPath_data()
{
    QTest::addColumn<QString>("tmpdir");
    QTest::addColumn<QString>("expected");
    // A null QString marks the row where TMPDIR is unset rather than empty. The result then falls
    // back to "/tmp/", and in every row it ends with a separator.
    QTest::newRow("unset") << QString() << "/tmp/";
    QTest::newRow("set") << "/var/tmp/zern" << "/var/tmp/zern/";
    QTest::newRow("with separator") << "/var/tmp/zern/" << "/var/tmp/zern/";
}

void TestPathHelpers::tempPath()
{
    QFETCH(QString, tmpdir);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("TMPDIR");
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir.toLocal8Bit());
    const QString result = ::tempPath();
    // Restoring comes before QCOMPARE because a failed comparison returns from the test at once.
    qputenv("TMPDIR", saved);
    QCOMPARE(result, expected);
}

void TestPathHelpers::settledTemporaryDirectory_data()
{
    // Below the test's own folder (root's, 0700): "shared" with the given
    // owner and bits, and TMPDIR set to `tmpdir` below it.
    QTest::addColumn<bool>("otherOwner");  // "shared" belongs to another user
    QTest::addColumn<int>("mode");         // of "shared"
    QTest::addColumn<QString>("tmpdir");
    QTest::addColumn<bool>("kept");        // else the system's "/tmp/" is used
    QTest::addColumn<QString>("reason");   // the end of the notice's reason
    QTest::newRow("own folder") << false << 0700 << "shared" << true << "";
    QTest::newRow("root's sticky shared folder") << false << 01777 << "shared" << true << "";
    QTest::newRow("made below own folders") << false << 0755 << "shared/new/deeper" << true << "";
    QTest::newRow("another user's") << true << 0755 << "shared" << false << "/shared\" belongs to another user";
    QTest::newRow("made below another user's") << true << 0755 << "shared/new" << false
                                                << "/shared\" belongs to another user";
    QTest::newRow("writable by others") << false << 0777 << "shared" << false << "/shared\" is writable by other users";
}

void TestPathHelpers::settledTemporaryDirectory()
{
    // A run as root logs to its temporary folder: one that another user can
    // change would let them swap the log for a link between two writes.
    QFETCH(bool, otherOwner);
    QFETCH(int, mode);
    QFETCH(QString, tmpdir);
    QFETCH(bool, kept);
    QFETCH(QString, reason);
    // giveToAnotherUser has to change the folder's owner, which only root may do.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the folder to another user");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString shared = base.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    // chmod sets the exact bits, because mkpath's default mode, shaped by the umask, would not
    // give 01777 or 0777.
    if (otherOwner)
        giveToAnotherUser(shared, mode);
    else
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(mode)) == 0);
    // The trailing slash matters: the settled directory is reported with one, and dir is compared
    // with wanted exactly.
    const QString wanted = base.filePath(tmpdir) + QLatin1Char('/');
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(wanted));
    QString dir;
    QString notice;
    // settleTemporaryDirectory succeeds in every row. A rejected folder shows up as a "/tmp/"
    // result plus a notice, not as a false return.
    const bool settled = settleTemporaryDirectory(dir, notice);
    qputenv("TMPDIR", saved);

    QVERIFY(settled);
    if (kept) {
        QCOMPARE(dir, wanted);
        QCOMPARE(notice, QString());
        QVERIFY(QFileInfo(wanted).isDir());
    } else {
        QCOMPARE(dir, QStringLiteral("/tmp/"));
        QVERIFY2(notice.startsWith(QStringLiteral("Temporary directory \"%1\" not used: \"").arg(wanted)),
                 qPrintable(notice));
        // The reason may be followed by a blank or a semicolon. Requiring one of them makes sure
        // the quoted path ends at "/shared" and is not some longer path.
        QVERIFY2(notice.contains(reason + QLatin1Char(' ')) || notice.contains(reason + QLatin1Char(';')),
                 qPrintable(notice));
        QVERIFY2(notice.endsWith(QStringLiteral("; using \"/tmp/\" instead")), qPrintable(notice));
        // Nothing is made in another user's folder.
        QCOMPARE(QFileInfo::exists(wanted), tmpdir == QLatin1String("shared"));
    }
}

void TestPathHelpers::isDirectoryEmpty_data()
{
    QTest::addColumn<QString>("name");  // of the folder's only entry; none when empty
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << QString() << QString() << true;
    QTest::newRow("only a dot file") << ".profile" << "file" << false;
    QTest::newRow("only a dot folder") << ".config" << "folder" << false;
    QTest::newRow("a normal file") << "readme.txt" << "file" << false;
    QTest::newRow("a broken link") << "stale" << "link" << false;
    QTest::newRow("a pipe") << "pipe" << "pipe" << false;
}

void TestPathHelpers::isDirectoryEmpty()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, empty);
    QTemporaryDir base;
    // In the "nothing" row name and kind are null, so no branch below runs and the folder stays
    // empty.
    const QString path = base.filePath(name);
    if (kind == QLatin1String("file")) {
        // Opening for writing creates the file. The QFile closes it when the block ends.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("link")) {
        // The link points at a target that does not exist, but the link itself is still an entry.
        // The row expects it to make the folder count as not empty.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/target"), path));
    } else if (kind == QLatin1String("pipe")) {
        // mkfifo makes a named pipe, a special entry that is neither file nor folder, so the
        // folder is not empty.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const QDir dir(base.path());
    QCOMPARE(::isDirectoryEmpty(dir), empty);
}

void TestPathHelpers::isDirectoryWritable()
{
    QTemporaryDir base;
    // Writable only for a folder that exists: a missing path and a path naming a regular file both
    // give false.
    QVERIFY(::isDirectoryWritable(QDir(base.path())));
    QVERIFY(!::isDirectoryWritable(QDir(base.path() + QStringLiteral("/missing"))));

    QFile file(base.path() + QStringLiteral("/plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!::isDirectoryWritable(QDir(file.fileName())));
}

void TestPathHelpers::probeTakesTheNextFreeName()
{
    QTemporaryDir base;
    QDir dir(base.path());
    // The probe makes something in the folder and removes it again, so afterwards the folder has
    // no entries.
    QVERIFY(::probeDirectoryWritable(dir));
    QCOMPARE(dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);

    // tmpzrn0 is taken (here by a dangling link): the probe uses tmpzrn00
    // and leaves what was there untouched.
    QVERIFY(QFile::link(base.path() + QStringLiteral("/nowhere"), base.path() + QStringLiteral("/tmpzrn0")));
    QVERIFY(::probeDirectoryWritable(dir));
    // QDir::System is needed here, as without it entryList skips the dangling link.
    QCOMPARE(dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
             QStringList{QStringLiteral("tmpzrn0")});
    // The link's target was not created, so the probe did not write through the existing tmpzrn0
    // entry.
    QVERIFY(!QFileInfo::exists(base.path() + QStringLiteral("/nowhere")));

    // A missing folder gives false, as nothing can be made there.
    QVERIFY(!::probeDirectoryWritable(QDir(base.path() + QStringLiteral("/missing"))));
}

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
