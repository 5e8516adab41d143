/*
 * Checks CVersionControlFile, which turns a directory into the path of a fixed text file, loads
 * its bracketed sections of "key = value" lines and writes them back with CRLF line ends. Each
 * test builds the object on a temporary folder and calls load. It then calls selectInstSection
 * before reading or changing entries, calls save, and compares the bytes on disk. A failing load
 * or save shows one message box, which ScriptedBoxes records and answers as scripted before the
 * call. The timestamp tests either pin the clock or pass a date and locale, and check the text
 * that goes into entries.
 */
#include "engine/addin.h"
#include "engine/versioncontrolfile.h"
#include "foundation/clock.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/unsafefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestVersionControlFile : public QObject
{
    Q_OBJECT
private slots:
    void fileNameFromEitherDirectoryForm_data();
    void fileNameFromEitherDirectoryForm();
    void missingFileLoadsEmptyAndSaveCreatesIt();
    void roundTripKeepsEntriesAndStamps();
    void emptySectionWritesNoSection();
    void unreadableFile();
    void unsafeFileIsNotRead_data();
    void unsafeFileIsNotRead();
    void unwritableFile();
    void timestamp();
    void timestampInLocale_data();
    void timestampInLocale();
};

void TestVersionControlFile::fileNameFromEitherDirectoryForm_data()
{
    QTest::addColumn<QString>("directory");
    QTest::newRow("no final separator") << "/prog/x1";
    QTest::newRow("final separator") << "/prog/x1/";
    QTest::newRow("backslashes") << "\\prog\\x1";
    QTest::newRow("final backslash") << "/prog/x1\\";
}

void TestVersionControlFile::fileNameFromEitherDirectoryForm()
{
    QFETCH(QString, directory);
    const CVersionControlFile file(directory);
    // Each of the four forms comes out with forward slashes and one final slash, and fileName
    // appends the fixed file name to that directory.
    QCOMPARE(file.directory, QStringLiteral("/prog/x1/"));
    QCOMPARE(file.fileName(), QStringLiteral("/prog/x1/ZFM_VersionControl.txt"));
}

void TestVersionControlFile::missingFileLoadsEmptyAndSaveCreatesIt()
{
    QTemporaryDir dir;
    CVersionControlFile file(dir.path());
    QVERIFY(!file.exists());
    // A file that is not there is not an error: load succeeds with no entries, and only save
    // creates the file.
    QVERIFY(file.load());
    file.selectInstSection();
    QVERIFY(file.readEntries(QStringLiteral("."), false).isEmpty());
    file.writeEntry(QStringLiteral("intel_a"), QStringLiteral("18,2,1,s1,s2"));
    QVERIFY(file.save());
    QVERIFY(file.exists());
    // Both the header and the entry end in CRLF, and the key and value are joined by a space, an
    // equals sign and a space.
    QCOMPARE(readFile(dir.filePath(versionControlFileName)), QByteArray("[inst]\r\nintel_a = 18,2,1,s1,s2\r\n"));
}

void TestVersionControlFile::roundTripKeepsEntriesAndStamps()
{
    QTemporaryDir dir;
    // Stamps written under other locales, one with a Latin-1 letter: nothing
    // parses them.
    const QByteArray content = "[inst]\r\n"
                               "_inst_temp_new_ = intel_a,18,2,1,2011-Februar-01 (Dienstag) * 10:00:00,x\r\n"
                               "intel_a = 18,2,0,2011-f\xe9vrier-01 (mardi) * 09:00:00,y\r\n"
                               "intel_a_SP1 = 18,1,0,a,b\r\n";
    writeFile(dir.filePath(versionControlFileName), content);

    // The directory is passed here with its final slash, while the other tests pass it without
    // one.
    CVersionControlFile file(dir.path() + QStringLiteral("/"));
    QVERIFY(file.load());
    // A read leaves the default section current until "inst" is chosen.
    QCOMPARE(file.readEntry(QStringLiteral("intel_a")), QString());
    file.selectInstSection();
    QCOMPARE(file.readEntry(QStringLiteral("intel_a")),
             QString::fromLatin1("18,2,0,2011-f\xe9vrier-01 (mardi) * 09:00:00,y"));
    // The key _inst_temp_new_ is left out because it does not begin with intel_a, and the two
    // matches come back in this order.
    QCOMPARE(file.readEntries(QStringLiteral("intel_a*"), true).keys(),
             QStringList({QStringLiteral("intel_a"), QStringLiteral("intel_a_SP1")}));
    QVERIFY(file.save());
    // Byte-for-byte equality shows that the entry order, the single Latin-1 byte and the CRLF ends
    // all survive a load and a save that changed nothing.
    QCOMPARE(readFile(dir.filePath(versionControlFileName)), content);
}

void TestVersionControlFile::emptySectionWritesNoSection()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(versionControlFileName), "[inst]\r\nintel_a = 18,2,0,a,b\r\n");
    CVersionControlFile file(dir.path());
    QVERIFY(file.load());
    file.selectInstSection();
    file.removeEntry(QStringLiteral("intel_a"));
    QVERIFY(file.save());
    // Once its last entry is removed the section is left out entirely, so the file is saved with
    // zero bytes instead of a bare header.
    QCOMPARE(readFile(dir.filePath(versionControlFileName)), QByteArray());
}

void TestVersionControlFile::unreadableFile()
{
    QTemporaryDir dir;
    // A folder in the file's place: it is there, but cannot be read.
    QVERIFY(QDir(dir.path()).mkdir(versionControlFileName));
    ScriptedBoxes boxes;
    // The answer is scripted before load, since a failing load shows its box during the call;
    // exactly one box is expected.
    boxes.answer(1);
    CVersionControlFile file(dir.path());
    QVERIFY(file.exists());
    // The name exists, so exists is true, yet load fails and gives the reason in the box text.
    QVERIFY(!file.load());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().icon, 3);
    QCOMPARE(boxes.shown().first().text, QStringLiteral("Cannot read '") + dir.filePath(versionControlFileName)
                                             + QStringLiteral("'!\n\nIt is not a plain file.\n\nExit ...\n"));
}

void TestVersionControlFile::unsafeFileIsNotRead_data()
{
    QTest::addColumn<UnsafeFile>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to a private file") << UnsafeFile::LinkToPrivateFile << "It is a symbolic link.";
    QTest::newRow("named pipe") << UnsafeFile::Pipe << "It is not a plain file.";
    QTest::newRow("device") << UnsafeFile::Device << "It is not a plain file.";
    QTest::newRow("oversized sparse file") << UnsafeFile::Oversized << "It is larger than 4 MiB.";
}

void TestVersionControlFile::unsafeFileIsNotRead()
{
    // Whoever may write in an installation folder can put these at the
    // file's name: nothing is read through them, nor waited for.
    QFETCH(UnsafeFile, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    writeFile(secret, "[inst]\r\nsecret = 1\r\n");
    QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString path = dir.filePath(versionControlFileName);
    QString whyNot;
    // plantUnsafeFile fills whyNot when it cannot create this kind of entry here, and the row is
    // then skipped rather than counted as failed.
    if (!plantUnsafeFile(kind, path, secret, whyNot))
        QSKIP(qPrintable(whyNot));
    const PipeUnblocker unblocker(path);
    ScriptedBoxes boxes;
    boxes.answer(1);

    CVersionControlFile file(dir.path());
    QVERIFY(!file.load());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text,
             QStringLiteral("Cannot read '") + path + QStringLiteral("'!\n\n") + reason + QStringLiteral("\n\nExit ...\n"));
    file.selectInstSection();
    // After the refused load no entries are present, so nothing from the private file reached the
    // object.
    QVERIFY(file.readEntries(QStringLiteral("."), false).isEmpty());
}

void TestVersionControlFile::unwritableFile()
{
    QTemporaryDir dir;
    ScriptedBoxes boxes;
    boxes.answer(1);
    // The folder "missing" is never created, so save has nowhere to write the file and fails with
    // one box.
    CVersionControlFile file(dir.filePath(QStringLiteral("missing")));
    file.selectInstSection();
    file.writeEntry(QStringLiteral("intel_a"), QStringLiteral("18,2,0,a,b"));
    QVERIFY(!file.save());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().caption, QStringLiteral("ZERN"));
    QCOMPARE(boxes.shown().first().text, QStringLiteral("Failed to write to install file!"));
    QCOMPARE(boxes.shown().first().buttons, QStringList(QStringLiteral("OK")));
}

void TestVersionControlFile::timestamp()
{
    // Clock::fix pins the time that currentTimestamp formats, and release undoes it so the tests
    // that follow see the real clock.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 4, 5)));
    // The stamp is the year, the month name, a two-digit day, the weekday in parentheses, an
    // asterisk and the 24-hour time, here with English names.
    QCOMPARE(currentTimestamp(), QStringLiteral("2011-September-20 (Tuesday) * 13:04:05"));
    Clock::release();
}

void TestVersionControlFile::timestampInLocale_data()
{
    // The file holds one byte per character: names that Latin-1 holds stay
    // the locale's, others are written in English, and the digits are the
    // Latin ones whatever digits the locale writes.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("de") << "de_DE" << QString::fromUtf8("2011-Februar-01 (Dienstag) * 13:04:05");
    QTest::newRow("fr, a Latin-1 letter") << "fr_FR" << QString::fromUtf8("2011-f\u00e9vrier-01 (mardi) * 13:04:05");
    QTest::newRow("ar, own digits and script") << "ar_EG" << "2011-February-01 (Tuesday) * 13:04:05";
    QTest::newRow("ru, Cyrillic names") << "ru_RU" << "2011-February-01 (Tuesday) * 13:04:05";
}

void TestVersionControlFile::timestampInLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, stamp);
    // formatTimestamp takes the locale as an argument, so each row checks one locale without
    // changing the process default.
    QCOMPARE(formatTimestamp(QDateTime(QDate(2011, 2, 1), QTime(13, 4, 5)), QLocale(locale)), stamp);
}

QTEST_MAIN(TestVersionControlFile)
#include "tst_versioncontrolfile.moc"
