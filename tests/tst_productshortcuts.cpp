/*
 * Tests Product::createShortcuts, which writes Desktop Entry files into the special folders,
 * records them as Shortcut_ and Dir_ entries in the install record, logs each link and reports
 * trouble through message boxes that ScriptedBoxes captures and answers. offerShortcuts builds the
 * shared setup: a German language, one component "Base" whose shortcut keys are comma-separated
 * values of program, arguments, link name, description and icon, the win32 platform ticked and the
 * chosen locations ticked. It then starts the record. Widgets such as the all-users button, the
 * startup field and the program-folder box are attached afterwards, and when they are set they
 * switch the target folders and the working directory. Tests then read the files, the record, the
 * log and the boxes shown.
 */
#include "engine/product.h"
#include "engine/productrecords.h"
#include "inifile/cconfigfile.h"
#include "platform/specialfolders.h"
#include "tests/support/productfixture.h"
#include "tests/support/testfiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <unistd.h>

using platform::SpecialFolder;

// The step that creates a product's shortcuts as Desktop Entry files on the
// stand-in's desktops and start menus, and records them.
class TestProductShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void linksPerLanguageAndLocation();
    void takenNameGetsAnUnderscore();
    void shortValueAndCurrentUserDesktop();
    void binaryFolderOnlyShowsABox();
    void linkNameStaysInItsFolder();
    void missingComponentAndFolderFailures();
    void programFolderLeadingElsewhereTakesNoLinks();
    void noProgramFolderIsNotTheStartMenu();
    void startMenuAnotherUserCanChangeTakesNoLinks_data();
    void startMenuAnotherUserCanChangeTakesNoLinks();
    void linksTheRecordCannotHoldFailTheStep();

private:
    // Returns startRecord's result, so every caller wraps it in QVERIFY before setting anything
    // else up.
    static bool offerShortcuts(ProductFixture &fixture, const QMap<QString, QString> &keys,
                               const QStringList &locations);
    // Path of the given special folder as platform::specialFolder reports it in this process.
    static QString folder(SpecialFolder which) { return platform::specialFolder(which); }
};

// The product in German on win32 with one component "Base" of the shortcut
// keys `keys`, the shortcut locations checked, and its install record.
bool TestProductShortcuts::offerShortcuts(ProductFixture &fixture, const QMap<QString, QString> &keys,
                                          const QStringList &locations)
{
    Product &product = fixture.product;
    product.languages << new Language(QStringLiteral("Deutsch"), QStringLiteral("1"), QStringLiteral("de"));
    product.components << new Component(&product, QStringLiteral("Base"), QStringLiteral("1"), QStringLiteral("0"),
                                        keys);
    fixture.pages.addPlatform(QStringLiteral("win32"), true);
    fixture.pages.addLanguage(QStringLiteral("Deutsch"), true);
    fixture.pages.addComponent(QStringLiteral("Base"), true);
    for (auto it = locations.crbegin(); it != locations.crend(); ++it)
        fixture.pages.addShortcut(*it, true);
    return fixture.startRecord();
}

void TestProductShortcuts::linksPerLanguageAndLocation()
{
    ProductFixture fixture;
    // QMap order puts "win32" before "win32.de", yet the log and the record numbers put Werkzeug
    // first, so the language-specific key is taken first. The win64 key matches no ticked platform
    // and yields no link.
    const QMap<QString, QString> keys{
        {QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,-x,Tool,The tool,bin/tool.png")},
        {QStringLiteral("a.shortcut.win32.de"), QStringLiteral("bin/tool,-de,Werkzeug,Das Werkzeug,")},
        {QStringLiteral("a.shortcut.win64"), QStringLiteral("bin/tool64,,Tool64,,")}};
    QVERIFY(offerShortcuts(fixture, keys, {QStringLiteral("Desktop"), QStringLiteral("Start menu")}));
    const QString target = fixture.target();
    auto *allUsers = new QRadioButton(&fixture.pages.page);
    // With all users chosen, the links go to the common desktop and common programs, not the
    // user's folders.
    allUsers->setChecked(true);
    fixture.product.allUsersButton = allUsers;
    // This folder becomes each link's Path= line, the log's WorkDir and each link's "workdir".
    auto *startup = new QLineEdit(QStringLiteral("/srv/work"), &fixture.pages.page);
    fixture.product.startupDirEdit = startup;
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    // The text is appended to the programs folder, and its slash makes a nested folder.
    folders->setEditText(QStringLiteral("ZERN Torvanic/Tool"));
    fixture.product.programFolderBox = folders;

    QVERIFY(fixture.product.createShortcuts());

    const QString desktop = folder(SpecialFolder::CommonDesktop);
    const QString programs = folder(SpecialFolder::CommonPrograms) + QStringLiteral("/ZERN Torvanic/Tool");
    // The German value has an empty icon field, so that entry has no Icon= line, and Exec is the
    // program under the target followed by a space and "-de".
    const QString german = readTextFile(desktop + QStringLiteral("/Werkzeug.desktop"));
    QVERIFY2(german.contains(QStringLiteral("Exec=") + target + QStringLiteral("/bin/tool -de")), qPrintable(german));
    QVERIFY(german.contains(QStringLiteral("Path=/srv/work\n")));
    QVERIFY(german.contains(QStringLiteral("Comment=Das Werkzeug\n")));
    QVERIFY(!german.contains(QStringLiteral("Icon=")));
    const QString plain = readTextFile(programs + QStringLiteral("/Tool.desktop"));
    QVERIFY(plain.contains(QStringLiteral("Icon=") + target + QStringLiteral("/bin/tool.png\n")));
    QVERIFY(QFileInfo::exists(programs + QStringLiteral("/Werkzeug.desktop")));
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("/Tool.desktop")));
    QVERIFY(!QFileInfo::exists(desktop + QStringLiteral("/Tool64.desktop")));

    const QString text = fixture.record();
    // Numbering is per shortcut key, shared by its locations: Werkzeug is 1 on both the desktop
    // and the program folder, and Tool is 2. The program folder itself is recorded once, as
    // Dir_ProgramFolder1.
    QVERIFY2(text.contains("Shortcut_Desktop1 = " + desktop + "/Werkzeug.desktop\r\n"), qPrintable(text));
    QVERIFY(text.contains("Dir_ProgramFolder1 = " + programs + "\r\n"));
    QVERIFY(text.contains("Shortcut_Programfolder1 = " + programs + "/Werkzeug.desktop\r\n"));
    QVERIFY(text.contains("Shortcut_Desktop2 = " + desktop + "/Tool.desktop\r\n"));
    QVERIFY(text.contains("Shortcut_Programfolder2 = " + programs + "/Tool.desktop\r\n"));
    // Menus and desktops accept every entry written.
    for (const QString &folderPath : {desktop, programs}) {
        for (const char *name : {"/Werkzeug.desktop", "/Tool.desktop"}) {
            const QString file = folderPath + QLatin1String(name);
            // When the checker gives no result, the file is not checked; an empty text means it
            // found nothing to complain about.
            if (const std::optional<QString> complaints = desktopEntryComplaints(file))
                QVERIFY2(complaints->isEmpty(), qPrintable(file + QStringLiteral(": ") + *complaints));
        }
    }

    const QString log = fixture.log.takeNew();
    // The install folder is logged with a trailing slash.
    QVERIFY(log.contains("InstallDir  : " + target + "/\n"));
    QVERIFY(log.contains("WorkDir     : /srv/work\n\n"));
    QVERIFY(log.contains("\nSelected component: Base\n"));
    const qsizetype withLanguage = log.indexOf(QStringLiteral("  shortcut [win32.de]\n"));
    const qsizetype without = log.indexOf(QStringLiteral("  shortcut [win32.]\n"));
    QVERIFY(withLanguage >= 0 && without > withLanguage);
    // Each location logs one block; the empty icon field shows as "Icon   : " with nothing after
    // it.
    QVERIFY(log.contains("     Desktop\n        bin URL: " + target + "/bin/tool\n        args   : -de\n"
                         "        lnk URL: " + desktop + "/Werkzeug.desktop\n        Desc.  : Das Werkzeug\n"
                         "        workdir: /srv/work\n        Icon   : \n     ok\n\n"));
}

void TestProductShortcuts::takenNameGetsAnUnderscore()
{
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Desktop")}));
    const QString desktop = folder(SpecialFolder::UserDesktop);
    // Tool.desktop and Tool_.desktop are taken, so an underscore is added once per taken name
    // until Tool__.desktop is free.
    writeFile(desktop + QStringLiteral("/Tool.desktop"), "old");
    writeFile(desktop + QStringLiteral("/Tool_.desktop"), "older");
    // A Windows link file of the name takes nothing.
    writeFile(desktop + QStringLiteral("/Tool__.lnk"), "windows");

    QVERIFY(fixture.product.createShortcuts());
    // The existing file keeps its contents; the step does not overwrite it.
    QCOMPARE(readFile(desktop + QStringLiteral("/Tool.desktop")), QByteArray("old"));
    QVERIFY(readTextFile(desktop + QStringLiteral("/Tool__.desktop")).contains(QStringLiteral("[Desktop Entry]")));
    QVERIFY(fixture.record().contains("Shortcut_Desktop1 = " + desktop + "/Tool__.desktop\r\n"));
}

void TestProductShortcuts::shortValueAndCurrentUserDesktop()
{
    // Without the start-menu shortcut the details page has neither the
    // all-users button nor the startup field.
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,--run,Tool")}},
                           {QStringLiteral("Desktop")}));
    QVERIFY(fixture.product.createShortcuts());
    const QString link = readTextFile(folder(SpecialFolder::UserDesktop) + QStringLiteral("/Tool.desktop"));
    // The working directory %HOMEDRIVE%%HOMEPATH% names nothing here: the
    // link starts in the home folder.
    if (qEnvironmentVariableIsEmpty("HOMEDRIVE") && qEnvironmentVariableIsEmpty("HOMEPATH"))
        QVERIFY(!link.contains(QStringLiteral("Path=")));
    QVERIFY(!link.contains(QStringLiteral("Comment=")));
    QVERIFY(!link.contains(QStringLiteral("Icon=")));
    // Without the all-users button the user's desktop is used and the common desktop gets nothing.
    QVERIFY(!QFileInfo::exists(folder(SpecialFolder::CommonDesktop) + QStringLiteral("/Tool.desktop")));
}

void TestProductShortcuts::binaryFolderOnlyShowsABox()
{
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Binary folder")}));
    ScriptedBoxes &boxes = fixture.boxes;
    // Scripts the reply to the single box expected.
    boxes.answer(1);
    QVERIFY(fixture.product.createShortcuts());
    // The Binary folder location makes no link: it shows one box, titled with the location and
    // with only an Ok button, still returns true and records no Shortcut_ entry.
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Binary folder"));
    QCOMPARE(boxes.shown().at(0).buttons, QStringList{QStringLiteral("Ok")});
    QVERIFY(!fixture.record().contains(QStringLiteral("Shortcut_")));
}

void TestProductShortcuts::linkNameStaysInItsFolder()
{
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,../../Tool,,")}},
                           {QStringLiteral("Desktop")}));
    QVERIFY(fixture.product.createShortcuts());
    const QString desktop = folder(SpecialFolder::UserDesktop);
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("/.._.._Tool.desktop")));
    // Hidden is needed because the name starts with a dot; exactly one file means nothing was
    // written elsewhere in the folder.
    QVERIFY(QDir(desktop).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

void TestProductShortcuts::missingComponentAndFolderFailures()
{
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Desktop"), QStringLiteral("Start menu")}));
    // "Ghost" is ticked on the page but is no component of the product, which causes the first
    // box.
    fixture.pages.addComponent(QStringLiteral("Ghost"), true);
    // A file where the start-menu folder must be made.
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    folders->setEditText(QStringLiteral("ZERN/Tool"));
    fixture.product.programFolderBox = folders;
    // A plain file named ZERN blocks making the ZERN/Tool folder, which causes the second box.
    writeFile(folder(SpecialFolder::UserPrograms) + QStringLiteral("/ZERN"), "a file");

    ScriptedBoxes &boxes = fixture.boxes;
    // Two replies, used in the order the boxes appear.
    boxes.answer(1).answer(1);
    QVERIFY(!fixture.product.createShortcuts());
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("  'Ghost'\ndoes not exist! (selected Component)\n"));
    QCOMPARE(boxes.shown().at(1).text, QStringLiteral("Failed to create program folder in start menu!"));
    // The desktop link was still made and recorded.
    QVERIFY(fixture.record().contains(QStringLiteral("Shortcut_Desktop1 = ")));
    QVERIFY(!fixture.record().contains(QStringLiteral("Dir_ProgramFolder1")));
}

void TestProductShortcuts::programFolderLeadingElsewhereTakesNoLinks()
{
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture, {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Start menu")}));
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    folders->setEditText(QStringLiteral("ZERN/Tool"));
    fixture.product.programFolderBox = folders;
    // The start menu's "ZERN" is a link to a folder elsewhere.
    const QString outside = fixture.path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(folder(SpecialFolder::UserPrograms)));
    // The start menu's ZERN leads outside; the step refuses to make its folder through it, and the
    // empty listing of outside shows nothing was written there.
    QVERIFY(QFile::link(outside, folder(SpecialFolder::UserPrograms) + QStringLiteral("/ZERN")));

    fixture.boxes.answer(1);
    QVERIFY(!fixture.product.createShortcuts());
    QCOMPARE(fixture.boxes.shown().size(), 1);
    QCOMPARE(fixture.boxes.shown().at(0).text, QStringLiteral("Failed to create program folder in start menu!"));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!fixture.record().contains(QStringLiteral("Dir_ProgramFolder1")));
}

void TestProductShortcuts::noProgramFolderIsNotTheStartMenu()
{
    // An empty folder (a configuration whose folder did not expand) would be
    // the start menu itself, which the uninstaller removes as the product's.
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture, {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Start menu")}));
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    folders->setEditText(QString());
    fixture.product.programFolderBox = folders;

    fixture.boxes.answer(1);
    QVERIFY(!fixture.product.createShortcuts());
    QCOMPARE(fixture.boxes.shown().size(), 1);
    QCOMPARE(fixture.boxes.shown().at(0).text, QStringLiteral("Failed to create program folder in start menu!"));
    // No link lands directly in the start menu.
    QVERIFY(!QFileInfo::exists(folder(SpecialFolder::UserPrograms) + QStringLiteral("/Tool.desktop")));
    QVERIFY(!fixture.record().contains(QStringLiteral("Dir_ProgramFolder1")));
}

void TestProductShortcuts::startMenuAnotherUserCanChangeTakesNoLinks_data()
{
    // linkedStartMenu picks which folder another user controls; box is the text of the single box
    // expected.
    QTest::addColumn<bool>("linkedStartMenu");
    QTest::addColumn<QString>("box");
    // The start menu is another user's link to a folder of root's: whoever
    // owns it can point it anywhere between the folder's making and the
    // link's writing.
    QTest::newRow("start menu linked by another user")
        << true << QStringLiteral("Failed to determine path to program folder!");
    // The program folder was made first by another user, who could swap it
    // for a link once root's link lies in it.
    QTest::newRow("program folder made by another user")
        << false << QStringLiteral("Failed to create program folder in start menu!");
}

void TestProductShortcuts::startMenuAnotherUserCanChangeTakesNoLinks()
{
    QFETCH(bool, linkedStartMenu);
    QFETCH(QString, box);
    if (::geteuid() != 0)
        QSKIP("Only root can give a folder to another user.");
    ProductFixture fixture;
    QVERIFY(offerShortcuts(fixture, {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Start menu")}));
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    folders->setEditText(QStringLiteral("ZERN"));
    fixture.product.programFolderBox = folders;
    const QString programs = folder(SpecialFolder::UserPrograms);
    const QString outside = fixture.path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    if (linkedStartMenu) {
        // The parent is made first so that the start menu itself can be a link, owned by another
        // user, that leads to outside.
        QVERIFY(QDir().mkpath(QFileInfo(programs).path()));
        QVERIFY(QFile::link(outside, programs));
        giveToAnotherUser(programs);
    } else {
        QVERIFY(QDir().mkpath(programs + QStringLiteral("/ZERN")));
        // Mode 0755 leaves ZERN writable only by its new owner.
        giveToAnotherUser(programs + QStringLiteral("/ZERN"), 0755);
    }

    fixture.boxes.answer(1);
    QVERIFY(!fixture.product.createShortcuts());
    QCOMPARE(fixture.boxes.shown().size(), 1);
    QCOMPARE(fixture.boxes.shown().at(0).text, box);
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!QFileInfo::exists(programs + QStringLiteral("/ZERN/Tool.desktop")));
    // The log says which folder another user can change.
    const QString log = fixture.log.takeNew();
    // The log names the start menu in the linked case and its ZERN folder otherwise.
    QVERIFY2(log.contains(linkedStartMenu ? programs : programs + QStringLiteral("/ZERN")), qPrintable(log));
    QVERIFY(!fixture.record().contains(QStringLiteral("Shortcut_Programfolder1")));
}

void TestProductShortcuts::linksTheRecordCannotHoldFailTheStep()
{
    // A name beyond Latin-1 and a start-menu folder with "[" cannot be
    // recorded as they are: the step fails, the record keeps every other
    // entry readable.
    ProductFixture fixture;
    // Key a gives the non-Latin-1 name as Shortcut_Desktop1 and key b gives Tool as
    // Shortcut_Desktop2; every Program-folder entry carries the "[" folder.
    QVERIFY(offerShortcuts(fixture,
                           {{QStringLiteral("a.shortcut.win32"), QStringLiteral("bin/tool,,Проект,,")},
                            {QStringLiteral("b.shortcut.win32"), QStringLiteral("bin/tool,,Tool,,")}},
                           {QStringLiteral("Desktop"), QStringLiteral("Start menu")}));
    auto *folders = new QComboBox(&fixture.pages.page);
    folders->setEditable(true);
    folders->setEditText(QStringLiteral("Tools [x]"));
    fixture.product.programFolderBox = folders;

    // The step fails although the desktop link file for the refused name is still written.
    QVERIFY(!fixture.product.createShortcuts());

    const QString desktop = folder(SpecialFolder::UserDesktop);
    const QString programs = folder(SpecialFolder::UserPrograms) + QStringLiteral("/Tools [x]");
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("/Проект.desktop")));
    // Reading the record back proves it still parses and that, of all Shortcut_ and Dir_ entries,
    // only Shortcut_Desktop2 was kept.
    CConfigFile reread(fixture.target() + QStringLiteral("/product.zri"));
    QVERIFY(reread.read());
    reread.setSection(QStringLiteral("ProductInfo"));
    QCOMPARE(reread.readEntries(QStringLiteral("^(Shortcut|Dir)_"), false),
             (QMap<QString, QString>{{QStringLiteral("Shortcut_Desktop2"), desktop + QStringLiteral("/Tool.desktop")}}));
    const QString log = fixture.log.takeNew();
    // Each refused entry is logged with this prefix as "key = value".
    const QString refused = QStringLiteral("The install file cannot hold this entry as it is: ");
    QVERIFY2(log.contains(refused + QStringLiteral("Shortcut_Desktop1 = ") + desktop
                          + QStringLiteral("/Проект.desktop\n")),
             qPrintable(log));
    QVERIFY(log.contains(refused + QStringLiteral("Dir_ProgramFolder1 = ") + programs + QStringLiteral("\n")));
    QVERIFY(log.contains(refused + QStringLiteral("Shortcut_Programfolder2 = ") + programs
                         + QStringLiteral("/Tool.desktop\n")));
}

QTEST_MAIN(TestProductShortcuts)
#include "tst_productshortcuts.moc"
