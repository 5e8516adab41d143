/*
 * Tests Product's directory-field slots by wiring real Qt widgets to it as the page builders do,
 * then driving them with button clicks, text changes and focus-out events. The folder chooser is
 * replaced by ScriptedDirectories. It hands out queued answers, where an empty answer stands for a
 * cancelled dialog, and it records the caption and start directory of each dialog shown. A test
 * can therefore check both what was asked and what the field ends up holding. Free space is
 * overridden through the ZERN_FREE_SPACE environment variable, which cleanup unsets after every
 * test.
 */
#include "engine/product.h"
#include "foundation/directorytree.h"
#include "platform/specialfolders.h"
#include "tests/support/scripteddirectories.h"
#include "tests/support/systemroot.h"
#include "widgets/iqlistview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// The directory fields of a product's pages, driven through real widgets
// wired as the page builders wire them.
class TestProductDirectories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void installDirChooser();
    void cancelledChooserKeepsTheField();
    void freeSpaceLabel_data();
    void freeSpaceLabel();
    void installDirCleanedOnLeaving_data();
    void installDirCleanedOnLeaving();
    void merixDirCleanedOnLeaving_data();
    void merixDirCleanedOnLeaving();
    void merixChooserResetsTheMark();
    void qlnFieldCleanedWhenSetAndWhenLeft();
    void qlnFieldKeepsWhatIsTyped();
    void qlnChooserStartsAtTheText();
    void startMenuFolders();

private:
    // The start-menu folders of this test's own system, never the real ones.
    TestSystemRoot m_system;

    // Sends the event synchronously to the edit, so its leave handling runs without a shown window
    // or a real focus change.
    static void leave(QLineEdit &edit)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(&edit, &out);
    }
};

void TestProductDirectories::initTestCase()
{
    // A failed check in initTestCase stops the whole test case, so no test runs against a system
    // root that could not be set up.
    QVERIFY(m_system.isValid());
}

void TestProductDirectories::cleanup()
{
    // Runs after every test function and data row, so a free-space override set by one never
    // reaches the next.
    qunsetenv("ZERN_FREE_SPACE");
}

void TestProductDirectories::installDirChooser()
{
    QTemporaryDir dir;
    // 5120ULL << 20 is 5120 × 1,048,576 bytes, which the label is expected to show as "5120 MB
    // available".
    qputenv("ZERN_FREE_SPACE", QByteArray::number(5120ULL << 20));
    Product product(QStringLiteral("p1"), QStringLiteral("&Tool"));
    // The start text lies in folders that do not exist below the temporary directory, and the
    // chooser is expected to open at dir.path(), the part that exists.
    QLineEdit edit(dir.path() + QStringLiteral("/not/yet"));
    QLabel label;
    QPushButton browse;
    product.freeSpaceLabel = &label;
    product.setInstallDirEdit(&edit);
    // Through this connection the chooser's answer, once written into the edit, reaches
    // slotInstallDirChanged and refills the label cleared below.
    connect(&edit, &QLineEdit::textChanged, &product, &Product::slotInstallDirChanged);
    connect(&browse, &QPushButton::clicked, &product, &Product::slotSelectInstallDir);

    ScriptedDirectories directories;
    directories.answer(QStringLiteral("/opt/apps/Tool"));
    label.clear();
    // A set palette marks the field, and the last check expects choosing a folder to remove it,
    // leaving no palette set on the widget.
    edit.setPalette(QPalette(Qt::red));
    browse.click();

    QCOMPARE(directories.shown().size(), 1);
    QCOMPARE(directories.shown().at(0).caption, QStringLiteral("Choose the target directory for Tool"));
    QCOMPARE(directories.shown().at(0).startDirectory, dir.path());
    // The ampersand of "&Tool" is gone from the caption, and the chosen folder is written with a
    // separator appended.
    QCOMPARE(edit.text(), QStringLiteral("/opt/apps/Tool/"));
    QCOMPARE(label.text(), QStringLiteral("5120 MB available"));
    QVERIFY(!edit.testAttribute(Qt::WA_SetPalette));
}

void TestProductDirectories::cancelledChooserKeepsTheField()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    QLineEdit installEdit(QStringLiteral("/opt/x/"));
    QLineEdit startupEdit(QStringLiteral("/home"));
    product.setInstallDirEdit(&installEdit);
    product.startupDirEdit = &startupEdit;
    ScriptedDirectories directories;
    // Two empty answers, one for each chooser called below, so both dialogs count as cancelled and
    // "/opt" is derived from "/opt/x/".
    directories.answer(QString()).answer(QString());
    product.slotSelectInstallDir();
    product.slotSelectStartupDir();
    QCOMPARE(installEdit.text(), QStringLiteral("/opt/x/"));
    QCOMPARE(startupEdit.text(), QStringLiteral("/home"));
    QCOMPARE(directories.shown().at(1).caption, QStringLiteral("Choose the startup directory for Tool"));
    QCOMPARE(directories.shown().at(0).startDirectory, QStringLiteral("/opt"));
}

void TestProductDirectories::freeSpaceLabel_data()
{
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // 300ULL << 20 bytes is 300 MB, shown as a whole number of megabytes.
    QTest::newRow("known") << QByteArray::number(300ULL << 20) << "/tmp" << "300 MB available";
    // 10^12 bytes, about 953,674 MB, gives an empty label rather than a figure.
    QTest::newRow("a terabyte or more") << QByteArray("1000000000000") << "/tmp" << "";
    QTest::newRow("query fails") << QByteArray("fail") << "/tmp" << "";
    QTest::newRow("empty field") << QByteArray::number(300ULL << 20) << "" << "";
    // Blanks name no directory, the working directory's least of all.
    QTest::newRow("blanks only") << QByteArray::number(300ULL << 20) << "   " << "";
}

void TestProductDirectories::freeSpaceLabel()
{
    QFETCH(QByteArray, override);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    qputenv("ZERN_FREE_SPACE", override);
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    QLabel label(QStringLiteral("old"));
    QLineEdit edit;
    product.freeSpaceLabel = &label;
    product.setInstallDirEdit(&edit);
    edit.setPalette(QPalette(Qt::red));
    // Called directly with a text the edit does not hold, so the label depends on the argument
    // alone.
    product.slotInstallDirChanged(text);
    // The label starts as "old", so each row with an empty result also shows that the old text is
    // cleared.
    QCOMPARE(label.text(), expected);
    QVERIFY(!edit.testAttribute(Qt::WA_SetPalette));
}

void TestProductDirectories::installDirCleanedOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Worked through: the trailing blank goes, "a/.." cancels out, "//" becomes one separator and
    // a final separator is added, giving "/opt/b/c/".
    QTest::newRow("dots and doubled separators") << "/opt/a/../b//c " << "/opt/b/c/";
    // Backslashes become separators before the same cleaning, and the final separator is added.
    QTest::newRow("backslashes") << "\\opt\\x" << "/opt/x/";
    QTest::newRow("emptied field stays empty") << "  " << "";
    // Not turned into a folder of the working directory: the page asks for
    // a full path.
    QTest::newRow("relative path stays as typed") << "Tools/x/../Tool" << "Tools/x/../Tool";
    // The page takes a pasted full path without the blanks around it, and
    // so does the field.
    QTest::newRow("blanks around a full path") << " /opt/x " << "/opt/x/";
}

void TestProductDirectories::installDirCleanedOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    // Set so that the expected texts show this suffix is never added to the field when it is left.
    product.appendinstalldir = QStringLiteral("bin");
    QLineEdit edit;
    product.setInstallDirEdit(&edit);
    edit.setText(typed);
    leave(edit);
    QCOMPARE(edit.text(), expected);
}

void TestProductDirectories::merixDirCleanedOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Unlike the install field, this field loses its final separator when left, root excepted.
    QTest::newRow("final separator") << "/apps/" << "/apps";
    QTest::newRow("doubled separators") << "/apps//merix/" << "/apps/merix";
    QTest::newRow("dot dot") << "/apps/../merix" << "/merix";
    QTest::newRow("root keeps its separator") << "/" << "/";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestProductDirectories::merixDirCleanedOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    QLineEdit edit;
    product.setMERIXDirEdit(&edit);
    edit.setText(typed);
    leave(edit);
    QCOMPARE(edit.text(), expected);
}

void TestProductDirectories::merixChooserResetsTheMark()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    QLineEdit edit(QStringLiteral("/nowhere/at/all"));
    QPushButton browse;
    product.setMERIXDirEdit(&edit);
    connect(&browse, &QPushButton::clicked, &product, &Product::slotMERIXSelectInstallDir);
    ScriptedDirectories directories;
    // The first click gets a cancelled dialog, the second the folder "/srv/merix".
    directories.answer(QString()).answer(QStringLiteral("/srv/merix"));

    edit.setPalette(QPalette(Qt::red));
    browse.click();  // cancelled: the text stays, the mark goes
    QCOMPARE(edit.text(), QStringLiteral("/nowhere/at/all"));
    QVERIFY(!edit.testAttribute(Qt::WA_SetPalette));
    QCOMPARE(directories.shown().at(0).caption, QStringLiteral("Choose the MERIX installation directory."));
    // None of "/nowhere/at/all" is expected to exist, so the dialog opens at the root.
    QCOMPARE(directories.shown().at(0).startDirectory, QStringLiteral("/"));

    browse.click();
    // No focus-out is sent here, so the separator the chooser appends stays, although leaving this
    // field would take it off.
    QCOMPARE(edit.text(), QStringLiteral("/srv/merix/"));
}

void TestProductDirectories::qlnFieldCleanedWhenSetAndWhenLeft()
{
    Product product(QStringLiteral("p1"), QStringLiteral("QLN"));
    QLineEdit admin(QStringLiteral("/plenk//admin/"));
    QLineEdit designer;
    // Connected before the edits are handed over, so the admin field's existing text is cleaned
    // when setDefaultDir1Edit takes it.
    connect(&admin, &QLineEdit::textChanged, &product, &Product::slotDefaultDir1Changed);
    connect(&designer, &QLineEdit::textChanged, &product, &Product::slotDefaultDir2Changed);
    product.setDefaultDir1Edit(&admin);
    product.setDefaultDir2Edit(&designer);
    QCOMPARE(admin.text(), QStringLiteral("/plenk/admin"));

    // A text set by the program is cleaned at once through the connected slot, the "/./" included.
    designer.setText(QStringLiteral("/plenk/./designer/"));  // set by the program
    QCOMPARE(designer.text(), QStringLiteral("/plenk/designer"));
    designer.setText(QString());
    QCOMPARE(designer.text(), QString());
    designer.setText(QStringLiteral("/"));
    QCOMPARE(designer.text(), QStringLiteral("/"));
}

void TestProductDirectories::qlnFieldKeepsWhatIsTyped()
{
    Product product(QStringLiteral("p1"), QStringLiteral("QLN"));
    QWidget window;
    auto *admin = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    connect(admin, &QLineEdit::textChanged, &product, &Product::slotDefaultDir1Changed);
    product.setDefaultDir1Edit(admin);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus, and the focus-out at the end, only take effect in an active window, which is waited
    // for here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    admin->setFocus();
    QVERIFY(admin->hasFocus());

    QTest::keyClicks(admin, QStringLiteral("/opt/My Dir/"));
    // While the user types, the text is left alone: the final separator and the blank inside "My
    // Dir" both stay.
    QCOMPARE(admin->text(), QStringLiteral("/opt/My Dir/"));
    other->setFocus();
    // Moving focus to the other edit is what cleans the field, dropping only the final separator.
    QCOMPARE(admin->text(), QStringLiteral("/opt/My Dir"));
}

void TestProductDirectories::qlnChooserStartsAtTheText()
{
    Product product(QStringLiteral("p1"), QStringLiteral("QLN"));
    QLineEdit admin(QStringLiteral("/plenk/admin"));
    QLineEdit designer(QStringLiteral("/plenk/designer"));
    connect(&admin, &QLineEdit::textChanged, &product, &Product::slotDefaultDir1Changed);
    product.setDefaultDir1Edit(&admin);
    product.setDefaultDir2Edit(&designer);
    ScriptedDirectories directories;
    directories.answer(QStringLiteral("/srv/a")).answer(QString());
    admin.setPalette(QPalette(Qt::red));
    designer.setPalette(QPalette(Qt::red));
    product.slotDefaultDir1SelectDir();
    product.slotDefaultDir2SelectDir();

    // The chosen folder comes with a separator that the field's cleaning
    // takes off again.
    QCOMPARE(admin.text(), QStringLiteral("/srv/a"));
    QCOMPARE(designer.text(), QStringLiteral("/plenk/designer"));
    QVERIFY(!admin.testAttribute(Qt::WA_SetPalette));
    QVERIFY(!designer.testAttribute(Qt::WA_SetPalette));
    QCOMPARE(directories.shown().at(0).caption, QStringLiteral("Choose the QLN Plenk Administrator directory."));
    // The admin dialog starts at the field's text unchanged.
    QCOMPARE(directories.shown().at(0).startDirectory, QStringLiteral("/plenk/admin"));
    QCOMPARE(directories.shown().at(1).caption, QStringLiteral("Choose the QLN Plenk Designer directory."));
}

void TestProductDirectories::startMenuFolders()
{
    using platform::SpecialFolder;
    const QString common = platform::specialFolder(SpecialFolder::CommonPrograms);
    const QString user = platform::specialFolder(SpecialFolder::UserPrograms);
    // Both start-menu folders must lie inside the test's own system root before anything is
    // created in them.
    QVERIFY(common.startsWith(m_system.path()) && user.startsWith(m_system.path()));
    QVERIFY(QDir().mkpath(common + QStringLiteral("/Accessories/Tools")));
    QVERIFY(QDir().mkpath(common + QStringLiteral("/ZERN Torvanic")));
    QVERIFY(QDir().mkpath(user + QStringLiteral("/Games")));

    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.startmenufolder = QStringLiteral("ZERN Torvanic");
    QComboBox folders;
    folders.setEditable(true);
    QLineEdit startup(QStringLiteral("/home/someone"));
    QRadioButton allUsers;
    // A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is turned
    // off for the uncheck further down.
    allUsers.setAutoExclusive(false);
    product.programFolderBox = &folders;
    product.startupDirEdit = &startup;
    // Passes 2 when checked and 0 when not, the values of Qt::Checked and Qt::Unchecked.
    connect(&allUsers, &QRadioButton::toggled, &product,
            [&product](bool on) { product.slotUpdateStartMenuFolders(on ? 2 : 0); });

    allUsers.setChecked(true);
    // Three items: Accessories, its subfolder listed by relative path as "Accessories/Tools", and
    // the product's own folder, which is selected.
    QCOMPARE(folders.count(), 3);
    QCOMPARE(folders.itemText(0), QStringLiteral("Accessories"));
    QCOMPARE(folders.itemText(1), QStringLiteral("Accessories/Tools"));
    QCOMPARE(folders.currentText(), QStringLiteral("ZERN Torvanic"));
    QCOMPARE(folders.currentIndex(), 2);
    QCOMPARE(startup.text(), QStringLiteral("%HOMEDRIVE%%HOMEPATH%"));

    // Reset first, so the last check shows that switching back to one user leaves the startup
    // field alone.
    startup.setText(QStringLiteral("/home/someone"));
    allUsers.setChecked(false);
    QCOMPARE(folders.count(), 1);
    QCOMPARE(folders.itemText(0), QStringLiteral("Games"));
    // A folder that does not exist yet stands as the edited text.
    QCOMPARE(folders.currentText(), QStringLiteral("ZERN Torvanic"));
    QCOMPARE(startup.text(), QStringLiteral("/home/someone"));
}

QTEST_MAIN(TestProductDirectories)
#include "tst_productdirectories.moc"
