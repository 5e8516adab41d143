/*
 * Qt Test suite for the installer wizard dialog Form1, where each test builds its own Form1 after
 * initTestCase has set the Fusion style. It checks what construction sets: names, window title,
 * page title and font, sizes, and a single page. It checks that page0's four direct-child labels
 * get their background pictures only once painted, and that backgroundPixmap returns the build's
 * skin images with the plain colour to the right of the art. It also checks the palette for each
 * skin and colour group, before and after applySkinPalette.
 */
#include "images/backgrounds.h"
#include "images/installercolours.h"
#include "wizard/form1.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>

// Lets QPalette::ColorGroup be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(QPalette::ColorGroup)

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void backgroundLabels();
    void backgroundPixmap_data();
    void backgroundPixmap();
    void palette_data();
    void palette();
};

void TestForm1::initTestCase()
{
    // The style is set once, before any Form1 exists, so every test runs against the same Fusion
    // style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestForm1::construction()
{
    Form1 form;
    QCOMPARE(form.objectName(), QString("Form1"));
    // The temporary shows that a name passed to the constructor replaces the default object name
    // "Form1".
    QCOMPARE(Form1(nullptr, "ZERNInstallerDialog").objectName(), QString("ZERNInstallerDialog"));
    QCOMPARE(form.windowTitle(), QString("ZERN Installer"));
    QCOMPARE(form.pageCount(), 1);
    QCOMPARE(form.page(0), form.page0);
    QCOMPARE(form.page0->objectName(), QString("page0"));
    QCOMPARE(form.title(form.page0), QString("Products"));
    QCOMPARE(form.titleFont().family(), QString("Arial"));
    QCOMPARE(form.titleFont().pointSize(), 17);
    QCOMPARE(form.titleFont().weight(), QFont::Bold);
    // Only the width has a minimum (763); the height minimum is 0, while the starting size is at
    // least 835 by 584.
    QCOMPARE(form.minimumSize(), QSize(763, 0));
    QVERIFY(form.width() >= 835);
    QVERIFY(form.height() >= 584);
}

void TestForm1::backgroundLabels()
{
    Form1 form;
    // Only direct children are taken, so labels nested deeper in page0 are left out; findChildren
    // returns them in creation order.
    const QList<QLabel *> labels = form.page0->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QLabel *label : labels)
        names << label->objectName();
    // In creation order, each later one above the earlier ones.
    QCOMPARE(names, (QStringList{"pixmapLabel1_2", "pixmapLabel4_3_2", "pixmapLabel1", "pixmapLabel1_3"}));
    // A label's picture is drawn when the label is first painted (here into
    // an image).
    for (QLabel *label : labels)
        QVERIFY(label->pixmap().isNull());
    // Rendering the whole form into a pixmap paints every label, which is what fills in their
    // pictures.
    form.grab();

    // Each entry pairs a label with the skin whose background it must show and its width; all sit
    // at the page origin and are 493 high, and only the skin 3 label is wider, at 823.
    const struct
    {
        QLabel *label;
        int skin;
        int width;
    } expected[] = {{form.pixmapLabel1_2, 2, 751},
                    {form.pixmapLabel4_3_2, 0, 751},
                    {form.pixmapLabel1, 1, 751},
                    {form.pixmapLabel1_3, 3, 823}};
    for (const auto &e : expected) {
        QCOMPARE(e.label->geometry(), QRect(0, 0, e.width, 493));
        QVERIFY(e.label->hasScaledContents());
        // Comparing as images checks the pixels rather than whether the two pixmaps are the same
        // object.
        QCOMPARE(e.label->pixmap().toImage(), form.backgroundPixmap(e.skin).toImage());
    }
}

void TestForm1::backgroundPixmap_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("width");
    // Skins outside 0 to 3 give a null pixmap, marked here by width 0.
    QTest::newRow("-1: none") << -1 << 0;
    QTest::newRow("0: plain") << 0 << 751;
    QTest::newRow("1") << 1 << 1024;
    QTest::newRow("2") << 2 << 1024;
    QTest::newRow("3") << 3 << 1024;
    QTest::newRow("4: none") << 4 << 0;
}

void TestForm1::backgroundPixmap()
{
    QFETCH(int, skin);
    QFETCH(int, width);
    Form1 form;
    const QPixmap picture = form.backgroundPixmap(skin);
    if (width == 0) {
        QVERIFY(picture.isNull());
        return;
    }
    // Both sides are converted to RGB32, so a difference in pixel format alone cannot fail the
    // comparison.
    QCOMPARE(picture.size(), QSize(width, 493));
    // The picture the build drew is the one the code draws.
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
             skinBackground(skin).convertToFormat(QImage::Format_RGB32));

    // The art stays on the left; where the page widgets lie the picture is
    // the skin's plain background colour.
    const QImage image = picture.toImage();
    // Skin 0's page area is white; every other skin uses installerDark.
    const QColor plain = skin == 0 ? QColor(Qt::white) : installerDark;
    const int pageLeft = skin == 0 ? 280 : 455;
    // Samples every 37th column from the page edge and every 29th row, for example x = 455, 492, …
    // up to 1010 for skins 1 to 3; skin 3 starts at y = 52, leaving its top band unchecked.
    for (int x = pageLeft; x < width; x += 37)
        for (int y = skin == 3 ? 52 : 0; y < 493; y += 29)
            QCOMPARE(image.pixelColor(x, y), plain);
    // The point (60, 300) lies in the art on the left, so it must differ from the plain colour,
    // which shows the picture is not one flat fill.
    QVERIFY(image.pixelColor(60, 300) != plain);
}

void TestForm1::palette_data()
{
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("skin");
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QColor>("windowText");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("buttonText");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("midlight");

    // Each row gives the applied flag, skin and group, then the expected WindowText, Text,
    // ButtonText, Window, Base, Highlight and Midlight colours.
    const QColor white(255, 255, 255), black(0, 0, 0), grey(128, 128, 128), navy(0, 0, 128);
    const QColor blue = installerBlue, dark = installerDark;
    QTest::newRow("designer look, active")
        << false << 0 << QPalette::Active << white << white << white << black << black << navy << white;
    QTest::newRow("designer look, disabled")
        << false << 0 << QPalette::Disabled << grey << grey << grey << black << black << navy << white;
    // For the plain skin only Midlight changes with the group: (14, 142, 222) when active, (0,
    // 134, 217) otherwise.
    QTest::newRow("plain, active")
        << true << 0 << QPalette::Active << blue << blue << white << white << white << blue << QColor(14, 142, 222);
    QTest::newRow("plain, inactive")
        << true << 0 << QPalette::Inactive << blue << blue << white << white << white << blue << QColor(0, 134, 217);
    QTest::newRow("plain, disabled")
        << true << 0 << QPalette::Disabled << grey << grey << grey << white << white << blue << QColor(0, 134, 217);
    QTest::newRow("skin 1, active")
        << true << 1 << QPalette::Active << white << white << dark << dark << dark << blue << white;
    QTest::newRow("skin 3, inactive")
        << true << 3 << QPalette::Inactive << white << white << dark << dark << dark << blue << white;
    QTest::newRow("skin 2, disabled")
        << true << 2 << QPalette::Disabled << grey << grey << grey << dark << dark << blue << white;
    // Any skin other than 0, even one with no picture, gets the dark palette.
    QTest::newRow("unknown skin 7 counts as a skin")
        << true << 7 << QPalette::Active << white << white << dark << dark << dark << blue << white;
}

void TestForm1::palette()
{
    QFETCH(bool, applied);
    QFETCH(int, skin);
    QFETCH(QPalette::ColorGroup, group);
    Form1 form;
    if (applied)
        form.applySkinPalette(skin);
    const QPalette palette = form.palette();
    // QTEST compares the value with the current data row's column of that name.
    QTEST(palette.color(group, QPalette::WindowText), "windowText");
    QTEST(palette.color(group, QPalette::Text), "text");
    QTEST(palette.color(group, QPalette::ButtonText), "buttonText");
    QTEST(palette.color(group, QPalette::Window), "window");
    QTEST(palette.color(group, QPalette::Base), "base");
    QTEST(palette.color(group, QPalette::Highlight), "highlight");
    QTEST(palette.color(group, QPalette::Midlight), "midlight");
    // Children wear the dialog's colours.
    QCOMPARE(form.page0->palette().color(group, QPalette::Window), palette.color(group, QPalette::Window));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
