/*
 * Tests Product from engine/product.h together with the record types from productrecords.h:
 * Component, Language, Shortcut and Extension. Most tests cover how install and default
 * directories are worked out from the global globalInstallDir, the product's settings and an
 * optional QLineEdit field. The others cover record look-ups, the comma-joined record texts and
 * how the performspecialcheck value is split into a SpecialCheck. globalInstallDir is shared
 * state, so every test that depends on it sets it before building its Product.
 */
#include "engine/product.h"
#include "engine/productrecords.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

// The product's names, directories, record look-ups and its special check.
class TestProduct : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void installDir_data();
    void installDir();
    void defaultInstallDirIsAFullPathOrNone_data();
    void defaultInstallDirIsAFullPathOrNone();
    void resettingTheInstallDirField();
    void directoriesWithoutFields();
    void findComponent();
    void languageCode();
    void recordTexts();
    void specialCheck_data();
    void specialCheck();
};

// name(0) is the name as given, name(1) drops the '&', and name(2) also drops the blank and the
// dot, so "&Tool 2.1" becomes "Tool21".
void TestProduct::names()
{
    const Product product(QStringLiteral("p3"), QStringLiteral("&Tool 2.1"));
    QCOMPARE(product.name(0), QStringLiteral("&Tool 2.1"));
    QCOMPARE(product.name(1), QStringLiteral("Tool 2.1"));
    QCOMPARE(product.name(2), QStringLiteral("Tool21"));
    QCOMPARE(product.key, QStringLiteral("p3"));
    // Product uses Q_OBJECT, so its meta-object reports its own class name.
    QCOMPARE(product.metaObject()->className(), "Product");
}

void TestProduct::installDir_data()
{
    QTest::addColumn<QString>("editText");  // no text: no field
    QTest::addColumn<QString>("installdir");
    QTest::addColumn<QString>("append");
    QTest::addColumn<bool>("fromEdit");
    QTest::addColumn<bool>("withAppend");
    QTest::addColumn<QString>("expected");  // "CWD" stands for the working directory

    // A null editText means no field is attached, while "" attaches a field with empty text. With
    // fromEdit false, "/apps" plus installdir "Tool" gives "/apps/Tool/", and withAppend adds
    // "bin/". An empty installdir gives "" even with an append. With fromEdit true, the field text
    // is trimmed, cleaned and made absolute against the working directory. An empty field gives
    // the working directory, and no field gives "".
    const QString none;
    QTest::newRow("from the settings, appended")
        << none << "Tool" << "bin" << false << true << "/apps/Tool/bin/";
    QTest::newRow("from the settings") << none << "Tool" << "bin" << false << false << "/apps/Tool/";
    QTest::newRow("no installdir setting") << none << "" << "" << false << false << "";
    QTest::newRow("no installdir setting, appended") << none << "" << "bin" << false << true << "";
    QTest::newRow("from the field") << "/opt/x" << "Tool" << "" << true << false << "/opt/x/";
    QTest::newRow("field, appended after a separator") << "/opt/x/" << "Tool" << "bin" << true << true << "/opt/x/bin/";
    QTest::newRow("field with dots") << "/opt/a/../b/./c" << "" << "" << true << false << "/opt/b/c/";
    QTest::newRow("field with backslashes") << "\\opt\\x\\" << "" << "" << true << false << "/opt/x/";
    QTest::newRow("field with a blank before a separator") << "/opt/x /y" << "" << "" << true << false << "/opt/x/y/";
    QTest::newRow("relative field") << "sub" << "" << "" << true << false << "CWD/sub/";
    QTest::newRow("field pasted with blanks around it") << " /opt/x " << "" << "" << true << false << "/opt/x/";
    QTest::newRow("empty field") << "" << "Tool" << "" << true << false << "CWD/";
    QTest::newRow("no field") << none << "Tool" << "bin" << true << true << "";
}

void TestProduct::installDir()
{
    QFETCH(QString, editText);
    QFETCH(QString, installdir);
    QFETCH(QString, append);
    QFETCH(bool, fromEdit);
    QFETCH(bool, withAppend);
    QFETCH(QString, expected);

    globalInstallDir = QStringLiteral("/apps");
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.installdir = installdir;
    product.appendinstalldir = append;
    QLineEdit edit(editText);
    // The field is attached only for non-null text, so the "no field" row leaves the product
    // without one.
    if (!editText.isNull())
        product.setInstallDirEdit(&edit);
    // When the working directory is "/", "CWD/" becomes "/" rather than "//".
    expected.replace(QStringLiteral("CWD/"), QDir::currentPath() == QStringLiteral("/") ? QStringLiteral("/")
                                                                                       : QDir::currentPath() + "/");
    QCOMPARE(product.installDir(fromEdit, withAppend), expected);
}

// The default needs an absolute global directory with no leading blank, otherwise it is "". An
// empty global directory acts as "/", so "Tool" gives "/Tool/".
void TestProduct::defaultInstallDirIsAFullPathOrNone_data()
{
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("installdir");
    QTest::addColumn<QString>("expected");

    QTest::newRow("below the global directory") << "/apps" << "Tool" << "/apps/Tool/";
    QTest::newRow("no global directory") << "" << "Tool" << "/Tool/";
    QTest::newRow("no setting") << "/apps" << "" << "";
    QTest::newRow("relative global directory") << "apps" << "Tool" << "";
    QTest::newRow("global directory pasted with a blank") << " /apps" << "Tool" << "";
}

// The field's default never is the working directory or a folder of it.
void TestProduct::defaultInstallDirIsAFullPathOrNone()
{
    QFETCH(QString, global);
    QFETCH(QString, installdir);
    QFETCH(QString, expected);

    globalInstallDir = global;
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.installdir = installdir;
    QCOMPARE(product.installDir(false, false), expected);
    // Adding withAppend does not change the default in any of these rows.
    QCOMPARE(product.installDir(false, true), expected);
}

// With a string, setInstallDirText writes that string into the field. With std::nullopt it writes
// the default installDir(false, false) as it is at that moment. Before any field is attached the
// call does nothing. A global "/apps/" with a trailing slash still gives a single slash in
// "/apps/Tool/", and an empty installdir leaves the field empty.
void TestProduct::resettingTheInstallDirField()
{
    globalInstallDir = QStringLiteral("/apps/");
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.setInstallDirText(QStringLiteral("/nowhere"));  // no field yet: nothing happens
    QLineEdit edit;
    product.setInstallDirEdit(&edit);
    product.installdir = QStringLiteral("Tool");
    product.setInstallDirText(QStringLiteral("/other/place"));
    QCOMPARE(edit.text(), QStringLiteral("/other/place"));
    product.setInstallDirText(std::nullopt);
    QCOMPARE(edit.text(), QStringLiteral("/apps/Tool/"));
    globalInstallDir = QStringLiteral("/");  // the default base
    product.setInstallDirText(std::nullopt);
    QCOMPARE(edit.text(), QStringLiteral("/Tool/"));
    QCOMPARE(product.installDir(false, false), QStringLiteral("/Tool/"));
    product.installdir.clear();
    product.setInstallDirText(std::nullopt);
    QCOMPARE(edit.text(), QString());
}

// merixDir and defaultDir1(true) read fields, so with no field they give "". defaultDir1(false)
// uses the defaultdir1 setting and adds a trailing separator.
void TestProduct::directoriesWithoutFields()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.defaultdir1 = QStringLiteral("/plenk/adm");
    QCOMPARE(product.merixDir(), QString());
    QCOMPARE(product.defaultDir1(true), QString());
    QCOMPARE(product.defaultDir1(false), QStringLiteral("/plenk/adm/"));
    QLineEdit merix(QStringLiteral("/merix"));
    product.setMERIXDirEdit(&merix);
    QCOMPARE(product.merixDir(), QStringLiteral("/merix/"));
}

void TestProduct::findComponent()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    // As loaded: the highest number first.
    auto *second = new Component(&product, QStringLiteral("Docs"), "1", "0", {});
    second->subComponents.prepend(new Component(&product, QStringLiteral("Core"), "1", "0", {}));
    auto *first = new Component(&product, QStringLiteral("Core"), "1", "1", {});
    first->subComponents.prepend(new Component(&product, QStringLiteral("Help"), "0", "0", {}));
    product.components = {second, first};

    // There are two "Core" candidates, one a sub-component of second and one at top level. The one
    // returned is first, the last in list order. A name that differs only in case finds nothing.
    QCOMPARE(product.findComponent(QStringLiteral("Core")), first);  // the last candidate in list order
    QCOMPARE(product.findComponent(QStringLiteral("Help")), first->subComponents.first());
    QCOMPARE(product.findComponent(QStringLiteral("Docs")), second);
    QCOMPARE(product.findComponent(QStringLiteral("docs")), nullptr);
    // The only constructor argument that differs between first and second is the fourth, "1"
    // against "0", and mandatory follows it.
    QVERIFY(first->mandatory && !second->mandatory);
}

void TestProduct::languageCode()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.languages = {new Language(QStringLiteral("German"), "1", QString()),
                         new Language(QStringLiteral("German"), "0", QStringLiteral("de")),
                         new Language(QStringLiteral("German"), "0", QStringLiteral("ch"))};
    // Of the three German entries, the answer is "de": neither the first entry with its empty code
    // nor the later "ch" is chosen. An unknown language gives a null string.
    QCOMPARE(product.languageCode(QStringLiteral("German")), QStringLiteral("de"));
    QCOMPARE(product.languageCode(QStringLiteral("English")), QString());
}

void TestProduct::recordTexts()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    // Each text joins the record names with commas, and an empty list gives an empty text.
    QCOMPARE(product.languagesText(), QString());
    product.languages = {new Language(QStringLiteral("English"), "1", QStringLiteral("en"))};
    QCOMPARE(product.languagesText(), QStringLiteral("English"));
    product.languages.append(new Language(QStringLiteral("German"), "1", QStringLiteral("de")));
    QCOMPARE(product.languagesText(), QStringLiteral("English,German"));
    product.shortcuts = {new Shortcut(QStringLiteral("Desktop"), "1"), new Shortcut(QStringLiteral("Start menu"), " 1")};
    QCOMPARE(product.shortcutsText(), QStringLiteral("Desktop,Start menu"));
    // Only the exact "1" turns defaultOn on: " 1" with a leading blank leaves it off.
    QVERIFY(product.shortcuts.at(0)->defaultOn && !product.shortcuts.at(1)->defaultOn);
    product.extensions = {new Extension(QStringLiteral(".zfm"), "bin/tool", "0", "ZFM.Doc", "ZFM file", "1")};
    // The extension text lists only the extension itself, not the other fields of the record.
    QCOMPARE(product.extensionsText(), QStringLiteral(".zfm"));
}

// The value is a comma list: kind, command file, release, service pack, highest service pack,
// hotfix and host hotfix. Missing fields stay empty. Levels parse as decimals, and blanks around a
// number are tolerated. An empty highest service pack counts 99, but a non-number such as "x"
// counts 0. hotfixLevel is "0" unless the hotfix field holds a level, as in the hotfix row where
// it gives "3".
void TestProduct::specialCheck_data()
{
    QTest::addColumn<QString>("value");  // "performspecialcheck"
    QTest::addColumn<ProductKind>("kind");
    QTest::addColumn<QStringList>("fields");  // command, release, service pack, highest, hotfix, host hotfix
    QTest::addColumn<QList<int>>("levels");   // release, service pack, highest service pack
    QTest::addColumn<QString>("hotfixLevel");
    QTest::addColumn<QList<bool>>("kinds");   // special kind, add-in, host level report

    // Six empty fields, shared by the rows whose fields are blank or absent. The bare "skiv" value
    // with no commas also ends up here.
    const QStringList none{"", "", "", "", "", ""};
    QTest::newRow("no entry") << "" << ProductKind::None << none << QList<int>{0, 0, 99} << "0"
                              << QList<bool>{false, false, false};
    QTest::newRow("lite add-in") << "merix_addin_lite,check.exe,18,2,,0,0" << ProductKind::MerixAddInLite
                                 << QStringList{"check.exe", "18", "2", "", "0", "0"} << QList<int>{18, 2, 99}
                                 << "0" << QList<bool>{true, true, true};
    QTest::newRow("independent add-in, fields missing")
        << "merix_addin_independent,check.exe,19" << ProductKind::MerixAddInIndependent
        << QStringList{"check.exe", "19", "", "", "", ""} << QList<int>{19, 0, 99} << "0"
        << QList<bool>{true, true, true};
    QTest::newRow("standalone") << "merix_standalone,check.exe,18,1,,,"
                                << ProductKind::MerixStandalone << QStringList{"check.exe", "18", "1", "", "", ""}
                                << QList<int>{18, 1, 99} << "0" << QList<bool>{true, false, true};
    QTest::newRow("hotfix") << "zfm_hotfix,check.exe,18,2,4,3,1" << ProductKind::ZfmHotfix
                            << QStringList{"check.exe", "18", "2", "4", "3", "1"} << QList<int>{18, 2, 4} << "3"
                            << QList<bool>{true, false, false};
    QTest::newRow("documentation") << "zfm_docu,,,,,," << ProductKind::ZfmDocu << none << QList<int>{0, 0, 99}
                                   << "0" << QList<bool>{false, false, false};
    QTest::newRow("qln") << "qln,,,,,," << ProductKind::Qln << none << QList<int>{0, 0, 99} << "0"
                         << QList<bool>{false, false, false};
    // In these rows the special kind holds for the two add-ins, standalone and hotfix. The add-in
    // flag holds only for the two add-ins, and host levels are reported only for the three merix
    // kinds.
    QTest::newRow("skiv") << "skiv" << ProductKind::Skiv << none << QList<int>{0, 0, 99} << "0"
                          << QList<bool>{false, false, false};
    // Kinds are exact; levels are decimal numbers, anything else counts 0.
    QTest::newRow("kind in capitals") << "ZFM_HOTFIX,check.exe,18,2" << ProductKind::None
                                      << QStringList{"check.exe", "18", "2", "", "", ""} << QList<int>{18, 2, 99}
                                      << "0" << QList<bool>{false, false, false};
    QTest::newRow("levels with blanks and words")
        << "zfm_hotfix,check.exe, 18 ,two,x,," << ProductKind::ZfmHotfix
        << QStringList{"check.exe", " 18 ", "two", "x", "", ""} << QList<int>{18, 0, 0} << "0"
        << QList<bool>{true, false, false};
}

void TestProduct::specialCheck()
{
    QFETCH(QString, value);
    QFETCH(ProductKind, kind);
    QFETCH(QStringList, fields);
    QFETCH(QList<int>, levels);
    QFETCH(QString, hotfixLevel);
    QFETCH(QList<bool>, kinds);

    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.setPerformSpecialCheck(value);
    // The value stays as configured for the log.
    QCOMPARE(product.performspecialcheck(), value);
    // The check is read through a const reference, and every field and level below comes from it.
    const SpecialCheck &check = product.specialCheck();
    QCOMPARE(check.kind, kind);
    QCOMPARE((QStringList{check.commandFile, check.release, check.servicePack, check.highestServicePack,
                          check.hotfix, check.merixHotfix}),
             fields);
    QCOMPARE((QList<int>{check.releaseLevel(), check.servicePackLevel(), check.highestServicePackLevel()}), levels);
    QCOMPARE(check.hotfixLevel(), hotfixLevel);
    QCOMPARE((QList<bool>{check.isSpecialKind(), check.isMerixAddIn(), check.reportsHostLevels()}), kinds);
}

QTEST_MAIN(TestProduct)
#include "tst_product.moc"
