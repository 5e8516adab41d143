#include "engine/product.h"
#include "engine/productrecords.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

// The product's names, directories and record look-ups.
class TestProduct : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void installDir_data();
    void installDir();
    void resettingTheInstallDirField();
    void directoriesWithoutFields();
    void findComponent();
    void languageCode();
    void recordTexts();
};

void TestProduct::names()
{
    const Product product(QStringLiteral("p3"), QStringLiteral("&Tool 2.1"));
    QCOMPARE(product.name(0), QStringLiteral("&Tool 2.1"));
    QCOMPARE(product.name(1), QStringLiteral("Tool 2.1"));
    QCOMPARE(product.name(2), QStringLiteral("Tool21"));
    QCOMPARE(product.key, QStringLiteral("p3"));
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

    const QString none;
    QTest::newRow("from the settings, appended")
        << none << "Tool" << "bin" << false << true << "/apps/Tool/bin/";
    QTest::newRow("from the settings") << none << "Tool" << "bin" << false << false << "/apps/Tool/";
    QTest::newRow("no installdir setting") << none << "" << "" << false << false << "CWD/";
    QTest::newRow("from the field") << "/opt/x" << "Tool" << "" << true << false << "/opt/x/";
    QTest::newRow("field, appended after a separator") << "/opt/x/" << "Tool" << "bin" << true << true << "/opt/x/bin/";
    QTest::newRow("field with dots") << "/opt/a/../b/./c" << "" << "" << true << false << "/opt/b/c/";
    QTest::newRow("field with backslashes") << "\\opt\\x\\" << "" << "" << true << false << "/opt/x/";
    QTest::newRow("field with a blank before a separator") << "/opt/x /y" << "" << "" << true << false << "/opt/x/y/";
    QTest::newRow("relative field") << "sub" << "" << "" << true << false << "CWD/sub/";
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
    if (!editText.isNull())
        product.setInstallDirEdit(&edit);
    expected.replace(QStringLiteral("CWD/"), QDir::currentPath() == QStringLiteral("/") ? QStringLiteral("/")
                                                                                       : QDir::currentPath() + "/");
    QCOMPARE(product.installDir(fromEdit, withAppend), expected);
}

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

    QCOMPARE(product.findComponent(QStringLiteral("Core")), first);  // the last candidate in list order
    QCOMPARE(product.findComponent(QStringLiteral("Help")), first->subComponents.first());
    QCOMPARE(product.findComponent(QStringLiteral("Docs")), second);
    QCOMPARE(product.findComponent(QStringLiteral("docs")), nullptr);
    QVERIFY(first->mandatory && !second->mandatory);
}

void TestProduct::languageCode()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.languages = {new Language(QStringLiteral("German"), "1", QString()),
                         new Language(QStringLiteral("German"), "0", QStringLiteral("de")),
                         new Language(QStringLiteral("German"), "0", QStringLiteral("ch"))};
    QCOMPARE(product.languageCode(QStringLiteral("German")), QStringLiteral("de"));
    QCOMPARE(product.languageCode(QStringLiteral("English")), QString());
}

void TestProduct::recordTexts()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    QCOMPARE(product.languagesText(), QString());
    product.languages = {new Language(QStringLiteral("English"), "1", QStringLiteral("en"))};
    QCOMPARE(product.languagesText(), QStringLiteral("English"));
    product.languages.append(new Language(QStringLiteral("German"), "1", QStringLiteral("de")));
    QCOMPARE(product.languagesText(), QStringLiteral("English,German"));
    product.shortcuts = {new Shortcut(QStringLiteral("Desktop"), "1"), new Shortcut(QStringLiteral("Start menu"), " 1")};
    QCOMPARE(product.shortcutsText(), QStringLiteral("Desktop,Start menu"));
    QVERIFY(product.shortcuts.at(0)->defaultOn && !product.shortcuts.at(1)->defaultOn);
    product.extensions = {new Extension(QStringLiteral(".zfm"), "bin/tool", "0", "ZFM.Doc", "ZFM file", "1")};
    QCOMPARE(product.extensionsText(), QStringLiteral(".zfm"));
}

QTEST_MAIN(TestProduct)
#include "tst_product.moc"
