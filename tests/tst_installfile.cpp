/*
 * Tests InstallFile, the record of an installation, written into a folder held through
 * platform::HeldFolder. createHeader makes the file; each writeEntryAndSave then rewrites the
 * whole file, so the bytes on disk always hold everything written so far. A save that fails shows
 * a box, an entry the reader would misread is logged and left out, and either case leaves
 * isComplete false. The expected bytes show the format: CRLF line ends, a [LogInfo] header, and a
 * [ProductInfo] section whose keys carry their number and appear in byte order of the key, so
 * Shortcut_Desktop10 comes before Shortcut_Desktop2.
 */
#include "engine/installfile.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder `path` held as a run holds its installation folder.
platform::HeldFolder held(const QString &path)
{
    // The reason text is dropped: the tests judge the held folder only by what the record does
    // with it.
    QString reason;
    return platform::HeldFolder::take(path, platform::HeldFolder::Missing::Refused, reason);
}

} // namespace

// The install record as the product's uninstaller finds it: saved after
// every entry, byte for byte in the record's format.
class TestInstallFile : public QObject
{
    Q_OBJECT

private slots:
    void fileName_data();
    void fileName();
    void headerOnly();
    void recordAfterASequenceOfEntries();
    void failedSaveTellsTheUser();
    void directoryTheRecordCannotHold_data();
    void directoryTheRecordCannotHold();
    void folderSwappedForALinkTakesNothing();

private:
    static QByteArray contents(const QString &path);
};

QByteArray TestInstallFile::contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the text <missing>, which shows plainly in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestInstallFile::fileName_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no final separator") << "Tool" << "Tool/product.zri";
    QTest::newRow("final separator") << "Tool/" << "Tool/product.zri";
    // Trailing slash and ./ parts give the same record path as the bare folder, so the path is
    // cleaned before the file name is added.
    QTest::newRow("dots") << "Tool/./" << "Tool/product.zri";
}

void TestInstallFile::fileName()
{
    // The record is named by the path the folder was taken by.
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Tool")));
    // The record's path is built from the path the folder was taken by, joined with the file name.
    QCOMPARE(InstallFile(held(root.filePath(dir)), QStringLiteral("product.zri")).fileName(),
             root.filePath(expected));
}

void TestInstallFile::headerOnly()
{
    QTemporaryDir dir;
    InstallFile record(held(dir.path()), QStringLiteral("product.zri"));
    // Constructing the record writes nothing; createHeader makes the file.
    QVERIFY(!QFile::exists(record.fileName()));
    // 0.14 and 0 become the Version and skintype lines.
    QVERIFY(record.createHeader(0.14, 0));
    // The empty [ProductInfo] is not written.
    QCOMPARE(contents(record.fileName()), QByteArray("[LogInfo]\r\nVersion = 0.14\r\nskintype = 0\r\n"));
}

void TestInstallFile::recordAfterASequenceOfEntries()
{
    QTemporaryDir dir;
    InstallFile record(held(dir.path() + QStringLiteral("/")), QStringLiteral("product.zri"));
    QVERIFY(record.createHeader(0.14, 1));
    // The third argument is appended to the key; 0 appends nothing, as MustBeAdmin = 0 shows, and
    // 1 gives DirMain1.
    QVERIFY(record.writeEntryAndSave(QStringLiteral("MustBeAdmin"), QStringLiteral("0"), 0));
    QVERIFY(record.writeEntryAndSave(QStringLiteral("DirMain"), QStringLiteral("/apps/Tool/"), 1));
    QVERIFY(record.writeEntryAndSave(QStringLiteral("Dir_ProgramFolder"), QStringLiteral("ZERN"), 1));
    QVERIFY(record.writeEntryAndSave(QStringLiteral("Shortcut_Desktop"), QStringLiteral("/desk/Tool.lnk"), 2));
    // Each save holds everything written so far.
    QCOMPARE(contents(record.fileName()),
             QByteArray("[LogInfo]\r\nVersion = 0.14\r\nskintype = 1\r\n"
                        "[ProductInfo]\r\nDirMain1 = /apps/Tool/\r\nDir_ProgramFolder1 = ZERN\r\n"
                        "MustBeAdmin = 0\r\nShortcut_Desktop2 = /desk/Tool.lnk\r\n"));

    // The same key with another number adds a line beside the old one; the next call, same key and
    // number, replaces Dir_ProgramFolder1's value in place.
    QVERIFY(record.writeEntryAndSave(QStringLiteral("Shortcut_Desktop"), QStringLiteral("/desk/Ten.lnk"), 10));
    QVERIFY(record.writeEntryAndSave(QStringLiteral("Dir_ProgramFolder"), QStringLiteral("ZERN Tools"), 1));
    // Backslashes and the comma are written unchanged.
    QVERIFY(record.writeEntryAndSave(QStringLiteral("uninstallInfoInRegistry"),
                                     QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall,Tool"),
                                     0));
    QCOMPARE(contents(record.fileName()),
             QByteArray("[LogInfo]\r\nVersion = 0.14\r\nskintype = 1\r\n"
                        "[ProductInfo]\r\nDirMain1 = /apps/Tool/\r\nDir_ProgramFolder1 = ZERN Tools\r\n"
                        "MustBeAdmin = 0\r\nShortcut_Desktop10 = /desk/Ten.lnk\r\n"
                        "Shortcut_Desktop2 = /desk/Tool.lnk\r\n"
                        "uninstallInfoInRegistry = SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall,Tool\r\n"));
}

void TestInstallFile::failedSaveTellsTheUser()
{
    QTemporaryDir dir;
    // A file where the installation directory must be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedBoxes boxes;
    // One OK answer for each failed call's box.
    boxes.answer(1).answer(1);
    InstallFile record(held(blocker), QStringLiteral("product.zri"));
    // The folder is a regular file, so the header cannot be saved and the call returns false.
    QVERIFY(!record.createHeader(0.14, 1));
    QVERIFY(!record.writeEntryAndSave(QStringLiteral("MustBeAdmin"), QStringLiteral("1"), 0));
    QVERIFY(!record.isComplete());
    // Each failed save shows its own box: one for the header, one for the entry.
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().first().caption, QStringLiteral("ZERN Installer"));
    QCOMPARE(boxes.shown().first().text, QStringLiteral("Failed to write to install file!"));
    // Icon 3 is the icon of the error boxes in these tests.
    QCOMPARE(boxes.shown().first().icon, 3);
}

void TestInstallFile::directoryTheRecordCannotHold_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("plain") << "/apps/Prod 2/" << true;
    QTest::newRow("bracket") << "/apps/Prod [2]/" << false;
    // A bracket or a character beyond Latin-1 in the folder is refused; a space alone is not.
    QTest::newRow("beyond Latin-1") << QStringLiteral("/apps/Проект/") << false;
}

void TestInstallFile::directoryTheRecordCannotHold()
{
    // The uninstaller reads the record as it is: an entry it would misread
    // is not written, and the record says it is incomplete.
    QFETCH(QString, dir);
    QFETCH(bool, recorded);
    QTemporaryDir folder;
    InstallFile record(held(folder.path()), QStringLiteral("product.zri"));
    QVERIFY(record.createHeader(0.14, 1));
    LogCapture log;
    ScriptedBoxes boxes;

    // The refused entry returns false but does not stop later entries.
    QCOMPARE(record.writeEntryAndSave(QStringLiteral("DirMain"), dir, 1), recorded);
    QVERIFY(record.writeEntryAndSave(QStringLiteral("MustBeAdmin"), QStringLiteral("0"), 0));
    // A record that left an entry out says so; the test that follows relies on that.
    QCOMPARE(record.isComplete(), recorded);
    QCOMPARE(log.takeNew(), recorded ? QString()
                                     : "The install file cannot hold this entry as it is: DirMain1 = " + dir + "\n");
    // A refused entry is only logged: no box appears.
    QVERIFY(boxes.shown().isEmpty());

    // What the uninstaller finds.
    CConfigFile reread(record.fileName());
    // Read back with the configuration reader, the record holds only what it can hold as written.
    QVERIFY(reread.read());
    reread.setSection(QStringLiteral("ProductInfo"));
    QCOMPARE(reread.readEntries(QStringLiteral(".*"), false),
             recorded ? (QMap<QString, QString>{{"DirMain1", dir}, {"MustBeAdmin", "0"}})
                      : (QMap<QString, QString>{{"MustBeAdmin", "0"}}));
}

void TestInstallFile::folderSwappedForALinkTakesNothing()
{
    // Whoever may change the folder above the installation can move the
    // folder away after it was judged and put a link to another folder at
    // its name: the record still goes into the folder held, and nothing
    // lands where the link leads.
    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("Prod"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Prod")));
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("outside")));
    InstallFile record(held(install), QStringLiteral("product.zri"));
    QVERIFY(record.createHeader(0.14, 1));

    // The held folder moves to moved, and a link to outside now stands at its old name.
    QVERIFY(QDir(root.path()).rename(QStringLiteral("Prod"), QStringLiteral("moved")));
    QVERIFY(QFile::link(outside, install));
    QVERIFY(record.writeEntryAndSave(QStringLiteral("MustBeAdmin"), QStringLiteral("0"), 0));

    QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // The later entry landed in the moved folder: the record is saved through the folder held, not
    // through its path.
    QCOMPARE(contents(root.filePath(QStringLiteral("moved/product.zri"))),
             QByteArray("[LogInfo]\r\nVersion = 0.14\r\nskintype = 1\r\n[ProductInfo]\r\nMustBeAdmin = 0\r\n"));
}

QTEST_MAIN(TestInstallFile)
#include "tst_installfile.moc"
