/*
 * Tests how a Component sums its size from the numbers in its .packages keys, how Product shows
 * and totals those sizes in the component list, and how prepareFileList collects archive names and
 * counts their files. ProductPages supplies the platform, language and component rows, and their
 * checked state decides which keys count. addComponent prepends each Component to
 * product.components. The file-list tests run on a ProductFixture whose medium holds the archives,
 * whose log captures the run's report and whose scripted boxes answer its message boxes.
 */
#include "engine/product.h"
#include "engine/productrecords.h"
#include "tests/support/productfixture.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"

#include <QtTest>

// Component sizes and the file list of a run.
class TestProductFiles : public QObject
{
    Q_OBJECT

private slots:
    void entriesMatching();
    void componentSize_data();
    void componentSize();
    void componentSizeFollowsTheChoices();
    void sizesOfSubComponentsAndRequiredSize();
    void plenkArchiveShowsTheQlnWidget();
    void fileListOrderAndCounts();
    void fileListFailures();
    void fileListStopsWhenCancelled();

private:
    static Component *addComponent(Product &product, const QString &name, const QMap<QString, QString> &keys)
    {
        auto *component = new Component(&product, name, QStringLiteral("1"), QStringLiteral("0"), keys);
        // Prepending puts the last component added first in product.components.
        product.components.prepend(component);
        return component;
    }
    // Sizes by language (de), platform (win32, win64) and both.
    static const QMap<QString, QString> &baseKeys()
    {
        // A value is an optional size followed by archive names: "x.zip,y.zip" has no size and
        // adds 0, and c.shortcut.win64 is no packages key, so its 7 never counts.
        static const QMap<QString, QString> keys{{QStringLiteral("c.packages"), QStringLiteral("25")},
                                                 {QStringLiteral("c.packages.de"), QStringLiteral("12,de.zip")},
                                                 {QStringLiteral("c.packages.win32"), QStringLiteral("x.zip,y.zip")},
                                                 {QStringLiteral("c.packages.win32.de"), QStringLiteral("1.5,wde.zip")},
                                                 {QStringLiteral("c.packages.win64"), QStringLiteral("100,w64.zip")},
                                                 {QStringLiteral("c.shortcut.win64"), QStringLiteral("7,a,b")}};
        return keys;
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
    // Patterns match the whole key, case-sensitively: neither "c.Packages.win32" nor the longer
    // ".de" key matches here.
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages.win32")).keys(),
             QStringList{QStringLiteral("c.packages.win32")});
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages")).keys(), QStringList{QStringLiteral("c.packages")});
    // "?" stands for exactly one character, here the "d" of "de".
    QCOMPARE(component.entriesMatching(QStringLiteral("*.packages.win32.?e")).value(QStringLiteral("c.packages.win32.de")),
             QStringLiteral("3"));
    // Three keys contain "win32": both lower-case win32 keys and "c.Packages.win32".
    QCOMPARE(component.entriesMatching(QStringLiteral("*win32*")).size(), 3);
}

void TestProductFiles::componentSize_data()
{
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<double>("expected");

    QTest::newRow("nothing chosen: the common keys only") << QStringList() << QStringList() << 25.0;
    // German has the code "de", so 25 + 12 = 37.
    QTest::newRow("a language") << QStringList() << QStringList{"Deutsch"} << 37.0;
    QTest::newRow("a platform without a size field") << QStringList{"win32"} << QStringList() << 25.0;
    // 25 + 12 from de + 0 from win32 + 1.5 from win32.de gives 38.5.
    QTest::newRow("platform and language") << QStringList{"win32"} << QStringList{"Deutsch"} << 38.5;
    // win64 adds its 100, making 138.5, while its shortcut key adds nothing.
    QTest::newRow("two platforms") << QStringList{"win32", "win64"} << QStringList{"Deutsch"} << 138.5;
    QTest::newRow("another language") << QStringList{"win32"} << QStringList{"English"} << 25.0;
}

void TestProductFiles::componentSize()
{
    QFETCH(QStringList, platforms);
    QFETCH(QStringList, languages);
    QFETCH(double, expected);

    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    // Pages pick languages by name, while keys end in the language's code, which these Language
    // objects supply; English's "en" has no key.
    product.languages << new Language(QStringLiteral("Deutsch"), QStringLiteral("1"), QStringLiteral("de"))
                      << new Language(QStringLiteral("English"), QStringLiteral("1"), QStringLiteral("en"));
    ProductPages pages(product);
    // Both platforms are always added, checked only where the row's list names them.
    for (const QString &platform : {QStringLiteral("win32"), QStringLiteral("win64")})
        pages.addPlatform(platform, platforms.contains(platform));
    for (const QString &language : {QStringLiteral("Deutsch"), QStringLiteral("English")})
        pages.addLanguage(language, languages.contains(language));
    const Component *component = addComponent(product, QStringLiteral("Base"), baseKeys());
    IQCheckListItem *row = pages.addComponent(QStringLiteral("Base"), false);

    QCOMPARE(component->size(false), expected);
    QCOMPARE(row->text(1), QString());
    // Computing the size alone leaves column 1 empty, and after sizeText(true, 0) the row holds
    // the same "%4.0f" text, e.g. "  25".
    QCOMPARE(component->sizeText(true, 0), QString::asprintf("%4.0f", expected));
    QCOMPARE(row->text(1), QString::asprintf("%4.0f", expected));
    // Precision 1 uses "%5.1f": 25 gives " 25.0" and 138.5 gives "138.5".
    QCOMPARE(component->sizeText(false, 1), QString::asprintf("%5.1f", expected));
}

void TestProductFiles::componentSizeFollowsTheChoices()
{
    // One page whose choices change between the computations, as a user
    // clicks: every size is that of the choices of the moment.
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    product.languages << new Language(QStringLiteral("Deutsch"), QStringLiteral("1"), QStringLiteral("de"));
    ProductPages pages(product);
    IQCheckListItem *win64 = pages.addPlatform(QStringLiteral("win64"), false);
    IQCheckListItem *win32 = pages.addPlatform(QStringLiteral("win32"), false);
    IQCheckListItem *deutsch = pages.addLanguage(QStringLiteral("Deutsch"), false);
    Component *component = addComponent(product, QStringLiteral("Base"), baseKeys());
    IQCheckListItem *row = pages.addComponent(QStringLiteral("Base"), true);

    // Worked: win64 alone gives 25 + 100 = 125, and unchecking everything brings the size back to
    // 25.
    const struct
    {
        bool win32, win64, deutsch;
        double size;
    } steps[] = {{false, false, false, 25}, {false, false, true, 37}, {true, false, true, 38.5},
                 {true, true, true, 138.5}, {false, true, false, 125}, {false, false, false, 25}};
    for (const auto &step : steps) {
        win32->setChecked(step.win32);
        win64->setChecked(step.win64);
        deutsch->setChecked(step.deutsch);
        // nullptr recomputes from the current check states; requiredSize matches because Base is
        // the only component.
        product.slotRecalcComponentSizes(nullptr);
        QCOMPARE(row->text(1), QString::asprintf("%4.0f", step.size));
        QCOMPARE(component->size(false), step.size);
        QCOMPARE(product.requiredSize(), step.size);
    }
    // Keys changed after a computation count in the next one.
    component->keys[QStringLiteral("c.packages")] = QStringLiteral("30");
    QCOMPARE(component->size(false), 30.0);
    // Any key matching "*.packages" counts, whatever comes before it, so "d.packages" adds 4 for
    // 34.
    component->keys.insert(QStringLiteral("d.packages"), QStringLiteral("4"));
    QCOMPARE(component->size(false), 34.0);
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
    // Base shows only its checked sub-component, Core's 10, while the unchecked Extras row still
    // shows its own 5; the total 17 is 10 plus Docs' 7.
    QCOMPARE(baseRow->text(1), QStringLiteral("  10"));
    QCOMPARE(coreRow->text(1), QStringLiteral("  10"));
    QCOMPARE(extrasRow->text(1), QStringLiteral("   5"));
    QCOMPARE(docsRow->text(1), QStringLiteral("   7"));
    // Unchecked top-level components count too.
    QCOMPARE(product.requiredSize(), 17.0);

    extrasRow->setChecked(true);
    // Checking Extras adds its 5 to Base for 15, and the total becomes 15 + 7 = 22.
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

    // A checked row with this name shows the QLN widget.
    product.slotRecalcComponentSizes(plenk);
    QVERIFY(qln.isVisible());
    plenk->setChecked(false);
    product.slotRecalcComponentSizes(plenk);
    QVERIFY(!qln.isVisible());
    other->setChecked(true);
    // A change to a different row leaves the widget hidden, and a full recomputation does not show
    // it while the archive row is unchecked.
    product.slotRecalcComponentSizes(other);
    QVERIFY(!qln.isVisible());
    product.slotRecalcComponentSizes(nullptr);
    QVERIFY(!qln.isVisible());
}

namespace {

// Yields the directory entry "doc/" plus files − 1 file entries; the counts below show the
// directory entry counted too, so w32.zip built from entries(1) counts 1.
QList<ZipEntry> entries(int files)
{
    QList<ZipEntry> list{{QStringLiteral("doc/"), QByteArray()}};
    for (int n = 1; n < files; ++n)
        list.append({QStringLiteral("doc/file%1.txt").arg(n), QByteArray("x")});
    return list;
}

} // namespace

void TestProductFiles::fileListOrderAndCounts()
{
    ProductFixture fixture;
    const TestMedium &medium = fixture.medium;
    // Six archives in the product folder "tool", each with the entry count given here.
    for (const auto &[name, count] : {std::pair{"common.zip", 120}, {"de.zip", 3}, {"w32.zip", 1}, {"w32de.zip", 2},
                                      {"shared.zip", 4}, {"second.zip", 5}})
        medium.addArchive(QStringLiteral("tool"), QString::fromLatin1(name), entries(count));

    Product &product = fixture.product;
    product.languages << new Language(QStringLiteral("Deutsch"), QStringLiteral("1"), QStringLiteral("de"));
    ProductPages &pages = fixture.pages;
    auto *bar = new IQProgressBar(&pages.page);
    product.progressBar = bar;
    pages.addPlatform(QStringLiteral("win32"), true);
    pages.addLanguage(QStringLiteral("Deutsch"), true);
    addComponent(product, QStringLiteral("Second"),
                 {{QStringLiteral("s.packages"), QStringLiteral("1,shared.zip,second.zip")}});
    // The win64 and fr keys are not chosen and contribute nothing, and the empty names in the
    // win32.de value are skipped.
    addComponent(product, QStringLiteral("Base"),
                 {{QStringLiteral("b.packages"), QStringLiteral("10,common.zip,shared.zip")},
                  {QStringLiteral("b.packages.de"), QStringLiteral("1,de.zip")},
                  {QStringLiteral("b.packages.win32"), QStringLiteral("2,w32.zip")},
                  {QStringLiteral("b.packages.win32.de"), QStringLiteral("3,,w32de.zip,")},
                  {QStringLiteral("b.packages.win64"), QStringLiteral("4,w64.zip")},
                  {QStringLiteral("b.packages.fr"), QStringLiteral("fr.zip,fr2.zip")}});
    pages.addComponent(QStringLiteral("Second"), true);
    pages.addComponent(QStringLiteral("Base"), true);  // shown first

    LogCapture &log = fixture.log;
    QVERIFY(product.prepareFileList());
    // Each archive appears once, in the order first met: shared.zip comes from Base and is not
    // repeated for Second, and no empty name is listed.
    QCOMPARE(product.archives, QStringList({"common.zip", "shared.zip", "de.zip", "w32.zip", "w32de.zip",
                                            "second.zip"}));
    QCOMPARE(product.fileCount, 120 + 4 + 3 + 1 + 2 + 5);
    // 135 is 120 + 4 + 3 + 1 + 2 + 5, with shared.zip counted once, and the progress bar's maximum
    // is set to the same count.
    QCOMPARE(bar->maximum(), product.fileCount);
    const QString text = log.takeNew();
    QVERIFY(text.contains(QStringLiteral("Prepare file list")));
    QVERIFY(text.contains(QStringLiteral("   common.zip ok (120)\n")));
    QVERIFY(text.contains(QStringLiteral("   de.zip ok (3)\n")));
    QVERIFY(text.contains(QStringLiteral("files:  135\n")));
    QCOMPARE(text.count(QStringLiteral("shared.zip")), 1);
}

void TestProductFiles::fileListFailures()
{
    ProductFixture fixture;
    const TestMedium &medium = fixture.medium;
    medium.addArchive(QStringLiteral("tool"), QStringLiteral("good.zip"), entries(2));
    medium.addArchive(QStringLiteral("tool"), QStringLiteral("later.zip"), entries(3));
    // junk.zip is written as plain text beside the medium's archives, so it exists but cannot be
    // read as a zip.
    QDir().mkpath(medium.root() + QStringLiteral("products/tool"));
    QFile junk(medium.root() + QStringLiteral("products/tool/junk.zip"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("no zip at all");
    junk.close();

    Product &product = fixture.product;
    ProductPages &pages = fixture.pages;
    addComponent(product, QStringLiteral("Base"),
                 {{QStringLiteral("b.packages"), QStringLiteral("1,missing.zip,junk.zip,good.zip")}});
    addComponent(product, QStringLiteral("Later"), {{QStringLiteral("l.packages"), QStringLiteral("1,later.zip")}});
    pages.addComponent(QStringLiteral("Later"), true);
    pages.addComponent(QStringLiteral("Ghost"), true);
    pages.addComponent(QStringLiteral("Base"), true);

    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1);
    // The unknown "Ghost" row makes the result false, but the walk goes on to the remaining
    // components.
    QVERIFY(!product.prepareFileList());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("  'Ghost'\ndoes not exist! (selected Component)\n"));
    // The missing archive stays listed: the copy step reports it again.
    QCOMPARE(product.archives, QStringList({"missing.zip", "junk.zip", "good.zip", "later.zip"}));
    // 5 is good.zip's 2 plus later.zip's 3; the missing and broken archives add nothing.
    QCOMPARE(product.fileCount, 5);
    const QString text = log.takeNew();
    QVERIFY(text.contains(QStringLiteral("   missing.zip does not exist!\n")));
    QVERIFY(text.contains(QStringLiteral("   junk.zip    Not a valid zip file!\n")));
    QVERIFY(text.contains(QStringLiteral("\n Selected component: Ghost\n")));
}

void TestProductFiles::fileListStopsWhenCancelled()
{
    ProductFixture fixture;
    const TestMedium &medium = fixture.medium;
    medium.addArchive(QStringLiteral("tool"), QStringLiteral("a.zip"), entries(2));
    Product &product = fixture.product;
    ProductPages &pages = fixture.pages;
    addComponent(product, QStringLiteral("A"), {{QStringLiteral("a.packages"), QStringLiteral("1,a.zip")}});
    addComponent(product, QStringLiteral("B"), {{QStringLiteral("b.packages"), QStringLiteral("1,b.zip")}});
    pages.addComponent(QStringLiteral("B"), true);
    pages.addComponent(QStringLiteral("A"), true);
    // A stale list from before, which the walk must clear.
    product.archives = QStringList{QStringLiteral("old.zip")};

    // A cancel confirmed during the first component's box ends the walk.
    pages.addComponent(QStringLiteral("Ghost"), true);
    // The answerer is global, and it marks the product cancelled as soon as the box about Ghost
    // comes up.
    setBoxAnswerer([&product](const BoxRequest &) {
        product.cancelled = true;
        return 1;
    });
    LogCapture &log = fixture.log;
    QVERIFY(!product.prepareFileList());
    // Neither old.zip nor a.zip is listed, so the walk stopped before taking any component's
    // archives.
    QCOMPARE(product.archives, QStringList());
    QCOMPARE(product.fileCount, 0);
    // Reset so no later box in this process is answered by the lambda above.
    setBoxAnswerer({});
    QVERIFY(log.takeNew().contains(QStringLiteral("files:  0\n")));
}

QTEST_MAIN(TestProductFiles)
#include "tst_productfiles.moc"
