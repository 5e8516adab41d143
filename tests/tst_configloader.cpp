/*
 * Tests how the installer's configuration loader turns a medium's configuration into products,
 * global skin settings and per-platform values, and how a broken or unsafe configuration ends the
 * installer. Most slots write a configuration onto a fresh TestMedium, set mediaRoot through load,
 * and check m_products, the loader's globals and the message boxes that a ScriptedBoxes instance
 * records. Boxes that end loading are given a queued answer before loading starts. init resets the
 * globals the loader reads or fills, and cleanup deletes the products, so each case starts as
 * win32, English and skin 0. The fatal-error and unsafe-file cases start the installer program
 * itself and judge its exit code and standard error.
 */
#include "engine/configloader.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "engine/zri.h"
#include "foundation/installerglobals.h"
#include "images/installercolours.h"
#include "inifile/cconfigfile.h"
#include "platform/registry.h"
#include "tests/support/logcapture.h"
#include "tests/support/programrun.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/systemroot.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"
#include "tests/support/unsafefiles.h"
#include "widgets/skinglobals.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>

// The installation configuration loaded into products and records, the
// skin and per-platform rules, and the errors that end the installer.
class TestConfigLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void realisticConfiguration();
    void perPlatformEntriesOfTheRunningPlatform();
    void commandsThatExpandToNothingAreLeftOut_data();
    void commandsThatExpandToNothingAreLeftOut();
    void startMenuFolderThatFailsToExpandIsAnError_data();
    void startMenuFolderThatFailsToExpandIsAnError();
    void skin_data();
    void skin();
    void version_data();
    void version();
    void configurationBesideTheWorkingDirectory();
    void privilegedRunTakesNoSharedConfiguration_data();
    void privilegedRunTakesNoSharedConfiguration();
    void demoMediumLoadsCleanly();
    void fatalErrorsEndTheInstaller_data();
    void fatalErrorsEndTheInstaller();
    void unsafeConfigurationIsNotRead_data();
    void unsafeConfigurationIsNotRead();

private:
    // Loads the medium's configuration; its boxes go to the test's script.
    bool load(const TestMedium &medium);

    // Products the loader appends on each load; cleanup deletes and clears them after every case.
    QList<Product *> m_products;
    // One loader serves all cases, and dialogWidth reflects the skin of the latest load.
    ConfigLoader m_loader;
};

namespace {

// The installer started on `medium`, with a temporary folder of its own
// for its log.
ProgramRun runInstallerOn(const TestMedium &medium)
{
    // A second medium used only for its root, so the installer's TMPDIR, and with it its log, is a
    // folder of its own.
    TestMedium temp;
    ProgramOptions options;
    options.arguments = QStringList{QStringLiteral("-r"), medium.root()};
    options.environment.insert(QStringLiteral("TMPDIR"), temp.root());
    return runProgram(QStringLiteral("ZERNInstaller"), options);
}

// Several entries here exist to be dropped. p2 has no section and p4 no name, and p32 and
// component22 are not loaded although complete. language4 follows the missing language3,
// component10 has packages but no name entry, and p3's component2 reads a registry key that does
// not exist.
const char *const realisticConfig =
    "; The products of the test medium\r\n"
    "[header]\r\n"
    "version = 0.14\r\n"
    "include = defs.ini\r\n"
    "skintype = 0\r\n"
    "\r\n"
    "[products]\r\n"
    "p1 = ZERN &Tool ZRIDEF(RELEASE)\r\n"
    "p2 = Product without its section\r\n"
    "p3 = ZERN QLN\r\n"
    "p4 =\r\n"
    "p32 = Never read\r\n"
    "\r\n"
    "[productdefaults]\r\n"
    "globalinstalldir.win32 = ZRIDEF(BASE)\r\n"
    "globalinstalldir.win64 = /opt/zern64\r\n"
    "\r\n"
    "[p1.win]\r\n"
    "installdir = Tool\r\n"
    "productdir = tool\r\n"
    "platforms = win32,win64\r\n"
    "show_platforms =\r\n"
    "mustbeadmin = 1\r\n"
    "externalapp.pre.win32 = ZRIDEF(BASE)/setup.sh ZRIVAR(INSTALLDIR)\r\n"
    "externalapp.pre.win64 = pre64\r\n"
    "postinstallmsg.en = Thanks\r\n"
    "postinstallmsg.de = Danke\r\n"
    "checkforfileininstalldir.win32 = bin/tool,0\r\n"
    "uninstaller_ext = ZRIENVVAR(CONFIG_TEST_UNSET)\r\n"
    "language1 = English,1,en\r\n"
    "language2 = German, 1, de\r\n"
    "language4 = French,1,fr\r\n"
    "shortcut1 = Desktop,1\r\n"
    "shortcut2 = Start menu,0\r\n"
    "extension1 = .zfm,bin/tool,0,ZFM.Document,ZFM document,1\r\n"
    "component1 = Program,1,1\r\n"
    "component1.packages = 12,core.zip\r\n"
    "component1.shortcut.win32 = bin/tool\r\n"
    "component10.packages = 5,other.zip\r\n"
    "component3 = Help,0,0\r\n"
    "component3.1 = English help,1,0\r\n"
    "component3.1.packages = 1,ZRIDEF(RELEASE).zip\r\n"
    "component3.3 = German help,0,0\r\n"
    "component3.3.packages.de = 1,help_de.zip\r\n"
    "component22 = Never read,1,1\r\n"
    "\r\n"
    "[p3.win]\r\n"
    "installdir = QLN\r\n"
    "performspecialcheck = qln,,,,,,\r\n"
    "defaultdir1 = ZRIVAR(INSTALLDIR)/admin\r\n"
    "defaultdir2 = ZRIDEF(BASE)/designer\r\n"
    "nofileinusecheck = 0\r\n"
    "component1 = Base,1,0\r\n"
    "component2 = ZRIREGKEY(HKEY_NOWHERE\\x\\y),1,0\r\n"
    "\r\n"
    "[p32.win]\r\n"
    "installdir = never\r\n";

// The include named in the header: RELEASE and BASE here become R17 and /opt/zern wherever ZRIDEF
// names them, as the expected product names and directories show.
const char *const definitions = "[defines]\r\nRELEASE = R17\r\nBASE = /opt/zern\r\n";

} // namespace

void TestConfigLoader::init()
{
    // Every case runs as win32 unless it sets ZERN_PLATFORM again, and the loader picks the .win32
    // or .win64 entries by it.
    qputenv("ZERN_PLATFORM", "win32");
    // The loader reads and fills these globals, so each must be reset here, or a value left by an
    // earlier case would leak into the next one.
    uiLanguage = QStringLiteral("en");
    skinType = 0;
    globalInstallDir.clear();
    // Emptied and left without a name, so defines from the previous case's include cannot be found
    // again.
    definitionsFile.clear();
    definitionsFile.setFileName(QString());
}

void TestConfigLoader::cleanup()
{
    // The loader only appends, so the list must be freed and emptied before the next case loads.
    qDeleteAll(m_products);
    m_products.clear();
}

bool TestConfigLoader::load(const TestMedium &medium)
{
    // The loader finds the medium only through the global mediaRoot, which must be set before load
    // runs.
    mediaRoot = medium.root();
    return m_loader.load(m_products);
}

void TestConfigLoader::realisticConfiguration()
{
    TestMedium medium;
    medium.writeConfig(QString::fromLatin1(realisticConfig));
    medium.writeInstallFile(QStringLiteral("defs.ini"), QString::fromLatin1(definitions));
    // core.zip goes under the folder tool, matching p1's productdir. The entry count below only
    // confirms that the helper wrote a readable zip with both entries.
    const QString archive = medium.addArchive(QStringLiteral("tool"), QStringLiteral("core.zip"),
                                              {{QStringLiteral("bin/"), {}}, {QStringLiteral("bin/tool"), "#!/bin/sh\n"}});
    unzFile zip = unzOpen(QFile::encodeName(archive).constData());
    QVERIFY(zip);
    unz_global_info info;
    QCOMPARE(unzGetGlobalInfo(zip, &info), UNZ_OK);
    QCOMPARE(info.number_entry, 2ul);
    unzClose(zip);
    // No answer is queued: this configuration must load without any box, which the last check
    // confirms.
    ScriptedBoxes boxes;
    QVERIFY(load(medium));

    // p2 (no section) and p4 (no name) are dropped and p32 is not read, which leaves p1 and p3 in
    // configuration order.
    QCOMPARE(m_products.size(), 2);
    Product *tool = m_products.at(0);
    Product *qln = m_products.at(1);
    QCOMPARE(tool->key, QStringLiteral("p1"));
    // name(0) keeps the ampersand and name(1) drops it. In both, ZRIDEF(RELEASE) is already
    // expanded to R17 from defs.ini.
    QCOMPARE(tool->name(0), QStringLiteral("ZERN &Tool R17"));
    QCOMPARE(tool->name(1), QStringLiteral("ZERN Tool R17"));
    QCOMPARE(qln->key, QStringLiteral("p3"));

    QCOMPARE(skinType, 0);  // configured, whatever the names say
    // Skin 0 gives the narrow dialog, 763 pixels wide, with white on installerBlue. The skin cases
    // show that every other skin gives 1036 and installerDark on white.
    QCOMPARE(m_loader.dialogWidth(), 763);
    QCOMPARE(skinColorA, QColor(Qt::white));
    QCOMPARE(skinColorB, installerBlue);
    // globalinstalldir.win32 from [productdefaults] with ZRIDEF(BASE) expanded. On win64 the
    // literal /opt/zern64 is taken instead.
    QCOMPARE(globalInstallDir, QStringLiteral("/opt/zern"));

    QCOMPARE(tool->configVersion, 0.14);
    QCOMPARE(tool->installdir, QStringLiteral("Tool"));
    QCOMPARE(tool->productdir, QStringLiteral("tool"));
    QCOMPARE(tool->platforms, QStringLiteral("win32,win64"));
    QCOMPARE(tool->show_platforms, QStringLiteral("1"));  // present but empty: the default
    // Neither check is written in [p1.win]: 1 for the platform check and 0 for the language check
    // are what the loader stores for absent keys.
    QCOMPARE(tool->ignoreplatformcheck, QStringLiteral("1"));
    QCOMPARE(tool->ignorelanguagecheck, QStringLiteral("0"));
    QCOMPARE(tool->mustbeadmin, QStringLiteral("1"));
    // p1's section has no startmenufolder, so this folder does not come from the configuration.
    QCOMPARE(tool->startmenufolder, QStringLiteral("ZERN Torvanic"));
    // Absent here, this becomes 1. p3 writes 0 and keeps it.
    QCOMPARE(tool->nofileinusecheck, QStringLiteral("1"));
    // Commands are expanded part by part when they run.
    QCOMPARE(tool->externalapp_pre, QStringLiteral("ZRIDEF(BASE)/setup.sh ZRIVAR(INSTALLDIR)"));
    // No externalapp.post entry exists at all, so the field stays a null string.
    QCOMPARE(tool->externalapp_post, QString());
    QCOMPARE(tool->postinstallmsg, QStringLiteral("Thanks"));
    // The .win32 entry is stored whole, comma included. Under win64 nothing is found, because no
    // .win64 entry exists.
    QCOMPARE(tool->checkforfileininstalldir, QStringLiteral("bin/tool,0"));
    // The value names only an unset variable, so it expands to nothing and is stored empty.
    QCOMPARE(tool->uninstaller_ext, QString());
    // The global /opt/zern, then installdir Tool, then a closing slash gives /opt/zern/Tool/.
    QCOMPARE(tool->installDir(false, false), QStringLiteral("/opt/zern/Tool/"));

    // Languages up to the first gap, fields as they stand.
    QCOMPARE(tool->languages.size(), 2);
    // Reading stops at the missing language3, so language4 (French) is never read.
    QCOMPARE(tool->languages.at(0)->name, QStringLiteral("English"));
    QVERIFY(tool->languages.at(0)->defaultOn);
    // Fields are split on commas but not trimmed: 'German, 1, de' keeps the blank in ' de', and
    // its ' 1' does not count as on.
    QCOMPARE(tool->languages.at(1)->code, QStringLiteral(" de"));
    QVERIFY(!tool->languages.at(1)->defaultOn);
    // Shortcut names joined by commas in their numbered order. 'Start menu,0' is off.
    QCOMPARE(tool->shortcutsText(), QStringLiteral("Desktop,Start menu"));
    QVERIFY(tool->shortcuts.at(0)->defaultOn && !tool->shortcuts.at(1)->defaultOn);
    QCOMPARE(tool->extensions.size(), 1);
    const Extension *extension = tool->extensions.first();
    // The five text fields as written. The sixth field, 1, does not appear here but sets
    // defaultOn.
    QCOMPARE(QStringList({extension->extension, extension->executable, extension->iconIndex, extension->type,
                          extension->typeName}),
             QStringList({".zfm", "bin/tool", "0", "ZFM.Document", "ZFM document"}));
    QVERIFY(extension->defaultOn);

    // Components from the highest number down, each with its own entries.
    QCOMPARE(tool->components.size(), 2);
    // Only component1 and component3 count: component10 has no name entry and component22 is not
    // read.
    const Component *help = tool->components.at(0);
    const Component *program = tool->components.at(1);
    QCOMPARE(help->name, QStringLiteral("Help"));
    QVERIFY(!help->defaultOn && !help->mandatory);
    QCOMPARE(program->name, QStringLiteral("Program"));
    // The second and third fields of 'Program,1,1' set defaultOn and mandatory.
    QVERIFY(program->defaultOn && program->mandatory);
    QCOMPARE(program->owner, tool);
    // keys holds each entry under component1. by its full key, with the .win32 suffix still on.
    // component10.packages is absent although its key starts with component1.
    QCOMPARE(program->keys, (QMap<QString, QString>{{"component1.packages", "12,core.zip"},
                                                    {"component1.shortcut.win32", "bin/tool"}}));
    QVERIFY(program->subComponents.isEmpty());
    QCOMPARE(help->subComponents.size(), 2);
    // Sub-components also run from the highest number down: 3.3 comes before 3.1.
    QCOMPARE(help->subComponents.at(0)->name, QStringLiteral("German help"));
    QCOMPARE(help->subComponents.at(1)->name, QStringLiteral("English help"));
    // Component entries are kept as written.
    QCOMPARE(help->subComponents.at(1)->keys,
             (QMap<QString, QString>{{"component3.1.packages", "1,ZRIDEF(RELEASE).zip"}}));

    // The raw value is kept with its empty fields, and specialCheck derives the Qln kind from it.
    QCOMPARE(qln->performspecialcheck(), QStringLiteral("qln,,,,,,"));
    QCOMPARE(qln->specialCheck().kind, ProductKind::Qln);
    // ZRIVAR(INSTALLDIR) stays for later, whereas in defaultdir2 ZRIDEF(BASE) is expanded to
    // /opt/zern at load time.
    QCOMPARE(qln->defaultdir1, QStringLiteral("ZRIVAR(INSTALLDIR)/admin"));
    QCOMPARE(qln->defaultdir2, QStringLiteral("/opt/zern/designer"));
    QCOMPARE(qln->nofileinusecheck, QStringLiteral("0"));
    QCOMPARE(qln->shortcuts.size(), 0);
    // A component whose value fails to expand is skipped.
    QCOMPARE(qln->components.size(), 1);
    QCOMPARE(qln->components.first()->name, QStringLiteral("Base"));
    // Even the component skipped for its failed registry read raises no box.
    QCOMPARE(boxes.shown().size(), 0);
}

void TestConfigLoader::perPlatformEntriesOfTheRunningPlatform()
{
    // win64 makes the .win64 entries count instead of the .win32 ones, for both the product and
    // [productdefaults].
    qputenv("ZERN_PLATFORM", "win64");
    TestMedium medium;
    medium.writeConfig(QString::fromLatin1(realisticConfig));
    medium.writeInstallFile(QStringLiteral("defs.ini"), QString::fromLatin1(definitions));
    // A German UI language selects postinstallmsg.de over .en.
    uiLanguage = QStringLiteral("de");
    ScriptedBoxes boxes;
    QVERIFY(load(medium));
    QCOMPARE(globalInstallDir, QStringLiteral("/opt/zern64"));
    QCOMPARE(m_products.first()->externalapp_pre, QStringLiteral("pre64"));
    // Only a .win32 entry exists, and win64 does not fall back to it.
    QCOMPARE(m_products.first()->checkforfileininstalldir, QString());
    QCOMPARE(m_products.first()->postinstallmsg, QStringLiteral("Danke"));
}

void TestConfigLoader::commandsThatExpandToNothingAreLeftOut_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("kept");  // as written; else empty
    QTest::addColumn<QString>("log");  // once for each of the two commands

    // Only the Path value is created under this key by the test, so 'Missing' fails to read while
    // the key itself exists.
    const QString path = QStringLiteral("ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERN Loader Test\\%1)");
    // The value reads fine, so the command is stored exactly as written, still unexpanded, and
    // nothing is logged.
    QTest::newRow("registry value there") << "tool " + path.arg("Path") << true << "";
    // A failed registry read is logged as root, key and value separated by two blanks, and drops
    // the whole command even with other text around it.
    QTest::newRow("registry value missing")
        << "tool " + path.arg("Missing") << false
        << "readRegKey failed! HKEY_LOCAL_MACHINE  SOFTWARE\\ZERN Loader Test  Missing\n";
    QTest::newRow("registry key missing")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\Nowhere\\Tool) -x" << false
        << "readRegKey failed! HKEY_LOCAL_MACHINE  SOFTWARE\\Nowhere  Tool\n";
    // An unclosed expression is logged with the rest of the command, and the command is dropped.
    QTest::newRow("expression never closed")
        << "tool ZRIDEF(NAME -x" << false << "ZRIDEF expression without closing bracket! ZRIDEF(NAME -x\n";
    // An undefined name expands to nothing without any log line. With nothing else left, the
    // command is dropped.
    QTest::newRow("nothing but an undefined name") << "ZRIDEF(NOPE)" << false << "";
    QTest::newRow("nothing but an unset variable")
        << "ZRIENVVAR(CONFIG_TEST_UNSET)" << false << "varvalue isEmpty()! CONFIG_TEST_UNSET\n";
    // Unlike a registry failure, an unset variable beside other text keeps the command. It is
    // logged either way, but dropped only when nothing else remains.
    QTest::newRow("an unset variable among other text")
        << "tool ZRIENVVAR(CONFIG_TEST_UNSET)" << true << "varvalue isEmpty()! CONFIG_TEST_UNSET\n";
    // Product variables are known only when the command runs, and fail then.
    QTest::newRow("unknown product variable") << "tool ZRIVAR(NOSUCHNAME)" << true << "";
}

void TestConfigLoader::commandsThatExpandToNothingAreLeftOut()
{
    QFETCH(QString, command);
    QFETCH(bool, kept);
    QFETCH(QString, log);

    TestSystemRoot system;
    using platform::registry::Root;
    const QString key = QStringLiteral("SOFTWARE\\ZERN Loader Test");
    // The key and its Path value must exist before loading, for the first row to expand.
    QCOMPARE(platform::registry::createKey(Root::LocalMachine, key), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, key, "Path", "/opt/tool"), 0);
    // Removed so the unset-variable rows hold even when the calling environment defines it.
    qunsetenv("CONFIG_TEST_UNSET");
    TestMedium medium;
    // The same command goes to both pre and post, so each log line appears twice, which is why log
    // + log is expected.
    medium.writeConfig("[header]\r\nversion = 0.14\r\ninclude = defs.ini\r\n[products]\r\np1 = Tool\r\n"
                       "[p1.win]\r\nexternalapp.pre.win32 = " + command + "\r\nexternalapp.post.win32 = " + command
                       + "\r\n");
    // NAME is defined, so in 'tool ZRIDEF(NAME -x' only the missing bracket causes the failure.
    medium.writeInstallFile(QStringLiteral("defs.ini"), QStringLiteral("[defines]\r\nNAME = tool\r\n"));
    ScriptedBoxes boxes;
    LogCapture capture;
    QVERIFY(load(medium));

    const Product *tool = m_products.first();
    // Kept commands are stored unexpanded; dropped ones become null strings.
    const QString stored = kept ? command : QString();
    QCOMPARE(tool->externalapp_pre, stored);
    QCOMPARE(tool->externalapp_post, stored);
    QCOMPARE(capture.takeNew(), log + log);
    // The run has a step for a command only when one is stored.
    const QList<InstallStep> steps = tool->installSteps();
    QCOMPARE(steps.contains(InstallStep::PreCommand), kept);
    QCOMPARE(steps.contains(InstallStep::PostCommand), kept);
}

void TestConfigLoader::startMenuFolderThatFailsToExpandIsAnError_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");  // empty: refused with a box

    // CONFIG_TEST_NAME is set to Tools below, so the folder becomes 'ZERN Tools' and no box is
    // shown.
    QTest::newRow("expanded") << "ZERN ZRIENVVAR(CONFIG_TEST_NAME)" << "ZERN Tools";
    QTest::newRow("expression never closed") << "ZERN ZRIENVVAR(CONFIG_TEST_NAME" << "";
    QTest::newRow("expansion over the length bound") << "ZRIENVVAR(CONFIG_TEST_LONG)" << "";
}

void TestConfigLoader::startMenuFolderThatFailsToExpandIsAnError()
{
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    qputenv("CONFIG_TEST_NAME", "Tools");
    // 100 KiB of 'x', which the last row expects to be refused as too long for a folder.
    qputenv("CONFIG_TEST_LONG", QByteArray(100 * 1024, 'x'));
    // Runs on every exit from the case, failed checks included, so no later case sees these
    // variables.
    const auto unset = qScopeGuard([] {
        qunsetenv("CONFIG_TEST_NAME");
        qunsetenv("CONFIG_TEST_LONG");
    });
    TestMedium medium;
    medium.writeConfig("[header]\r\nversion = 0.14\r\n[products]\r\np1 = &Tool\r\n[p1.win]\r\nstartmenufolder = "
                       + folder + "\r\n");
    ScriptedBoxes boxes;
    // A refused folder shows one box, answered with 0. A folder that expands needs no answer.
    if (stored.isEmpty())
        boxes.answer(0);
    LogCapture capture;
    QVERIFY(load(medium));

    QCOMPARE(m_products.first()->startmenufolder, stored);
    // The box names the product without its ampersand and repeats the folder as written. The load
    // itself still succeeds, as checked above.
    QCOMPARE(boxes.texts(), stored.isEmpty() ? QStringList{"The start menu folder of Tool in the configuration "
                                                           "cannot be expanded:\n" + folder + "\n"}
                                             : QStringList());
}

void TestConfigLoader::skin_data()
{
    QTest::addColumn<QString>("header");    // extra header lines
    QTest::addColumn<QString>("products");  // the [products] lines
    QTest::addColumn<int>("expectedSkin");
    QTest::addColumn<QString>("expectedPre");  // the first product's per-platform entry
    QTest::addColumn<int>("warnings");

    // As the rows show, R18 gives skin 1, R17 skin 2 and R19 skin 3, in either case. Here p1's R17
    // decides over p2's R18, and each of the two products then shows the one-platform warning.
    QTest::newRow("first matching name decides")
        << "" << "p1 = Tool R17\r\np2 = Other R18\r\n" << 2 << "pre64" << 2;
    QTest::newRow("lower-case name") << "" << "p1 = Doc r19\r\n" << 3 << "pre64" << 1;
    QTest::newRow("R18") << "" << "p1 = Tool R18\r\np2 = Other\r\n" << 1 << "pre64" << 2;
    // 'R180x' still matches, so the marker does not have to end a word.
    QTest::newRow("part of a longer word") << "" << "p1 = Tool\r\np2 = Other R180x\r\n" << 1 << "pre64" << 2;
    // 'OtherR17' has no blank before the marker, so it does not match. The skin stays 0, win32's
    // pre32 is taken, and no warning appears.
    QTest::newRow("no name matches") << "" << "p1 = Tool\r\np2 = OtherR17\r\n" << 0 << "pre32" << 0;
    // p5 has no section, so its R18 is passed over and p2's R19 decides on skin 3.
    QTest::newRow("name without its section does not count")
        << "" << "p1 = Tool\r\np5 = Lost R18\r\np2 = Other R19\r\n" << 3 << "pre64" << 2;
    // A configured 0 holds even when a name carries R18, and it raises no warning.
    QTest::newRow("configured 0 stays") << "skintype = 0\r\n" << "p1 = Tool R18\r\n" << 0 << "pre32" << 0;
    QTest::newRow("configured 2") << "skintype = 2\r\n" << "p1 = Tool\r\n" << 2 << "pre64" << 1;
    // Any number is taken as the skin. Only 0 keeps the narrow layout and the win32 entries.
    QTest::newRow("undocumented value counts as a skin")
        << "skintype = 7\r\n" << "p1 = Tool\r\n" << 7 << "pre64" << 1;
    // A value that is not a number acts as a configured 0: the R18 in the name does not change it.
    QTest::newRow("skin type not a number") << "skintype = two\r\n" << "p1 = Tool R18\r\n" << 0 << "pre32" << 0;
}

void TestConfigLoader::skin()
{
    QFETCH(QString, header);
    QFETCH(QString, products);
    QFETCH(int, expectedSkin);
    QFETCH(QString, expectedPre);
    QFETCH(int, warnings);

    TestMedium medium;
    // Each section lists win64 first. With any skin other than 0, the .win64 entries are used,
    // although init set win32.
    const QString section = QStringLiteral("platforms = win64,win32\r\n"
                                           "externalapp.pre.win64 = pre64\r\n"
                                           "externalapp.pre.win32 = pre32\r\n");
    medium.writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\n") + header + QStringLiteral("[products]\r\n")
                       + products + QStringLiteral("[p1.win]\r\n") + section + QStringLiteral("[p2.win]\r\n")
                       + section);
    ScriptedBoxes boxes;
    // The number of warnings equals the number of products loaded under a skin other than 0. Each
    // warning is answered with 1.
    for (int i = 0; i < warnings; ++i)
        boxes.answer(1);
    QVERIFY(load(medium));
    QCOMPARE(skinType, expectedSkin);
    // Skin 0 is 763 pixels wide with white on installerBlue; any other skin is 1036 wide with
    // installerDark on white.
    QCOMPARE(m_loader.dialogWidth(), expectedSkin == 0 ? 763 : 1036);
    QCOMPARE(skinColorA, expectedSkin == 0 ? QColor(Qt::white) : installerDark);
    QCOMPARE(skinColorB, expectedSkin == 0 ? installerBlue : QColor(Qt::white));
    QCOMPARE(m_products.first()->externalapp_pre, expectedPre);
    QCOMPARE(m_products.first()->platforms, QStringLiteral("win64,win32"));
    QCOMPARE(boxes.shown().size(), warnings);
    for (const BoxRequest &box : boxes.shown()) {
        QCOMPARE(box.text, QStringLiteral("It is not allowed to have more than\none platform for ZFM installations!"));
        QCOMPARE(box.icon, 2);
    }
}

void TestConfigLoader::version_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("shown");  // the version in the box

    // 0.140 loads as well, so the version is compared by value, not as text.
    QTest::newRow("0.14") << "version = 0.14" << true << "";
    QTest::newRow("0.140") << "version = 0.140" << true << "";
    QTest::newRow("0.15") << "version = 0.15" << false << "0.15";
    QTest::newRow("0.13") << "version = 0.13" << false << "0.13";
    // Without a version line, the box shows v0.
    QTest::newRow("missing") << "" << false << "0";
    // A trailing letter makes the value unreadable, and it is also shown as v0.
    QTest::newRow("trailing letter") << "version = 0.14x" << false << "0";
}

void TestConfigLoader::version()
{
    QFETCH(QString, line);
    QFETCH(bool, loads);
    QFETCH(QString, shown);

    TestMedium medium;
    medium.writeConfig(QStringLiteral("[header]\r\n") + line + QStringLiteral("\r\n[products]\r\np1 = Tool\r\n[p1.win]\r\n"));
    ScriptedBoxes boxes;
    // A rejected version shows exactly one box, answered with 1, and load returns false.
    if (!loads)
        boxes.answer(1);
    QCOMPARE(load(medium), loads);
    if (loads) {
        QCOMPARE(m_products.size(), 1);
        QCOMPARE(m_products.first()->configVersion, 0.14);
        return;
    }
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text,
             QStringLiteral("The configuration file\n'%1install/zerninstaller.ini' (v%2)\nis not compatible with this "
                            "version (v0.14)\nof the ZERN Installer!\n\nExit ...\n")
                 .arg(medium.root(), shown));
}

void TestConfigLoader::configurationBesideTheWorkingDirectory()
{
    TestMedium medium;  // its install folder holds no configuration
    TestMedium elsewhere;
    // The working directory becomes elsewhere/work, so both the configuration and defs.ini lie in
    // its parent folder.
    QVERIFY(QDir(elsewhere.root()).mkpath(QStringLiteral("work")));
    QFile config(elsewhere.root() + QStringLiteral("zerninstaller.ini"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[header]\r\nversion = 0.14\r\ninclude = defs.ini\r\n[products]\r\np2 = Beside ZRIDEF(WHERE)\r\n"
                 "[p2.win]\r\n");
    config.close();
    QFile defs(elsewhere.root() + QStringLiteral("defs.ini"));
    QVERIFY(defs.open(QIODevice::WriteOnly));
    defs.write("[defines]\r\nWHERE = here\r\n");
    defs.close();

    // The working directory is restored before any check, so a failing check cannot leave it
    // changed for later cases.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.root() + QStringLiteral("work")));
    ScriptedBoxes boxes;
    const bool loaded = load(medium);
    QDir::setCurrent(previous);
    QVERIFY(loaded);
    QCOMPARE(m_products.size(), 1);
    // ZRIDEF(WHERE) expanding to 'here' shows that the include was also taken from beside the
    // working directory, not from the medium.
    QCOMPARE(m_products.first()->name(0), QStringLiteral("Beside here"));
}

void TestConfigLoader::privilegedRunTakesNoSharedConfiguration_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("another user's configuration") << "other's file";
    QTest::newRow("in a folder writable by others") << "shared folder";
}

void TestConfigLoader::privilegedRunTakesNoSharedConfiguration()
{
    QFETCH(QString, layout);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give files to another user");
    TestMedium medium;  // its install folder holds no configuration
    TestMedium elsewhere;
    QVERIFY(QDir(elsewhere.root()).mkpath(QStringLiteral("work")));
    const QString fallback = elsewhere.root() + QStringLiteral("zerninstaller.ini");
    QFile config(fallback);
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Apart from where it lies, the file is a complete, valid configuration, so refusing it can
    // only be due to its owner or its folder's mode.
    config.write("[header]\r\nversion = 0.14\r\n[products]\r\np2 = Planted\r\n[p2.win]\r\n"
                 "externalapp.pre.win32 = /bin/sh -c \"touch planted-ran\"\r\n");
    config.close();
    // Either the file belongs to another user, or its folder is writable by everyone.
    if (layout == QLatin1String("other's file"))
        giveToAnotherUser(fallback);
    else
        QVERIFY(::chmod(QFile::encodeName(elsewhere.root()).constData(), 0777) == 0);

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.root() + QStringLiteral("work")));
    ScriptedBoxes boxes;
    // The refusal ends in the missing-configuration box, which is answered with 1.
    boxes.answer(1);
    const bool loaded = load(medium);
    QDir::setCurrent(previous);
    // As if there were none.
    QVERIFY(!loaded);
    QVERIFY(m_products.isEmpty());
    // The message is the one shown for no configuration at all, naming the medium's path and not
    // the refused file.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Can't find '%1install/zerninstaller.ini'!\n\nExit ...\n")
                                            .arg(medium.root())});
}

void TestConfigLoader::demoMediumLoadsCleanly()
{
    ScriptedBoxes boxes;
    // No TestMedium is used here: the demo medium's root is set directly, ending in a slash like
    // the roots in the other cases' messages.
    mediaRoot = QStringLiteral(ZERN_DEMO_MEDIUM "/");
    QVERIFY(m_loader.load(m_products));
    QCOMPARE(boxes.shown().size(), 0);
    QCOMPARE(m_products.size(), 3);
    const Product *application = m_products.at(0);
    QCOMPARE(application->startmenufolder, QStringLiteral("ZERN Torvanic Demo"));
    QCOMPARE(application->shortcuts.size(), 2);
    QCOMPARE(application->extensions.size(), 1);
    QCOMPARE(application->components.size(), 2);
    QCOMPARE(application->components.first()->subComponents.size(), 2);
    QCOMPARE(m_products.at(1)->specialCheck().kind, ProductKind::Qln);
    QCOMPARE(m_products.at(2)->specialCheck().kind, ProductKind::Skiv);
    // Every archive a component names is on the medium.
    for (const Product *product : m_products) {
        // Top-level components plus one level of sub-components are collected, and deeper levels
        // are not checked.
        QList<const Component *> components(product->components.cbegin(), product->components.cend());
        for (const Component *component : product->components)
            components.append(QList<const Component *>(component->subComponents.cbegin(),
                                                       component->subComponents.cend()));
        for (const Component *component : components) {
            for (auto it = component->keys.cbegin(); it != component->keys.cend(); ++it) {
                if (!it.key().contains(QLatin1String(".packages")))
                    continue;
                // mid(1) drops the first field, such as 12 in '12,core.zip', and checks each
                // remaining field as an archive name.
                for (const QString &archive : it.value().split(QLatin1Char(',')).mid(1)) {
                    // Archives are expected under products/<productDir>/ on the medium.
                    const QString path = mediaRoot + QStringLiteral("products/") + product->productDir()
                                         + QLatin1Char('/') + archive;
                    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
                }
            }
        }
    }
}

void TestConfigLoader::fatalErrorsEndTheInstaller_data()
{
    QTest::addColumn<QString>("config");  // no text: no configuration at all
    QTest::addColumn<QString>("message");  // %1 the medium's root

    QTest::newRow("no configuration") << QString() << "Can't find '%1install/zerninstaller.ini'!\n\nExit ...\n";
    QTest::newRow("wrong version")
        << "[header]\r\nversion = 0.15\r\n"
        << "The configuration file\n'%1install/zerninstaller.ini' (v0.15)\nis not compatible with this version "
           "(v0.14)\nof the ZERN Installer!\n\nExit ...\n";
    QTest::newRow("no version")
        << "[header]\r\ninclude = defs.ini\r\n"
        << "The configuration file\n'%1install/zerninstaller.ini' (v0)\nis not compatible with this version "
           "(v0.14)\nof the ZERN Installer!\n\nExit ...\n";
    // The include is looked for in the medium's install folder, and its absence ends the installer
    // like a missing configuration.
    QTest::newRow("definitions file missing")
        << "[header]\r\nversion = 0.14\r\ninclude = nodefs.ini\r\n"
        << "Can't find '%1install/nodefs.ini'!\n\nExit ...\n";
    // A header alone, with no products, still loads, and the installer exits with 0.
    QTest::newRow("loads") << "[header]\r\nversion = 0.14\r\n" << "";
}

void TestConfigLoader::fatalErrorsEndTheInstaller()
{
    QFETCH(QString, config);
    QFETCH(QString, message);

    TestMedium medium;
    // A null config writes nothing, so the installer finds no configuration.
    if (!config.isNull())
        medium.writeConfig(config);
    // These errors end the program, so the installer runs as its own process instead of through
    // m_loader.
    const ProgramRun run = runInstallerOn(medium);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    if (message.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        return;
    }
    // Every fatal row expects exit code 255, with its message on standard error and the medium's
    // root filled in.
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.standardError.contains(message.arg(medium.root())), qPrintable(run.standardError));
}

void TestConfigLoader::unsafeConfigurationIsNotRead_data()
{
    QTest::addColumn<QString>("name");  // below the medium's install folder
    QTest::addColumn<UnsafeFile>("kind");
    QTest::addColumn<QString>("reason");  // none: the file is read
    // Each unsafe kind is tried both on the configuration and on its include.
    for (const QString &name : {QStringLiteral("zerninstaller.ini"), QStringLiteral("defs.ini")}) {
        const QByteArray prefix = name.toLatin1() + ": ";
        // A medium may be laid out with links: they are followed, to a
        // plain file only.
        QTest::newRow(prefix + "link to a plain file") << name << UnsafeFile::LinkToPrivateFile << QString();
        QTest::newRow(prefix + "named pipe") << name << UnsafeFile::Pipe << "It is not a plain file.";
        QTest::newRow(prefix + "device") << name << UnsafeFile::Device << "It is not a plain file.";
        // A sparse file reports a large size while using little disk, which reaches the size limit
        // cheaply.
        QTest::newRow(prefix + "oversized sparse file") << name << UnsafeFile::Oversized << "It is larger than 32 MiB.";
    }
}

void TestConfigLoader::unsafeConfigurationIsNotRead()
{
    // The installer starts, tells why it cannot read the file, and ends:
    // it never waits on a pipe nor reads what no configuration can be.
    QFETCH(QString, name);
    QFETCH(UnsafeFile, kind);
    QFETCH(QString, reason);
    TestMedium medium;
    const QString configuration = QStringLiteral("[header]\r\nversion = 0.14\r\ninclude = defs.ini\r\n");
    const QString definitions = QStringLiteral("[defines]\r\nWHERE = medium\r\n");
    // The copies under install/layout/ give plantUnsafeFile a plain file of the same name, as its
    // third argument.
    medium.writeInstallFile(QStringLiteral("layout/zerninstaller.ini"), configuration);
    medium.writeInstallFile(QStringLiteral("layout/defs.ini"), definitions);
    // Both files are also written at their normal place, and plantUnsafeFile then puts the unsafe
    // kind at the path of the one under test.
    medium.writeInstallFile(QStringLiteral("zerninstaller.ini"), configuration);
    medium.writeInstallFile(QStringLiteral("defs.ini"), definitions);
    const QString path = medium.root() + QStringLiteral("install/") + name;
    QString whyNot;
    if (!plantUnsafeFile(kind, path, medium.root() + QStringLiteral("install/layout/") + name, whyNot))
        QSKIP(qPrintable(whyNot));
    const PipeUnblocker unblocker(path);
    const ProgramRun run = runInstallerOn(medium);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    if (reason.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        return;
    }
    QCOMPARE(run.exitCode, 255);
    // The message gives the full path of the refused file and the reason from the row.
    const QString message = QStringLiteral("Can't read '%1'!\n\n%2\n\nExit ...\n").arg(path, reason);
    QVERIFY2(run.standardError.contains(message), qPrintable(run.standardError));
}

QTEST_MAIN(TestConfigLoader)
#include "tst_configloader.moc"
