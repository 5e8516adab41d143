#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/iqchecklistitem.h"
#include "foundation/iqlistview.h"
#include "tests/support/productpages.h"

#include <QtTest>

// Component sizes and the file list of a run.
class TestProductFiles : public QObject
{
    Q_OBJECT

private slots:
    void entriesMatching();
    void componentSize_data();
    void componentSize();
    void sizesOfSubComponentsAndRequiredSize();
    void plenkArchiveShowsTheQlnWidget();

private:
    static Component *addComponent(Product &product, const QString &name, const QMap<QString, QString> &keys)
    {
        auto *component = new Component(&product, name, QStringLiteral("1"), QStringLiteral("0"), keys);
        product.components.prepend(component);
        return component;
    }
};

void TestProductFiles::entriesMatching()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    const QMap<QString, QString> keys{
        {QStringLiteral("c.packages"), QStringLiteral("1")},
        {QStringLiteral("c.packages.win32"), QStringLiteral("2")},
        {QStringLiteral("c.packages.win32.de"), QStringLiteral("3")},
        {QStringLiteral("c.Packages.win32"), QStringLiteral("4")},
    };
    const Component component(&product, QStringLiteral("C"), QString(), QString(), keys);
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages.win32")).keys(),
             QStringList{QStringLiteral("c.packages.win32")});
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages")).keys(), QStringList{QStringLiteral("c.packages")});
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages.win32.?e")).value(QStringLiteral("c.packages.win32.de")),
             QStringLiteral("3"));
    QCOMPARE(component.entriesMatching(QStringLiteral("*win32*")).size(), 3);
}

void TestProductFiles::componentSize_data()
{
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<double>("expected");

    QTest::newRow("nothing chosen: the common keys only") << QStringList() << QStringList() << 25.0;
    QTest::newRow("a language") << QStringList() << QStringList{"Deutsch"} << 37.0;
    QTest::newRow("a platform without a size field") << QStringList{"win32"} << QStringList() << 25.0;
    QTest::newRow("platform and language") << QStringList{"win32"} << QStringList{"Deutsch"} << 38.5;
    QTest::newRow("two platforms") << QStringList{"win32", "win64"} << QStringList{"Deutsch"} << 138.5;
    QTest::newRow("another language") << QStringList{"win32"} << QStringList{"English"} << 25.0;
}

void TestProductFiles::componentSize()
{
    QFETCH(QStringList, platforms);
    QFETCH(QStringList, languages);
    QFETCH(double, expected);

    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.languages << new Language(QStringLiteral("Deutsch"), QStringLiteral("1"), QStringLiteral("de"))
                      << new Language(QStringLiteral("English"), QStringLiteral("1"), QStringLiteral("en"));
    ProductPages pages(product);
    for (const QString &platform : {QStringLiteral("win32"), QStringLiteral("win64")})
        pages.addPlatform(platform, platforms.contains(platform));
    for (const QString &language : {QStringLiteral("Deutsch"), QStringLiteral("English")})
        pages.addLanguage(language, languages.contains(language));
    const Component *component = addComponent(product, QStringLiteral("Base"),
                                              {{QStringLiteral("c.packages"), QStringLiteral("25")},
                                               {QStringLiteral("c.packages.de"), QStringLiteral("12,de.zip")},
                                               {QStringLiteral("c.packages.win32"), QStringLiteral("x.zip,y.zip")},
                                               {QStringLiteral("c.packages.win32.de"), QStringLiteral("1.5,wde.zip")},
                                               {QStringLiteral("c.packages.win64"), QStringLiteral("100,w64.zip")},
                                               {QStringLiteral("c.shortcut.win64"), QStringLiteral("7,a,b")}});
    IQCheckListItem *row = pages.addComponent(QStringLiteral("Base"), false);

    QCOMPARE(component->size(false), expected);
    QCOMPARE(row->text(1), QString());
    QCOMPARE(component->sizeText(true, 0), QString::asprintf("%4.0f", expected));
    QCOMPARE(row->text(1), QString::asprintf("%4.0f", expected));
    QCOMPARE(component->sizeText(false, 1), QString::asprintf("%5.1f", expected));
}

void TestProductFiles::sizesOfSubComponentsAndRequiredSize()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    ProductPages pages(product);
    Component *base = addComponent(product, QStringLiteral("Base"), {});
    base->subComponents.prepend(new Component(&product, QStringLiteral("Core"), QString(), QString(),
                                              {{QStringLiteral("core.packages"), QStringLiteral("10,core.zip")}}));
    base->subComponents.prepend(new Component(&product, QStringLiteral("Extras"), QString(), QString(),
                                              {{QStringLiteral("extras.packages"), QStringLiteral("5,extras.zip")}}));
    addComponent(product, QStringLiteral("Docs"), {{QStringLiteral("docs.packages"), QStringLiteral("7")}});
    IQCheckListItem *docsRow = pages.addComponent(QStringLiteral("Docs"), false);
    IQCheckListItem *baseRow = pages.addComponent(QStringLiteral("Base"), true);
    IQCheckListItem *coreRow = pages.addSubComponent(baseRow, QStringLiteral("Core"), true);
    IQCheckListItem *extrasRow = pages.addSubComponent(baseRow, QStringLiteral("Extras"), false);

    product.slotRecalcComponentSizes(nullptr);
    QCOMPARE(baseRow->text(1), QStringLiteral("  10"));
    QCOMPARE(coreRow->text(1), QStringLiteral("  10"));
    QCOMPARE(extrasRow->text(1), QStringLiteral("   5"));
    QCOMPARE(docsRow->text(1), QStringLiteral("   7"));
    // Unchecked top-level components count too.
    QCOMPARE(product.requiredSize(), 17.0);

    extrasRow->setChecked(true);
    product.slotRecalcComponentSizes(extrasRow);
    QCOMPARE(baseRow->text(1), QStringLiteral("  15"));
    QCOMPARE(product.requiredSize(), 22.0);
}

void TestProductFiles::plenkArchiveShowsTheQlnWidget()
{
    Product product(QStringLiteral("p1"), QStringLiteral("QLN"));
    ProductPages pages(product);
    QWidget qln(&pages.page);
    product.qlnWidget = &qln;
    IQCheckListItem *plenk = pages.addComponent(QStringLiteral("QLN PLENK archive"), true);
    IQCheckListItem *other = pages.addComponent(QStringLiteral("Base"), false);
    pages.page.show();

    product.slotRecalcComponentSizes(plenk);
    QVERIFY(qln.isVisible());
    plenk->setChecked(false);
    product.slotRecalcComponentSizes(plenk);
    QVERIFY(!qln.isVisible());
    other->setChecked(true);
    product.slotRecalcComponentSizes(other);
    QVERIFY(!qln.isVisible());
    product.slotRecalcComponentSizes(nullptr);
    QVERIFY(!qln.isVisible());
}

QTEST_MAIN(TestProductFiles)
#include "tst_productfiles.moc"
