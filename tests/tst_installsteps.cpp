#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/iqchecklistitem.h"
#include "foundation/iqlistview.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchmount.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// The run's steps one at a time: external commands, preparation, clean-up
// and the product information block.
class TestInstallSteps : public QObject
{
    Q_OBJECT

private slots:
    void externalCommand_data();
    void externalCommand();
    void commandArgumentsStayWhole();
    void commandAlreadyRunning();
    void unstartableCommand();

    void preparation_data();
    void preparation();
    void cleanUpKeepsWhatWasThere();
    void cleanUpLeavesMountedFileSystemAlone();
    void productInfo();
};

namespace {

// A product installing into `dir`, with the settings of a plain product.
struct StepFixture
{
    explicit StepFixture(const QString &dir)
        : product("p1", "Tool")
    {
        edit.setText(dir);
        product.installDirEdit = &edit;
        product.nofileinusecheck = "1";
        product.show_overwritedirmsg = "1";
    }
    QLineEdit edit;
    Product product;
};

} // namespace

void TestInstallSteps::externalCommand_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("logged");  // the judgement after the output

    QTest::newRow("exit 0") << "" << "/bin/sh -c \"exit 0\"" << true << " [0 - 1]   ok (0).\n";
    QTest::newRow("55 for an independent add-in")
        << "merix_addin_independent" << "/bin/sh -c \"exit 55\"" << true << " [55 - 1]   ok (55).\n";
    QTest::newRow("55 for a lite add-in") << "merix_addin_lite" << "/bin/sh -c \"exit 55\"" << true
                                          << " [55 - 1]   ok (55).\n";
    QTest::newRow("55 for no kind") << "" << "/bin/sh -c \"exit 55\"" << false << " [55 - 1]   ok (55).\n";
    QTest::newRow("any exit for skiv") << "skiv" << "/bin/sh -c \"exit 3\"" << true << " [3 - 1]   ok (3).\n";
    QTest::newRow("crash") << "skiv" << "/bin/sh -c \"kill -9 $$\"" << false
                           << " - 0]   failed!  [Process return code: ";
    QTest::newRow("failed expansion") << "" << "/bin/echo ZRIVAR(NOSUCHTHING)" << false << "";
}

void TestInstallSteps::externalCommand()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(bool, succeeds);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    StepFixture fixture(dir.path());
    fixture.product.performspecialcheck = kind.isEmpty() ? QString() : kind + ",check.exe,8,1";
    fixture.product.externalapp_post = command;
    LogCapture log;
    ScriptedBoxes boxes;

    QCOMPARE(fixture.product.slotExecuteExternalAppPost(), succeeds);
    QVERIFY(fixture.product.process == nullptr);
    const QString text = log.takeNew();
    QVERIFY(text.startsWith("------------ Execute external command(post) "));
    QVERIFY(text.contains(succeeds ? "Finished: ok" : "Finished: failed"));
    if (logged.isEmpty())
        QVERIFY(!text.contains("Executing external app."));  // nothing started
    else
        QVERIFY2(text.contains("Executing external app.:\n" + command + "\n") && text.contains(logged),
                 qPrintable(text));
    QVERIFY(boxes.shown().isEmpty());
}

void TestInstallSteps::commandArgumentsStayWhole()
{
    // A typed directory with blanks, quotes and a semicolon is one argument
    // and runs nothing of its own.
    QTemporaryDir dir;
    const QString typed = dir.filePath("my \"dir\"; touch evil");
    StepFixture fixture(typed);
    fixture.product.externalapp_pre = "/usr/bin/printf \"<%s>\\n\" ZRIVAR(INSTALLDIR) second";
    LogCapture log;

    QVERIFY(fixture.product.slotExecuteExternalAppPre());
    const QString text = log.takeNew();
    QVERIFY2(text.contains("<" + typed + ">\n<second>\n"), qPrintable(text));
    QVERIFY(!QFileInfo::exists(QDir::current().filePath("evil")));

    // Both streams reach the log, standard error marked.
    fixture.product.externalapp_pre = "/bin/sh -c \"echo out; echo problem >&2\"";
    QVERIFY(fixture.product.slotExecuteExternalAppPre());
    const QString streams = log.takeNew();
    QVERIFY(streams.contains("out\n"));
    QVERIFY(streams.contains("Err: problem\n"));
}

void TestInstallSteps::commandAlreadyRunning()
{
    QTemporaryDir dir;
    StepFixture fixture(dir.path());
    LogCapture log;
    bool second = true;
    QTimer::singleShot(100, &fixture.product, [&] {
        second = fixture.product.runExternalCommand("/bin/echo again");
    });
    QVERIFY(fixture.product.runExternalCommand("/bin/sleep 0.5"));
    QVERIFY(!second);
    const QString text = log.takeNew();
    QVERIFY(text.contains("Executing external app.:\n/bin/echo again\n   Process is already running!\n"));
    QVERIFY(text.contains(" [0 - 1]   ok (0).\n"));
}

void TestInstallSteps::unstartableCommand()
{
    QTemporaryDir dir;
    StepFixture fixture(dir.path());
    LogCapture log;
    ScriptedBoxes boxes;
    boxes.answer(1);
    QVERIFY(!fixture.product.runExternalCommand(dir.filePath("no-such-program") + " -x"));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("Unable to start external command!"));
    QVERIFY(log.takeNew().endsWith("   failed!  [Unable to start external command!]\n"));
    QVERIFY(fixture.product.process == nullptr);
}

void TestInstallSteps::preparation_data()
{
    QTest::addColumn<QString>("layout");  // missing, empty, full, file
    QTest::addColumn<QString>("askSetting");
    QTest::addColumn<int>("answer");      // -1: no box expected
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("logged");

    QTest::newRow("missing nested directory") << "missing" << "1" << -1 << true << false
                                              << "   -user selected: create now\n   -created\n";
    QTest::newRow("empty directory") << "empty" << "1" << -1 << true << false
                                     << "   -is empty: Yes\n   -is writable\n";
    QTest::newRow("full, overwrite") << "full" << "1" << 1 << true << false
                                     << "   -is empty: No\n   -user selected: overwrite installation\n";
    QTest::newRow("full, declined") << "full" << "1" << 2 << false << true
                                    << "   -user selected: cancel installation\n";
    QTest::newRow("full, closed box") << "full" << "1" << 0 << false << true << "cancel installation\n";
    QTest::newRow("full, no question") << "full" << "0" << -1 << true << false << "overwrite installation\n";
    QTest::newRow("a file in its place") << "file" << "1" << 1 << false << false << "Failed to create directory!\n";
}

void TestInstallSteps::preparation()
{
    QFETCH(QString, layout);
    QFETCH(QString, askSetting);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, cancelled);
    QFETCH(QString, logged);
    QTemporaryDir root;
    QString dir = root.filePath("target");
    if (layout == "missing") {
        dir = root.filePath("a/b/target");
    } else if (layout == "empty") {
        QDir(root.path()).mkdir("target");
    } else if (layout == "full") {
        writeFile(dir + "/old.txt", "earlier");
    } else if (layout == "file") {
        writeFile(root.filePath("plain"), "a file");
        dir = root.filePath("plain/target");
    }
    StepFixture fixture(dir);
    fixture.product.show_overwritedirmsg = askSetting;
    LogCapture log;
    ScriptedBoxes boxes;
    if (answer >= 0)
        boxes.answer(answer);

    QCOMPARE(fixture.product.prepareInstallation(), result);
    QCOMPARE(fixture.product.cancelled, cancelled);
    QCOMPARE(boxes.pending(), 0);
    const QString text = log.takeNew();
    QVERIFY2(text.contains(logged), qPrintable(text));
    QVERIFY(!text.contains("File check"));
    QCOMPARE(!fixture.product.createdInstallDir.isEmpty(), layout == "missing");
    if (layout == "full")
        QCOMPARE(readFile(dir + "/old.txt"), QByteArray("earlier"));
    if (answer >= 1 && layout == "full")
        QVERIFY(boxes.shown()[0].text.startsWith("Selected installation directory already exists!\n"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestInstallSteps::cleanUpKeepsWhatWasThere()
{
    // A failed run over an existing directory takes away only its record.
    QTemporaryDir root;
    writeFile(root.filePath("mine.txt"), "the user's");
    writeFile(root.filePath("product.zri"), "[LogInfo]\r\n");
    StepFixture fixture(root.path());
    LogCapture log;
    QVERIFY(fixture.product.cleanUp(true));
    QVERIFY(QFileInfo::exists(root.filePath("mine.txt")));
    QVERIFY(!QFileInfo::exists(root.filePath("product.zri")));

    // A created directory that has gone already: nothing to remove.
    fixture.product.createdInstallDir = root.filePath("gone");
    fixture.edit.setText(root.filePath("gone"));
    QVERIFY(fixture.product.cleanUp(true));
    QVERIFY(!log.takeNew().contains("Finished: failed"));
}

void TestInstallSteps::cleanUpLeavesMountedFileSystemAlone()
{
    // A stick mounted into the directory a failed run made: it is not
    // emptied, so the directory stays and clean-up fails.
    QTemporaryDir root;
    const QString dir = root.filePath("target");
    writeFile(dir + "/bin/tool", "unpacked");
    writeFile(root.filePath("stick/photo.jpg"), "the user's");
    ScratchMount mount(ScratchMount::BindMount, root.filePath("stick"), dir + "/media");
    if (!mount.isMounted())
        QSKIP(qPrintable("mounting refused: " + mount.error()));
    StepFixture fixture(dir);
    fixture.product.createdInstallDir = dir;
    LogCapture log;
    ScriptedBoxes boxes;
    boxes.answer(1);

    QVERIFY(!fixture.product.cleanUp(true));
    QCOMPARE(readFile(root.filePath("stick/photo.jpg")), QByteArray("the user's"));
    QVERIFY(!QFileInfo::exists(dir + "/bin"));
    QCOMPARE(boxes.shown().value(0).text, QString("Failed to remove installation directory!"));
    const QString text = log.takeNew();
    QVERIFY2(text.contains("\nNot removed, another file system: " + dir + "/media\n"), qPrintable(text));
}

void TestInstallSteps::productInfo()
{
    QTemporaryDir root;
    StepFixture fixture(root.path());
    Product &product = fixture.product;
    IQListView languages;
    IQListView platforms;
    product.languageView = &languages;
    product.platformView = &platforms;
    product.languages << new Language("German", "0", "de") << new Language("English", "1", "en");
    (new IQCheckListItem(&languages, "German"))->setChecked(true);
    (new IQCheckListItem(&languages, "English"))->setChecked(true);
    (new IQCheckListItem(&platforms, "win32"))->setChecked(true);
    product.productdir = "tool";
    product.platforms = "win32,win64";
    product.mustbeadmin = "1";
    product.needsmediachange = "0";
    product.checkforfileonmedia = "ZRIVAR(NOSUCHTHING)";
    product.extensions << new Extension(".tl", "bin/tool", "0", "Tool.Doc", "Tool document", "1");
    LogCapture log;
    product.logProductInfo();
    const QString text = log.takeNew();
    const QString expected = "\n\n********** Product Info **********************************\n"
                             "Product dir.     : tool\n"
                             "Installation dir.: " + root.path() + "/\n"
                             "Append dir.      : \n"
                             "Languages        : German,English -> English[en] German[de] \n"
                             "Platforms        : win32,win64 -> win32\n"
                             "MustBeAdmin      : 1\n"
                             "NeedsMediaChange : 0\n"
                             "CheckForFileMedia: \"\"\n"
                             "CheckForFileInst : \"\"\n"
                             "perfSpecialCheck : \"\"\n\n";
    QVERIFY2(text.endsWith(expected), qPrintable(text));
}

QTEST_MAIN(TestInstallSteps)
#include "tst_installsteps.moc"
