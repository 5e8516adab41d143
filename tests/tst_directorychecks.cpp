/*
 * Drives the installer dialog for a medium holding the one product "Target" and checks what
 * happens when the user leaves its components page for the details page. Each test builds that
 * medium with writeConfig, lays out the directories the check looks at, scripts the answers to any
 * message box, and only then constructs the Wizard, so the dialog reads the settings and the tree
 * already in place. leaveComponentsPage performs the page change. The test then compares the box
 * texts, the red marking of the refused edit, the captured log and the enabled buttons.
 * pageGeometry instead compares widget rectangles on the two pages against tabulated values.
 */
#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "tests/support/addintrees.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testmedium.h"
#include "tests/support/wizardfixture.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "wizard/zerninstallerdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The level checks of a components page as the real dialog runs them when
// the user moves on: a hotfix's target installation, the host system of the
// two add-in kinds; and where the components and details pages place their
// widgets.
class TestDirectoryChecks : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row: builds a fresh medium and log capture, installs the check
    // command, and empties the temporary root so no row sees another row's tree.
    void init();
    // Tears the wizard session down before dropping the log capture and the medium it was set up
    // on.
    void cleanup();

    void hotfixTarget_data();
    void hotfixTarget();
    void hostSystem_data();
    void hostSystem();
    void relativeHostDirectoryIsRefused();
    void pathOverTheSystemLimitIsRefused();
    void plenkDirectories_data();
    void plenkDirectories();
    void pageGeometry_data();
    void pageGeometry();

private:
    // A medium with the one product "Target" of the given settings.
    void writeConfig(const QString &settings, int skinType = 0);
    // Ends with a slash, so a "%D" replaced by it runs straight into a file name, as in the
    // expected log lines.
    QString targetDir() const { return m_root.path() + QStringLiteral("/Target/"); }
    // Leaves the components page towards the details page; true when the
    // validation let the user go on.
    bool leaveComponentsPage(ZERNInstallerDialog &dialog);
    // Every refusal must leave Cancel, Help, Next and Back usable; a disabled button is reported
    // by its text.
    static void verifyButtonsEnabled(ZERNInstallerDialog &dialog);

    // Replaced in each init, so each data row writes its configuration and check command onto an
    // empty medium.
    std::unique_ptr<TestMedium> m_medium;
    // Holds the log lines written since the last takeNew; tests drain it before the page change so
    // only that change's lines are compared.
    std::unique_ptr<LogCapture> m_log;
    // The test's scratch root: the global install directory of the configuration, so "Target"
    // lives at targetDir().
    QTemporaryDir m_root;
};

namespace {

// A template: %1 is the scratch root given as the global install directory for both platforms, %2
// the skin type, and %3 extra lines. %3 comes last so the extra settings land in the [p1.win]
// section of "Target" together with its shortcut and component.
const char *config =
    "[header]\r\n"
    "version = 0.14\r\n"
    "skintype = %2\r\n"
    "[products]\r\n"
    "p1 = Target\r\n"
    "[productdefaults]\r\n"
    "globalinstalldir.win32 = %1\r\n"
    "globalinstalldir.win64 = %1\r\n"
    "[p1.win]\r\n"
    "installdir = Target\r\n"
    "productdir = target\r\n"
    "platforms = win32\r\n"
    "shortcut1 = Desktop,1\r\n"
    "component1 = Main,1,1\r\n"
    "%3";

// Layout line for the version-control file; installed() appends the release, service pack and
// hotfix, plus two further fields, each group ending in "|".
const QString vcf = QStringLiteral("ZFM_VersionControl.txt=[inst]|intel_a = ");

// A refused field is shown by a pure red base colour in its active palette; anything else counts
// as unmarked.
bool isMarked(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Base) == QColor(255, 0, 0);
}

} // namespace

void TestDirectoryChecks::init()
{
    // Each row gets a new medium so the configuration and check command from an earlier row cannot
    // leak in.
    m_medium = std::make_unique<TestMedium>();
    m_log = std::make_unique<LogCapture>();
    setUpWizardSession(*m_medium);
    // The check command the special checks call; its body answers from the levels files that the
    // tests lay out.
    writeCheckCommand(*m_medium, QStringLiteral("check.exe"), levelsFileCheckBody());
    // removeRecursively deletes the root itself, and mkpath recreates it together with the empty
    // "Target" folder.
    QVERIFY(QDir(m_root.path()).removeRecursively());
    QVERIFY(QDir().mkpath(targetDir()));
}

void TestDirectoryChecks::cleanup()
{
    // The wizard session is closed first, while the log capture it may still write to exists.
    tearDownWizardSession();
    m_log.reset();
    m_medium.reset();
}

void TestDirectoryChecks::writeConfig(const QString &settings, int skinType)
{
    // Each arg() fills the lowest placeholder left: first both %1 with the root, then %2 with the
    // skin type, then %3 with the extra settings.
    m_medium->writeConfig(QString::fromLatin1(config).arg(m_root.path()).arg(skinType).arg(settings));
}

bool TestDirectoryChecks::leaveComponentsPage(ZERNInstallerDialog &dialog)
{
    // Starting from the first page makes the later showPage calls real page changes, so the
    // components page's leave validation runs.
    dialog.showPage(dialog.page0);
    dialog.showPage(pageNamed(dialog, QStringLiteral("_Components_Target")));
    // The lambda gives QCOMPARE a void function to return from on failure; the mismatch is
    // recorded and the function goes on to the next page change.
    [&] { QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Components_Target")); }();
    // Asking for the details page runs the components page's checks; a refused check leaves the
    // components page current.
    dialog.showPage(pageNamed(dialog, QStringLiteral("_Page_Details_Target")));
    return dialog.currentPage()->objectName() == QLatin1String("_Page_Details_Target");
}

void TestDirectoryChecks::verifyButtonsEnabled(ZERNInstallerDialog &dialog)
{
    // The four buttons are checked one by one, so a failure names the first disabled one.
    for (QPushButton *button : {dialog.cancelButton(), dialog.helpButton(), dialog.nextButton(), dialog.backButton()})
        QVERIFY2(button->isEnabled(), qPrintable(button->text()));
}

void TestDirectoryChecks::hotfixTarget_data()
{
    QTest::addColumn<QString>("check");     // performspecialcheck
    QTest::addColumn<QStringList>("layout"); // the installation directory
    QTest::addColumn<bool>("ignoreResult");
    QTest::addColumn<QString>("message");   // empty: the check passes; %D the directory
    QTest::addColumn<QString>("logLine");

    // The service-pack upper bound is empty here; "ranged" sets it to 4, which turns "Level
    // needed: 2" into "Level needed: 2 - 4" in the messages.
    const QString hotfix = QStringLiteral("zfm_hotfix,check.exe,18,2,,1,0");
    const QString ranged = QStringLiteral("zfm_hotfix,check.exe,18,2,4,1,0");
    // Every level mismatch message ends with this request, after a blank line.
    const QString again = QStringLiteral("\n\nPlease select another installation directory.");
    const QString gaText = QStringLiteral(
        "The GA Level of the ZFM installation path is\nnot at the correct level associated with this hotfix.\n");
    const QString spText = QStringLiteral(
        "The Service Pack of the ZFM installation path is\nnot at the correct level associated with this hotfix.\n");
    // A full installation: its host system in "media" answers release and
    // service pack, the version-control file the hotfix.
    const auto installed = [](int ga, int sp, int hf) {
        // Three entries make a full installation: the intel_a folder, a levels file under media
        // that gives release and service pack, and the version-control file that gives the hotfix
        // level.
        return QStringList{QStringLiteral("intel_a/"), QStringLiteral("media/intel_a/levels=ga=%1|spk=%2").arg(ga).arg(sp),
                           vcf + QStringLiteral("%1,%2,%3,s1,s2|").arg(ga).arg(sp).arg(hf)};
    };

    // With release 18, service pack 2 and no hotfix, the page is left and no box appears.
    QTest::newRow("right level") << hotfix << installed(18, 2, 0) << false << QString()
                                 << QString();
    // Release 17 against the required 18 is refused with the release text and both numbers.
    QTest::newRow("other release") << hotfix << installed(17, 2, 0) << false
                                   << gaText + "Level found: 17\nLevel needed: 18" + again << QString();
    QTest::newRow("service pack too low")
        << hotfix << installed(18, 1, 0) << false
        << spText + "Level found: 1\nLevel needed: 2" + again << QString();
    // With the range 2 to 4, service pack 5 is refused and the needed level is printed as a range.
    QTest::newRow("service pack above the range")
        << ranged << installed(18, 5, 0) << false
        << spText + "Level found: 5\nLevel needed: 2 - 4" + again << QString();
    // Service pack 4 is the range's top and still passes.
    QTest::newRow("service pack inside the range") << ranged << installed(18, 4, 0) << false
                                                   << QString() << QString();
    // Without a media levels file the version-control file says service pack 1, yet the check
    // passes: only the release is compared for this layout.
    QTest::newRow("lite target skips the service pack")
        << hotfix << QStringList{"intel_a/", vcf + "18,1,0,s1,s2|"} << false << QString() << QString();
    // A hotfix level above zero is refused whatever release and service pack say, with a hint to
    // roll back.
    QTest::newRow("hotfix already there")
        << hotfix << installed(18, 2, 1) << false
        << QStringLiteral("This ZFM installation already contains a hotfix.\nLevel found: 1\n\n\n"
                          "Please select another installation directory.\n"
                          "Or use the ZERN Software Management Tool to rollback\nthe prior Hotfix installation.\n\n")
        << QString();
    // A marker file alone is accepted and the log names its full path; %D becomes targetDir(), for
    // instance the scratch root followed by "/Target/ZERN_Form_Modeler_AddIn.R18.2.txt".
    QTest::newRow("marker file") << hotfix << QStringList{"ZERN_Form_Modeler_AddIn.R18.2.txt=x"} << false << QString()
                                 << "AddIn found: %DZERN_Form_Modeler_AddIn.R18.2.txt";
    // The spelling without underscores is recognised too, and its service pack 3 lies within 2 to
    // 4.
    QTest::newRow("other marker name inside the range")
        << ranged << QStringList{"ZERNFormModelerAddIn.R18.3.txt=x"} << false << QString()
        << "AddIn found: %DZERNFormModelerAddIn.R18.3.txt";
    // Marker service pack 3 without an upper bound is not taken for a valid installation, and the
    // box shows the directory in place of %D.
    QTest::newRow("marker above the range")
        << hotfix << QStringList{"ZERN_Form_Modeler_AddIn.R18.3.txt=x"} << false
        << "No valid ZFM installation found!\n\n%D\n\nPlease choose the toplevel directory of an ZFM installation."
        << QString();
    // An empty "Target" folder gets the same refusal as a marker of the wrong level.
    QTest::newRow("nothing installed")
        << hotfix << QStringList{} << false
        << "No valid ZFM installation found!\n\n%D\n\nPlease choose the toplevel directory of an ZFM installation."
        << QString();
    // An ignored failure compares the levels the query returned.
    QTest::newRow("ignored result, no level") << hotfix << QStringList{"ZERN_Form_Modeler_AddIn.R18.2.txt=x"} << true
                                              << gaText + "Level found: -1\nLevel needed: 18" + again << QString();
}

void TestDirectoryChecks::hotfixTarget()
{
    QFETCH(QString, check);
    QFETCH(QStringList, layout);
    QFETCH(bool, ignoreResult);
    QFETCH(QString, message);
    QFETCH(QString, logLine);

    // The tree is laid out before the Wizard is built, so the check sees it on the first page
    // change.
    layOutTree(targetDir(), layout);
    writeConfig(QStringLiteral("performspecialcheck = %1\r\n").arg(check));
    // A global the dialog reads; every row sets it, so no earlier row's value carries over.
    ignoreSpecialCheckResult = ignoreResult;
    ScriptedBoxes boxes;
    // A box is answered only when one is expected; otherwise no scripted answer is queued.
    if (!message.isEmpty())
        boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // The medium has one product, so the first is "Target".
    Product *product = dialog.products().first();
    // Drops what building the wizard logged, so the next takeNew holds only the page change's
    // lines.
    m_log->takeNew();

    const bool moved = leaveComponentsPage(dialog);

    const QString log = m_log->takeNew();
    // The page is left exactly when the row expects no message.
    QCOMPARE(moved, message.isEmpty());
    QCOMPARE(boxes.texts(),
             message.isEmpty() ? QStringList() : QStringList{QString(message).replace("%D", targetDir())});
    // Only the installation directory edit is marked, and only on refusal.
    QCOMPARE(isMarked(product->installDirEdit), !message.isEmpty());
    verifyButtonsEnabled(dialog);
    // Rows without a log line do not look at the log.
    if (!logLine.isEmpty())
        QVERIFY2(log.contains(QString(logLine).replace("%D", targetDir())), qPrintable(log));
}

void TestDirectoryChecks::hostSystem_data()
{
    QTest::addColumn<QString>("kind");
    // An empty string leaves the field blank, which means no upper service pack for the host.
    QTest::addColumn<QString>("highestServicePack"); // field 4
    QTest::addColumn<QString>("levels");             // the host's levels file; "-" no host directory
    QTest::addColumn<QString>("message");            // empty: the check passes
    QTest::addColumn<bool>("commandRuns");
    QTest::addColumn<bool>("ignoreResult");

    // The two add-in kinds differ in the hotfix level: the lite kind reads it from the host, the
    // independent kind does not.
    const QString lite = QStringLiteral("merix_addin_lite");
    const QString independent = QStringLiteral("merix_addin_independent");
    const QString invalid = QStringLiteral("Please select a valid MERIX root directory!");
    // Message for a host release other than 18; found is the release the query read, such as 19 or
    // 17.
    const auto release = [](int found) {
        return QStringLiteral("CAUTION\nYou are trying to install ZFM R18.\n\nCurrently MERIX R%1 is installed.")
            .arg(found);
    };

    // Lite needs a readable hfx entry; independent passes with release and service pack alone.
    QTest::newRow("lite, right levels") << lite << "" << "ga=18|spk=2|hfx=0" << QString() << true << false;
    QTest::newRow("independent, right levels") << independent << "" << "ga=18|spk=2" << QString() << true << false;
    // Without a host folder the command is not run at all and the root is refused as invalid.
    QTest::newRow("lite, no host directory") << lite << "" << "-" << invalid << false << false;
    QTest::newRow("independent, no host directory") << independent << "" << "-" << invalid << false << false;
    QTest::newRow("newer host release") << lite << "" << "ga=19|spk=2" << release(19) << true << false;
    QTest::newRow("older host release") << independent << "" << "ga=17|spk=2" << release(17) << true << false;
    // A levels file holding "exit 100" instead of levels: the command runs, yet no level is read
    // and the root is refused.
    QTest::newRow("host level unreadable") << independent << "" << "exit 100" << invalid << true << false;
    // Highest service pack 3 against host service pack 5 is refused, naming both numbers.
    QTest::newRow("service pack too high") << independent << "3" << "ga=18|spk=5"
                                           << "CAUTION\nService Pack 3 is required.\n\nYou have a higher Service Pack: 5."
                                           << true << false;
    // Host service pack 1 is below the highest 3 and passes.
    QTest::newRow("other service pack within the highest") << lite << "3" << "ga=18|spk=1" << QString() << true << false;
    // With no highest service pack any higher one passes.
    QTest::newRow("higher service pack, no highest") << independent << "" << "ga=18|spk=5" << QString() << true << false;
    // An unreadable hotfix level refuses a lite install but, as the last row shows, not an
    // independent one.
    QTest::newRow("lite, hotfix unreadable") << lite << "" << "ga=18|spk=2|hfx=100" << invalid << true << false;
    // An ignored failure still compares the level the query read.
    QTest::newRow("ignored result, older release") << lite << "" << "ga=17|spk=2" << release(17) << true << true;
    // With the result ignored the too-high service pack passes, while an older release is still
    // refused.
    QTest::newRow("ignored result, service pack too high")
        << independent << "3" << "ga=18|spk=5" << QString() << true << true;
    QTest::newRow("independent asks no hotfix") << independent << "" << "ga=18|spk=2|hfx=100" << QString() << true << false;
}

void TestDirectoryChecks::hostSystem()
{
    QFETCH(QString, kind);
    QFETCH(QString, highestServicePack);
    QFETCH(QString, levels);
    QFETCH(QString, message);
    QFETCH(bool, commandRuns);
    QFETCH(bool, ignoreResult);

    // The host lives beside "Target" under the scratch root; the text typed into the host edit is
    // this absolute path.
    const QString host = m_root.path() + QStringLiteral("/host");
    // "-" leaves the host folder absent.
    if (levels != QLatin1String("-"))
        layOutTree(host, {QStringLiteral("intel_a/levels=") + levels});
    // The two-argument arg fills %1 with the kind and %2 with the highest service pack; a blank
    // one leaves two commas side by side.
    writeConfig(QStringLiteral("performspecialcheck = %1,check.exe,18,2,%2,0,0\r\n").arg(kind, highestServicePack));
    ignoreSpecialCheckResult = ignoreResult;
    ScriptedBoxes boxes;
    if (!message.isEmpty())
        boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    Product *product = dialog.products().first();
    // The host directory edit must exist on the page for these check kinds.
    QVERIFY(product->merixDirEdit);
    // Set before the log is drained, so only the page change is judged.
    product->merixDirEdit->setText(host);
    m_log->takeNew();

    const bool moved = leaveComponentsPage(dialog);

    const QString log = m_log->takeNew();
    QCOMPARE(moved, message.isEmpty());
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The host edit is the one marked on refusal, never the installation directory edit.
    QCOMPARE(isMarked(product->merixDirEdit), !message.isEmpty());
    QVERIFY(!isMarked(product->installDirEdit));
    // "check -ga on [" appears in the log only when the release query ran; the rows without a host
    // folder expect it absent.
    QCOMPARE(log.contains(QLatin1String("check -ga on [")), commandRuns);
    verifyButtonsEnabled(dialog);
}

void TestDirectoryChecks::relativeHostDirectoryIsRefused()
{
    // The host exists, but only as seen from the working directory: the
    // check command would look for it wherever the installer was started.
    const QString host = m_root.path() + QStringLiteral("/host");
    layOutTree(host, {QStringLiteral("intel_a/levels=ga=18|spk=2|hfx=0")});
    writeConfig(QStringLiteral("performspecialcheck = merix_addin_lite,check.exe,18,2,,0,0\r\n"));
    ScriptedBoxes boxes;
    boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    Product *product = dialog.products().first();
    // The path relative to the current directory still reaches the host, as the next line proves.
    const QString relative = QDir::current().relativeFilePath(host);
    QVERIFY(QFileInfo(relative).isDir());
    // The refusal that follows comes from the path being relative, since the folder itself exists.
    product->merixDirEdit->setText(relative);
    m_log->takeNew();

    QVERIFY(!leaveComponentsPage(dialog));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please select a valid MERIX root directory!")});
    QVERIFY(isMarked(product->merixDirEdit));
    // The relative path is refused before any level query runs.
    QVERIFY(!m_log->takeNew().contains(QLatin1String("check -ga on [")));
}

void TestDirectoryChecks::pathOverTheSystemLimitIsRefused()
{
    // Far deeper than any path the system takes: refused at once, before
    // any check walks it.
    writeConfig(QString());
    ScriptedBoxes boxes;
    boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    Product *product = dialog.products().first();
    // "/d" twenty thousand times is 40000 characters beyond the root, far over the 4095 bytes the
    // message names.
    product->installDirEdit->setText(m_root.path() + QStringLiteral("/d").repeated(20000));

    // Refused outright; the expected box text names the limit.
    QVERIFY(!leaveComponentsPage(dialog));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please select another installation directory!\n"
                                                       "The path is longer than the system allows (4095 bytes).")});
    QVERIFY(isMarked(product->installDirEdit));
    verifyButtonsEnabled(dialog);
}

void TestDirectoryChecks::plenkDirectories_data()
{
    // %R is replaced by the scratch root, so "%R/plenk/admin" is absolute and "plenk/admin" is
    // not.
    QTest::addColumn<QString>("admin");     // %R the test's folder
    QTest::addColumn<QString>("designer");
    QTest::addColumn<bool>("plenkChosen");  // the Plenk archive among the chosen components
    // Object name of the edit expected red; empty when both directories are accepted.
    QTest::addColumn<QString>("marked");    // the field refused; empty: the page is left

    QTest::newRow("full paths") << "%R/plenk/admin" << "%R/plenk/designer" << true << QString();
    QTest::newRow("relative administrator directory")
        << "plenk/admin" << "%R/plenk/designer" << true << "LE_DIR_QLN_ADM2Target";
    // An empty designer directory is refused like a relative one.
    QTest::newRow("empty designer directory") << "%R/plenk/admin" << "" << true << "LE_DIR_QLN_DESTarget";
    // Without the Plenk archive chosen, neither a relative nor an empty directory stops the page.
    QTest::newRow("relative, but no Plenk archive chosen") << "plenk/admin" << "" << false << QString();
}

void TestDirectoryChecks::plenkDirectories()
{
    // The run makes the two directories: relative ones would land in the
    // working directory.
    QFETCH(QString, admin);
    QFETCH(QString, designer);
    QFETCH(bool, plenkChosen);
    QFETCH(QString, marked);
    // Besides the qln check the product gets a second component, "Plenk Archive"; both lines go
    // into the product section through %3.
    writeConfig(QStringLiteral("performspecialcheck = qln,,,,,,\r\ncomponent2 = Plenk Archive,0,0\r\n"));
    ScriptedBoxes boxes;
    if (!marked.isEmpty())
        boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    Product *product = dialog.products().first();
    QVERIFY(product->defaultDir1Edit && product->defaultDir2Edit);
    // The component list is searched by text, since its position is not fixed; only the Plenk
    // item's check state is changed.
    for (int i = 0; i < product->componentView->topLevelItemCount(); ++i) {
        auto *item = IQCheckListItem::fromItem(product->componentView->topLevelItem(i));
        if (item->text(0) == QLatin1String("Plenk Archive"))
            item->setChecked(plenkChosen);
    }
    // %R is replaced in a copy, so the fetched data stays untouched.
    product->defaultDir1Edit->setText(QString(admin).replace("%R", m_root.path()));
    product->defaultDir2Edit->setText(QString(designer).replace("%R", m_root.path()));

    QCOMPARE(leaveComponentsPage(dialog), marked.isEmpty());
    QCOMPARE(boxes.texts(), marked.isEmpty() ? QStringList()
                                             : QStringList{"Please enter the full path of the QLN Plenk directory!"});
    // Each edit must be red exactly when the row names it.
    QCOMPARE(isMarked(product->defaultDir1Edit), marked == product->defaultDir1Edit->objectName());
    QCOMPARE(isMarked(product->defaultDir2Edit), marked == product->defaultDir2Edit->objectName());
}

void TestDirectoryChecks::pageGeometry_data()
{
    QTest::addColumn<int>("skinType");
    QTest::addColumn<QString>("settings");
    // "NAME x y w h"; an x of "N+button" adds the preferred width of the
    // installation directory's Browse button.
    QTest::addColumn<QStringList>("expected");

    // The settings that show the platform, language and component lists on the components page.
    const QString lists = QStringLiteral("show_platforms = 1\r\nshow_languages = 1\r\nshow_components = 1\r\n"
                                         "language1 = English,1,en\r\n");
    // A start-menu shortcut and a file extension, for the details page.
    const QString startMenu = QStringLiteral("shortcut2 = Start menu,1\r\nextension1 = .tgt,1\r\n");

    QTest::newRow("components, no skin")
        << 0 << lists
        << QStringList{"pixmapLabel 0 0 751 493",      "LAB_DIR_Target 325 20 175 24",
                       "LAB_FREE_Target 500 20 142 24", "LE_DIR_Target 325 44 317 24",
                       "LV_PLAT_Target 270+button 88 181 134", "LV_Language_Target 471+button 88 181 134",
                       "LV_Component_Target 325 242 402 170"};
    // Skin 3 gives a wider picture label and moves the widgets right and down.
    QTest::newRow("components, skin 3")
        << 3 << lists
        << QStringList{"pixmapLabel 0 0 1024 493",     "LAB_DIR_Target 525 60 175 24",
                       "LAB_FREE_Target 700 60 142 24", "LE_DIR_Target 525 84 317 24",
                       "LV_PLAT_Target 470+button 128 181 70", "LV_Language_Target 671+button 128 181 70",
                       "LV_Component_Target 525 218 402 70"};
    // The appended part's row and the MERIX row push the lists down.
    QTest::newRow("components, appended part and MERIX row")
        << 0 << lists + "appendinstalldir = bin\r\nperformspecialcheck = merix_addin_lite,check.exe,18,2,,0,0\r\n"
        << QStringList{"LAB_APPENDDIR_Target 325 69 317 24", "LAB_DIR_MERIX_Target 325 98 317 24",
                       "LV_PLAT_Target 270+button 166 181 134", "LV_Component_Target 325 320 402 170"};
    // The radio buttons' group, which grows upwards to show its buttons
    // whole, is checked with the pages' colours.
    QTest::newRow("details, no skin")
        << 0 << startMenu
        << QStringList{"LV_Shortcut_Target 335 20 310 90",   "LAB_FOLDER_Target 395 160 250 23",
                       "LB_PROGFOLDER_Target 395 184 250 23",
                       "LAB1_START_Target 295 268 350 21",   "LE1_FOLDER_Target 295 289 350 24",
                       "BUT1_FOLDER_Target 655 289 75 24",   "LV_Extension_Target 295 363 350 90"};
    QTest::newRow("details, skin 3")
        << 3 << startMenu
        << QStringList{"pixmapLabel 0 0 1024 493",         "LV_Shortcut_Target 540 60 310 90",
                       "LAB_FOLDER_Target 600 200 250 23",
                       "LB_PROGFOLDER_Target 600 224 250 23", "LAB1_START_Target 500 308 350 21",
                       "LE1_FOLDER_Target 500 329 350 24", "BUT1_FOLDER_Target 860 329 75 24",
                       "LV_Extension_Target 295 403 350 90"};
    // With only the desktop shortcut the folder widgets are left out, and the extension list rises
    // from 363 to 210.
    QTest::newRow("details, desktop only") << 0 << QStringLiteral("extension1 = .tgt,1\r\n")
                                           << QStringList{"LV_Extension_Target 295 210 350 90"};
}

void TestDirectoryChecks::pageGeometry()
{
    QFETCH(int, skinType);
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);

    writeConfig(settings, skinType);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // The data tag decides the page: tags beginning with "details" use the details page, all
    // others the components page.
    const bool details = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("details"));
    QWidget *page = pageNamed(dialog, details ? QStringLiteral("_Page_Details_Target")
                                              : QStringLiteral("_Components_Target"));
    QVERIFY(page);

    // The Browse button beside the directory: its preferred size, its
    // bottom on the edit's.
    const auto *edit = page->findChild<QLineEdit *>(QStringLiteral("LE_DIR_Target"));
    const auto *browse = page->findChild<QPushButton *>(QStringLiteral("BUT_DIR_Target"));
    // The details page has no installation directory, so the Browse checks apply to the components
    // page only.
    if (!details) {
        QVERIFY(edit && browse);
        QCOMPARE(browse->size(), browse->sizeHint());
        // Ten pixels between the edit and the button: with the edit at x 325 and width 317,
        // right() is 641 and the button starts at 652.
        QCOMPARE(browse->x(), edit->geometry().right() + 1 + 10);
        // Bottoms aligned, so a button taller than the edit grows upwards.
        QCOMPARE(browse->geometry().bottom(), edit->geometry().bottom());
    }

    for (const QString &line : expected) {
        const QStringList fields = line.split(QLatin1Char(' '));
        // A widget missing from the page fails with its name.
        QWidget *widget = page->findChild<QWidget *>(fields.at(0));
        QVERIFY2(widget, qPrintable(fields.at(0)));
        const QStringList xParts = fields.at(1).split(QLatin1Char('+'));
        // "270+button" splits into 270 and a flag: 270 plus the Browse width; a plain "325" is
        // taken as it is.
        const int x = xParts.at(0).toInt() + (xParts.size() > 1 ? browse->width() : 0);
        // Position and size are compared in one QRect, so any mismatch shows all four values.
        QCOMPARE(widget->geometry(), QRect(x, fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt()));
    }
}

QTEST_MAIN(TestDirectoryChecks)
#include "tst_directorychecks.moc"
