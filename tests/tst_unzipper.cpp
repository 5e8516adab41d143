/*
 * Tests CUnzipper, UnzipRun and platform::NewFile against archives that the test support writers
 * build in a fresh temporary folder, often with header bytes patched afterwards. Most tests open
 * an archive, walk it with firstEntry and nextEntry, and extract each entry either one at a time
 * through extractEntry or through unzipAll, which drains an UnzipRun; many do both into separate
 * folders and expect the same result from each. Helpers in the anonymous namespace list folder
 * trees, patch little-endian header fields, cap file sizes, fork a child that the kernel kills
 * mid-write, and hold a writable shared mapping. init and cleanup give each test function its own
 * QTemporaryDir, and path() resolves every name inside it.
 */
#include "extraction/cunzipper.h"
#include "extraction/unziprun.h"
#include "platform/newfile.h"
#include "tests/support/testfiles.h"
#include "tests/support/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <atomic>
#include <climits>
#include <limits>
#include <optional>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <zlib.h>

namespace {

// Extracts the first entry of `archive` into `target` in a child process
// whose files may grow to `room` bytes only (umask 022): the signal that
// ended the child, which the kernel sends in the middle of the entry's
// data, or 0 when it ended by itself.
int signalOfExtractionOverLimit(const QString &archive, const QString &target, rlim_t room)
{
    // The extraction runs in a forked child so that the SIGXFSZ raised by the size limit ends only
    // the child; the test process lives on to look at what the killed run left on disk.
    const pid_t child = ::fork();
    if (child == 0) {
        // The default action of SIGXFSZ ends the process with a core dump; a core limit of zero
        // keeps that dump from being written into the test's working folder.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Restores the default action in case the parent ignores SIGXFSZ, as FileSizeLimit makes
        // it do. With the signal ignored, the write past the limit would just fail and the child
        // would exit with 0.
        std::signal(SIGXFSZ, SIG_DFL);
        ::umask(022);
        // Soft and hard limits are both set to `room`, so the child cannot raise them again. With
        // room = 65,536 and an entry of 4 * room = 262,144 bytes, the signal arrives a quarter of
        // the way into the entry's data.
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The constructor is given the archive path and opens it, as the other tests that build a
        // CUnzipper from a file do.
        CUnzipper unzipper(archive);
        // The result is thrown away on purpose: reaching the _exit below means no signal came, and
        // the parent sees 0 whatever extractEntry returned.
        if (unzipper.firstEntry())
            static_cast<void>(unzipper.extractEntry(target));
        ::_exit(0);
    }
    int status = 0;
    // A failed fork (-1) or a failed wait yields -1, which differs from 0 and from every signal
    // number, so callers comparing with SIGXFSZ fail cleanly.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    // WTERMSIG is only meaningful when WIFSIGNALED holds; any normal exit, whatever its code, maps
    // to 0.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Every entry below `dir`, hidden ones and links included, relative to it.
QStringList treeOf(const QString &dir)
{
    QStringList found;
    QDir base(dir);
    const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // The queue starts with the empty relative path, which stands for `dir` itself; folders are
    // then listed breadth first.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString relative = pending.takeFirst();
        // AllEntries with Hidden and System also returns dot files, FIFOs and dangling links, so
        // no leftover of an extraction can hide from the listing.
        const QFileInfoList entries = QDir(base.filePath(relative)).entryInfoList(filters, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Names are joined with '/', so a file `x` inside `doc/sub` shows up as "doc/sub/x"
            // whatever the platform's separator.
            const QString name = relative.isEmpty() ? entry.fileName() : relative + '/' + entry.fileName();
            found << name;
            // Links to folders are listed but never entered. A link leading out of the target
            // therefore adds only its own name, and a link to "." does not make the walk loop
            // forever.
            if (entry.isDir() && !entry.isSymLink())
                pending << name;
        }
    }
    // Sorting makes the result independent of the breadth-first order, so tests can compare it
    // with a literal list such as {"bin", "bin/tool"}.
    found.sort();
    return found;
}

// Overwrites four bytes starting at `at` with `value`, least significant byte first, as zip header
// fields are stored. For 1000 (0x3E8) the bytes become E8 03 00 00. The array is never grown, so
// all four bytes must already exist.
void putLittleEndian32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The entry time most tests give their entries. The archive holds it as an MS-DOS local date and
// time, and in a UTC test run the extracted file's time is this same wall-clock time taken as UTC.
const QDateTime entryTime(QDate(2010, 6, 15), QTime(13, 37, 42), Qt::LocalTime);
// A file time that stands for "the entry's MS-DOS time, as a local time".
constexpr qint64 dosTime = std::numeric_limits<qint64>::min();

// The entries that the zip64 archives of the tests hold: deflated text, a
// stored binary and an empty file.
struct Zip64Sample
{
    Zip64Sample()
    {
        // Byte i is (i * 7919) & 0xff: for i = 1 that is 239 and for i = 2 it is 222, so the
        // binary is neither constant nor text and is stored byte for byte.
        for (qsizetype i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919) & 0xff);
        ZipWriterEntry stored = ZipWriterEntry::file("b.bin", binary, entryTime);
        // Leaving this entry uncompressed gives every zip64 test one stored entry next to the
        // deflated text and the empty file.
        stored.compressed = false;
        // The order matters: the zip64 tests compare the names and sizes they walk against
        // "dir/a.txt", "b.bin", "dir/empty.txt" in exactly this order.
        entries = {ZipWriterEntry::file("dir/a.txt", text, entryTime), stored,
                   ZipWriterEntry::file("dir/empty.txt", "", entryTime)};
    }

    // 500 copies of a 15-byte line make 7,500 bytes that deflate to far fewer.
    QByteArray text = QByteArray("a line of text\n").repeated(500);
    QByteArray binary = QByteArray(3000, '\0');
    QList<ZipWriterEntry> entries;
};

// The offsets of an entry's local and central headers in the archive's bytes.
struct HeaderOffsets
{
    // -1 stands for "not found"; callers check local >= 0 and central > local before patching
    // anything.
    qsizetype local = -1;
    qsizetype central = -1;
};

// Finds an entry's two headers by searching for its name: the first occurrence is taken as the
// name inside the local header, and the next one after it as the name inside the central directory
// header.
HeaderOffsets headersOf(const QByteArray &bytes, const QByteArray &name)
{
    HeaderOffsets at;
    // A local header's fixed part is 30 bytes and the name follows it directly, so the header
    // begins 30 bytes before the name. A missing name makes indexOf return -1 and the offset -31.
    at.local = bytes.indexOf(name) - 30;
    // The search resumes one byte past the local header's name, and the central header's fixed
    // part is 46 bytes long.
    at.central = bytes.indexOf(name, at.local + 31) - 46;
    return at;
}

// While it lives, no file of the process grows beyond `bytes`: a write past
// it fails (instead of the signal that would end the process).
class FileSizeLimit
{
public:
    // While this object lives, writes that pass `bytes` fail instead of ending the process, so a
    // test can check the error text an extraction reports.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The previous limits are kept so that the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // With SIGXFSZ ignored, a write past the soft limit fails with EFBIG, whose text is "File
        // too large"; boundsAndReasons expects exactly that text in its "limit" row. The signal is
        // ignored before the limit is lowered, so no write can fall between the two steps.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit stays as it was. The destructor can
        // then raise the soft limit again, which it could not do past a lowered hard limit.
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and the handler after it, the reverse of the constructor, so the
    // process is never left with the lower limit and the default action at once.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // Copying is forbidden because two objects would both restore the same saved state when
    // destroyed.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // Filled by getrlimit in the constructor and handed back to setrlimit in the destructor.
    rlimit m_previous{};
    // The handler that std::signal returned, put back in the destructor.
    void (*m_handler)(int) = nullptr;
};

// A writable shared mapping of the whole file at `path` (none for an empty
// path), as a program that keeps its file mapped holds it; its descriptor
// is closed at once, as such programs do.
class SharedMapping
{
public:
    // Maps the file for reading and writing with MAP_SHARED, so stores into the mapping reach the
    // file's pages without any write call and without a descriptor left open for writing.
    explicit SharedMapping(const QString &path)
    {
        // An empty path gives no descriptor and hence no mapping; tests pass QString() for the
        // rows that need none.
        const int fd = path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        struct stat info {};
        // The mapping is only tried for a file larger than zero, because mmap refuses a length of
        // zero.
        if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0) {
            // PROT_READ | PROT_WRITE with MAP_SHARED is what lets a test change the file through
            // mapping.data() later on.
            void *at = ::mmap(nullptr, size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (at != MAP_FAILED) {
                m_data = static_cast<char *>(at);
                m_size = size_t(info.st_size);
            }
        }
        // The descriptor is closed whether or not mmap succeeded; a mapping stays valid after its
        // descriptor is closed.
        if (fd >= 0)
            ::close(fd);
    }
    // Unmaps only when the constructor managed to map something.
    ~SharedMapping()
    {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    SharedMapping(const SharedMapping &) = delete;
    SharedMapping &operator=(const SharedMapping &) = delete;

    // Null when nothing was mapped; tests check it before storing through it.
    char *data() const { return m_data; }

private:
    // Stays null, with m_size 0, for an empty path, an empty file or a failed open or mmap.
    char *m_data = nullptr;
    size_t m_size = 0;
};

// Whether the folder `folder` holds an entry whose name begins with `start`.
bool hasEntryStartingWith(const QByteArray &folder, const char *start)
{
    // A folder that cannot be opened leaves `listing` null, so the loop never runs and the result
    // is false.
    DIR *listing = ::opendir(folder.constData());
    bool found = false;
    while (listing && !found) {
        const struct dirent *entry = ::readdir(listing);
        if (!entry)
            break;
        // Compares only the first strlen(start) characters, so ".app.db.zern-" matches any name
        // that begins with it, whatever follows.
        found = std::strncmp(entry->d_name, start, std::strlen(start)) == 0;
    }
    // The listing is closed on every path that opened it, found or not.
    if (listing)
        ::closedir(listing);
    return found;
}

// Every entry of the archive from the current one on, through an UnzipRun.
QList<UnzippedEntry> unzipAll(CUnzipper &unzipper, const QString &folder, int threads = 0)
{
    // Collects every result that UnzipRun::next hands back, in the order it hands them back; tests
    // compare that order with the archive's.
    QList<UnzippedEntry> entries;
    // The run starts from the unzipper's current entry, so callers call firstEntry first.
    // `threads` is passed on unchanged.
    UnzipRun run(unzipper, folder, threads);
    UnzippedEntry entry;
    for (;;) {
        // Every answer other than Finished or Entry leads straight to another call, so the loop
        // only ends once the run says it is finished.
        const UnzipRun::Next next = run.next(entry, 1000);
        if (next == UnzipRun::Next::Finished)
            return entries;
        // The same UnzippedEntry object is reused for each call; the list stores a copy of it each
        // time.
        if (next == UnzipRun::Next::Entry)
            entries << entry;
    }
}

} // namespace

class TestUnzipper : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openWithEmptyPathStaysClosed();
    void openSetsTargetFolderFromArchiveName_data();
    void openSetsTargetFolderFromArchiveName();
    void closeReportsWhetherAnArchiveWasOpen();
    void walkVisitsEveryEntryInArchiveOrder();
    void entryInfoDescribesTheHeader();
    void entryNamesAndFolders_data();
    void entryNamesAndFolders();

    void nestedEntryIsExtractedWithItsFolders();
    void folderEntriesOnlyCreateFolders();
    void extractedFilesCarryTheEntryTime_data();
    void extractedFilesCarryTheEntryTime();
    void entryTimesAreLocalTimes();
    void emptyStoredEntryIsExtractedLikeTheOthers();
    void existingFileOrLinkIsReplaced();
    void unchangedFileStaysChangedOneIsReplaced_data();
    void unchangedFileStaysChangedOneIsReplaced();
    void failedUpgradeKeepsTheOldFiles_data();
    void failedUpgradeKeepsTheOldFiles();
    void killedUpgradeKeepsTheOldFile();
    void leftoversOfAKilledRunGoWhenTheNameIsReplaced_data();
    void leftoversOfAKilledRunGoWhenTheNameIsReplaced();
    void onlyWhatAKilledRunLeftGoes_data();
    void onlyWhatAKilledRunLeftGoes();
    void whatTheRunWroteStaysWhateverItsTime();
    void lateDifferenceKeepsTheAgreedPart_data();
    void lateDifferenceKeepsTheAgreedPart();
    void oldFileWrittenWhileComparedIsNotTrusted_data();
    void oldFileWrittenWhileComparedIsNotTrusted();
    void writerOnTheOldFileNeverTearsTheNewOne_data();
    void writerOnTheOldFileNeverTearsTheNewOne();
    void oldFileOpenedForWritingWhileCopiedIsNotTrusted();
    void unfinishedFileIsTheOwnersOnly();
    void folderInTheWayFailsTheEntry();
    void setTargetFolder();
    void extractionNeedsAnArchiveAndAFolder();

    void namesLeadingOutsideAreRefused_data();
    void namesLeadingOutsideAreRefused();
    void linksInTheTargetAreNotFollowedOut_data();
    void linksInTheTargetAreNotFollowedOut();
    void folderEntryThroughALinkToTheTargetKeepsItsPermissions();
    void storedLinkIsWrittenAsPlainFile();
    void damagedEntryFailsAndTheNextFollows_data();
    void damagedEntryFailsAndTheNextFollows();
    void encryptedEntryIsRefused();
    void archiveOfTheBuildToolExtractsWhole();

    void boundsAndReasons_data();
    void boundsAndReasons();
    void permissionBits_data();
    void permissionBits();
    void zip64ArchiveExtractsWhole();
    void zip64AsOtherWritersLayItOut_data();
    void zip64AsOtherWritersLayItOut();
    void directoryTheZipLibraryCannotReadHasAReason();
    void directoryIsWalkedToItsEndWhateverItsCount_data();
    void directoryIsWalkedToItsEndWhateverItsCount();
    void archiveWithoutEntriesSaysSo_data();
    void archiveWithoutEntriesSaysSo();
    void entryOffsetOutsideTheArchiveIsRefused_data();
    void entryOffsetOutsideTheArchiveIsRefused();
    void entryNameIsTheDirectorysOrItsUnicodePath_data();
    void entryNameIsTheDirectorysOrItsUnicodePath();
    void timeStoredInAnExtraFieldIsTheFilesTime_data();
    void timeStoredInAnExtraFieldIsTheFilesTime();
    void folderSwappedForALinkBetweenEntries_data();
    void folderSwappedForALinkBetweenEntries();
    void severalAtOnceKeepTheArchiveOrder();
    void laterEntryWinsThroughALinkInTheTarget_data();
    void laterEntryWinsThroughALinkInTheTarget();
    void stoppedRunHandsBackWhatItExtracted();

private:
    // Writes an archive of `entries` into the test's folder and returns its path. A failed write
    // only warns, so the test fails later, when it opens or walks the archive.
    QString archive(const QString &fileName, const QList<ZipWriterEntry> &entries);
    // Valid only between init and cleanup, while m_dir points to a live temporary folder.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // Created by init before each test function and deleted by cleanup after it, which removes the
    // folder and everything the test left in it.
    QTemporaryDir *m_dir = nullptr;
};

void TestUnzipper::init()
{
    // A new temporary folder for each test function, so no test sees files that an earlier one
    // extracted.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestUnzipper::cleanup()
{
    // Deleting the QTemporaryDir removes its folder recursively.
    delete m_dir;
    m_dir = nullptr;
}

QString TestUnzipper::archive(const QString &fileName, const QList<ZipWriterEntry> &entries)
{
    const QString file = path(fileName);
    // The path is returned even when writing failed, so the caller's own checks then report the
    // failure.
    if (!writeZipArchive(file, entries))
        qWarning("could not write %s", qPrintable(file));
    return file;
}

void TestUnzipper::openWithEmptyPathStaysClosed()
{
    // Opens a real archive first, to show that the failed open below also closes the archive that
    // was already open.
    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("x", "x")}));
    QVERIFY(unzipper.firstEntry());
    // An empty path is refused, and the previous archive is closed as well: no target folder, no
    // first entry, and nothing left to close.
    QVERIFY(!unzipper.openArchive(QString()));
    QVERIFY(unzipper.targetFolder().isEmpty());
    QVERIFY(!unzipper.firstEntry());
    QVERIFY(!unzipper.closeArchive());
}

// Each row names an archive file, the target folder expected from that name, and whether opening
// it succeeds.
void TestUnzipper::openSetsTargetFolderFromArchiveName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");  // empty: a real archive
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("target");

    // The target folder is the name up to its first dot: "pkg.a.b.zip" gives "pkg", and
    // "base.1.zip" in the next row gives "base".
    QTest::newRow("several dots") << "pkg.a.b.zip" << QByteArray() << true << "pkg";
    QTest::newRow("numbered part") << "base.1.zip" << QByteArray() << true << "base";
    // Opening fails for a file that is not a zip archive, yet the target folder is still taken
    // from its name.
    QTest::newRow("no zip archive") << "pkg.a.b.zip" << QByteArray("not a zip") << false << "pkg";
    // "-" means nothing is created, so the file is missing and opening fails.
    QTest::newRow("missing") << "gone.zip" << QByteArray("-") << false << "gone";
    // A name without any dot is used whole as the folder name.
    QTest::newRow("no dot") << "plain" << QByteArray() << true << "plain";
    // "/" makes a folder under the archive's name, which the row expects to be refused.
    QTest::newRow("a folder") << "folder.zip" << QByteArray("/") << false << "folder";
    // "|" makes a FIFO under the archive's name; the row expects opening to fail.
    QTest::newRow("a FIFO") << "pipe.zip" << QByteArray("|") << false << "pipe";
}

void TestUnzipper::openSetsTargetFolderFromArchiveName()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QFETCH(QString, target);

    QString file = path("media/" + fileName);
    QDir().mkpath(path("media"));
    // Dispatches on the `content` codes: empty writes a real one-entry archive, "/" a folder, "|"
    // a FIFO, "-" nothing, and anything else is written as the file's bytes.
    if (content.isEmpty())
        QVERIFY(writeZipArchive(file, {ZipWriterEntry::file("x", "x")}));
    else if (content == "/")
        QVERIFY(QDir().mkpath(file));
    else if (content == "|")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (content != "-")
        writeFile(file, content);

    // A relative path is made absolute against the working directory.
    const QString previous = QDir::currentPath();
    // The archive is opened by its bare file name while the working folder is "media", so the
    // unzipper has to resolve a relative path.
    QDir::setCurrent(path("media"));
    CUnzipper unzipper;
    const bool opened = unzipper.openArchive(fileName);
    // The working folder is restored before any check, so a failing check cannot leave later tests
    // running in "media".
    QDir::setCurrent(previous);

    QCOMPARE(opened, opens);
    // The target is expected as an absolute path under "media" in every row, whether or not
    // opening succeeded.
    QCOMPARE(unzipper.targetFolder(), QFileInfo(path("media")).absoluteFilePath() + '/' + target);
}

void TestUnzipper::closeReportsWhetherAnArchiveWasOpen()
{
    CUnzipper unzipper;
    // A fresh unzipper has nothing open, so closing reports false.
    QVERIFY(!unzipper.closeArchive());
    QVERIFY(unzipper.openArchive(archive("a.zip", {ZipWriterEntry::file("x", "x")})));
    QVERIFY(unzipper.firstEntry());
    // Closing an open archive reports true and clears the entry walk and the target folder.
    QVERIFY(unzipper.closeArchive());
    QVERIFY(unzipper.targetFolder().isEmpty());
    QVERIFY(!unzipper.firstEntry());
    ZipEntryInfo info;
    // With no archive open there is no current entry to describe.
    QVERIFY(!unzipper.currentEntryInfo(info));
    QVERIFY(!unzipper.closeArchive());
}

void TestUnzipper::walkVisitsEveryEntryInArchiveOrder()
{
    // Entries deliberately out of name order ("b/" before "a"), so that archive order and sorted
    // order differ.
    const QString first = archive("one.zip", {ZipWriterEntry::directory("b/"), ZipWriterEntry::file("b/z", "1"),
                                              ZipWriterEntry::file("a", "")});
    const QString second = archive("two.zip", {ZipWriterEntry::file("only", "2")});

    CUnzipper unzipper;
    QVERIFY(!unzipper.firstEntry());
    QVERIFY(unzipper.openArchive(first));
    QStringList names;
    // The walking idiom: firstEntry and then nextEntry until either reports false.
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
        ZipEntryInfo info;
        QVERIFY(unzipper.currentEntryInfo(info));
        names << info.name;
    }
    // Names come back exactly as stored and in archive order, the folder entry "b/" included.
    QCOMPARE(names, QStringList({"b/", "b/z", "a"}));
    // Calling nextEntry again after the last entry still reports false.
    QVERIFY(!unzipper.nextEntry());

    // The same object goes on with the next archive.
    QVERIFY(unzipper.openArchive(second));
    // The second archive was opened on the same object without closing the first; its walk starts
    // over at its own first entry.
    QVERIFY(unzipper.firstEntry());
    ZipEntryInfo info;
    QVERIFY(unzipper.currentEntryInfo(info));
    QCOMPARE(info.name, QStringLiteral("only"));
    QVERIFY(!unzipper.nextEntry());
    QVERIFY(unzipper.closeArchive());
}

void TestUnzipper::entryInfoDescribesTheHeader()
{
    // 5,000 equal bytes deflate to far fewer, which the compressedSize check below relies on.
    const QByteArray data(5000, 'q');
    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("doc/readme.txt", data, entryTime)}));
    QVERIFY(unzipper.firstEntry());
    ZipEntryInfo info;
    // A stale comment is put in first, to show that currentEntryInfo overwrites the field even
    // when the entry has no comment.
    info.comment = "stale";
    QVERIFY(unzipper.currentEntryInfo(info));

    QCOMPARE(info.name, QDir::toNativeSeparators("doc/readme.txt"));
    QCOMPARE(info.comment, QString());
    // Entries made by ZipWriterEntry::file are deflated unless `compressed` is cleared.
    QCOMPARE(info.compressionMethod, quint32(Z_DEFLATED));
    QCOMPARE(info.uncompressedSize, quint64(data.size()));
    QVERIFY(info.compressedSize < info.uncompressedSize);
    // The expected CRC is zlib's crc32 over the whole data, started from 0.
    QCOMPARE(info.crc, quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))));
    // dosDateTime, from the test support code, converts entryTime into the packed MS-DOS form the
    // header holds.
    QCOMPARE(info.dosDateTime, dosDateTime(entryTime));
    QVERIFY(!info.isFolder);
    QCOMPARE(info.versionNeeded, 20u);
    QCOMPARE(info.externalAttributes, 0u);
    // Bit 0 of the general-purpose flags marks an encrypted entry; encryptedEntryIsRefused sets it
    // to 1.
    QCOMPARE(info.flags & 1u, 0u);
    // The zip library's breakdown counts months from 0.
    QCOMPARE(info.year, 2010u);
    QCOMPARE(info.month, 5u);
    QCOMPARE(info.day, 15u);
    QCOMPARE(info.hour, 13u);
    QCOMPARE(info.minute, 37u);
    QCOMPARE(info.second, 42u);
}

void TestUnzipper::entryNamesAndFolders_data()
{
    // `stored` holds the raw name bytes, `flags` the general-purpose flags, and `name` the name
    // currently expected back with '/' separators.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("folderAttribute");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFolder");

    // Longer than the old fixed buffers, in parts the file system accepts.
    const QString longName = QString(60, 'd').append('/').repeated(5) + QString(200, 'n') + ".txt";
    QTest::newRow("forward separators") << QByteArray("doc/readme.txt") << false << 0u << "doc/readme.txt" << false;
    // Backslashes in a stored name are turned into '/'.
    QTest::newRow("backslashes") << QByteArray("doc\\sub\\readme.txt") << false << 0u << "doc/sub/readme.txt" << false;
    // Without flag bit 11 (0x800) each byte becomes one character in these rows: 0xE9 gives "é".
    QTest::newRow("latin-1 without flag") << QByteArray("caf\xe9.txt") << false << 0u << QString::fromUtf8("café.txt") << false;
    // With flag bit 11 set the bytes are read as UTF-8, so C3 A9 gives one "é".
    QTest::newRow("utf-8 with flag 11") << QByteArray("caf\xc3\xa9.txt") << false << 0x800u << QString::fromUtf8("café.txt") << false;
    // The same UTF-8 bytes without the flag become two characters, "Ã©", one for each byte.
    QTest::newRow("utf-8 bytes without flag") << QByteArray("caf\xc3\xa9.txt") << false << 0u << QString::fromUtf8("cafÃ©.txt") << false;
    // Five folder parts of 60 characters plus '/' make 305 characters, and a 200-character name
    // with ".txt" adds 204, for 509 in all; every part stays below NAME_MAX, so the file system
    // accepts them.
    QTest::newRow("name of 509 characters") << longName.toLatin1() << false << 0u << longName << false;
    // directory() marks the entry with the folder attribute, so "doc" counts as a folder without a
    // trailing slash.
    QTest::newRow("folder attribute") << QByteArray("doc") << true << 0u << "doc" << true;
    // A trailing '/' alone makes a file() entry a folder, and the name keeps its slash.
    QTest::newRow("trailing slash only") << QByteArray("doc/") << false << 0u << "doc/" << true;
    // A trailing backslash works the same way and comes back as "doc/".
    QTest::newRow("trailing backslash only") << QByteArray("doc\\") << false << 0u << "doc/" << true;
}

void TestUnzipper::entryNamesAndFolders()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, folderAttribute);
    QFETCH(quint32, flags);
    QFETCH(QString, name);
    QFETCH(bool, isFolder);

    // The folder-attribute rows use directory(), all others file() with empty data.
    ZipWriterEntry entry = folderAttribute ? ZipWriterEntry::directory(stored) : ZipWriterEntry::file(stored, "");
    entry.flags = flags;
    CUnzipper unzipper(archive("a.zip", {entry}));
    QVERIFY(unzipper.firstEntry());
    ZipEntryInfo info;
    QVERIFY(unzipper.currentEntryInfo(info));
    // The name is reported with native separators; these tests run on a platform where that
    // separator is '/'.
    QCOMPARE(info.name, QDir::toNativeSeparators(name));
    QCOMPARE(info.isFolder, isFolder);

    // What the name says is what lands on disk, whole and below the target.
    QVERIFY(unzipper.extractEntry(path("out")));
    const QFileInfo extracted(path("out/" + name));
    QVERIFY2(extracted.exists(), qPrintable(extracted.filePath()));
    QCOMPARE(extracted.isDir(), isFolder);
}

void TestUnzipper::nestedEntryIsExtractedWithItsFolders()
{
    const QByteArray data = QByteArray("line\n").repeated(3000);
    // "base.1.zip" gives the default target "base", so the extractEntry() call without a folder
    // below writes into path("base").
    CUnzipper unzipper(archive("base.1.zip", {ZipWriterEntry::file("doc/sub/readme.txt", data)}));
    QVERIFY(unzipper.firstEntry());

    // With no folder given, the target folder set when the archive was opened is used, and both
    // missing folders, doc and doc/sub, are created.
    QVERIFY(unzipper.extractEntry());
    QCOMPARE(readFile(path("base/doc/sub/readme.txt")), data);

    // extractEntry does not move to the next entry, so the same entry can be extracted again, this
    // time into another folder.
    QVERIFY(unzipper.extractEntry(path("elsewhere")));
    QCOMPARE(readFile(path("elsewhere/doc/sub/readme.txt")), data);
}

void TestUnzipper::folderEntriesOnlyCreateFolders()
{
    // A file() entry whose name ends with '/' is still a folder entry, so it creates a folder
    // "unix" and no file.
    ZipWriterEntry bySlash = ZipWriterEntry::file("unix/", "");
    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::directory("doc/"), bySlash,
                                         ZipWriterEntry::directory("doc/")}));
    const QString target = path("target");
    QVERIFY(unzipper.firstEntry());
    QVERIFY(unzipper.extractEntry(target));
    // Extracting a folder entry again succeeds because the folder already exists.
    QVERIFY(unzipper.extractEntry(target));  // again: the folder exists
    QVERIFY(unzipper.nextEntry());
    QVERIFY(unzipper.extractEntry(target));
    QVERIFY(unzipper.nextEntry());
    QVERIFY(unzipper.extractEntry(target));
    // Only the two folders exist afterwards; no file was made for any of the three entries.
    QCOMPARE(treeOf(target), QStringList({"doc", "unix"}));
    QVERIFY(QFileInfo(path("target/unix")).isDir());
}

void TestUnzipper::extractedFilesCarryTheEntryTime_data()
{
    QTest::addColumn<QByteArray>("data");
    // The empty row shows that the entry time is also set on a file that receives no data.
    QTest::newRow("empty entry") << QByteArray();
    QTest::newRow("file") << QByteArray("some text");
}

void TestUnzipper::extractedFilesCarryTheEntryTime()
{
    QFETCH(QByteArray, data);
    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("t.txt", data, entryTime)}));
    QVERIFY(unzipper.firstEntry());
    // The entry time becomes the extracted file's modification time.
    QVERIFY(unzipper.extractEntry(path("out")));

    const QFileInfo extracted(path("out/t.txt"));
    QVERIFY(extracted.isFile());
    // The size check guards against writing too much or too little for both rows.
    QCOMPARE(extracted.size(), qint64(data.size()));
    // The tests run in UTC: the stored local time is the file's UTC time.
    QCOMPARE(extracted.lastModified().toSecsSinceEpoch(),
             QDateTime(entryTime.date(), entryTime.time(), Qt::UTC).toSecsSinceEpoch());
}

void TestUnzipper::entryTimesAreLocalTimes()
{
    // A zone with summer time: each entry's time is read in the zone's
    // time of its own date.
    const QByteArray zoneBefore = qgetenv("TZ");
    // Setting TZ and calling tzset makes the C library's local time, which the extraction converts
    // with, use this zone until it is restored.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Three dates with different offsets: the two June times fall in summer time (UTC+2), the
    // December one in winter time (UTC+1), and the March one falls on the day summer time begins.
    const QList<QDateTime> times{QDateTime(QDate(2010, 6, 15), QTime(13, 37, 42), Qt::LocalTime),
                                 QDateTime(QDate(2010, 6, 15), QTime(13, 2, 10), Qt::LocalTime),
                                 QDateTime(QDate(2010, 12, 24), QTime(18, 0, 0), Qt::LocalTime),
                                 QDateTime(QDate(2011, 3, 27), QTime(3, 30, 0), Qt::LocalTime)};
    QList<ZipWriterEntry> entries;
    // Entry i is named "t0" to "t3" and carries times[i] as its MS-DOS time.
    for (qsizetype i = 0; i < times.size(); ++i)
        entries << ZipWriterEntry::file("t" + QByteArray::number(i), "x", times.at(i));
    CUnzipper unzipper(archive("a.zip", entries));
    // Extracted one by one into "one" and, below, all at once into "many"; both must convert each
    // time with its own date's offset.
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry())
        QVERIFY(unzipper.extractEntry(path("one")));
    QVERIFY(unzipper.firstEntry());
    // unzipAll starts from the current entry, hence the firstEntry call just before it.
    QCOMPARE(unzipAll(unzipper, path("many")).size(), times.size());
    // The previous zone is restored before the comparisons, which use QTimeZone and not the
    // process's zone.
    qputenv("TZ", zoneBefore);
    tzset();

    const QTimeZone berlin("Europe/Berlin");
    for (qsizetype i = 0; i < times.size(); ++i) {
        // Each wall-clock time is read in Berlin time: 2010-06-15 13:37:42 at UTC+2 is 11:37:42
        // UTC, while 2010-12-24 18:00 at UTC+1 is 17:00 UTC.
        const QDateTime expected(times.at(i).date(), times.at(i).time(), berlin);
        for (const QString &folder : {path("one"), path("many")})
            QCOMPARE(QFileInfo(folder + "/t" + QString::number(i)).lastModified().toSecsSinceEpoch(),
                     expected.toSecsSinceEpoch());
    }
}

void TestUnzipper::emptyStoredEntryIsExtractedLikeTheOthers()
{
    // Many zip tools store every empty file without compression. First in
    // the archive, it is the first data each extractor sees.
    ZipWriterEntry empty = ZipWriterEntry::file("empty.txt", QByteArray(), entryTime);
    // Both the empty entry and the short text are stored, while the long text below is deflated,
    // so both methods meet the same checks.
    empty.compressed = false;
    ZipWriterEntry stored = ZipWriterEntry::file("stored.txt", "stored as it is", entryTime);
    stored.compressed = false;
    const QByteArray text = QByteArray("deflated ").repeated(500);
    QList<ZipWriterEntry> entries{empty, stored, ZipWriterEntry::file("deflated.txt", text, entryTime)};
    for (ZipWriterEntry &entry : entries)
        entry.unixMode = S_IFREG | 0750;
    CUnzipper unzipper(archive("a.zip", entries));
    ZipEntryInfo info;
    QVERIFY(unzipper.firstEntry() && unzipper.currentEntryInfo(info));
    // Method 0 means stored, which confirms the first entry is the uncompressed empty file.
    QCOMPARE(info.compressionMethod, 0u);
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry())
        QVERIFY2(unzipper.extractEntry(path("one")), qPrintable(unzipper.errorString()));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), entries.size());
    // Every entry of the run must report success, the empty stored one first among them.
    for (const UnzippedEntry &entry : many)
        QVERIFY2(entry.extracted, qPrintable(entry.errorString));

    // The test run is in UTC, so the MS-DOS time of entryTime equals this UTC time.
    const qint64 time = QDateTime(entryTime.date(), entryTime.time(), Qt::UTC).toSecsSinceEpoch();
    for (const QString &folder : {path("one"), path("many")}) {
        for (const ZipWriterEntry &entry : entries) {
            const QString file = folder + '/' + QString::fromLatin1(entry.name);
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            QCOMPARE(readFile(file), entry.data);
            QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), time);
            // Permissions are compared in octal text, so a mismatch prints readable bits.
            QCOMPARE(QString::number(permissionsOf(file), 8), QStringLiteral("750"));
        }
    }
}

void TestUnzipper::existingFileOrLinkIsReplaced()
{
    const QString target = path("target");
    // The old content is longer than the new "new", so a file written in place without truncation
    // would keep a tail of the old bytes.
    writeFile(path("target/old.txt"), "an older and longer content");
    writeFile(path("outside/victim.txt"), "keep me");
    // A link inside the target to a file outside it; the entry of the same name must replace the
    // link itself and leave the outside file alone.
    QVERIFY(QFile::link(path("outside/victim.txt"), path("target/linked.txt")));
    // The longest name a file can have leaves no room to write beside it
    // under a longer name.
    const QByteArray longest(NAME_MAX, 'n');
    // An existing file with the longest allowed name, so that any name built by adding characters
    // to it would be too long.
    writeFile(path("target/" + longest), "old");

    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("old.txt", "new"),
                                         ZipWriterEntry::file("linked.txt", "replaced"),
                                         ZipWriterEntry::file(longest, "new and long")}));
    QVERIFY(unzipper.firstEntry());
    // Every entry of the archive is extracted, and each must succeed.
    do
        QVERIFY(unzipper.extractEntry(target));
    while (unzipper.nextEntry());

    // Exactly the three names remain: no hidden file written beside any of them is left over.
    QCOMPARE(treeOf(target), QStringList({"linked.txt", QString::fromLatin1(longest), "old.txt"}));
    // The longest name was replaced although nothing could be written beside it under a longer
    // name.
    QCOMPARE(readFile(path("target/" + longest)), QByteArray("new and long"));
    QCOMPARE(readFile(path("target/old.txt")), QByteArray("new"));
    // The link has become a plain file with the entry's data, and the file it pointed to is
    // unchanged.
    QVERIFY(!QFileInfo(path("target/linked.txt")).isSymLink());
    QCOMPARE(readFile(path("target/linked.txt")), QByteArray("replaced"));
    QCOMPARE(readFile(path("outside/victim.txt")), QByteArray("keep me"));
}

void TestUnzipper::unchangedFileStaysChangedOneIsReplaced_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("setUp");  // "", "second name" or "writable by others"
    QTest::addColumn<bool>("kept");

    // 9 << 20 is 9,437,184 bytes; byte i is (i * 7 + i / 4096) & 0xff, which shifts the pattern
    // every 4 KiB so blocks are not all alike.
    QByteArray large(9 << 20, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 7 + i / 4096) & 0xff);
    QByteArray largeChanged = large;
    // Inverting all bits changes the byte for certain; only the very last byte of the 9 MiB file
    // differs.
    largeChanged[largeChanged.size() - 1] = char(~largeChanged.back());
    // The first 200,000 bytes with byte 150,000 inverted, a difference far past the start of a
    // file of the same size.
    QByteArray changedInside = large.left(200000);
    changedInside[150000] = char(~changedInside[150000]);

    // `kept` is true only in the rows where the data is the same and nothing else makes the old
    // file doubtful.
    QTest::newRow("the same data") << QByteArray("the same data") << QByteArray("the same data") << QString() << true;
    QTest::newRow("the same large data") << large << large << QString() << true;
    QTest::newRow("same size, first byte changed") << QByteArray("Xhe same data") << QByteArray("the same data")
                                                   << QString() << false;
    QTest::newRow("same size, changed past the first blocks")
        << large.left(200000) << changedInside << QString() << false;
    QTest::newRow("same size, last byte of a large file changed") << large << largeChanged << QString() << false;
    // Bits given to a file of two names would reach the other one too.
    QTest::newRow("the same data, a second name") << QByteArray("linked") << QByteArray("linked")
                                                  << QStringLiteral("second name") << false;
    // Somebody else could change a kept file later.
    QTest::newRow("the same data, writable by others") << QByteArray("open") << QByteArray("open")
                                                       << QStringLiteral("writable by others") << false;
    // Its program could be changing it through the mapping, which leaves
    // the file's times as they were.
    QTest::newRow("the same data, mapped writable by its program") << QByteArray("mapped") << QByteArray("mapped")
                                                                   << QStringLiteral("mapped") << false;
}

void TestUnzipper::unchangedFileStaysChangedOneIsReplaced()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, data);
    QFETCH(QString, setUp);
    QFETCH(bool, kept);

    const QString file = path("target/bin/tool");
    writeFile(file, old);
    // A second hard link, outside the target, to the same file.
    if (setUp == QLatin1String("second name"))
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("other")).constData()), 0);
    // 0x6666 gives read and write to owner, user, group and others; every other row makes the file
    // read and write for its owner alone.
    QVERIFY(QFile::setPermissions(file, setUp == QLatin1String("writable by others")
                                            ? QFileDevice::Permissions(0x6666)
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The inode from before the extraction tells afterwards whether the file was kept (same inode)
    // or replaced (new inode).
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    // Only the "mapped" row maps the file, and the mapping stays for the whole extraction.
    const SharedMapping mapping(setUp == QLatin1String("mapped") ? file : QString());

    ZipWriterEntry entry = ZipWriterEntry::file("bin/tool", data);
    // Regular-file type bits with 0755, so a kept file must still change its bits from 0600 to
    // 0755.
    entry.unixMode = 0100755;
    // The entry gets no time of its own; the check below expects 2001-02-03 04:05:06 UTC for it.
    CUnzipper unzipper(archive("a.zip", {entry}));
    QVERIFY(unzipper.firstEntry());
    QVERIFY(unzipper.extractEntry(path("target")));

    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(readFile(file), data);
    // The inode stays the same exactly when the row expects the old file to be kept.
    QCOMPARE(after.st_ino == before.st_ino, kept);
    // Kept or new, the file has the entry's bits and time.
    QCOMPARE(after.st_mode & 07777, mode_t(0755));
    QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(),
             QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC).toSecsSinceEpoch());
    // No hidden file written beside the tool is left, whether it was kept or replaced.
    QCOMPARE(treeOf(path("target")), QStringList({"bin", "bin/tool"}));
    if (setUp == QLatin1String("second name"))
        QCOMPARE(readFile(path("other")), old);
}

void TestUnzipper::failedUpgradeKeepsTheOldFiles_data()
{
    QTest::addColumn<bool>("severalAtOnce");
    // In the rows where `wrongCrc` is false, the failing entries are too large for the file-size
    // limit.
    QTest::addColumn<bool>("wrongCrc");  // else the disk is too small for them

    QTest::newRow("no space, one by one") << false << false;
    QTest::newRow("no space, several at once") << true << false;
    QTest::newRow("wrong CRC, one by one") << false << true;
    QTest::newRow("wrong CRC, several at once") << true << true;
}

void TestUnzipper::failedUpgradeKeepsTheOldFiles()
{
    QFETCH(bool, severalAtOnce);
    QFETCH(bool, wrongCrc);

    // An earlier installation of ten files; the new level of every other
    // one cannot be unpacked.
    constexpr qsizetype room = 64 * 1024;
    QList<ZipWriterEntry> entries;
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".bin";
        writeFile(path("target/" + name), "old " + name);
        const bool fails = i % 2 == 1;
        // Odd entries fail: either 2 * room = 131,072 bytes against a 65,536-byte limit, or 100
        // bytes whose CRC is patched below. Even entries are 100 bytes and succeed.
        entries << ZipWriterEntry::file(name, QByteArray(fails && !wrongCrc ? 2 * room : 100, char('a' + i)));
        names << QString::fromLatin1(name);
    }
    const QString file = archive("upgrade.zip", entries);
    if (wrongCrc) {
        QByteArray bytes = readFile(file);
        // Only odd entries get the patched CRC, at offset 14 of the local header and 16 of the
        // central header, so both headers disagree with the data.
        for (int i = 1; i < 10; i += 2) {
            const HeaderOffsets at = headersOf(bytes, entries.at(i).name);
            putLittleEndian32(bytes, at.local + 14, 0x12345678);
            putLittleEndian32(bytes, at.central + 16, 0x12345678);
        }
        // The patched bytes replace the archive file that was written.
        writeFile(file, bytes);
    }

    QList<bool> extracted;
    {
        // The limit lasts only for this block, so the reads and listings below run without it;
        // writes past 64 KiB fail instead of ending the process.
        FileSizeLimit limit(room);
        CUnzipper unzipper(file);
        QVERIFY(unzipper.firstEntry());
        if (severalAtOnce) {
            // Several at once: each result's `extracted` flag is collected in archive order.
            for (const UnzippedEntry &entry : unzipAll(unzipper, path("target")))
                extracted << entry.extracted;
        } else {
            // One by one: each extractEntry result is collected, moving on until nextEntry reports
            // false.
            do
                extracted << unzipper.extractEntry(path("target"));
            while (unzipper.nextEntry());
        }
    }

    // Either way there is exactly one result for each of the ten entries.
    QCOMPARE(extracted.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray content = readFile(path("target/" + names.at(i)));
        if (i % 2 == 1) {
            QVERIFY2(!extracted.at(i), qPrintable(names.at(i)));
            // A failed entry leaves the file from the earlier installation with exactly its old
            // content.
            QCOMPARE(content, "old " + entries.at(i).name);
        } else {
            QVERIFY2(extracted.at(i), qPrintable(names.at(i)));
            // A successful entry has the new data.
            QCOMPARE(content, entries.at(i).data);
        }
    }
    // No file of an unfinished entry is left beside them.
    QCOMPARE(treeOf(path("target")), names);
}

void TestUnzipper::killedUpgradeKeepsTheOldFile()
{
    // The kernel ends a process that writes past its file-size limit, in
    // the middle of the entry's data.
    constexpr rlim_t room = 64 * 1024;
    // The old file that a run killed halfway must not damage.
    writeFile(path("target/big.bin"), "old big");
    // 4 * room = 262,144 bytes, four times what the child may write before the kernel signals it.
    const QString file = archive("upgrade.zip", {ZipWriterEntry::file("big.bin", QByteArray(4 * room, 'b'))});

    // SIGXFSZ proves the child was killed in the middle of the data rather than finishing or
    // failing by itself.
    QCOMPARE(signalOfExtractionOverLimit(file, path("target"), room), SIGXFSZ);

    // The old file still holds its old content, so the new data was not being written into it.
    QCOMPARE(readFile(path("target/big.bin")), QByteArray("old big"));
}

void TestUnzipper::leftoversOfAKilledRunGoWhenTheNameIsReplaced_data()
{
    // The file name that both the killed run and the later run replace.
    QTest::addColumn<QString>("name");
    QTest::newRow("short name") << "big.bin";
    // Too long for the name of its hidden copy to hold it.
    QTest::newRow("longest name") << QString(NAME_MAX - 4, 'b') + ".bin";
}

void TestUnzipper::leftoversOfAKilledRunGoWhenTheNameIsReplaced()
{
    // A run killed while it replaced the file left its hidden copy beside it.
    QFETCH(QString, name);
    // Same set-up as killedUpgradeKeepsTheOldFile: 64 KiB of room against an entry four times
    // larger.
    constexpr rlim_t room = 64 * 1024;
    writeFile(path("target/" + name), "old big");
    writeFile(path("target/other.bin"), "other");
    const QByteArray big(4 * room, 'b');
    const QString file = archive("upgrade.zip", {ZipWriterEntry::file(name.toUtf8(), big)});
    QCOMPARE(signalOfExtractionOverLimit(file, path("target"), room), SIGXFSZ);
    // Hidden files are listed too, so the killed run's leftover counts.
    const QStringList left = QDir(path("target")).entryList(QDir::Files | QDir::Hidden);
    // The replaced name, other.bin and one file left by the killed run make three.
    QCOMPARE(left.size(), 3);
    // What only looks like a leftover, or is one of a name not replaced now,
    // stays.
    writeFile(path("target/.other.bin.zern-a1B2c3"), "of another name");
    // Belongs to big.bin but with a suffix other than the killed run's.
    writeFile(path("target/.big.bin.zern-toolong"), "not the pattern");
    // A symbolic link named like a leftover of big.bin.
    QVERIFY(QFile::link(path("target/other.bin"), path("target/.big.bin.zern-Linked")));
    // Leftovers are those of a run before this one, and file times tick
    // coarsely.
    QTest::qSleep(20);

    CUnzipper unzipper(file);
    QVERIFY(unzipper.firstEntry());
    // The second run replaces the file whole, this time without a size limit.
    QVERIFY(unzipper.extractEntry(path("target")));
    // Called after the extraction; the killed run's hidden copy is gone from the tree below.
    unzipper.removeLeftovers();

    QCOMPARE(readFile(path("target/" + name)), big);
    // Everything except the killed run's leftover is still there: the three look-alikes, the new
    // file and other.bin.
    QStringList tree{".big.bin.zern-Linked", ".big.bin.zern-toolong", ".other.bin.zern-a1B2c3", name, "other.bin"};
    tree.sort();
    QCOMPARE(treeOf(path("target")), tree);
}

void TestUnzipper::onlyWhatAKilledRunLeftGoes_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<bool>("severalAtOnce");

    // The first archive of a product installs a file that looks like what
    // a killed run leaves beside "cfg", the second replaces "cfg".
    QTest::newRow("installed by the first archive") << QStringLiteral("two archives") << false;
    QTest::newRow("installed by the first archive, several at once") << QStringLiteral("two archives") << true;
    // A reinstall of an archive that holds such a file and "cfg" both.
    QTest::newRow("reinstalled") << QStringLiteral("reinstall") << false;
    QTest::newRow("reinstalled, several at once") << QStringLiteral("reinstall") << true;
    // The user's own copy, named as a leftover would be.
    QTest::newRow("a user's backup") << QStringLiteral("backup") << false;
    // The backup also gets a second hard link outside the target, and is readable only by its
    // owner.
    QTest::newRow("a user's private backup with a second name") << QStringLiteral("linked backup") << false;
}

void TestUnzipper::onlyWhatAKilledRunLeftGoes()
{
    QFETCH(QString, setUp);
    QFETCH(bool, severalAtOnce);
    const QString target = path("target");
    writeFile(path("target/data/cfg"), "old cfg");
    // A file of the product whose name looks like a leftover of "cfg"; the mode 0600 marks it for
    // the reinstall set-up below.
    ZipWriterEntry look = ZipWriterEntry::file("data/.cfg.zern-abc123", "the product's own");
    look.unixMode = 0100600;
    // Many files of both kinds, so that several threads replace and keep
    // them at once.
    QList<ZipWriterEntry> pairs;
    QStringList kept;
    // 200 pairs make several threads handle replaced and look-alike files at the same time; one
    // pair is enough one by one.
    for (int i = 0; i < (severalAtOnce ? 200 : 1); ++i) {
        const QByteArray name = "data/f" + QByteArray::number(i);
        const QByteArray leftover = "data/.f" + QByteArray::number(i) + ".zern-abc123";
        // Each pair adds data/fN and a look-alike data/.fN.zern-abc123 of it, marked by mode 0600,
        // which must survive.
        ZipWriterEntry file = ZipWriterEntry::file(leftover, "kept " + name);
        file.unixMode = 0100600;
        pairs << ZipWriterEntry::file(name, "new " + name) << file;
        kept << QString::fromLatin1(leftover);
    }
    QList<QList<ZipWriterEntry>> archives;
    // Two archives in one run: the first installs the look-alikes, the second replaces "cfg".
    if (setUp == QLatin1String("two archives")) {
        // The second archive holds only "cfg", so the look-alike of "cfg" was written by the first
        // archive of the same run.
        archives << (QList<ZipWriterEntry>{look} + pairs)
                 << QList<ZipWriterEntry>{ZipWriterEntry::file("data/cfg", "new")};
        kept << "data/.cfg.zern-abc123";
    } else if (setUp == QLatin1String("reinstall")) {
        QList<ZipWriterEntry> entries{ZipWriterEntry::file("data/cfg", "new"), look};
        archives << entries + pairs;
        for (const ZipWriterEntry &entry : std::as_const(archives.first())) {
            // Entries marked 0600 are written with their exact data and owner-only bits, so the
            // run can keep them; the rest get "old" and must be replaced.
            if (entry.unixMode == 0100600) {
                writeFile(path("target/" + entry.name), entry.data);
                QVERIFY(QFile::setPermissions(path("target/" + entry.name),
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            } else {
                writeFile(path("target/" + entry.name), "old");
            }
        }
        kept << "data/.cfg.zern-abc123";
    } else {
        writeFile(path("target/data/.cfg.zern-backup"), "the user's");
        if (setUp == QLatin1String("linked backup")) {
            QVERIFY(QFile::setPermissions(path("target/data/.cfg.zern-backup"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(::link(QFile::encodeName(path("target/data/.cfg.zern-backup")).constData(),
                            QFile::encodeName(path("elsewhere")).constData()), 0);
        }
        archives << QList<ZipWriterEntry>{ZipWriterEntry::file("data/cfg", "new")};
        // In the backup rows only the user's file is checked; the archive holds no pairs here.
        kept = QStringList{"data/.cfg.zern-backup"};
    }
    // Held open, so that no new file can have the number of one removed.
    QHash<QString, int> before;
    for (const QString &name : std::as_const(kept)) {
        // A name that fails to open is simply left out of `before`, and its inode is not checked
        // below.
        const int fd = ::open(QFile::encodeName(path("target/" + name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            before.insert(name, fd);
    }
    // The scope guard closes every descriptor whichever way the test function returns.
    const auto closeAll = qScopeGuard([&before] {
        for (const int fd : std::as_const(before))
            ::close(fd);
    });
    // What is there now was made before the run; file times tick coarsely.
    QTest::qSleep(20);

    // One unzipper across all archives, so a single run spans them and removeLeftovers comes only
    // after the last.
    CUnzipper unzipper;
    for (qsizetype i = 0; i < archives.size(); ++i) {
        // Each archive of the row is written as "a0.zip", "a1.zip" and so on, then opened.
        QVERIFY(unzipper.openArchive(archive("a" + QString::number(i) + ".zip", archives.at(i))));
        QVERIFY(unzipper.firstEntry());
        if (severalAtOnce) {
            for (const UnzippedEntry &entry : unzipAll(unzipper, target))
                QVERIFY2(entry.extracted, qPrintable(entry.info.name));
        } else {
            do
                QVERIFY(unzipper.extractEntry(target));
            while (unzipper.nextEntry());
        }
        // Each archive is closed before the next is opened.
        QVERIFY(unzipper.closeArchive());
        // The next archive's files are newer than this one's.
        QTest::qSleep(20);
    }
    // Leftovers are removed once, after every archive of the run.
    unzipper.removeLeftovers();

    // "cfg" was replaced in every set-up.
    QCOMPARE(readFile(path("target/data/cfg")), QByteArray("new"));
    for (const QString &name : std::as_const(kept)) {
        QVERIFY2(QFileInfo::exists(path("target/" + name)), qPrintable(name));
        // A file the run keeps is not removed and written again either.
        struct stat now {};
        struct stat then {};
        QCOMPARE(::stat(QFile::encodeName(path("target/" + name)).constData(), &now), 0);
        // The inode is only checked for names opened before the run; an equal inode shows the file
        // was neither removed nor written again.
        if (before.contains(name)) {
            QCOMPARE(::fstat(before.value(name), &then), 0);
            QVERIFY2(now.st_ino == then.st_ino, qPrintable(name));
        }
    }
}

void TestUnzipper::whatTheRunWroteStaysWhateverItsTime()
{
    // A file system whose times tick in whole seconds stamps a file that the
    // run writes with a time before the run began: what keeps a file of the
    // product's own, named as a leftover would be, is that the run wrote it.
    writeFile(path("target/data/cfg"), "old cfg");
    // The same look-alike as in onlyWhatAKilledRunLeftGoes, this time inside the archive that also
    // replaces "cfg".
    ZipWriterEntry look = ZipWriterEntry::file("data/.cfg.zern-abc123", "the product's own");
    look.unixMode = 0100600;
    const QString file = archive("a.zip", {look, ZipWriterEntry::file("data/cfg", "new")});
    // Two seconds in the file clock's units, as the name says.
    constexpr qint64 twoSeconds = 2'000'000'000;

    CUnzipper unzipper;
    // The run is declared to start two seconds in the future, before the archive is opened, so
    // every file the run writes has a time earlier than the run's start.
    unzipper.beginRun(platform::fileClockNow() + twoSeconds);
    QVERIFY(unzipper.openArchive(file));
    QVERIFY(unzipper.firstEntry());
    do
        QVERIFY(unzipper.extractEntry(path("target")));
    while (unzipper.nextEntry());
    QVERIFY(unzipper.closeArchive());
    // The look-alike must survive even though its time is earlier than the run's start, because
    // this run wrote it.
    unzipper.removeLeftovers();

    QCOMPARE(readFile(path("target/data/cfg")), QByteArray("new"));
    // The product's own file still holds its data after removeLeftovers.
    QCOMPARE(readFile(path("target/data/.cfg.zern-abc123")), QByteArray("the product's own"));
}

void TestUnzipper::lateDifferenceKeepsTheAgreedPart_data()
{
    QTest::addColumn<qint64>("size");
    // The byte offset at which the old file is made to differ from the new data.
    QTest::addColumn<qint64>("difference");  // where the old file first differs
    // A large agreed part is copied by several threads at once; the sizes
    // lie well to both sides of where that starts.
    QTest::newRow("below the size copied by several threads, last byte") << qint64(3 << 20) << qint64((3 << 20) - 1);
    // 3 << 20 is 3,145,728 bytes with the difference at 3,145,727, the last byte.
    QTest::newRow("below the size copied by several threads, second block")
        << qint64(3 << 20) << qint64((1 << 20) + 12345);
    // The difference sits at (1 << 20) + 12,345 = 1,060,921, inside the second 1 MiB block
    // written.
    QTest::newRow("above the size copied by several threads, last byte")
        << qint64((80 << 20) + 5) << qint64((80 << 20) + 4);
    // 83,886,085 bytes, not a whole number of MiB, with the difference at (80 << 20) + 4, the last
    // byte.
    QTest::newRow("above the size copied by several threads, uneven stretches")
        << qint64((80 << 20) + 5) << qint64((77 << 20) + 3);
}

void TestUnzipper::lateDifferenceKeepsTheAgreedPart()
{
    // An old file that differs from the new data only after its first
    // block written, and that nothing touches meanwhile: the part that
    // agreed is taken from it, and the file goes in place as written, not
    // refused as untrusted (which would cost unpacking it all again).
    QFETCH(qint64, size);
    QFETCH(qint64, difference);
    QByteArray data(size, '\0');
    char *const bytes = data.data();
    // Byte i is (i * 11 + i / 65536) & 0xff, so the data is not periodic over short stretches.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 11 + i / 65536) & 0xff);
    QByteArray old = data;
    // Inverting all bits makes that byte, and only that byte, differ.
    old[difference] = char(~old.at(difference));
    const QString oldPath = path("target/app.db");
    writeFile(oldPath, old);

    int error = 0;
    // NewFile writes into the folder this handle opens; `error` receives an error number on
    // failure.
    const platform::FolderHandle folder = platform::FolderHandle::open(path("target"), error);
    QVERIFY(folder.isOpen());
    platform::NewFile file;
    // The expected size and CRC describe the whole new data before any of it is written.
    const auto crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())));
    // The new file is given the same name as the old one, which it is compared with and eventually
    // replaces.
    QVERIFY(file.create(folder, "app.db", error, platform::NewFile::Expected{data.size(), crc}));
    constexpr qint64 block = 1 << 20;
    // Written in 1 MiB blocks; 83,886,085 bytes give 80 full blocks and one of 5 bytes.
    for (qint64 at = 0; at < size; at += block)
        QCOMPARE(file.write(data.constData() + at, qMin(block, size - at), error), platform::NewFile::Result::Written);
    // With the old file left untouched, finish reports Written and sets no error.
    QCOMPARE(file.finish(0644, -1, error), platform::NewFile::Result::Written);
    QCOMPARE(error, 0);

    // The old name now holds the new data.
    QVERIFY(readFile(oldPath) == data);
    // Nothing written beside the file is left over.
    QCOMPARE(treeOf(path("target")), QStringList{"app.db"});
}

void TestUnzipper::oldFileWrittenWhileComparedIsNotTrusted_data()
{
    // When false, the old file differs from the new data in its last byte.
    QTest::addColumn<bool>("sameData");  // else the data differs in its last byte
    // When true, the program changes the file through a shared mapping instead of by a write call.
    QTest::addColumn<bool>("throughMapping");  // else by a write

    QTest::newRow("the same data") << true << false;
    QTest::newRow("data that differs further on") << false << false;
    // A store through a mapping leaves the file's times as they were.
    QTest::newRow("the same data, through a writable mapping") << true << true;
    QTest::newRow("data that differs further on, through a writable mapping") << false << true;
}

void TestUnzipper::oldFileWrittenWhileComparedIsNotTrusted()
{
    // The old file's own program writes to it after the part it changes was
    // compared: what lands in the new file, or what is kept, must be the
    // data all the same.
    QFETCH(bool, sameData);
    QFETCH(bool, throughMapping);
    // 3 MiB; byte i is (i * 13 + i / 1000) & 0xff.
    QByteArray data(3 << 20, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 13 + i / 1000) & 0xff);
    QByteArray old = data;
    // The last byte differs, so the comparison only finds the difference at the very end.
    if (!sameData)
        old[old.size() - 1] = char(~old.back());
    const QString oldPath = path("target/app.db");
    writeFile(oldPath, old);
    // The program's first store into its mapping has marked the page
    // written; later ones change nothing that the kernel tells.
    const SharedMapping mapping(throughMapping ? oldPath : QString());
    // In the mapping rows the mapping must exist before any store goes through it.
    if (throughMapping) {
        QVERIFY(mapping.data());
        // Stores the byte that is already there, which changes no data.
        mapping.data()[0] = old.at(0);
    }
    // A time of its own, so that any write now shows in it.
    {
        // QFile opened for reading and writing sets the modification time without changing any
        // data.
        QFile stamped(oldPath);
        QVERIFY(stamped.open(QIODevice::ReadWrite)
                && stamped.setFileTime(entryTime, QFileDevice::FileModificationTime));
    }

    int error = 0;
    const platform::FolderHandle folder = platform::FolderHandle::open(path("target"), error);
    QVERIFY(folder.isOpen());
    platform::NewFile file;
    const auto crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())));
    QVERIFY(file.create(folder, "app.db", error, platform::NewFile::Expected{data.size(), crc}));
    // 1,572,864 bytes, the first half of the new data.
    const qint64 half = data.size() / 2;
    // The first half is written, and its part of the old file is compared, before the program
    // touches the old file.
    QCOMPARE(file.write(data.constData(), half, error), platform::NewFile::Result::Written);
    if (throughMapping) {
        // Overwrites the old file's first seven bytes, which lie in the half already compared,
        // without any write call.
        std::memcpy(mapping.data(), "changed", 7);
    } else {
        QFile writer(oldPath);
        // Overwrites the same seven bytes by a write call, which changes the file's modification
        // time.
        QVERIFY(writer.open(QIODevice::ReadWrite) && writer.write("changed") == 7);
    }
    // The second half may come back as something other than Written once the change has been seen.
    platform::NewFile::Result result = file.write(data.constData() + half, data.size() - half, error);
    // finish is only reached when both writes succeeded.
    if (result == platform::NewFile::Result::Written)
        result = file.finish(0644, std::nullopt, error);

    if (result == platform::NewFile::Result::Written) {
        // Whatever the old file held, a file taken as written holds exactly the new data.
        QCOMPARE(readFile(oldPath), data);
    } else {
        // Untrusted is the only other outcome allowed: the new data is not put in place.
        QCOMPARE(result, platform::NewFile::Result::Untrusted);
        // The old file stays, with the program's change in its first seven bytes.
        QCOMPARE(readFile(oldPath).left(7), QByteArray("changed"));
        // No new file is left beside the old one.
        QCOMPARE(treeOf(path("target")), QStringList{"app.db"});
    }
}

void TestUnzipper::writerOnTheOldFileNeverTearsTheNewOne_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("whileCopied");  // else all along
    // 2 MiB, written by a writer that holds the file open for writing from before the extraction
    // starts.
    QTest::newRow("written as it is unpacked") << (2 << 20) << false;
    // 12 MiB, with the same writer held open from the start.
    QTest::newRow("written by a thread of its own") << (12 << 20) << false;
    // The part that agreed is copied from the old file into the new one
    // once the difference shows, and the writer changes it for good then.
    QTest::newRow("the agreed part changed while it is copied") << (96 << 20) << true;
}

void TestUnzipper::writerOnTheOldFileNeverTearsTheNewOne()
{
    // A database in the installation, held open by its program, which
    // writes a block of it over and over while a level that differs at its
    // end is unpacked over it.
    QFETCH(int, size);
    QFETCH(bool, whileCopied);
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 4096) & 0xff);
    QByteArray old = data;
    // Only the last byte differs, so the whole file agrees until its end.
    old[old.size() - 1] = char(~old.back());
    const QString file = archive("level.zip", {ZipWriterEntry::file("app.db", data)});
    // 1 MiB; the writers change 4,096 bytes at an offset counted in such blocks.
    constexpr qint64 block = 1 << 20;
    int roundsChangedWhileCopied = 0;
    // Six rounds, each into its own target folder, to give the thread timing several chances.
    for (int round = 0; round < 6; ++round) {
        const QString target = path("target" + QString::number(round));
        writeFile(target + "/app.db", old);
        const QByteArray oldName = QFile::encodeName(target + "/app.db");
        // A file held open for writing as the compare starts is not
        // compared: this writer opens it only once the copy has begun.
        const int fd = whileCopied ? -1 : ::open(oldName.constData(), O_WRONLY | O_CLOEXEC);
        // Without whileCopied, the writer must hold an open descriptor before extraction begins.
        QVERIFY(whileCopied || fd >= 0);
        std::atomic<bool> stop{false};
        std::atomic<bool> changedWhileCopied{false};
        // The writer thread runs while the main thread extracts the entry.
        std::thread writer([&] {
            const QByteArray other(4096, 'x');
            if (whileCopied) {
                // The new file appears beside the old one as the copy
                // starts; the end of the agreed part is copied last.
                const QByteArray folder = QFile::encodeName(target);
                // Spins until the hidden new file appears beside the old one, or until extraction
                // has already ended.
                while (!stop.load() && !hasEntryStartingWith(folder, ".app.db.zern-")) {
                }
                // Opened late, once the copy has started; a failed open skips the loop.
                const int late = ::open(oldName.constData(), O_WRONLY | O_CLOEXEC);
                while (late >= 0 && !stop.load()) {
                    // Writes 4,096 'x' bytes at size - 1 MiB, the start of the last MiB, over and
                    // over until told to stop.
                    if (::pwrite(late, other.constData(), size_t(other.size()), size - block) != other.size())
                        break;
                    // Set only after a complete write, so it counts rounds in which the writer
                    // really changed the old file while the copy ran.
                    changedWhileCopied = true;
                }
                if (late >= 0)
                    ::close(late);
                return;
            }
            // Alternates the 4,096 bytes at offset 1 MiB between 'x' and the old data, until told
            // to stop or a write fails.
            for (bool changed = false; !stop.load(); changed = !changed) {
                const char *bytes = changed ? other.constData() : old.constData() + block;
                if (::pwrite(fd, bytes, size_t(other.size()), block) != other.size())
                    return;
            }
        });
        CUnzipper unzipper(file);
        // extractEntry only runs when firstEntry found the entry.
        const bool extracted = unzipper.firstEntry() && unzipper.extractEntry(target);
        // Set before joining, because both writer loops only end when they see it.
        stop = true;
        writer.join();
        // The descriptor is only open in the rows that are not whileCopied.
        if (fd >= 0)
            ::close(fd);

        QVERIFY(extracted);
        roundsChangedWhileCopied += changedWhileCopied ? 1 : 0;
        // Whatever the writer did to the old file, the new file has exactly the archive's data.
        QVERIFY2(readFile(target + "/app.db") == data, qPrintable(QStringLiteral("round %1").arg(round)));
        // Nothing written beside the file is left over.
        QCOMPARE(treeOf(target), QStringList{"app.db"});
    }
    // The copy takes long enough for the writer to come in at least once.
    QVERIFY(!whileCopied || roundsChangedWhileCopied > 0);
}

void TestUnzipper::oldFileOpenedForWritingWhileCopiedIsNotTrusted()
{
    // The old file agrees up to its last block; while the part that agreed
    // is copied from it, a program opens it for writing and changes the end
    // of that part, which is copied last. Its open is let through at once,
    // so what it writes may reach the copy: the new file is not trusted.
    constexpr qint64 block = 1 << 20;
    // 1 MiB in which byte i is (i * 11 + i / 4096) & 0xff.
    QByteArray pattern(block, '\0');
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = char((i * 11 + i / 4096) & 0xff);
    // 32 copies of the pattern, 32 MiB in all.
    const QByteArray data = pattern.repeated(32);
    QByteArray old = data;
    // Only the last byte differs, and it lies in the last block.
    old[old.size() - 1] = char(~old.back());
    const auto crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())));
    const QByteArray other(4096, 'x');
    int roundsOpenedWhileCopied = 0;
    // Four rounds, each into its own target folder.
    for (int round = 0; round < 4; ++round) {
        const QString target = path("target" + QString::number(round));
        writeFile(target + "/app.db", old);
        const QByteArray oldName = QFile::encodeName(target + "/app.db");
        int error = 0;
        // Each round writes through NewFile directly, into its own folder.
        const platform::FolderHandle folder = platform::FolderHandle::open(target, error);
        QVERIFY(folder.isOpen());
        platform::NewFile file;
        QVERIFY(file.create(folder, "app.db", error, platform::NewFile::Expected{data.size(), crc}));
        // The first 31 MiB are written; all of it agrees with the old file.
        QCOMPARE(file.write(data.constData(), data.size() - block, error), platform::NewFile::Result::Written);

        std::atomic<bool> copied{false};
        std::atomic<bool> openedWhileCopied{false};
        std::thread writer([&] {
            // The new file appears beside the old one as the copy starts.
            const QByteArray at = QFile::encodeName(target);
            // Waits until the hidden new file appears or the last write has returned.
            while (!copied.load() && !hasEntryStartingWith(at, ".app.db.zern-")) {
            }
            const int fd = ::open(oldName.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            // True only if the write of the last block had not yet returned when the open
            // succeeded.
            openedWhileCopied = !copied.load();
            // Writes 4,096 'x' bytes at offset 30 MiB (31,457,280), in the last block of the part
            // that agreed.
            static_cast<void>(::pwrite(fd, other.constData(), size_t(other.size()), data.size() - 2 * block));
            ::close(fd);
        });
        // The last block carries the differing byte, so this write starts the copy of the agreed
        // part from the old file.
        platform::NewFile::Result result = file.write(data.constData() + data.size() - block, block, error);
        // Tells the writer the copy is over, so an open from now on no longer counts as during the
        // copy.
        copied = true;
        writer.join();
        // finish only runs if the last write succeeded.
        if (result == platform::NewFile::Result::Written)
            result = file.finish(0644, -1, error);

        roundsOpenedWhileCopied += openedWhileCopied ? 1 : 0;
        const QString which = QStringLiteral("round %1").arg(round);
        if (result == platform::NewFile::Result::Written) {
            // A file taken as written must hold exactly the new data.
            QVERIFY2(readFile(target + "/app.db") == data, qPrintable(which));
        } else {
            // Otherwise the only outcome allowed is Untrusted.
            QVERIFY2(result == platform::NewFile::Result::Untrusted, qPrintable(which));
            // The writer's bytes are in the old file, which stays in place.
            QVERIFY2(readFile(target + "/app.db").mid(data.size() - 2 * block, other.size()) == other,
                     qPrintable(which));
        }
        // Nothing written beside it is left over in either case.
        QCOMPARE(treeOf(target), QStringList{"app.db"});
    }
    // The copy takes long enough for the writer to come in at least once.
    QVERIFY(roundsOpenedWhileCopied > 0);
}

void TestUnzipper::unfinishedFileIsTheOwnersOnly()
{
    // An entry the archive keeps private is no one else's while it is
    // written either: a reader that opens it then keeps what it opened.
    constexpr rlim_t room = 64 * 1024;
    // 4 * room = 262,144 bytes, so the child is killed after 65,536 bytes.
    ZipWriterEntry entry = ZipWriterEntry::file("private.bin", QByteArray(4 * room, 'p'));
    // Bits for the owner alone, which must already hold for the unfinished file.
    entry.unixMode = quint32(S_IFREG | 0600);
    const QString file = archive("private.zip", {entry});
    // The target exists beforehand with no file in it.
    QVERIFY(QDir().mkpath(path("target")));

    // The child runs with umask 022, which would leave group and others able to read a file
    // created with looser bits.
    QCOMPARE(signalOfExtractionOverLimit(file, path("target"), room), SIGXFSZ);

    // With no earlier file, the unfinished file stands under the entry's own name and holds
    // exactly the 65,536 bytes the limit let through.
    QCOMPARE(QFileInfo(path("target/private.bin")).size(), qint64(room));
    // No bit for group or others is set on the unfinished file.
    QCOMPARE(permissionsOf(path("target/private.bin")) & 077, 0u);
}

void TestUnzipper::folderInTheWayFailsTheEntry()
{
    // A folder where the file must go, and a file where a folder must go.
    QVERIFY(QDir().mkpath(path("target/readme.txt/inner")));
    // A plain file named "doc" where the next two entries need a folder.
    writeFile(path("target/doc"), "a file");
    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("readme.txt", "text"),
                                         ZipWriterEntry::file("doc/x.txt", "text"),
                                         ZipWriterEntry::directory("doc/")}));
    QVERIFY(unzipper.firstEntry());
    // A file entry cannot replace the folder of the same name.
    QVERIFY(!unzipper.extractEntry(path("target")));
    // The folder in the way and what it holds are left as they were.
    QVERIFY(QFileInfo(path("target/readme.txt/inner")).isDir());
    QVERIFY(unzipper.nextEntry());
    // "doc/x.txt" fails because "doc" is a file.
    QVERIFY(!unzipper.extractEntry(path("target")));
    QVERIFY(unzipper.nextEntry());
    // The folder entry "doc/" fails as well, and the file "doc" keeps its content.
    QVERIFY(!unzipper.extractEntry(path("target")));
    QCOMPARE(readFile(path("target/doc")), QByteArray("a file"));
}

void TestUnzipper::setTargetFolder()
{
    writeFile(path("a-file"), "x");
    CUnzipper unzipper(archive("pkg.zip", {ZipWriterEntry::file("x.txt", "x")}));
    // The target derived from "pkg.zip", kept to show that a refused change leaves it as it was.
    const QString defaultTarget = unzipper.targetFolder();

    // A path that is a file is refused as the target folder.
    QVERIFY(!unzipper.setTargetFolder(path("a-file")));
    QCOMPARE(unzipper.targetFolder(), defaultTarget);
    // A folder below a file cannot be created.
    QVERIFY(!unzipper.setTargetFolder(path("a-file/below")));  // cannot be made

    // Missing folders on the way are created, the whole chain.
    QVERIFY(unzipper.setTargetFolder(path("deep/new/folder")));
    QCOMPARE(unzipper.targetFolder(), path("deep/new/folder"));
    QVERIFY(QFileInfo(path("deep/new/folder")).isDir());
    QVERIFY(unzipper.firstEntry());
    // extractEntry without a folder uses the target just set.
    QVERIFY(unzipper.extractEntry());
    QCOMPARE(readFile(path("deep/new/folder/x.txt")), QByteArray("x"));
}

void TestUnzipper::extractionNeedsAnArchiveAndAFolder()
{
    writeFile(path("a-file"), "x");
    CUnzipper closed;
    // With no archive open, extraction fails.
    QVERIFY(!closed.extractEntry(path("out")));
    // The failure happens before any folder is created.
    QVERIFY(!QFileInfo::exists(path("out")));

    CUnzipper unzipper(archive("a.zip", {ZipWriterEntry::file("x.txt", "x")}));
    QVERIFY(unzipper.firstEntry());
    // A target that is a file fails the entry.
    QVERIFY(!unzipper.extractEntry(path("a-file")));
    // makeFolder refuses an empty path.
    QVERIFY(!CUnzipper::makeFolder(QString()));
    // makeFileFolder fails when the folder a file would go into lies below a file.
    QVERIFY(!CUnzipper::makeFileFolder(path("a-file/x.txt")));
}

void TestUnzipper::namesLeadingOutsideAreRefused_data()
{
    // The raw name bytes of the first entry, with "@" replaced by an absolute path in the test.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("folder");

    // "@" stands for the absolute path of the folder beside the target.
    QTest::newRow("parent") << QByteArray("../outside/evil.txt") << false;
    // Goes down into "doc", then up twice, to end outside the target.
    QTest::newRow("parent later") << QByteArray("doc/../../outside/evil.txt") << false;
    QTest::newRow("parent by backslash") << QByteArray("..\\outside\\evil.txt") << false;
    QTest::newRow("mixed separators") << QByteArray("doc\\..//..\\outside/evil.txt") << false;
    // Even a ".." path that would end inside the target again is refused.
    QTest::newRow("parent back into the target") << QByteArray("../target/evil.txt") << false;
    QTest::newRow("parent only") << QByteArray("..") << false;
    QTest::newRow("absolute") << QByteArray("@/evil.txt") << false;
    QTest::newRow("absolute by backslash") << QByteArray("\\@/evil.txt") << false;
    // A UNC-style name with a server and share.
    QTest::newRow("unc") << QByteArray("\\\\server\\share\\evil.txt") << false;
    // A drive letter with a root.
    QTest::newRow("drive and root") << QByteArray("C:/evil.txt") << false;
    // A drive letter without a root.
    QTest::newRow("drive relative") << QByteArray("c:evil.txt") << false;
    QTest::newRow("folder entry upwards") << QByteArray("../outside/newdir/") << true;
    // A folder entry at an absolute path.
    QTest::newRow("absolute folder entry") << QByteArray("@/newdir/") << true;
}

void TestUnzipper::namesLeadingOutsideAreRefused()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, folder);

    QVERIFY(QDir().mkpath(path("outside")));
    QByteArray outside = QFile::encodeName(path("outside"));
    // The backslash stands in for the leading '/', which is dropped: "/tmp/x/outside" becomes
    // "tmp/x/outside", and the name reads "\tmp/x/outside/evil.txt".
    if (stored.startsWith("\\"))
        outside = outside.mid(1);  // the backslash stands for the root
    stored.replace("@", outside);
    const ZipWriterEntry bad = folder ? ZipWriterEntry::directory(stored) : ZipWriterEntry::file(stored, "evil");
    // A good entry follows the refused one, to show that only the refused entry fails.
    CUnzipper unzipper(archive("a.zip", {bad, ZipWriterEntry::file("good.txt", "good")}));
    // The whole temporary tree is taken before, so any file that appears anywhere shows up below.
    const QStringList before = treeOf(m_dir->path());

    QVERIFY(unzipper.firstEntry());
    QVERIFY(!unzipper.extractEntry(path("target")));
    // Nothing appeared outside, and not even the target folder was created.
    QCOMPARE(treeOf(path("outside")), QStringList());
    QCOMPARE(treeOf(path("target")), QStringList());
    // Checks the root folder too, for names that could lead there.
    QVERIFY(!QFileInfo::exists("/evil.txt"));

    // The refusal fails that entry only.
    QVERIFY(unzipper.nextEntry());
    QVERIFY(unzipper.extractEntry(path("target")));
    QCOMPARE(treeOf(path("target")), QStringList({"good.txt"}));
    // The only additions to the whole tree are the target folder and good.txt.
    QCOMPARE(treeOf(m_dir->path()), before + QStringList({"target", "target/good.txt"}));

    // Several at once refuse it alike.
    QVERIFY(unzipper.firstEntry());
    // A run into a new folder "again" refuses the first entry and extracts the second.
    const QList<UnzippedEntry> entries = unzipAll(unzipper, path("again"));
    QCOMPARE(entries.size(), 2);
    QVERIFY(!entries.at(0).extracted);
    QVERIFY(entries.at(1).extracted);
    QCOMPARE(treeOf(path("again")), QStringList({"good.txt"}));
    QCOMPARE(treeOf(path("outside")), QStringList());
    QVERIFY(!QFileInfo::exists("/evil.txt"));
}

void TestUnzipper::linksInTheTargetAreNotFollowedOut_data()
{
    // Each row makes target/doc a link to this path.
    QTest::addColumn<QString>("linkTarget");  // relative to the test folder
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("extracted");

    QTest::newRow("file through link") << "outside" << QByteArray("doc/x.txt") << false << false;
    QTest::newRow("new folder through link") << "outside" << QByteArray("doc/sub/y.txt") << false << false;
    QTest::newRow("folder entry of link") << "outside" << QByteArray("doc/") << true << false;
    QTest::newRow("folder entry below link") << "outside" << QByteArray("doc/sub/") << true << false;
    // "nowhere" does not exist, so the link dangles.
    QTest::newRow("dangling link") << "nowhere" << QByteArray("doc/x.txt") << false << false;
    // A link to a folder inside the target may be followed.
    QTest::newRow("link within the target") << "target/real" << QByteArray("doc/x.txt") << false << true;
}

void TestUnzipper::linksInTheTargetAreNotFollowedOut()
{
    QFETCH(QString, linkTarget);
    QFETCH(QByteArray, stored);
    QFETCH(bool, folder);
    QFETCH(bool, extracted);

    QVERIFY(QDir().mkpath(path("outside")));
    QVERIFY(QDir().mkpath(path("target/real")));
    // The link named "doc" stands where the entry's first folder belongs.
    QVERIFY(QFile::link(path(linkTarget), path("target/doc")));
    const ZipWriterEntry entry = folder ? ZipWriterEntry::directory(stored) : ZipWriterEntry::file(stored, "data");
    CUnzipper unzipper(archive("a.zip", {entry}));
    QVERIFY(unzipper.firstEntry());

    // Only the row whose link stays inside the target extracts.
    QCOMPARE(unzipper.extractEntry(path("target")), extracted);
    QCOMPARE(treeOf(path("outside")), QStringList());
    // Following the dangling link would have created "nowhere".
    QVERIFY(!QFileInfo::exists(path("nowhere")));
    if (extracted)
        QCOMPARE(readFile(path("target/real/x.txt")), QByteArray("data"));

    // Several at once, into the same layout, alike.
    QFile::remove(path("target/real/x.txt"));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> entries = unzipAll(unzipper, path("target"));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().extracted, extracted);
    QCOMPARE(treeOf(path("outside")), QStringList());
    QVERIFY(!QFileInfo::exists(path("nowhere")));
    if (extracted)
        QCOMPARE(readFile(path("target/real/x.txt")), QByteArray("data"));
}

void TestUnzipper::folderEntryThroughALinkToTheTargetKeepsItsPermissions()
{
    // A link inside the target that leads back to the target itself may be
    // entered, but a folder entry naming it must not change the target.
    QVERIFY(QDir().mkpath(path("target")));
    // The target gets 0755 before extraction.
    QVERIFY(QFile::setPermissions(path("target"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A relative link "." inside the target points back to the target itself.
    QVERIFY(QFile::link(QStringLiteral("."), path("target/here")));
    ZipWriterEntry entry = ZipWriterEntry::directory("here/");
    // A folder entry with 0700, which would change the target's bits if applied through the link.
    entry.unixMode = quint32(S_IFDIR | 0700);
    CUnzipper unzipper(archive("a.zip", {entry}));

    QVERIFY(unzipper.firstEntry());
    QVERIFY(unzipper.extractEntry(path("target")));
    // The target keeps 0755 after one by one.
    QCOMPARE(QString::number(permissionsOf(path("target")), 8), QStringLiteral("755"));

    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> entries = unzipAll(unzipper, path("target"));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().extracted);
    // And after several at once.
    QCOMPARE(QString::number(permissionsOf(path("target")), 8), QStringLiteral("755"));
}

void TestUnzipper::storedLinkIsWrittenAsPlainFile()
{
    QVERIFY(QDir().mkpath(path("outside")));
    const QByteArray linkText = QFile::encodeName(path("outside"));
    // An entry whose data is an absolute path to the outside folder.
    ZipWriterEntry link = ZipWriterEntry::file("evil", linkText);
    // Link type bits on the entry; extraction must not make a symbolic link from them.
    link.unixMode = S_IFLNK | 0777;
    CUnzipper unzipper(archive("a.zip", {link, ZipWriterEntry::file("evil/x.txt", "data")}));

    QVERIFY(unzipper.firstEntry());
    QVERIFY(unzipper.extractEntry(path("target")));
    // The result is a plain file, not a link.
    QVERIFY(!QFileInfo(path("target/evil")).isSymLink());
    // Holding the path text as its data.
    QCOMPARE(readFile(path("target/evil")), linkText);
    QVERIFY(unzipper.nextEntry());
    // "evil/x.txt" fails because "evil" is a file, not a link to follow.
    QVERIFY(!unzipper.extractEntry(path("target")));
    // Nothing reached the outside folder.
    QCOMPARE(treeOf(path("outside")), QStringList());
}

void TestUnzipper::damagedEntryFailsAndTheNextFollows_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped byte") << "flip";
    QTest::newRow("data ends early") << "short";
}

void TestUnzipper::damagedEntryFailsAndTheNextFollows()
{
    QFETCH(QString, damage);

    // "STORED-DATA-" plus ten copies of "0123456789", 112 bytes in all, stored so they appear in
    // the archive as they are.
    const QByteArray data = "STORED-DATA-" + QByteArray("0123456789").repeated(10);
    ZipWriterEntry stored = ZipWriterEntry::file("damaged.bin", data);
    stored.compressed = false;
    const QString file = archive("a.zip", {stored, ZipWriterEntry::file("next.txt", "fine")});

    QByteArray bytes = readFile(file);
    if (damage == "flip") {
        // The stored data can be found by its marker text.
        const qsizetype at = bytes.indexOf("STORED-DATA-");
        QVERIFY(at > 0);
        // XOR with 0x40 changes the byte 20 bytes into the data, so the CRC no longer matches.
        bytes[at + 20] = char(bytes[at + 20] ^ 0x40);
    } else {
        // Both headers claim fewer stored bytes than the entry unpacks to.
        const qsizetype local = bytes.indexOf("damaged.bin") - 30;
        // The central header's fixed part is 46 bytes, and it follows the local header and data.
        const qsizetype central = bytes.indexOf("damaged.bin", local + 31) - 46;
        QVERIFY(local >= 0 && central > local);
        // Compressed size field: 112 - 40 = 72 bytes, at offset 18 of the local header and 20 of
        // the central header.
        putLittleEndian32(bytes, local + 18, quint32(data.size() - 40));
        putLittleEndian32(bytes, central + 20, quint32(data.size() - 40));
    }
    writeFile(file, bytes);

    CUnzipper unzipper(file);
    QVERIFY(unzipper.firstEntry());
    // The damaged entry fails.
    QVERIFY(!unzipper.extractEntry(path("target")));
    QVERIFY(unzipper.nextEntry());
    // The next one is unaffected.
    QVERIFY(unzipper.extractEntry(path("target")));
    QCOMPARE(readFile(path("target/next.txt")), QByteArray("fine"));
}

void TestUnzipper::encryptedEntryIsRefused()
{
    ZipWriterEntry entry = ZipWriterEntry::file("secret.txt", "looks plain");
    // Bit 0 of the general-purpose flags marks an encrypted entry, though the data itself is
    // plain.
    entry.flags = 1;
    CUnzipper unzipper(archive("a.zip", {entry}));
    QVERIFY(unzipper.firstEntry());
    QVERIFY(!unzipper.extractEntry(path("target")));
    // No file of the refused entry is created.
    QVERIFY(!QFileInfo::exists(path("target/secret.txt")));
}

void TestUnzipper::archiveOfTheBuildToolExtractsWhole()
{
    // The demo medium's archives are made this way: folder entries without
    // the MS-DOS attribute, sizes after the data, Unix attributes.
    const QByteArray large = QByteArray("0123456789abcdef").repeated(20000);
    writeFile(path("src/doc/sub/a.txt"), "hello\n");
    writeFile(path("src/doc/large.bin"), large);
    // An empty file.
    writeFile(path("src/empty.txt"), "");
    QProcess tar;
    tar.setWorkingDirectory(path("src"));
    // The tar command writes a zip archive of everything below "src", with "." as the start.
    tar.start(ZERN_CMAKE_COMMAND, {"-E", "tar", "cf", path("made.zip"), "--format=zip", "."});
    // Waits up to 60,000 ms.
    QVERIFY(tar.waitForFinished(60000));
    QCOMPARE(tar.exitCode(), 0);

    CUnzipper unzipper(path("made.zip"));
    int entries = 0;
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
        ZipEntryInfo info;
        QVERIFY(unzipper.currentEntryInfo(info));
        QVERIFY2(unzipper.extractEntry(path("out")), qPrintable(info.name));
        ++entries;
    }
    // Two folders (doc and doc/sub) and three files make five entries.
    QCOMPARE(entries, 5);
    // The extracted tree matches the source tree exactly.
    QCOMPARE(treeOf(path("out")), treeOf(path("src")));
    QCOMPARE(readFile(path("out/doc/sub/a.txt")), QByteArray("hello\n"));
    QCOMPARE(readFile(path("out/doc/large.bin")), large);
    // The empty file exists with size 0.
    QCOMPARE(QFileInfo(path("out/empty.txt")).size(), 0);
}

void TestUnzipper::boundsAndReasons_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    const QString over = QStringLiteral("The data runs past the entry's declared size");
    const QString early = QStringLiteral("The data ends before the entry's declared size");
    // The data inflates to 65,536 bytes but declares 1,000.
    QTest::newRow("declared smaller than it inflates") << "declare 1000" << over;
    // 32 MiB of zeros declared as 4,096 bytes, under a 4 MiB limit: extraction must stop at the
    // declared size and report the overrun, not run into the limit.
    QTest::newRow("small bomb under a file-size limit") << "bomb" << over;
    // A stored entry declared at 100 bytes.
    QTest::newRow("stored, declared smaller") << "stored, declare 100" << over;
    // Declared 1,000 bytes more than it inflates to.
    QTest::newRow("declared larger than it inflates") << "declare more" << early;
    QTest::newRow("stored, declared larger") << "stored, declare more" << early;
    // A stored byte flipped, so the data and the CRC differ.
    QTest::newRow("data does not match the CRC") << "flip" << "The data does not match the entry's CRC-32";
    // The CRC field is overwritten with another value.
    QTest::newRow("inflated data does not match the CRC") << "other crc"
                                                          << "The data does not match the entry's CRC-32";
    // The same with 16 MiB of inflated data.
    QTest::newRow("large inflated data does not match the CRC") << "large, other crc"
                                                                << "The data does not match the entry's CRC-32";
    // The compressed size halved, so the stream stops early.
    QTest::newRow("deflate stream cut off") << "cut" << early;
    // The first four bytes of the deflate stream replaced by 0xff.
    QTest::newRow("no deflate stream") << "garble" << "The data is damaged";
    // Method 12 in both headers.
    QTest::newRow("unknown method") << "method 12" << "The compression method 12 is not supported";
    // Bit 0 of the flags set.
    QTest::newRow("encrypted") << "encrypt" << "The entry is encrypted";
    // 16 MiB stored against a 4 MiB limit; the write fails with EFBIG, whose text is "File too
    // large".
    QTest::newRow("file-size limit while writing") << "limit" << "Cannot write the file: File too large";
}

void TestUnzipper::boundsAndReasons()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    // Stored for the "stored" rows, "limit" and "flip"; all others are deflated.
    const bool stored = damage.startsWith("stored") || damage == "limit" || damage == "flip";
    // 16 bytes repeated 4,096 times make 64 KiB.
    QByteArray data = QByteArray("0123456789abcdef").repeated(4096);  // 64 KiB
    if (damage == "bomb")
        data = QByteArray(32 << 20, '\0');
    else if (damage == "limit")
        data = QByteArray(16 << 20, 'x');
    else if (damage.startsWith("large"))
        data = QByteArray("0123456789abcdef").repeated(1 << 20);
    ZipWriterEntry entry = ZipWriterEntry::file("data.bin", data);
    entry.compressed = !stored;
    entry.flags = damage == "encrypt" ? 1 : 0;
    const QString file = archive("a.zip", {entry, ZipWriterEntry::file("next.txt", "fine")});

    QByteArray bytes = readFile(file);
    // Offsets of both headers of the damaged entry.
    const HeaderOffsets at = headersOf(bytes, "data.bin");
    QVERIFY(at.local >= 0 && at.central > at.local);
    // The data is taken to start right after the fixed part and the 8-byte name.
    const qsizetype dataStart = at.local + 30 + qsizetype(QByteArray("data.bin").size());
    // Writes the uncompressed size: offset 22 of the local header and 24 of the central header.
    const auto declare = [&](quint32 size) {
        putLittleEndian32(bytes, at.local + 22, size);
        putLittleEndian32(bytes, at.central + 24, size);
    };
    if (damage == "declare 1000")
        declare(1000);
    else if (damage == "bomb")
        declare(4096);
    else if (damage == "stored, declare 100")
        declare(100);
    else if (damage.endsWith("declare more"))
        declare(quint32(data.size() + 1000));
    else if (damage == "flip")
        bytes[dataStart + 3] = char(bytes[dataStart + 3] ^ 0x01);
    else if (damage == "garble")
        bytes.replace(dataStart, 4, QByteArray(4, '\xff'));
    else if (damage.endsWith("other crc")) {
        // CRC fields: offset 14 in the local header and 16 in the central header.
        putLittleEndian32(bytes, at.local + 14, 0x12345678);
        putLittleEndian32(bytes, at.central + 16, 0x12345678);
    } else if (damage == "cut") {
        const auto byteAt = [&bytes](qsizetype i) { return quint32(quint8(bytes.at(i))); };
        // Offset 20 of the central header holds the compressed size.
        const qsizetype size = at.central + 20;
        // Read as little-endian and halved: a compressed size of 400 would become 200.
        const quint32 half =
            (byteAt(size) | byteAt(size + 1) << 8 | byteAt(size + 2) << 16 | byteAt(size + 3) << 24) / 2;
        // Written into both headers, so the stream appears to stop at half its length.
        putLittleEndian32(bytes, at.local + 18, half);
        putLittleEndian32(bytes, at.central + 20, half);
    }
    else if (damage == "method 12") {
        // Sets the local header's method field to 12.
        putLittleEndian32(bytes, at.local + 8, 12 | (quint32(bytes[at.local + 10]) & 0xff) << 16);
        // The central header's method field set to 12 as well.
        bytes[at.central + 10] = 12;
    }
    writeFile(file, bytes);

    // Whatever goes wrong, the file system stays far from full.
    FileSizeLimit limit(damage.startsWith("large") ? 32 << 20 : 4 << 20);
    // The archive is opened fresh after its bytes were patched.
    CUnzipper unzipper(file);
    // Before any entry, the reason is "Unknown error".
    QCOMPARE(unzipper.errorString(), QStringLiteral("Unknown error"));
    QVERIFY(unzipper.firstEntry());
    QVERIFY(!unzipper.extractEntry(path("target")));
    // The failure reports the row's reason.
    QCOMPARE(unzipper.errorString(), reason);
    // Nothing of the entry is left, and the next one is unpacked.
    QVERIFY(!QFileInfo::exists(path("target/data.bin")));
    // The next entry is still found after the failure.
    QVERIFY(unzipper.nextEntry());
    // And extracts.
    QVERIFY(unzipper.extractEntry(path("target")));
    QCOMPARE(readFile(path("target/next.txt")), QByteArray("fine"));

    // Several at once say the same.
    QVERIFY(QDir(path("target")).removeRecursively());
    // Back to the first entry for the run.
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> entries = unzipAll(unzipper, path("target"));
    QCOMPARE(entries.size(), 2);
    QVERIFY(!entries.at(0).extracted);
    // The run reports the same reason.
    QCOMPARE(entries.at(0).errorString, reason);
    QVERIFY(entries.at(1).extracted);
    // Only next.txt is on disk.
    QCOMPARE(treeOf(path("target")), QStringList{"next.txt"});
}

void TestUnzipper::permissionBits_data()
{
    // A value of 0 gives no Unix mode at all, as for an archive made on MS-DOS.
    QTest::addColumn<quint32>("unixMode");  // 0: made on MS-DOS
    QTest::addColumn<bool>("folder");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("program made on Unix") << quint32(S_IFREG | 0755) << false << 0755u;
    QTest::newRow("file made on Unix") << quint32(S_IFREG | 0644) << false << 0644u;
    QTest::newRow("private file") << quint32(S_IFREG | 0600) << false << 0600u;
    QTest::newRow("setuid, setgid and sticky dropped") << quint32(S_IFREG | 07755) << false << 0755u;
    // 0777 comes out as 0755: write for group and others removed.
    QTest::newRow("writable by all: capped") << quint32(S_IFREG | 0777) << false << 0755u;
    // A stored link becomes a plain file with 0644.
    QTest::newRow("stored link: a plain file") << quint32(S_IFLNK | 0777) << false << 0644u;
    // No Unix mode gives 0644 for a file.
    QTest::newRow("file made on MS-DOS") << 0u << false << 0644u;
    QTest::newRow("folder made on Unix") << quint32(S_IFDIR | 0750) << true << 0750u;
    // 0555 becomes 0755: the owner gets write.
    QTest::newRow("folder the owner cannot enter") << quint32(S_IFDIR | 0555) << true << 0755u;
    // 01777 becomes 0755: sticky bit and write for others removed.
    QTest::newRow("folder writable by all: capped") << quint32(S_IFDIR | 01777) << true << 0755u;
    // No Unix mode gives 0755 for a folder.
    QTest::newRow("folder made on MS-DOS") << 0u << true << 0755u;
}

void TestUnzipper::permissionBits()
{
    QFETCH(quint32, unixMode);
    QFETCH(bool, folder);
    QFETCH(quint32, expected);

    // A folder entry named "item/" or a file entry "item" with a short script as data.
    ZipWriterEntry entry = folder ? ZipWriterEntry::directory("item/") : ZipWriterEntry::file("item", "#!/bin/sh\n");
    entry.unixMode = unixMode;
    CUnzipper unzipper(archive("a.zip", {entry}));
    // The bits are the archive's, whatever the umask would make of them.
    const mode_t umaskBefore = ::umask(077);
    // umask 077 is in force while both extractions run.
    QVERIFY(unzipper.firstEntry());
    const bool extracted = unzipper.extractEntry(path("one"));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> entries = unzipAll(unzipper, path("many"));
    ::umask(umaskBefore);

    QVERIFY(extracted);
    QCOMPARE(QString::number(permissionsOf(path("one/item")), 8), QString::number(expected, 8));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().extracted);
    QCOMPARE(QString::number(permissionsOf(path("many/item")), 8), QString::number(expected, 8));
    // The file or folder kind is as the entry says.
    QCOMPARE(QFileInfo(path("one/item")).isDir(), folder);
}

void TestUnzipper::zip64ArchiveExtractsWhole()
{
    // The shared entries: deflated text, stored binary and empty file.
    const Zip64Sample sample;
    const QByteArray &text = sample.text;
    const QByteArray &binary = sample.binary;
    const QList<ZipWriterEntry> &entries = sample.entries;
    const QString file = path("z64.zip");
    // writeZip64Archive, from the test support code, writes the entries with zip64 records.
    QVERIFY(writeZip64Archive(file, entries));

    CUnzipper unzipper;
    QVERIFY(unzipper.openArchive(file));
    QStringList names;
    QList<quint64> sizes;
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
        ZipEntryInfo info;
        QVERIFY(unzipper.currentEntryInfo(info));
        names << info.name;
        sizes << info.uncompressedSize;
        // Each entry is extracted into "one", printing the reason on failure.
        QVERIFY2(unzipper.extractEntry(path("one")), qPrintable(unzipper.errorString()));
    }
    QCOMPARE(names, QStringList({"dir/a.txt", "b.bin", "dir/empty.txt"}));
    // The walked sizes: 7,500, 3,000 and 0.
    QCOMPARE(sizes, QList<quint64>({quint64(text.size()), quint64(binary.size()), 0}));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), 3);
    // Both folders hold the same data.
    for (const QString &folder : {path("one"), path("many")}) {
        QCOMPARE(readFile(folder + "/dir/a.txt"), text);
        QCOMPARE(readFile(folder + "/b.bin"), binary);
        QVERIFY(QFileInfo(folder + "/dir/empty.txt").isFile());
        // The stored entry carries the entry time.
        QCOMPARE(QFileInfo(folder + "/b.bin").lastModified().toSecsSinceEpoch(),
                 QDateTime(entryTime.date(), entryTime.time(), Qt::UTC).toSecsSinceEpoch());
    }
}

void TestUnzipper::zip64AsOtherWritersLayItOut_data()
{
    QTest::addColumn<int>("zip64");
    QTest::addColumn<QByteArray>("prefix");

    // 26 bytes repeated 40 times make a 1,040-byte prefix before the archive.
    const QByteArray stub = QByteArray("MZ a self-extracting stub ").repeated(40);
    const auto directorySizes = int(ZipLayout::Zip64::DirectorySizes);
    const auto everything = int(ZipLayout::Zip64::Everything);
    // Sizes in zip64 fields of the directory only.
    QTest::newRow("sizes in the directory only") << directorySizes << QByteArray();
    QTest::newRow("sizes in the directory only, behind a stub") << directorySizes << stub;
    // Every field in zip64 form, behind the prefix.
    QTest::newRow("everything in zip64 fields, behind a stub") << everything << stub;
    // No zip64 records, behind the prefix.
    QTest::newRow("no zip64, behind a stub") << int(ZipLayout::Zip64::None) << stub;
}

void TestUnzipper::zip64AsOtherWritersLayItOut()
{
    QFETCH(int, zip64);
    QFETCH(QByteArray, prefix);

    const Zip64Sample sample;
    const QByteArray &text = sample.text;
    const QByteArray &binary = sample.binary;
    const QList<ZipWriterEntry> &entries = sample.entries;
    const QString file = path("z64.zip");
    // writeLaidOutZipArchive lays the archive out as the row says.
    QVERIFY(writeLaidOutZipArchive(file, entries, ZipLayout{ZipLayout::Zip64(zip64), prefix}));

    CUnzipper unzipper;
    QVERIFY(unzipper.openArchive(file));
    // firstEntry must find the directory despite the prefix.
    QVERIFY2(unzipper.firstEntry(), qPrintable(unzipper.errorString()));
    QList<quint64> sizes;
    // firstEntry has already succeeded, so the walk starts with more = true.
    for (bool more = true; more; more = unzipper.nextEntry()) {
        ZipEntryInfo info;
        QVERIFY(unzipper.currentEntryInfo(info));
        sizes << info.uncompressedSize;
        QVERIFY2(unzipper.extractEntry(path("one")), qPrintable(info.name + ": " + unzipper.errorString()));
    }
    QCOMPARE(sizes, QList<quint64>({quint64(text.size()), quint64(binary.size()), 0}));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), 3);
    for (const UnzippedEntry &entry : many)
        QVERIFY2(entry.extracted, qPrintable(entry.info.name + ": " + entry.errorString));
    for (const QString &folder : {path("one"), path("many")}) {
        QCOMPARE(readFile(folder + "/dir/a.txt"), text);
        QCOMPARE(readFile(folder + "/b.bin"), binary);
        QVERIFY(QFileInfo(folder + "/dir/empty.txt").isFile());
    }
}

void TestUnzipper::directoryTheZipLibraryCannotReadHasAReason()
{
    const QString file = archive("a.zip", {ZipWriterEntry::file("a.txt", "a")});
    QByteArray bytes = readFile(file);
    const HeaderOffsets at = headersOf(bytes, "a.txt");
    QVERIFY(at.central > at.local);
    // The first byte of the central header's signature is overwritten with 'X'.
    bytes[at.central] = 'X';
    writeFile(file, bytes);

    CUnzipper unzipper;
    // Opening still succeeds.
    QVERIFY(unzipper.openArchive(file));
    // The walk fails at its first entry.
    QVERIFY(!unzipper.firstEntry());
    // With this reason.
    QCOMPARE(unzipper.errorString(), QStringLiteral("The archive's directory cannot be read"));
}

void TestUnzipper::directoryIsWalkedToItsEndWhateverItsCount_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("counted");  // written over the end record's count; -1: the writer's own

    // The writer keeps the low 16 bits of the count, as writers do that
    // write no zip64 records: 70,000 is counted as 4,464.
    QTest::newRow("70,000 entries counted modulo 65,536") << 70000 << -1;
    // The end record counts five entries but holds three.
    QTest::newRow("counted more than it holds") << 3 << 5;
    // Counted as zero.
    QTest::newRow("counted as none") << 3 << 0;
    // Counted as 65,535.
    QTest::newRow("counted as all ones") << 3 << 0xffff;
}

void TestUnzipper::directoryIsWalkedToItsEndWhateverItsCount()
{
    QFETCH(int, entries);
    QFETCH(int, counted);

    QList<ZipWriterEntry> written;
    for (int n = 0; n < entries; ++n) {
        // Names "e/0", "e/1" and so on; only every thousandth entry holds "x", so the 70,000-entry
        // archive stays small.
        ZipWriterEntry entry = ZipWriterEntry::file("e/" + QByteArray::number(n), n % 1000 ? "" : "x");
        // Stored, so the entries are written byte for byte.
        entry.compressed = false;
        written << entry;
    }
    const QString file = path("many.zip");
    // Written with the default layout, without zip64 records.
    QVERIFY(writeLaidOutZipArchive(file, written, ZipLayout()));
    if (counted >= 0) {
        QByteArray bytes = readFile(file);
        // The end record is the last 22 bytes of the archive.
        const qsizetype end = bytes.size() - 22;
        // Offsets 8 and 10 hold the entry counts for this disk and in total.
        for (const qsizetype field : {end + 8, end + 10}) {
            // The low byte first.
            bytes[field] = char(counted & 0xff);
            // Then the high byte.
            bytes[field + 1] = char(counted >> 8);
        }
        writeFile(file, bytes);
    }

    CUnzipper unzipper(file);
    int walked = 0;
    QString last;
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
        ++walked;
        ZipEntryInfo info;
        QVERIFY(unzipper.currentEntryInfo(info));
        last = info.name;
    }
    // The walk read the directory to its end, whatever the count said.
    QVERIFY2(unzipper.directoryReadToItsEnd(), qPrintable(unzipper.errorString()));
    // Every entry was walked.
    QCOMPARE(walked, entries);
    // The last one is the one written last.
    QCOMPARE(last, "e/" + QString::number(entries - 1));
    QVERIFY(unzipper.walkedToTheEnd());
    QCOMPARE(unzipper.entriesWalked(), quint64(entries));
    // The count is the end record's number: 70,000 % 65,536 = 4,464, or the value written over it.
    QCOMPARE(unzipper.entriesCounted(), quint64(counted >= 0 ? counted : entries % 65536));
    if (entries > 100)
        return;  // the installation's tests unpack the long one
    // Back to the first entry for a run.
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), entries);
    for (const UnzippedEntry &entry : many)
        QVERIFY2(entry.extracted, qPrintable(entry.errorString));
    // The run read the directory to its end too.
    QVERIFY(unzipper.directoryReadToItsEnd());
}

void TestUnzipper::archiveWithoutEntriesSaysSo_data()
{
    QTest::addColumn<int>("zip64");
    QTest::addColumn<QByteArray>("prefix");

    const QByteArray stub = QByteArray("MZ a self-extracting stub ").repeated(40);
    // No stub and no zip64 records.
    QTest::newRow("alone") << int(ZipLayout::Zip64::None) << QByteArray();
    QTest::newRow("behind a stub") << int(ZipLayout::Zip64::None) << stub;
    // zip64 records behind the stub.
    QTest::newRow("zip64 records, behind a stub") << int(ZipLayout::Zip64::Everything) << stub;
}

void TestUnzipper::archiveWithoutEntriesSaysSo()
{
    QFETCH(int, zip64);
    QFETCH(QByteArray, prefix);

    const QString file = path("empty.zip");
    // An archive with no entries at all.
    QVERIFY(writeLaidOutZipArchive(file, {}, ZipLayout{ZipLayout::Zip64(zip64), prefix}));
    CUnzipper unzipper;
    // Opening succeeds.
    QVERIFY2(unzipper.openArchive(file), qPrintable(unzipper.errorString()));
    // There is no first entry.
    QVERIFY(!unzipper.firstEntry());
    // With this reason.
    QCOMPARE(unzipper.errorString(), QStringLiteral("The archive has no entries"));
    // The directory was read to its end.
    QVERIFY(unzipper.directoryReadToItsEnd());
}

void TestUnzipper::entryOffsetOutsideTheArchiveIsRefused_data()
{
    QTest::addColumn<bool>("wrapping");  // else past the archive's end

    QTest::newRow("zip64 offset that wraps into the stub") << true;
    QTest::newRow("offset past the archive's end") << false;
}

void TestUnzipper::entryOffsetOutsideTheArchiveIsRefused()
{
    QFETCH(bool, wrapping);

    // The stub holds a local header of the entry's name and data, which a
    // wrapped offset would find.
    const QByteArray data("forged or not, the same bytes\n");
    // A stored entry, so its data appears in the archive as it is.
    ZipWriterEntry entry = ZipWriterEntry::file("a.txt", data);
    entry.compressed = false;
    // Written normally first, to copy its local header and data into the stub.
    QVERIFY(writeLaidOutZipArchive(path("forged.zip"), {entry}, ZipLayout()));
    const QByteArray forged = readFile(path("forged.zip"));
    // The forged part runs from the archive's start to the end of the entry's data.
    const qsizetype forgedLength = forged.indexOf(data) + data.size();
    // "MZ a stub " is 10 bytes, so the forged header starts at offset 10 of the stub.
    const QByteArray stub = "MZ a stub " + forged.left(forgedLength) + QByteArray("more of the stub ").repeated(8);
    const qsizetype forgedAt = 10;
    // Wrapping: 2^64 - (stub.size() - 10); added to the stub's length modulo 2^64 it gives 10, the
    // forged header. Otherwise 0x7ffffff0, far past the end of this small archive.
    entry.localOffset = wrapping ? quint64(0) - quint64(stub.size() - forgedAt) : quint64(0x7ffffff0);
    // The wrapping offset needs zip64 fields to be held in full.
    const ZipLayout layout{wrapping ? ZipLayout::Zip64::Everything : ZipLayout::Zip64::None, stub};
    const QString file = path("outside.zip");
    // The entry is followed by next.txt.
    QVERIFY(writeLaidOutZipArchive(file, {entry, ZipWriterEntry::file("next.txt", "next")}, layout));

    const QString reason = QStringLiteral("The entry's offset lies outside the archive");
    CUnzipper unzipper(file);
    QVERIFY(unzipper.firstEntry());
    // The entry fails.
    QVERIFY(!unzipper.extractEntry(path("one")));
    // With this reason.
    QCOMPARE(unzipper.errorString(), reason);
    QVERIFY(unzipper.nextEntry());
    // The next entry is unaffected.
    QVERIFY(unzipper.extractEntry(path("one")));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), 2);
    QVERIFY(!many.at(0).extracted);
    // The run reports the same reason.
    QCOMPARE(many.at(0).errorString, reason);
    QVERIFY(many.at(1).extracted);
    // Only next.txt is in either folder.
    for (const QString &folder : {path("one"), path("many")})
        QCOMPARE(treeOf(folder), QStringList{"next.txt"});
}

void TestUnzipper::entryNameIsTheDirectorysOrItsUnicodePath_data()
{
    // The central directory's name bytes.
    QTest::addColumn<QByteArray>("stored");     // the directory's name
    // The local header's name bytes; empty means the same as the directory's.
    QTest::addColumn<QByteArray>("localName");  // the local header's
    // The central directory's extra field.
    QTest::addColumn<QByteArray>("extra");      // of the directory
    // The name expected back; empty means the entry is refused.
    QTest::addColumn<QString>("name");          // empty: refused

    const QByteArray legacy("caf\x82.txt");  // an MS-DOS code page's e-acute
    const QByteArray utf8("caf\xc3\xa9.txt");
    // The local name differs in length and case from the directory's; the directory's name is
    // used.
    QTest::newRow("local name of another length") << QByteArray("docs/readme.txt") << QByteArray("DOCS/README~1.TXT")
                                                  << QByteArray() << "docs/readme.txt";
    QTest::newRow("Unicode path, local name of another length")
        << legacy << QByteArray("CAFE~1.TXT") << unicodePathField(legacy, utf8) << QString::fromUtf8(utf8);
    QTest::newRow("Unicode path of another name") << QByteArray("legacy.txt") << QByteArray()
                                                  << unicodePathField("other.txt", "new.txt") << "legacy.txt";
    QTest::newRow("Unicode path with a .. part") << QByteArray("fine.txt") << QByteArray()
                                                 << unicodePathField("fine.txt", "../escape.txt") << QString();
    QTest::newRow("Unicode path going up with backslashes")
        << QByteArray("fine.txt") << QByteArray() << unicodePathField("fine.txt", "a\\..\\..\\escape.txt")
        << QString();
    QTest::newRow("Unicode path that is absolute") << QByteArray("fine.txt") << QByteArray()
                                                   << unicodePathField("fine.txt", "/tmp/escape.txt") << QString();
}

void TestUnzipper::entryNameIsTheDirectorysOrItsUnicodePath()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, localName);
    QFETCH(QByteArray, extra);
    QFETCH(QString, name);

    const QByteArray data = QByteArray("named data\n").repeated(50);
    ZipWriterEntry entry = ZipWriterEntry::file(stored, data, entryTime);
    // The local header's name.
    entry.localName = localName;
    // The central header's extra field.
    entry.centralExtra = extra;
    const QString file = path("names.zip");
    // next.txt follows, to show only this entry is affected.
    QVERIFY(writeLaidOutZipArchive(file, {entry, ZipWriterEntry::file("next.txt", "next", entryTime)}, ZipLayout()));

    CUnzipper unzipper(file);
    QVERIFY(unzipper.firstEntry());
    ZipEntryInfo info;
    QVERIFY(unzipper.currentEntryInfo(info));
    // One by one into "one".
    const bool extracted = unzipper.extractEntry(path("one"));
    const QString reason = unzipper.errorString();
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    QCOMPARE(many.size(), 2);
    // The second entry never fails.
    QCOMPARE(many.at(1).errorString, QString());
    if (name.isEmpty()) {
        QVERIFY(!extracted);
        QVERIFY(!many.at(0).extracted);
        const QString refused = "The name is refused: it is absolute, has a drive letter or a \"..\" part";
        // The reason names the rule.
        QCOMPARE(reason, refused);
        QCOMPARE(many.at(0).errorString, refused);
        // Only next.txt is extracted.
        QCOMPARE(treeOf(path("many")), QStringList{"next.txt"});
        // Nothing escaped.
        QVERIFY(!QFileInfo::exists(path("escape.txt")));
        return;
    }
    // The name from the directory or its Unicode path.
    QCOMPARE(info.name, QDir::toNativeSeparators(name));
    // The run reports the same name.
    QCOMPARE(many.at(0).info.name, info.name);
    QVERIFY2(extracted, qPrintable(reason));
    QVERIFY2(many.at(0).extracted, qPrintable(many.at(0).errorString));
    for (const QString &folder : {path("one"), path("many")})
        QCOMPARE(readFile(folder + '/' + name), data);
}

void TestUnzipper::timeStoredInAnExtraFieldIsTheFilesTime_data()
{
    // The central directory's extra field.
    QTest::addColumn<QByteArray>("central");  // the directory's extra field
    // The local header's extra field.
    QTest::addColumn<QByteArray>("local");    // the local header's
    // True puts the file in place beforehand with the entry's data.
    QTest::addColumn<bool>("kept");  // the file is there already with the entry's data
    QTest::addColumn<qint64>("stored");  // the file's time; `dosTime`: the MS-DOS time as local time

    // Written where it was 13:37:42 at UTC-4, unpacked at UTC+9.
    const qint64 written = QDateTime(QDate(2010, 6, 15), QTime(17, 37, 42), Qt::UTC).toSecsSinceEpoch();
    // A time before 1970, which is negative.
    const qint64 in1960 = QDateTime(QDate(1960, 3, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    // An extended timestamp whose modification time is `written`.
    const QByteArray extended = extendedTimeField(quint32(written));
    // An hour later.
    const QByteArray laterExtended = extendedTimeField(quint32(written + 3600));
    // An older Unix field whose second value is `written`.
    const QByteArray oldUnix = oldUnixTimeField(quint32(written - 5000), quint32(written));
    // The older field with a time an hour later.
    const QByteArray laterOldUnix = oldUnixTimeField(0, quint32(written + 3600));
    // Both fields; the extended one wins.
    const QByteArray both = extended + laterOldUnix;
    // The negative time kept as a signed 32-bit value.
    const QByteArray of1960 = extendedTimeField(quint32(qint32(in1960)));
    // A five-byte field without a modification time, as the row's name says.
    const QByteArray noModificationTime("\x55\x54\x01\x00\x00", 5);
    const QByteArray none;
    QTest::newRow("extended timestamp") << extended << extended << false << written;
    // The older Unix field's second value gives the time.
    QTest::newRow("older Unix field") << oldUnix << oldUnix << false << written;
    // The extended field wins over the later older field.
    QTest::newRow("both: the extended one") << both << both << false << written;
    // Even a kept file gets the time.
    QTest::newRow("extended timestamp, kept file") << extended << extended << true << written;
    QTest::newRow("extended timestamp without modification time")
        << noModificationTime << noModificationTime << false << dosTime;
    QTest::newRow("no such field") << none << none << false << dosTime;
    // A kept file without a field gets the MS-DOS time.
    QTest::newRow("no such field, kept file") << none << none << true << dosTime;
    // The 1960 time is read as negative.
    QTest::newRow("extended timestamp of 1960") << of1960 << of1960 << false << in1960;
    // A local extended timestamp is used even when the directory has none.
    QTest::newRow("extended timestamp in the local header only") << none << extended << false << written;
    QTest::newRow("extended timestamp in the local header only, kept file") << none << extended << true << written;
    QTest::newRow("the local extended timestamp before the directory's Unix field")
        << laterOldUnix << extended << false << written;
    QTest::newRow("the directory's extended timestamp before the local one")
        << extended << laterExtended << false << written;
    // A local older Unix field alone gives the time.
    QTest::newRow("the local Unix field last") << none << oldUnix << false << written;
}

void TestUnzipper::timeStoredInAnExtraFieldIsTheFilesTime()
{
    QFETCH(QByteArray, central);
    QFETCH(QByteArray, local);
    QFETCH(bool, kept);
    QFETCH(qint64, stored);

    // The MS-DOS time 13:37:42 local.
    const QDateTime entryDosTime(QDate(2010, 6, 15), QTime(13, 37, 42), Qt::LocalTime);
    const QByteArray data("timed data\n");
    ZipWriterEntry entry = ZipWriterEntry::file("t.txt", data, entryDosTime);
    // The central extra field from the row.
    entry.centralExtra = central;
    // The local extra field from the row.
    entry.localExtra = local;
    const QString file = path("times.zip");
    QVERIFY(writeLaidOutZipArchive(file, {entry}, ZipLayout()));
    QList<ino_t> inodes;
    // For kept rows, the file is written into both folders beforehand and its inode noted.
    for (const QString &folder : {path("one"), path("many")}) {
        if (!kept)
            continue;
        writeFile(folder + "/t.txt", data);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(folder + "/t.txt").constData(), &status), 0);
        inodes << status.st_ino;
    }

    const QByteArray zoneBefore = qgetenv("TZ");
    // Tokyo, UTC+9, for the extraction.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    CUnzipper unzipper(file);
    QVERIFY(unzipper.firstEntry());
    // One by one into "one".
    const bool extracted = unzipper.extractEntry(path("one"));
    QVERIFY(unzipper.firstEntry());
    const QList<UnzippedEntry> many = unzipAll(unzipper, path("many"));
    // The zone is restored before any check.
    qputenv("TZ", zoneBefore);
    tzset();

    QVERIFY2(extracted, qPrintable(unzipper.errorString()));
    QCOMPARE(many.size(), 1);
    QVERIFY(many.first().extracted);
    // Either the field's time or the MS-DOS time in Tokyo: 13:37:42 at UTC+9 is 04:37:42 UTC.
    const qint64 expected = stored != dosTime
        ? stored
        : QDateTime(entryDosTime.date(), entryDosTime.time(), QTimeZone("Asia/Tokyo")).toSecsSinceEpoch();
    // storedTime holds the field's time, and is empty when the MS-DOS time is used.
    QCOMPARE(many.first().info.storedTime, stored != dosTime ? std::optional(stored) : std::nullopt);
    for (const QString &folder : {path("one"), path("many")}) {
        QCOMPARE(QFileInfo(folder + "/t.txt").lastModified().toSecsSinceEpoch(), expected);
        if (!kept)
            continue;
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(folder + "/t.txt").constData(), &status), 0);
        // A kept file has the same inode, yet the new time.
        QCOMPARE(status.st_ino, inodes.takeFirst());
    }
}

void TestUnzipper::folderSwappedForALinkBetweenEntries_data()
{
    QTest::addColumn<bool>("severalAtOnce");
    // True moves "doc" aside; false removes it.
    QTest::addColumn<bool>("folderMovedAside");

    QTest::newRow("one by one, folder moved aside") << false << true;
    QTest::newRow("one by one, folder removed") << false << false;
    QTest::newRow("several at once, folder moved aside") << true << true;
    QTest::newRow("several at once, folder removed") << true << false;
}

void TestUnzipper::folderSwappedForALinkBetweenEntries()
{
    QFETCH(bool, severalAtOnce);
    QFETCH(bool, folderMovedAside);

    QVERIFY(QDir().mkpath(path("outside")));
    CUnzipper unzipper(
        archive("a.zip", {ZipWriterEntry::file("doc/a.txt", "a"), ZipWriterEntry::file("doc/b.txt", "b")}));
    const QString target = path("target");
    QVERIFY(unzipper.firstEntry());
    if (severalAtOnce) {
        // Both entries are extracted, then b.txt is removed so the second pass writes it again.
        QCOMPARE(unzipAll(unzipper, target).size(), 2);
        QVERIFY(QFile::remove(path("target/doc/b.txt")));
    } else {
        // One by one: only the first entry.
        QVERIFY(unzipper.extractEntry(target));
    }
    QCOMPARE(readFile(path("target/doc/a.txt")), QByteArray("a"));

    // Someone with a hand in the target swaps the folder for a link out.
    if (folderMovedAside)
        QVERIFY(QDir().rename(path("target/doc"), path("target/moved")));
    else
        QVERIFY(QDir(path("target/doc")).removeRecursively());
    // A link to "outside" now stands where "doc" was.
    QVERIFY(QFile::link(path("outside"), path("target/doc")));

    bool extracted = false;
    QString reason;
    QVERIFY(unzipper.firstEntry());
    // Skip to the second entry.
    QVERIFY(unzipper.nextEntry());
    if (severalAtOnce) {
        const QList<UnzippedEntry> entries = unzipAll(unzipper, target);
        QCOMPARE(entries.size(), 1);
        extracted = entries.first().extracted;
        reason = entries.first().errorString;
    } else {
        extracted = unzipper.extractEntry(target);
        reason = unzipper.errorString();
    }
    // The folder that was entered is the one written to, wherever it is now.
    QCOMPARE(treeOf(path("outside")), QStringList());
    // Extraction succeeds only when the folder entered still exists somewhere.
    QCOMPARE(extracted, folderMovedAside);
    if (folderMovedAside)
        QCOMPARE(readFile(path("target/moved/b.txt")), QByteArray("b"));
    else
        QCOMPARE(reason, QStringLiteral("Cannot create the file: No such file or directory"));
}

void TestUnzipper::severalAtOnceKeepTheArchiveOrder()
{
    QList<ZipWriterEntry> entries;
    QStringList expected;
    // 300 entries of n * 37 bytes.
    for (int n = 0; n < 300; ++n) {
        const QByteArray name = "f/" + QByteArray::number(n) + ".txt";
        // f/299.txt has 11,063 bytes.
        entries << ZipWriterEntry::file(name, QByteArray("x").repeated(n * 37));
        expected << QString::fromLatin1(name);
    }
    // Entries whose order matters: the later of two of a path wins, a file
    // in the way of a folder fails what comes after it.
    entries << ZipWriterEntry::file("same.txt", "first") << ZipWriterEntry::file("../evil", "evil")
            << ZipWriterEntry::file("same.txt", "second") << ZipWriterEntry::file("plain", "a file")
            << ZipWriterEntry::file("plain/inner.txt", "below a file");
    // The expected names in archive order, the refused one included.
    expected << "same.txt" << "../evil" << "same.txt" << "plain" << "plain/inner.txt";
    CUnzipper unzipper(archive("a.zip", entries));
    QVERIFY(unzipper.firstEntry());
    // Four threads.
    const QList<UnzippedEntry> unzipped = unzipAll(unzipper, path("target"), 4);

    QStringList names;
    QStringList failures;
    for (const UnzippedEntry &entry : unzipped) {
        names << entry.info.name;
        if (!entry.extracted)
            failures << entry.info.name + ": " + entry.errorString;
    }
    // The names come back in archive order.
    QCOMPARE(names, expected);
    // Exactly these two fail: the refused name and the file in the way.
    QCOMPARE(failures, QStringList({"../evil: The name is refused: it is absolute, has a drive letter or a \"..\" part",
                                    "plain/inner.txt: A file is in the way of the folder \"plain\""}));
    // The later "same.txt" wins.
    QCOMPARE(readFile(path("target/same.txt")), QByteArray("second"));
    // The largest file is whole.
    QCOMPARE(readFile(path("target/f/299.txt")), QByteArray("x").repeated(299 * 37));
    // "plain" stays a file.
    QCOMPARE(readFile(path("target/plain")), QByteArray("a file"));
}

void TestUnzipper::laterEntryWinsThroughALinkInTheTarget_data()
{
    // Created in the target before the run.
    QTest::addColumn<QString>("link");        // made in the target before the run
    // Where the link points to, relative to the link.
    QTest::addColumn<QString>("linkTarget");  // what it points to, relative to it
    // The folder of the earlier entry of each file.
    QTest::addColumn<QByteArray>("earlier");  // the folder of the earlier entry of each file
    // The folder of the later entry.
    QTest::addColumn<QByteArray>("later");
    // How many threads the run uses.
    QTest::addColumn<int>("threads");

    // "lnk" points to "real".
    QTest::newRow("folder, then the link to it") << "lnk" << "real" << QByteArray("real") << QByteArray("lnk") << 4;
    QTest::newRow("the link, then its folder") << "lnk" << "real" << QByteArray("lnk") << QByteArray("real") << 4;
    // "deep/lnk" points to "../real".
    QTest::newRow("link deeper, to a folder above")
        << "deep/lnk" << "../real" << QByteArray("real") << QByteArray("deep/lnk") << 8;
    QTest::newRow("the link to a folder below, then it")
        << "lnk" << "real/sub" << QByteArray("lnk") << QByteArray("real/sub") << 8;
}

void TestUnzipper::laterEntryWinsThroughALinkInTheTarget()
{
    QFETCH(QString, link);
    QFETCH(QString, linkTarget);
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, later);
    QFETCH(int, threads);

    // A link that extraction follows by design, as it stays inside the target.
    const QString target = path("target");
    // The target folder with real/sub in it.
    QVERIFY(QDir().mkpath(target + "/real/sub"));
    // The link's folder.
    QVERIFY(QDir().mkpath(QFileInfo(target + '/' + link).path()));
    // The relative link.
    QVERIFY(QFile::link(linkTarget, target + '/' + link));
    constexpr int files = 400;
    QList<ZipWriterEntry> entries;
    // 400 files, each written twice: first through `earlier`, then through `later`.
    for (int n = 0; n < files; ++n) {
        entries << ZipWriterEntry::file(earlier + "/f" + QByteArray::number(n), "earlier")
                << ZipWriterEntry::file(later + "/f" + QByteArray::number(n), "later");
    }
    CUnzipper unzipper(archive("a.zip", entries));
    QVERIFY(unzipper.firstEntry());
    // Through the link, both entries of a file hit the same file.
    const QList<UnzippedEntry> unzipped = unzipAll(unzipper, target, threads);

    // 800 results.
    QCOMPARE(unzipped.size(), 2 * files);
    QStringList earlierWins;
    for (int n = 0; n < files; ++n) {
        // Both entries of each file succeed.
        QVERIFY(unzipped.at(2 * n).extracted && unzipped.at(2 * n + 1).extracted);
        // Read through the later path; "later" must have won.
        if (readFile(target + '/' + later + "/f" + QString::number(n)) != "later")
            earlierWins << QString::number(n);
    }
    // No file kept the earlier data.
    QCOMPARE(earlierWins, QStringList());
}

void TestUnzipper::stoppedRunHandsBackWhatItExtracted()
{
    QList<ZipWriterEntry> entries;
    // 2,000 entries.
    for (int n = 0; n < 2000; ++n)
        entries << ZipWriterEntry::file("f/" + QByteArray::number(n), "data");
    CUnzipper unzipper(archive("a.zip", entries));
    QVERIFY(unzipper.firstEntry());
    int handedBack = 0;
    {
        // Scoped, so the run ends before the check on disk.
        UnzipRun run(unzipper, path("target"));
        UnzippedEntry entry;
        for (;;) {
            // Each result is checked against the order "f/0", "f/1" and so on.
            const UnzipRun::Next next = run.next(entry, 1000);
            if (next == UnzipRun::Next::Finished)
                break;
            if (next == UnzipRun::Next::Entry) {
                // Results come in archive order.
                QCOMPARE(entry.info.name, QStringLiteral("f/%1").arg(handedBack));
                ++handedBack;
                // Stop after every result; next still hands back those in flight until it reports
                // Finished.
                run.stop();
            }
        }
    }
    // The entries in flight were completed and handed back, no other.
    QVERIFY(handedBack >= 1);
    // The files on disk match the results handed back.
    QCOMPARE(int(QDir(path("target/f")).entryList(QDir::Files).size()), handedBack);
}

// A main function that runs TestUnzipper without any GUI.
QTEST_GUILESS_MAIN(TestUnzipper)
#include "tst_unzipper.moc"
