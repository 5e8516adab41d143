/*
 * Tests what Product::showClosingNotices does at the end of a run: creating Plenk directories,
 * writing uninstaller entries into the install record, showing the post-installation message, the
 * service-pack level report and the hotfix notice. Each test starts a run for "&Tool" through
 * ProductFixture with a special-check string set by startRun. It then reads the fixture's log,
 * record text and scripted message boxes. The global ignoreSpecialCheckResult is on at the start
 * of every test, and levelReport switches it off itself once its check command and level files are
 * in place.
 */
#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "tests/support/addintrees.h"
#include "tests/support/productfixture.h"

#include <QLineEdit>
#include <QtTest>

// The closing stage of a run: Plenk directories, the add-in's uninstaller
// entries and the product's post-installation message.
class TestProductNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void plenkDirectories();
    void noPlenkArchiveNoDirectories();
    void uninstallerEntries_data();
    void uninstallerEntries();
    void postInstallationMessage();
    void levelReport_data();
    void levelReport();
    void hotfixNotice();

private:
    static bool startRun(ProductFixture &fixture, const QString &specialCheck);
};

void TestProductNotices::init()
{
    ignoreSpecialCheckResult = true;  // the level report needs the host's check command
}

void TestProductNotices::cleanup()
{
    // Reset after each test because the flag is global, so no later test inherits it.
    ignoreSpecialCheckResult = false;
}

// The product "&Tool" of the special kind `specialCheck` with its install
// record, as its run reaches the closing stage.
bool TestProductNotices::startRun(ProductFixture &fixture, const QString &specialCheck)
{
    fixture.product.setPerformSpecialCheck(specialCheck);
    return fixture.startRecord();
}

void TestProductNotices::plenkDirectories()
{
    ProductFixture fixture(QStringLiteral("&Tool"));
    QVERIFY(startRun(fixture, QStringLiteral("qln")));
    Product &product = fixture.product;
    const QString admin = fixture.path(QStringLiteral("plenk/admin"));
    const QString designer = fixture.path(QStringLiteral("plenk/designer"));
    auto *adminEdit = new QLineEdit(admin, &fixture.pages.page);
    auto *designerEdit = new QLineEdit(designer, &fixture.pages.page);
    product.setDefaultDir1Edit(adminEdit);
    product.setDefaultDir2Edit(designerEdit);
    // This checked archive row is what makes the closing stage create both fields' directories and
    // log the line below.
    fixture.pages.addComponent(QStringLiteral("QLN plenk ARCHIVE"), true);
    fixture.pages.addComponent(QStringLiteral("Base"), true);

    QVERIFY(product.showClosingNotices());
    QVERIFY(QFileInfo(admin).isDir());
    QVERIFY(QFileInfo(designer).isDir());
    QCOMPARE(fixture.log.takeNew(), QStringLiteral("Creating Plenk directories ...\n"));
}

void TestProductNotices::noPlenkArchiveNoDirectories()
{
    ProductFixture fixture(QStringLiteral("&Tool"));
    QVERIFY(startRun(fixture, QStringLiteral("qln")));
    Product &product = fixture.product;
    const QString admin = fixture.path(QStringLiteral("none/admin"));
    auto *adminEdit = new QLineEdit(admin, &fixture.pages.page);
    product.setDefaultDir1Edit(adminEdit);
    // With the archive row unchecked, no directory is made and nothing is logged.
    fixture.pages.addComponent(QStringLiteral("Plenk Archive"), false);
    fixture.pages.addComponent(QStringLiteral("Base"), true);
    QVERIFY(product.showClosingNotices());
    QVERIFY(!QFileInfo::exists(admin));
    QCOMPARE(fixture.log.takeNew(), QString());
}

void TestProductNotices::uninstallerEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("uninstallerExt");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");

    // Columns say whether the record gets Ext_uninst1 and Ext_uninst21; "ZRIVAR(PRODUCTNAME)" in
    // the setting becomes the product name without its ampersand, "Tool".
    QTest::newRow("standalone") << "merix_standalone" << "ZRIVAR(PRODUCTNAME)-remove" << true << true;
    QTest::newRow("independent") << "merix_addin_independent" << "x" << true << true;
    // Independent add-ins get both entries, lite ones only the first.
    QTest::newRow("lite") << "merix_addin_lite" << "x" << true << false;
    // An empty setting drops the first entry but not the second.
    QTest::newRow("standalone without setting") << "merix_standalone" << "" << false << true;
    // Kinds outside these three, and no kind at all, get neither.
    QTest::newRow("other kind") << "zfm_docu" << "x" << false << false;
    QTest::newRow("no kind") << "" << "x" << false << false;
}

void TestProductNotices::uninstallerEntries()
{
    QFETCH(QString, kind);
    QFETCH(QString, uninstallerExt);
    QFETCH(bool, first);
    QFETCH(bool, second);

    ProductFixture fixture(QStringLiteral("&Tool"));
    // The fields after the kind are passed as they stand; the level report shows the 18 and 2 as
    // R18 and Service Pack 2.
    QVERIFY(startRun(fixture, kind + QStringLiteral(",check.exe,18,2,5,0,0")));
    Product &product = fixture.product;
    product.uninstaller_ext = uninstallerExt;
    QVERIFY(product.showClosingNotices());
    // The flag set in init keeps the level report from appearing, so no box is shown.
    QVERIFY(fixture.boxes.shown().isEmpty());  // no level report either
    const QString text = fixture.record();
    QCOMPARE(text.contains(QStringLiteral("Ext_uninst1 = ")), first);
    if (kind == QLatin1String("merix_standalone") && first)
        QVERIFY(text.contains(QStringLiteral("Ext_uninst1 = Tool-remove\r\n")));
    // Record lines end in CR LF, and the second entry points at tvuninstall.bat in the target's
    // media folder.
    QCOMPARE(text.contains("Ext_uninst21 = " + fixture.target() + "/media/tvuninstall.bat\r\n"), second);
}

void TestProductNotices::postInstallationMessage()
{
    ProductFixture fixture(QStringLiteral("&Tool"));
    QVERIFY(startRun(fixture, QString()));
    Product &product = fixture.product;
    // The two characters backslash and n in the setting become a line break in the box.
    product.postinstallmsg = QStringLiteral("Restart now.\\nThen enjoy.");
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1);
    QVERIFY(product.showClosingNotices());
    QCOMPARE(boxes.shown().size(), 1);
    // The box opens with the product name, without its ampersand, and a blank line.
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Tool\n\nRestart now.\nThen enjoy."));
    QCOMPARE(boxes.shown().at(0).buttons, QStringList{QStringLiteral("Ok")});
    QCOMPARE(boxes.shown().at(0).icon, 1);
}

void TestProductNotices::levelReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("hostLevels");
    QTest::addColumn<QString>("mediaLevels");
    QTest::addColumn<QString>("expected");  // the box's text, none for no box

    const QString head = QStringLiteral("You have successfully installed ZERN Form Modeler.\n\n");
    const QString caution
        = QStringLiteral("CAUTION\nZFM R18 requires the prerequisite MERIX R18 Service Pack 2 to be installed.\n");
    // For lite, a lower release with the required service pack shows no box, and only host levels
    // are laid out.
    QTest::newRow("lite, service pack reached, release lower") << "merix_addin_lite" << "ga=17|spk=2" << "" << "";
    // Service Pack 1 is below the required 2, so the box names the MERIX directory.
    QTest::newRow("lite, service pack lower")
        << "merix_addin_lite" << "ga=18|spk=1" << ""
        << head + caution
               + "MERIX R18 Service Pack 1 is currently installed in the MERIX installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2.\n\n";
    // The host's pack 3 suffices, but the media's 1 does not, and the box then names both
    // directories.
    QTest::newRow("independent, media lower")
        << "merix_addin_independent" << "ga=18|spk=3" << "ga=18|spk=1"
        << head + caution
               + "MERIX R18 Service Pack 3 is currently installed in the MERIX installation directory.\n"
                 "MERIX R18 Service Pack 1 is currently installed in the ZFM installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2\n"
                 "in both MERIX and ZFM installation directories.\n\n";
    QTest::newRow("independent, both reached") << "merix_addin_independent" << "ga=18|spk=2" << "ga=19|spk=4" << "";
    // For standalone, the box names only the ZFM directory.
    QTest::newRow("standalone, media lower")
        << "merix_standalone" << "ga=18|spk=2" << "ga=18|spk=0"
        << head + caution
               + "MERIX R18 Service Pack 0 is currently installed in the ZFM installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2.\n\n";
}

void TestProductNotices::levelReport()
{
    QFETCH(QString, kind);
    QFETCH(QString, hostLevels);
    QFETCH(QString, mediaLevels);
    QFETCH(QString, expected);

    ProductFixture fixture(QStringLiteral("&Tool"));
    QVERIFY(startRun(fixture, kind + QStringLiteral(",check.exe,18,2,5,0,0")));
    Product &product = fixture.product;
    writeCheckCommand(fixture.medium, QStringLiteral("check.exe"), levelsFileCheckBody());
    const QString host = fixture.path(QStringLiteral("host"));
    // Host levels go into intel_a/levels below the host folder, which is also the MERIX field's
    // text.
    layOutTree(host, {QStringLiteral("intel_a/levels=") + hostLevels});
    // Media levels are laid out only when the row gives them, under the target's media folder.
    if (!mediaLevels.isEmpty())
        layOutTree(fixture.target(), {QStringLiteral("media/intel_a/levels=") + mediaLevels});
    fixture.pages.addPlatform(QStringLiteral("win32"), true);
    product.setMERIXDirEdit(new QLineEdit(host, &fixture.pages.page));
    // Switched off only now, so the check command written above decides the report.
    ignoreSpecialCheckResult = false;

    ScriptedBoxes &boxes = fixture.boxes;
    // An answer is queued only when a box is expected; otherwise the count check below expects
    // none.
    if (!expected.isEmpty())
        boxes.answer(1);
    QVERIFY(product.showClosingNotices());
    if (expected.isEmpty()) {
        QCOMPARE(boxes.shown().size(), 0);
    } else {
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().at(0).text, expected);
    }
}

void TestProductNotices::hotfixNotice()
{
    ProductFixture fixture(QStringLiteral("&Tool"));
    QVERIFY(startRun(fixture, QStringLiteral("zfm_hotfix,check.exe,18,2,5,3,1")));
    Product &product = fixture.product;
    fixture.pages.addPlatform(QStringLiteral("win32"), true);
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1);
    QVERIFY(product.showClosingNotices());
    QCOMPARE(boxes.shown().size(), 1);
    const QString text = boxes.shown().at(0).text;
    // Only the start and the end of the text are fixed; "18,2,5,3,1" shows as R18, Service Pack 2,
    // Hotfix version 3 and Hotfix 1.
    QVERIFY2(text.startsWith(QStringLiteral(
                 "CAUTION\nZFM R18 Hotfix version 3 requires the prerequisite MERIX R18 Service Pack 2\n"
                 "and MERIX R18 Service Pack 2 Hotfix 1 to be installed.\n"
                 "Please make sure that the referenced MERIX installation has at least Service Pack 2\n"
                 "and Service Pack 2 Hotfix 1 installed. \n")),
             qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral(".\n")));
    QCOMPARE(boxes.shown().at(0).buttons, QStringList{QStringLiteral("Ok")});
}

QTEST_MAIN(TestProductNotices)
#include "tst_productnotices.moc"
