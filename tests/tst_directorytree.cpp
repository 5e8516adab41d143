/*
 * Exercises the file helpers of the foundation layer: copying and moving single files, the in-use
 * check over a tree, the recursive removal, the sub-folder listing and the start-menu folders.
 * init gives each test its own folder and makes it the current directory, so tests use relative
 * names; it also opens a log file per data row, which logLines reads back without its header.
 * HeldLock makes a file count as in use by holding an exclusive flock on it. Several tests swap a
 * folder for a symlink while a walk runs, through timers, removal hooks or a second thread, and
 * check that nothing outside the tree is read, logged or deleted. Tests needing a mount or root
 * rights skip themselves when those are refused.
 */
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "platform/fileinuse.h"
#include "platform/specialfolders.h"
#include "tests/support/scratchmount.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Bytes that vary with position, so a block copied twice or out of order shows: i = 1 gives 7, and
// i = 251 gives 1757 + 1 = 1758, kept as 222 in a char.
QByteArray patterned(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    return data;
}

// Holds an exclusive lock on a file, as a program that has it open would.
class HeldLock
{
public:
    // Opens the file for reading and writing and takes an exclusive flock; if the open fails no
    // lock is taken.
    explicit HeldLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    // Closing the descriptor releases the flock, so the file counts as free once the object goes
    // out of scope.
    ~HeldLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

private:
    // Negative when the open failed, in which case the destructor closes nothing.
    int m_fd;
};

// Every file below `folder` with its content, hidden ones included, sorted.
QStringList treeContents(const QString &folder)
{
    // Lines of "relative path=content", sorted so a comparison before and after a walk does not
    // depend on listing order.
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        files << QDir(folder).relativeFilePath(path) + QLatin1Char('=') + QString::fromLatin1(readFile(path));
    }
    files.sort();
    return files;
}

// What another process may do while a walk runs: moves the folder away to
// `parking` and puts a link to `target` in its place.
void swapForLink(const QString &folder, const QString &parking, const QString &target)
{
    // The QVERIFY failures here only end this helper; the caller goes on and its own checks report
    // the result.
    QVERIFY(QDir().rename(folder, parking));
    // An absolute target, so the link resolves the same wherever the swapped folder sits.
    QVERIFY(QFile::link(QDir(target).absolutePath(), folder));
}

} // namespace

class TestDirectoryTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyFileCopiesWholeContent_data();
    void copyFileCopiesWholeContent();
    void copyOfMissingSourceCreatesNothing();
    void copyOntoItselfKeepsTheFile_data();
    void copyOntoItselfKeepsTheFile();
    void moveIntoMissingFolderKeepsSource();
    void moveOntoHardLinkKeepsTheData();
    void copyReplacesALinkAtTheDestination();
    void sourceThatIsNoPlainFileIsNotRead_data();
    void sourceThatIsNoPlainFileIsNotRead();
    void moveThroughAFolderLinkLeadingOutFails();
    void shortWriteFailsAndKeepsSource();

    void inUseProbe();
    void checkReportsFilesInUseAndGoesOn();
    void checkAppliesFilterToFilesOnly();
    void checkOfMissingDirectoryPasses();
    void checkStopsWhenCancelled();
    void checkStaysOnItsFileSystem();
    void checkNamesCannotForgeLogLines();
    void checkNeverFollowsAFolderSwappedForALink_data();
    void checkNeverFollowsAFolderSwappedForALink();

    void removesNestedTreeWithHiddenFiles();
    void removalLeavesLinkTargetsAlone();
    void removalOfDirectoryGivenAsLinkTouchesNothing();
    void removalRefusesTheRoot_data();
    void removalRefusesTheRoot();
    void removalFailsOnFileOrMissingDirectory();
    void removalRefusesAnotherUsersParent_data();
    void removalRefusesAnotherUsersParent();
    void removalStaysOnItsFileSystem_data();
    void removalStaysOnItsFileSystem();
    void removalNeverFollowsAFolderSwappedForALink_data();
    void removalNeverFollowsAFolderSwappedForALink();
    void removalOfStartSwappedOnceListedTouchesNothingElse();

    void subFoldersDepthFirstInCaseSensitiveOrder();
    void subFoldersOfEmptyOrMissingBase();
    void subFoldersStayOnTheirFileSystem();
    void subFoldersNeverListAFolderSwappedForALink();
    void walksTakeNamesNotValidInTheLocalEncoding();
    void startMenuFoldersOfUserAndAllUsers();

private:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // A bind mount of the folder "scratch" (made when missing) on
    // `mountPoint`, relative to the test's folder.
    static std::unique_ptr<ScratchMount> bindScratch(const QString &mountPoint);
    QStringList logLines() const;
    // A few files, named like those of the trees the walks are given, that
    // no walk may touch.
    static void writeVictims();

    QTemporaryDir m_dir;
    QString m_logPath;
    int m_runs = 0;
};

void TestDirectoryTree::init()
{
    // Every path below is built from the temporary root.
    QVERIFY(m_dir.isValid());
    // One folder per test function, emptied by each row's init, so rows start from nothing.
    const QString work = path(QString::fromLatin1(QTest::currentTestFunction()));
    QDir(work).removeRecursively();
    QVERIFY(QDir().mkpath(work));
    // Relative names in the tests resolve inside this folder from here on.
    QVERIFY(QDir::setCurrent(work));
    // A log of each row's own.
    m_logPath = m_dir.filePath(QStringLiteral("%1-%2.log").arg(QTest::currentTestFunction()).arg(++m_runs));
    // The global log that the walks write to; cleanup deletes it.
    logFile = new LogFile(m_logPath);
    QVERIFY(logDevice.isOpen());
}

void TestDirectoryTree::cleanup()
{
    // The log is deleted and its pointer cleared before the next init creates another.
    delete logFile;
    logFile = nullptr;
    // Leaves the work folder, which the next init of the same function removes.
    QDir::setCurrent(m_dir.path());
}

std::unique_ptr<ScratchMount> TestDirectoryTree::bindScratch(const QString &mountPoint)
{
    QDir().mkpath(QStringLiteral("scratch"));
    // Both paths made absolute, for the mount does not depend on the current directory.
    return std::make_unique<ScratchMount>(ScratchMount::BindMount, QDir(QStringLiteral("scratch")).absolutePath(),
                                          QDir(mountPoint).absolutePath());
}

void TestDirectoryTree::writeVictims()
{
    // Among the victims are names such as more.txt, x.txt and deep/, which the walked trees also
    // hold, so a walk led into the victims would find familiar names.
    for (const char *file : {"victims/file.txt", "victims/more.txt", "victims/.hidden", "victims/deep/more.txt",
                             "victims/deep/inner/x.txt", "victims/sub/file.txt", "victims/sub/deep/more.txt"})
        writeFile(QString::fromLatin1(file), QByteArray("victim ") + file);
}

QStringList TestDirectoryTree::logLines() const
{
    // The header's seven lines come first.
    return QString::fromLocal8Bit(readFile(m_logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(7);
}

void TestDirectoryTree::copyFileCopiesWholeContent_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("removeSource");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one block") << 1024 << false;
    // The one row that moves: the source must be gone afterwards.
    QTest::newRow("several blocks and a part, moved") << 5000 << true;
}

void TestDirectoryTree::copyFileCopiesWholeContent()
{
    QFETCH(int, size);
    QFETCH(bool, removeSource);
    const QByteArray data = patterned(size);
    writeFile(QStringLiteral("source.bin"), data);
    // An existing, longer target: the empty row shows that the copy truncates it to nothing.
    writeFile(QStringLiteral("target.bin"), QByteArray("old and much longer content than the empty file"));

    QVERIFY(copyFile(QStringLiteral("source.bin"), QStringLiteral("target.bin"), removeSource));
    QCOMPARE(readFile(QStringLiteral("target.bin")), data);
    QCOMPARE(QFile::exists(QStringLiteral("source.bin")), !removeSource);
}

void TestDirectoryTree::copyOfMissingSourceCreatesNothing()
{
    // A missing source counts as success for copy and move, and no destination appears.
    QVERIFY(copyFile(QStringLiteral("missing"), QStringLiteral("target"), false));
    QVERIFY(moveFile(QStringLiteral("missing"), QStringLiteral("target")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("target")));
}

void TestDirectoryTree::copyOntoItselfKeepsTheFile_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("removeSource");
    QTest::newRow("same path") << QStringLiteral("data.bin") << false;
    QTest::newRow("same path, moved") << QStringLiteral("data.bin") << true;
    // "sub/../data.bin" names data.bin through sub, which is why sub is made below.
    QTest::newRow("other spelling, moved") << QStringLiteral("sub/../data.bin") << true;
    // link.bin is a relative symlink beside data.bin that leads to it.
    QTest::newRow("link to it, moved") << QStringLiteral("link.bin") << true;
}

void TestDirectoryTree::copyOntoItselfKeepsTheFile()
{
    QFETCH(QString, destination);
    QFETCH(bool, removeSource);
    const QByteArray data = patterned(3000);
    writeFile(QStringLiteral("data.bin"), data);
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(QStringLiteral("data.bin"), QStringLiteral("link.bin")));

    QVERIFY(copyFile(QStringLiteral("data.bin"), destination, removeSource));
    // The source keeps its content whatever spelling of itself it was copied or moved onto.
    QCOMPARE(readFile(QStringLiteral("data.bin")), data);
}

void TestDirectoryTree::moveIntoMissingFolderKeepsSource()
{
    writeFile(QStringLiteral("product.zri"), "[LogInfo]\r\n");
    // No uninstall folder exists, so the move fails and the source stays.
    QVERIFY(!moveFile(QStringLiteral("product.zri"), QStringLiteral("uninstall/product.zri")));
    // A destination below a file cannot be made.
    QVERIFY(!copyFile(QStringLiteral("product.zri"), QStringLiteral("product.zri/x"), false));
    // A folder standing where the destination file must go.
    QVERIFY(QDir().mkdir(QStringLiteral("taken")));
    // A folder standing at the destination name fails the move too.
    QVERIFY(!moveFile(QStringLiteral("product.zri"), QStringLiteral("taken")));
    QCOMPARE(readFile(QStringLiteral("product.zri")), QByteArray("[LogInfo]\r\n"));
}

void TestDirectoryTree::moveOntoHardLinkKeepsTheData()
{
    const QByteArray data = patterned(2048);
    writeFile(QStringLiteral("a.bin"), data);
    // b.bin is a second name for the same inode, so writing the destination through a truncation
    // would empty a.bin's data as well.
    QCOMPARE(::link("a.bin", "b.bin"), 0);
    QVERIFY(moveFile(QStringLiteral("a.bin"), QStringLiteral("b.bin")));
    // The source name is gone after the move, and the data survives under b.bin.
    QVERIFY(!QFileInfo::exists(QStringLiteral("a.bin")));
    QCOMPARE(readFile(QStringLiteral("b.bin")), data);
}

void TestDirectoryTree::copyReplacesALinkAtTheDestination()
{
    writeFile(QStringLiteral("source.bin"), "new");
    writeFile(QStringLiteral("outside/keep.bin"), "keep me");
    // target.bin is a symlink to a file outside; the copy must put a plain file in its place
    // rather than write through it.
    QVERIFY(QFile::link(QStringLiteral("outside/keep.bin"), QStringLiteral("target.bin")));

    QVERIFY(copyFile(QStringLiteral("source.bin"), QStringLiteral("target.bin"), false));
    QVERIFY(!QFileInfo(QStringLiteral("target.bin")).isSymLink());
    QCOMPARE(readFile(QStringLiteral("target.bin")), QByteArray("new"));
    QCOMPARE(readFile(QStringLiteral("outside/keep.bin")), QByteArray("keep me"));
}

void TestDirectoryTree::sourceThatIsNoPlainFileIsNotRead_data()
{
    QTest::addColumn<QString>("source");  // what stands at the source's name
    QTest::addColumn<bool>("move");
    for (const bool move : {false, true}) {
        const char *how = move ? ", moved" : ", copied";
        // Each kind is tried both copied and moved; the format fills in ", copied" or ", moved".
        QTest::addRow("link to a private file%s", how) << QStringLiteral("link") << move;
        QTest::addRow("dangling link%s", how) << QStringLiteral("dangling link") << move;
        QTest::addRow("named pipe%s", how) << QStringLiteral("pipe") << move;
    }
}

void TestDirectoryTree::sourceThatIsNoPlainFileIsNotRead()
{
    // Whoever may write a folder can put these in place of a file just
    // before it is copied or moved: nothing is read through them, and a pipe
    // does not hold the copy.
    QFETCH(QString, source);
    QFETCH(bool, move);
    writeFile(QStringLiteral("private/secret.txt"), "secret");
    QVERIFY(QDir().mkdir(QStringLiteral("install")));
    const QString record = QStringLiteral("install/product.zri");
    // The record becomes a symlink to the private file, a link to nothing, or a named pipe,
    // depending on the row.
    if (source == QLatin1String("link"))
        QVERIFY(QFile::link(QDir::current().filePath(QStringLiteral("private/secret.txt")), record));
    else if (source == QLatin1String("dangling link"))
        QVERIFY(QFile::link(QStringLiteral("gone"), record));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);

    const QString destination = QStringLiteral("install/copy.zri");
    // Each kind fails and leaves no destination; a pipe would block a read, which is why none must
    // be opened.
    QVERIFY(!(move ? moveFile(record, destination) : copyFile(record, destination, false)));
    QVERIFY(!QFileInfo::exists(destination));
    // exists() follows links and is false for the dangling one, so isSymLink keeps that row
    // passing.
    QVERIFY(QFileInfo(record).isSymLink() || QFileInfo::exists(record));
    QCOMPARE(readFile(QStringLiteral("private/secret.txt")), QByteArray("secret"));
}

void TestDirectoryTree::moveThroughAFolderLinkLeadingOutFails()
{
    writeFile(QStringLiteral("install/product.zri"), "[LogInfo]\r\n");
    writeFile(QStringLiteral("outside/product.zri"), "keep me");
    // install/uninstall is a folder link that leads to outside, beside install.
    QVERIFY(QFile::link(QStringLiteral("../outside"), QStringLiteral("install/uninstall")));

    // The move through that link is refused, so outside/product.zri keeps its content.
    QVERIFY(!moveFile(QStringLiteral("install/product.zri"), QStringLiteral("install/uninstall/product.zri")));
    QCOMPARE(readFile(QStringLiteral("outside/product.zri")), QByteArray("keep me"));
    QCOMPARE(readFile(QStringLiteral("install/product.zri")), QByteArray("[LogInfo]\r\n"));
}

void TestDirectoryTree::shortWriteFailsAndKeepsSource()
{
    const QByteArray data = patterned(64 * 1024);
    writeFile(QStringLiteral("big.bin"), data);
    writeFile(QStringLiteral("old.bin"), "previous");

    // A file-size limit makes the writes past it fail, as a full disk would.
    rlimit saved {};
    // The current limit is saved so it can be restored right after the move.
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 16 KiB against 64 KiB of data, so the move fails a quarter of the way through.
    limited.rlim_cur = 16 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool moved = moveFile(QStringLiteral("big.bin"), QStringLiteral("old.bin"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!moved);
    QCOMPARE(readFile(QStringLiteral("big.bin")), data);
    QCOMPARE(readFile(QStringLiteral("old.bin")), QByteArray("previous"));
    // Exactly the two files remain: no partial destination or temporary file is left in the
    // folder.
    QCOMPARE(QDir().entryList(QDir::Files), (QStringList{QStringLiteral("big.bin"), QStringLiteral("old.bin")}));
}

void TestDirectoryTree::inUseProbe()
{
    writeFile(QStringLiteral("free.dll"), "x");
    // A file nobody locks is free, a locked one in use, and free again once the lock is gone.
    QVERIFY(!platform::isFileInUse(QStringLiteral("free.dll")));
    {
        HeldLock lock(QStringLiteral("free.dll"));
        QVERIFY(platform::isFileInUse(QStringLiteral("free.dll")));
    }
    QVERIFY(!platform::isFileInUse(QStringLiteral("free.dll")));
    // A missing file is reported as in use.
    QVERIFY(platform::isFileInUse(QStringLiteral("missing.dll")));
}

void TestDirectoryTree::checkReportsFilesInUseAndGoesOn()
{
    writeFile(QStringLiteral("app/a.exe"), "a");
    writeFile(QStringLiteral("app/.hidden.dll"), "h");
    writeFile(QStringLiteral("app/free.dll"), "f");
    writeFile(QStringLiteral("outside.dll"), "o");
    QVERIFY(QFile::link(QStringLiteral("../outside.dll"), QStringLiteral("app/link.dll")));
    // The hidden file is locked too, to show hidden files are examined.
    HeldLock first(QStringLiteral("app/a.exe"));
    HeldLock second(QStringLiteral("app/.hidden.dll"));
    HeldLock outside(QStringLiteral("outside.dll"));  // reached only through the link

    // false, because files are held; the walk goes on after the first and logs each one.
    QVERIFY(!checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QString()));
    QStringList lines = logLines();
    // Sorted, since only the set of lines is fixed, not the order of the walk.
    lines.sort();
    QCOMPARE(lines, (QStringList{QStringLiteral("     (1): app/.hidden.dll"),
                                 QStringLiteral("     (1): app/a.exe")}));
}

void TestDirectoryTree::checkAppliesFilterToFilesOnly()
{
    writeFile(QStringLiteral("app/notes.txt"), "n");
    writeFile(QStringLiteral("app/data/readme.txt"), "r");
    writeFile(QStringLiteral("app/data/lib.dll"), "l");
    writeFile(QStringLiteral("app/data/deeper/tool.exe"), "t");
    writeFile(QStringLiteral("app/data/deeper/free.exe"), "f");
    HeldLock notes(QStringLiteral("app/notes.txt"));
    HeldLock readme(QStringLiteral("app/data/readme.txt"));
    HeldLock lib(QStringLiteral("app/data/lib.dll"));
    HeldLock tool(QStringLiteral("app/data/deeper/tool.exe"));

    // The top level with "*.exe *.dll": notes.txt is not examined, but the
    // folder "data" is entered although its name does not match.
    QVERIFY(!checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QStringLiteral("*.exe *.dll")));
    QStringList lines = logLines();
    lines.sort();
    QCOMPARE(lines, (QStringList{QStringLiteral("     (1): app/data/deeper/tool.exe"),
                                 QStringLiteral("     (1): app/data/lib.dll")}));

    // Below the top level the filter is always "*.exe *.dll".
    QVERIFY(!checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QStringLiteral("*.txt")));
    // The first call's two lines come first in the same log and are skipped.
    lines = logLines().mid(2);
    lines.sort();
    QCOMPARE(lines, (QStringList{QStringLiteral("     (1): app/data/deeper/tool.exe"),
                                 QStringLiteral("     (1): app/data/lib.dll"),
                                 QStringLiteral("     (1): app/notes.txt")}));
}

void TestDirectoryTree::checkOfMissingDirectoryPasses()
{
    // A missing folder holds nothing in use: true, and nothing logged.
    QVERIFY(checkFilesNotInUse(QDir(QStringLiteral("missing")), nullptr, QString()));
    QVERIFY(logLines().isEmpty());
}

void TestDirectoryTree::checkStopsWhenCancelled()
{
    writeFile(QStringLiteral("app/a.dll"), "a");
    writeFile(QStringLiteral("app/b.dll"), "b");
    HeldLock a(QStringLiteral("app/a.dll"));
    HeldLock b(QStringLiteral("app/b.dll"));

    bool cancelled = true;
    // Already cancelled before the walk starts: true, with nothing looked at.
    QVERIFY(checkFilesNotInUse(QDir(QStringLiteral("app")), &cancelled, QString()));
    QVERIFY(logLines().isEmpty());

    // A Cancel pressed while the walk processes events stops it before the
    // next entry: only the first file is looked at.
    cancelled = false;
    // The timer fires the first time the walk lets events through, after its first file.
    QTimer::singleShot(0, [&cancelled] { cancelled = true; });
    QVERIFY(!checkFilesNotInUse(QDir(QStringLiteral("app")), &cancelled, QString()));
    // One line, for whichever file came first; the second held file is not examined.
    QCOMPARE(logLines().size(), 1);
}

void TestDirectoryTree::checkStaysOnItsFileSystem()
{
    writeFile(QStringLiteral("app/bin/free.dll"), "f");
    writeFile(QStringLiteral("scratch/held.dll"), "h");
    HeldLock held(QStringLiteral("scratch/held.dll"));
    // The mount point stick is made inside the tree by the bind mount.
    const auto mount = bindScratch(QStringLiteral("app/bin/stick"));
    // Mounting can need rights the test run lacks; then the test skips.
    if (!mount->isMounted())
        QSKIP(qPrintable(QStringLiteral("mounting refused: ") + mount->error()));

    // The file held on the mounted file system is not looked at.
    QVERIFY(checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QString()));
    // The mount point is named in the log and its held file is not examined, so the call returns
    // true.
    QCOMPARE(logLines(), QStringList{QStringLiteral("     Not checked, another file system: app/bin/stick")});
}

void TestDirectoryTree::checkNamesCannotForgeLogLines()
{
    // A file's name is the one thing in the line that comes from outside.
    const QString name = QStringLiteral("app/a\n     (1): app/forged.exe");
    writeFile(name, "a");
    HeldLock lock(name);

    QVERIFY(!checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QString()));
    // The newline is written as "\x0A", keeping the whole name on one line.
    QCOMPARE(logLines(), QStringList{QStringLiteral("     (1): app/a\\x0A     (1): app/forged.exe")});
}

void TestDirectoryTree::checkNeverFollowsAFolderSwappedForALink_data()
{
    QTest::addColumn<QString>("swapped");
    QTest::newRow("sub-folder swapped before it is opened") << QStringLiteral("app/sub");
    QTest::newRow("start folder swapped once it is listed") << QStringLiteral("app");
}

void TestDirectoryTree::checkNeverFollowsAFolderSwappedForALink()
{
    QFETCH(QString, swapped);
    writeFile(QStringLiteral("app/sub/tool.dll"), "t");
    writeFile(QStringLiteral("app/sub/deep/lib.dll"), "l");
    for (const char *file : {"victims/tool.dll", "victims/deep/lib.dll", "victims/sub/tool.dll"})
        writeFile(QString::fromLatin1(file), "victim");
    HeldLock tool(QStringLiteral("victims/tool.dll"));
    HeldLock lib(QStringLiteral("victims/deep/lib.dll"));
    HeldLock subTool(QStringLiteral("victims/sub/tool.dll"));

    // The walk lets events through before it enters "sub", the one entry
    // of "app".
    QTimer::singleShot(0, [swapped] { swapForLink(swapped, QStringLiteral("parked"), QStringLiteral("victims")); });
    const bool result = checkFilesNotInUse(QDir(QStringLiteral("app")), nullptr, QString());
    // Nothing logged means none of the held victim files was examined through the link.
    QCOMPARE(logLines(), QStringList());
    QVERIFY(result);
    // The link is still in place: the walk looked at it without removing or following it.
    QVERIFY(QFileInfo(swapped).isSymLink());
}

void TestDirectoryTree::removesNestedTreeWithHiddenFiles()
{
    writeFile(QStringLiteral("install/bin/app"), "x");
    writeFile(QStringLiteral("install/bin/.config/settings"), "s");
    writeFile(QStringLiteral("install/.hidden"), "h");
    writeFile(QStringLiteral("install/Doc/a/b/c/readme.txt"), "r");
    QVERIFY(QDir().mkpath(QStringLiteral("install/empty")));
    // A dangling link and a named pipe are removed like other entries, without being read.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/target"), QStringLiteral("install/broken")));
    QVERIFY(::mkfifo("install/bin/pipe", 0600) == 0);

    QStringList files;
    // The hook given a path collects each file that could not be removed; it must stay empty.
    QVERIFY(removeDirectoryRecursive(QDir(QStringLiteral("install")),
                                     {{}, [&files](const QString &p) { files << p; }, {}}));
    QVERIFY(files.isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("install")));
    // Nothing is left in the work folder, hidden or not.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TestDirectoryTree::removalLeavesLinkTargetsAlone()
{
    writeFile(QStringLiteral("keep/precious.txt"), "precious");
    writeFile(QStringLiteral("keep/sub/more.txt"), "more");
    writeFile(QStringLiteral("install/bin/app"), "x");
    // An absolute folder link, a relative file link and a link to the tree's own folder: each is
    // removed as a link.
    QVERIFY(QFile::link(QDir(QStringLiteral("keep")).absolutePath(), QStringLiteral("install/bin/folderlink")));
    QVERIFY(QFile::link(QStringLiteral("../../keep/precious.txt"), QStringLiteral("install/bin/filelink")));
    QVERIFY(QFile::link(QStringLiteral("."), QStringLiteral("install/loop")));

    QVERIFY(removeDirectoryRecursive(QDir(QStringLiteral("install"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("install")));
    // The link targets outside keep their content.
    QCOMPARE(readFile(QStringLiteral("keep/precious.txt")), QByteArray("precious"));
    QCOMPARE(readFile(QStringLiteral("keep/sub/more.txt")), QByteArray("more"));
}

void TestDirectoryTree::removalOfDirectoryGivenAsLinkTouchesNothing()
{
    writeFile(QStringLiteral("real/data.txt"), "data");
    QVERIFY(QFile::link(QStringLiteral("real"), QStringLiteral("alias")));

    QStringList refused;
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("alias")),
                                      {{}, {}, [&refused](const QString &name) { refused << name; }}));
    QCOMPARE(refused, QStringList{QStringLiteral("alias")});
    QCOMPARE(readFile(QStringLiteral("real/data.txt")), QByteArray("data"));
    QVERIFY(QFileInfo(QStringLiteral("alias")).isSymLink());
}

void TestDirectoryTree::removalRefusesTheRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("/") << QStringLiteral("/");
    QTest::newRow("/tmp/..") << QStringLiteral("/tmp/..");
    QTest::newRow("//") << QStringLiteral("//");
    QTest::newRow("/a/./b/../..") << QStringLiteral("/a/./b/../..");
    QTest::newRow("/tmp/../..") << QStringLiteral("/tmp/../..");
    QTest::newRow("/../..") << QStringLiteral("/../..");
    // Sixty-four steps up from the work folder reach the root, as ".." at the root stays at the
    // root.
    QTest::newRow("relative up to the root") << QString(QStringLiteral("../")).repeated(64);
}

void TestDirectoryTree::removalRefusesTheRoot()
{
    QFETCH(QString, root);
    // Should the refusal ever fail, the walk stops dead before its first
    // entry instead of emptying this machine.
    const TreeRemovalHooks stopAtOnce{[] { std::abort(); }, [](const QString &) { std::abort(); },
                                      [](const QString &) { std::abort(); }};
    QVERIFY(!removeDirectoryRecursive(QDir(root), stopAtOnce));
}

void TestDirectoryTree::removalFailsOnFileOrMissingDirectory()
{
    writeFile(QStringLiteral("plain.txt"), "plain");
    QStringList refused;
    const TreeRemovalHooks hooks{{}, {}, [&refused](const QString &name) { refused << name; }};
    // A file, a missing folder and a missing folder's child are all refused, and the file
    // survives.
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("plain.txt")), hooks));
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("missing")), hooks));
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("missing/deeper")), hooks));
    // Three refusals name only two entries, in this order.
    QCOMPARE(refused, (QStringList{QStringLiteral("plain.txt"), QStringLiteral("missing")}));
    QCOMPARE(readFile(QStringLiteral("plain.txt")), QByteArray("plain"));
}

void TestDirectoryTree::removalRefusesAnotherUsersParent_data()
{
    QTest::addColumn<bool>("swapped");  // the parent moved away and another user's link to root's folder in its place
    QTest::newRow("the parent another user's") << false;
    QTest::newRow("the parent another user's link") << true;
}

void TestDirectoryTree::removalRefusesAnotherUsersParent()
{
    // A failed run's folder or a hotfix put aside is removed by root: a
    // folder above it that another user can change could point the removal
    // at root's folder of the same name.
    QFETCH(bool, swapped);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the parent to another user");
    writeFile(QStringLiteral("products/app/file"), "f");
    writeFile(QStringLiteral("victims/app/file"), "root's");
    // products then belongs to another user, with mode 0755.
    giveToAnotherUser(QStringLiteral("products"), 0755);
    if (swapped) {
        QVERIFY(QDir().rename(QStringLiteral("products"), QStringLiteral("products.old")));
        QVERIFY(QFile::link(QStringLiteral("victims"), QStringLiteral("products")));
        // The link standing where products was is given to the other user as well.
        giveToAnotherUser(QStringLiteral("products"));
    }

    QStringList reasons;
    TreeRemovalHooks hooks;
    hooks.refused = [&reasons](const QString &reason) { reasons << reason; };
    // The removal of products/app is refused because of its parent's owner; in the swapped row the
    // same path leads into victims.
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("products/app")), hooks));
    QCOMPARE(readFile(QStringLiteral("victims/app/file")), QByteArray("root's"));
    QCOMPARE(readFile(swapped ? QStringLiteral("products.old/app/file") : QStringLiteral("products/app/file")),
             QByteArray("f"));
    QCOMPARE(reasons.size(), 1);
    // The single reason starts with the parent's absolute path in quotes.
    QVERIFY2(reasons.at(0).startsWith(QStringLiteral("\"%1\" belongs to another user").arg(QDir::current().absoluteFilePath(QStringLiteral("products")))),
             qPrintable(reasons.at(0)));
}

void TestDirectoryTree::removalStaysOnItsFileSystem_data()
{
    QTest::addColumn<int>("kind");
    // A bind mount stays on the same device; a file system of its own does not. Both must stop the
    // removal.
    QTest::newRow("bind mount of a folder on the same device") << int(ScratchMount::BindMount);
    QTest::newRow("file system of its own") << int(ScratchMount::TemporaryFileSystem);
}

void TestDirectoryTree::removalStaysOnItsFileSystem()
{
    QFETCH(int, kind);
    writeFile(QStringLiteral("install/a.txt"), "a");
    writeFile(QStringLiteral("install/.hidden"), "h");
    writeFile(QStringLiteral("install/bin/app"), "x");
    writeFile(QStringLiteral("install/zlast/file"), "z");
    QVERIFY(QDir().mkpath(QStringLiteral("scratch")));
    // The mount point sits inside the tree being removed.
    const QString mountPoint = QDir(QStringLiteral("install/stick")).absolutePath();
    ScratchMount mount(ScratchMount::Kind(kind), QDir(QStringLiteral("scratch")).absolutePath(), mountPoint);
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("mounting refused: ") + mount.error()));
    // A file on the mounted file system, which must survive the removal.
    writeFile(mountPoint + QStringLiteral("/photos/holiday.jpg"), "precious");

    // The default hook logs what was left on the other file system.
    TreeRemovalHooks hooks;
    QStringList refused;
    hooks.directoryNotRemoved = [&refused](const QString &name) { refused << name; };
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("install")), hooks));

    QCOMPARE(readFile(mountPoint + QStringLiteral("/photos/holiday.jpg")), QByteArray("precious"));
    // Everything else in install is gone and only the mount point remains.
    QCOMPARE(QDir(QStringLiteral("install")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("stick")});
    // install itself cannot go while stick stays, so it is reported and the call returns false.
    QCOMPARE(refused, QStringList{QStringLiteral("install")});
    QCOMPARE(logLines(), QStringList{QStringLiteral("Not removed, another file system: ") + mountPoint});
}

void TestDirectoryTree::removalNeverFollowsAFolderSwappedForALink_data()
{
    QTest::addColumn<QString>("swapped");
    QTest::addColumn<int>("atEntry");
    QTest::addColumn<QString>("parking");
    QTest::addColumn<bool>("removed");
    // The entries in the walk's order: 1 "sub", 2 "sub/deep", 3
    // "sub/deep/inner", 4 "sub/deep/inner/x.txt", 5 "sub/deep/more.txt".
    QTest::newRow("folder swapped before it is opened")
        << QStringLiteral("install/sub") << 1 << QStringLiteral("parked") << true;
    // The folder is moved to install/parked, inside the tree, after install was listed; it is
    // therefore never walked and keeps install from being removed.
    QTest::newRow("folder swapped before it is opened, moved within the tree")
        << QStringLiteral("install/sub") << 1 << QStringLiteral("install/parked") << false;
    QTest::newRow("folder swapped once it is listed")
        << QStringLiteral("install/sub") << 2 << QStringLiteral("parked") << true;
    // Here the swap happens at the third entry, after sub/deep was listed.
    QTest::newRow("inner folder swapped once it is listed")
        << QStringLiteral("install/sub/deep") << 3 << QStringLiteral("parked") << true;
}

void TestDirectoryTree::removalNeverFollowsAFolderSwappedForALink()
{
    QFETCH(QString, swapped);
    QFETCH(int, atEntry);
    QFETCH(QString, parking);
    QFETCH(bool, removed);
    writeFile(QStringLiteral("install/sub/file.txt"), "f");
    writeFile(QStringLiteral("install/sub/deep/more.txt"), "m");
    writeFile(QStringLiteral("install/sub/deep/inner/x.txt"), "x");
    writeVictims();
    // The victims' contents before the walk, to compare with afterwards.
    const QStringList victims = treeContents(QStringLiteral("victims"));

    int entries = 0;
    QStringList files;
    QStringList refused;
    TreeRemovalHooks hooks;
    // Counts the entries as the walk reaches them and swaps the chosen folder when the count
    // reaches the row's entry.
    hooks.beforeEntry = [&] {
        if (++entries == atEntry)
            swapForLink(swapped, parking, QStringLiteral("victims"));
    };
    hooks.fileNotRemoved = [&files](const QString &path) { files << path; };
    hooks.directoryNotRemoved = [&refused](const QString &name) { refused << name; };
    const bool result = removeDirectoryRecursive(QDir(QStringLiteral("install")), hooks);

    // Whatever the row, the victims are unchanged.
    QCOMPARE(treeContents(QStringLiteral("victims")), victims);
    QCOMPARE(result, removed);
    QCOMPARE(files, QStringList());
    // The link went like any other; a folder moved into the tree after its
    // listing is all that keeps the tree's folder from going.
    if (removed) {
        QVERIFY(!QFileInfo::exists(QStringLiteral("install")));
        QCOMPARE(refused, QStringList());
    } else {
        QCOMPARE(QDir(QStringLiteral("install")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("parked")});
        // Only install is reported, because parked is still inside it.
        QCOMPARE(refused, QStringList{QStringLiteral("install")});
    }
    // No line is logged in any row.
    QCOMPARE(logLines(), QStringList());
}

void TestDirectoryTree::removalOfStartSwappedOnceListedTouchesNothingElse()
{
    writeFile(QStringLiteral("install/sub/file.txt"), "f");
    writeFile(QStringLiteral("install/more.txt"), "m");
    writeVictims();
    const QStringList victims = treeContents(QStringLiteral("victims"));

    // The folder held is emptied where it went; the link now at its name is
    // a start given as a link, which stays, and the removal fails.
    bool swapped = false;
    QStringList refused;
    TreeRemovalHooks hooks;
    hooks.beforeEntry = [&swapped] {
        // std::exchange makes the swap happen at the first entry only.
        if (!std::exchange(swapped, true))
            swapForLink(QStringLiteral("install"), QStringLiteral("parked"), QStringLiteral("victims"));
    };
    hooks.directoryNotRemoved = [&refused](const QString &name) { refused << name; };
    QVERIFY(!removeDirectoryRecursive(QDir(QStringLiteral("install")), hooks));

    QCOMPARE(treeContents(QStringLiteral("victims")), victims);
    QVERIFY(QFileInfo(QStringLiteral("install")).isSymLink());
    QCOMPARE(refused, QStringList{QStringLiteral("install")});
    // The start folder is emptied where it was moved, so parked ends up empty.
    QCOMPARE(QDir(QStringLiteral("parked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestDirectoryTree::subFoldersDepthFirstInCaseSensitiveOrder()
{
    // Hidden folders, and the visible ones inside them, are no choice.
    for (const char *folder : {"base/A/B/C", "base/D", "base/a", "base/.hidden/inner", "base/A/.cache/visible"})
        QVERIFY(QDir().mkpath(QString::fromLatin1(folder)));
    writeFile(QStringLiteral("base/A/file.txt"), "f");
    // A link to its own folder and a link to A inside D must not be listed or followed.
    QVERIFY(QFile::link(QStringLiteral("."), QStringLiteral("base/D/loop")));
    QVERIFY(QFile::link(QStringLiteral("../A"), QStringLiteral("base/D/toA")));

    // Depth first, and case-sensitive: "A" and its sub-folders come before "D", which comes before
    // "a".
    const QStringList expected{QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("A/B/C"),
                               QStringLiteral("D"), QStringLiteral("a")};
    QCOMPARE(subFolderList(QStringLiteral("base"), QString()), expected);
    // A start sub-folder limits the walk to below A, yet the paths stay relative to base.
    QCOMPARE(subFolderList(QStringLiteral("base"), QStringLiteral("A")),
             (QStringList{QStringLiteral("A/B"), QStringLiteral("A/B/C")}));
}

void TestDirectoryTree::subFoldersOfEmptyOrMissingBase()
{
    QVERIFY(QDir().mkdir(QStringLiteral("empty")));
    writeFile(QStringLiteral("empty/only-a-file"), "x");
    // A folder holding only a file has no sub-folders.
    QCOMPARE(subFolderList(QStringLiteral("empty"), QString()), QStringList());
    QCOMPARE(subFolderList(QStringLiteral("missing"), QString()), QStringList());
    // An empty base name gives an empty list as well.
    QCOMPARE(subFolderList(QString(), QString()), QStringList());
}

void TestDirectoryTree::subFoldersStayOnTheirFileSystem()
{
    for (const char *folder : {"base/A", "base/Z", "scratch/inner"})
        QVERIFY(QDir().mkpath(QString::fromLatin1(folder)));
    // The mount sits at base/M, and the scratch folder it shows has its own inner folder.
    const auto mount = bindScratch(QStringLiteral("base/M"));
    if (!mount->isMounted())
        QSKIP(qPrintable(QStringLiteral("mounting refused: ") + mount->error()));

    // Neither M nor the inner folder below it is listed.
    QCOMPARE(subFolderList(QStringLiteral("base"), QString()), (QStringList{QStringLiteral("A"), QStringLiteral("Z")}));
}

void TestDirectoryTree::subFoldersNeverListAFolderSwappedForALink()
{
    for (const char *folder : {"base/A/B", "base/C", "victims/victim/deeper"})
        QVERIFY(QDir().mkpath(QString::fromLatin1(folder)));
    const QByteArray victims = QFile::encodeName(QDir(QStringLiteral("victims")).absolutePath());

    // Another process swaps "base/A" for a link to the victims and back
    // while the lists are made.
    std::atomic<bool> done{false};
    // Takes turns between base/A as the real folder and base/A as a symlink to the victims, with
    // short pauses, while the main thread lists.
    std::thread swapper([&done, &victims] {
        while (!done) {
            ::rename("base/A", "parked");
            ::symlink(victims.constData(), "base/A");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            ::unlink("base/A");
            ::rename("parked", "base/A");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    QStringList listed;
    // Ten thousand rounds give the listing many chances to meet the link partway through.
    for (int round = 0; round < 10000; ++round) {
        for (const QString &folder : subFolderList(QStringLiteral("base"), QString())) {
            if (folder.contains(QLatin1String("victim")))
                listed << folder;
        }
    }
    // Stopped and joined before the final listing, so base/A is back as a real folder.
    done = true;
    swapper.join();
    listed.removeDuplicates();
    QCOMPARE(listed, QStringList());
    // After the swapping, the tree lists as it was made.
    QCOMPARE(subFolderList(QStringLiteral("base"), QString()),
             (QStringList{QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("C")}));
}

void TestDirectoryTree::walksTakeNamesNotValidInTheLocalEncoding()
{
    // Names are bytes to the file system; these are no valid UTF-8.
    QVERIFY(QDir().mkpath(QStringLiteral("install/deep")));
    // These names are raw bytes given to mkdir and open directly, bypassing QString.
    QCOMPARE(::mkdir("install/\xfe", 0755), 0);
    QCOMPARE(::mkdir("install/\xfe/inner", 0755), 0);
    const int fd = ::open("install/deep/\xff.txt", O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    // decodeName gives the same QString the walk reports for that raw name.
    const QString shown = QFile::decodeName("\xfe");
    QCOMPARE(subFolderList(QStringLiteral("install"), QString()),
             (QStringList{QStringLiteral("deep"), shown, shown + QStringLiteral("/inner")}));
    QStringList files;
    // Removal copes with these names too and leaves no file behind.
    QVERIFY(removeDirectoryRecursive(QDir(QStringLiteral("install")),
                                     {{}, [&files](const QString &p) { files << p; }, {}}));
    QCOMPARE(files, QStringList());
    QVERIFY(!QFileInfo::exists(QStringLiteral("install")));
}

void TestDirectoryTree::startMenuFoldersOfUserAndAllUsers()
{
    using platform::SpecialFolder;
    const QString user = platform::specialFolder(SpecialFolder::UserPrograms);
    const QString common = platform::specialFolder(SpecialFolder::CommonPrograms);
    // Both folders must lie under ZERN_SYSTEM_ROOT before they are removed, so the test deletes
    // nothing outside the test system root.
    QVERIFY2(user.startsWith(qEnvironmentVariable("ZERN_SYSTEM_ROOT")), qPrintable(user));
    QDir(user).removeRecursively();
    QDir(common).removeRecursively();
    QVERIFY(QDir().mkpath(user + QStringLiteral("/Games/Cards")));
    QVERIFY(QDir().mkpath(common + QStringLiteral("/ZERN")));

    // false lists the user's start-menu folders depth first; true lists the all-users ones.
    QCOMPARE(startMenuFolders(false), (QStringList{QStringLiteral("Games"), QStringLiteral("Games/Cards")}));
    QCOMPARE(startMenuFolders(true), QStringList{QStringLiteral("ZERN")});
    // Both folders are removed again so later runs start without them.
    QDir(user).removeRecursively();
    QDir(common).removeRecursively();
}

QTEST_GUILESS_MAIN(TestDirectoryTree)
#include "tst_directorytree.moc"
