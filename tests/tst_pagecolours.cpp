#include "boxes/mainwidget.h"
#include "engine/product.h"
#include "images/installercolours.h"
#include "images/stepicons.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testmedium.h"
#include "tests/support/wizardfixture.h"
#include "widgets/installerstyle.h"
#include "widgets/iqcheckbox.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"
#include "widgets/iqscrollview.h"
#include "widgets/logviewer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QtTest>

// What a user must be able to read on the pages in every skin, looked at in
// the pages as the wizard renders them offscreen: the QLN Plenk directory
// fields and their labels, the details page's radio buttons, the lists', the
// live log's and the log viewer's scroll bars, the idle progress bar, fields
// and lists marked wrong, the buttons' and list headers' labels, the frames
// of the fields and the focus of the products' check boxes.
class TestPageColours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void qlnFields_data() { skins(); }
    void qlnFields();
    void radioButtons_data() { skins(); }
    void radioButtons();
    void listScrollBar_data() { skins(); }
    void listScrollBar();
    void idleProgressBar_data() { skins(); }
    void idleProgressBar();
    void logScrollBars_data() { skins(); }
    void logScrollBars();
    void viewerScrollBars_data() { skins(); }
    void viewerScrollBars();
    void markedFields_data() { skins(); }
    void markedFields();
    void buttonLabels_data() { skins(); }
    void buttonLabels();
    void fieldFrames_data();
    void fieldFrames();
    void productFocusFrame_data() { skins(); }
    void productFocusFrame();
    void productsScrollBar_data() { skins(); }
    void productsScrollBar();
    void focusMarks_data();
    void focusMarks();
    void firstPageShowsItsFocus_data() { skins(); }
    void firstPageShowsItsFocus();
    void failedStepMark_data() { skins(); }
    void failedStepMark();
    void treeArrows_data() { skins(); }
    void treeArrows();
    void attachListFitsItsPage_data() { skins(); }
    void attachListFitsItsPage();

private:
    // The four skins, with the plain colour of their pages.
    static void skins();
    // The wizard of the medium in the skin of the running row, shown, on
    // the page of that name.
    std::unique_ptr<Wizard> showPage(const QString &name, const QString &toolSettings = QString());
    // The same for the medium's configuration `configText`.
    std::unique_ptr<Wizard> showConfiguredPage(const QString &configText, const QString &name);
    // Marks the widget as page validation marks a field it refuses.
    void markWrong(QWidget *widget);

    std::unique_ptr<TestMedium> m_medium;
    std::unique_ptr<ScriptedBoxes> m_boxes;
    // The texts of the boxes a test shows on purpose.
    QStringList m_expectedBoxes;
};

namespace {

// A QLN product whose Plenk archive is on (so its directory fields show),
// with more components than its list shows at once, and a product with the
// start-menu widgets.
const char *config =
    "[header]\r\n"
    "version = 0.14\r\n"
    "skintype = %1\r\n"
    "[products]\r\n"
    "p1 = QLN Plenk\r\n"
    "p2 = Tool\r\n"
    "[productdefaults]\r\n"
    "globalinstalldir.win32 = /opt/zern\r\n"
    "globalinstalldir.win64 = /opt/zern\r\n"
    "[p1.win]\r\n"
    "installdir = QLN\r\n"
    "platforms = win32\r\n"
    "performspecialcheck = qln,,,,,,\r\n"
    "defaultdir1 = ZRIVAR(INSTALLDIR)/plenk_admin\r\n"
    "defaultdir2 = ZRIVAR(INSTALLDIR)/plenk_designer\r\n"
    "component1 = Plenk Archive,1,0\r\n"
    "%2"
    "[p2.win]\r\n"
    "installdir = Tool\r\n"
    "platforms = win32\r\n"
    "shortcut1 = Start menu,1\r\n"
    "component1 = Core,1,1\r\n"
    "%3";

// Relative luminance and contrast ratio as the accessibility guidelines
// define them: 1 for equal colours, 21 for black on white.
double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of `area` in the image that stand out from `background` by
// at least `ratio`.
int pixelsStandingOut(const QImage &image, const QRect &area, const QColor &background, double ratio)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            count += contrast(image.pixelColor(x, y), background) >= ratio;
    return count;
}

// `rect` of `widget` in the coordinates of `top`.
QRect mapped(const QWidget *widget, const QRect &rect, const QWidget *top)
{
    return QRect(widget->mapTo(top, rect.topLeft()), rect.size());
}

// The colour most pixels of `area` have.
QColor commonestColour(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return QColor::fromRgb(commonest);
}

// The area of one part of the scroll bar drawn with `option`.
QRect partOf(const QScrollBar *bar, const QStyleOptionSlider &option, QStyle::SubControl part)
{
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Whether the handle in the image of the bar stands out from the trough,
// the groove's own colour, by its fill or by the line across each end
// where it meets the groove. The line the whole bar has beside the view
// does not count.
bool handleStandsOut(const QImage &image, const QScrollBar *bar, const QStyleOptionSlider &option)
{
    const QRect before = partOf(bar, option, QStyle::SC_ScrollBarSubPage);
    const QRect after = partOf(bar, option, QStyle::SC_ScrollBarAddPage);
    const QRect groove = before.width() * before.height() > after.width() * after.height() ? before : after;
    const QColor trough = commonestColour(image, groove);
    const bool vertical = bar->orientation() == Qt::Vertical;
    const auto standingOut = [&](const QRect &area) {
        int count = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                const QPoint inGroove = vertical ? QPoint(x, groove.center().y()) : QPoint(groove.center().x(), y);
                count += contrast(pixel, trough) >= 3 && contrast(pixel, image.pixelColor(inGroove)) >= 1.5;
            }
        }
        return count;
    };
    const QRect handle = partOf(bar, option, QStyle::SC_ScrollBarSlider);
    const int thickness = vertical ? handle.width() : handle.height();
    bool endsShow = true;
    if (!before.isEmpty())
        endsShow &= standingOut(vertical ? QRect(handle.left(), handle.top() - 1, thickness, 1)
                                         : QRect(handle.left() - 1, handle.top(), 1, thickness)) >= thickness - 2;
    if (!after.isEmpty())
        endsShow &= standingOut(vertical ? QRect(handle.left(), handle.bottom() + 1, thickness, 1)
                                         : QRect(handle.right() + 1, handle.top(), 1, thickness)) >= thickness - 2;
    return endsShow || standingOut(handle) >= handle.width() * handle.height() / 2;
}

// Why the scroll bar does not read beside a view of colour `viewColour`:
// the bar must stand out from the view, its handle from the trough, and
// each arrow from its button. Empty when it reads.
QString scrollBarFault(QScrollBar *bar, const QColor &viewColour)
{
    const QImage image = bar->grab().toImage();
    if (pixelsStandingOut(image, image.rect(), viewColour, 1.3) <= image.width() * image.height() / 2)
        return QStringLiteral("the bar does not stand out from its view");
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    if (!handleStandsOut(image, bar, option))
        return QStringLiteral("the handle does not stand out from the trough");
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        const QRect inside = partOf(bar, option, arrow).adjusted(2, 2, -2, -2);
        const QColor fill = image.pixelColor(inside.topLeft());
        if (pixelsStandingOut(image, inside, fill, 2) < 8)
            return QStringLiteral("an arrow does not show");
    }
    return QString();
}

// The pixels that differ between the two images of one widget, and that
// stand out by at least 3:1 from what was there before: a mark that shows.
int pixelsMarked(const QImage &before, const QImage &after)
{
    int count = 0;
    for (int x = 0; x < after.width(); ++x)
        for (int y = 0; y < after.height(); ++y)
            count += after.pixel(x, y) != before.pixel(x, y)
                && contrast(after.pixelColor(x, y), before.pixelColor(x, y)) >= 3;
    return count;
}

// Appends lines to the log until it is longer and wider than its view.
void appendLongLines(QPlainTextEdit *log)
{
    const int lineCount = log->height() / log->fontMetrics().lineSpacing() + 10;
    const QString filler(log->width() / log->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 10, QLatin1Char('x'));
    for (int n = 0; n < lineCount; ++n)
        log->appendPlainText(QStringLiteral("Line %1 of the log, wider than the view: ").arg(n) + filler);
}

// Fills `log` with more and longer lines than it shows, and checks that both
// its scroll bars stand out from it and from their troughs.
void checkScrollBarsOfALongLog(QPlainTextEdit *log)
{
    appendLongLines(log);
    for (QScrollBar *bar : {log->verticalScrollBar(), log->horizontalScrollBar()}) {
        QTRY_VERIFY(bar->isVisible());
        const QString fault = scrollBarFault(bar, log->palette().color(QPalette::Base));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

} // namespace

void TestPageColours::initTestCase()
{
    useInstallerStyle();
}

void TestPageColours::init()
{
    m_medium = std::make_unique<TestMedium>();
    setUpWizardSession(*m_medium);
    m_boxes = std::make_unique<ScriptedBoxes>();
}

void TestPageColours::cleanup()
{
    QCOMPARE(m_boxes->texts(), m_expectedBoxes);
    m_expectedBoxes.clear();
    m_boxes.reset();
    setMainWidget(nullptr);
    tearDownWizardSession();
    m_medium.reset();
}

void TestPageColours::skins()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QColor>("pageColour");
    QTest::newRow("no skin") << 0 << QColor(Qt::white);
    QTest::newRow("skin 1") << 1 << installerDark;
    QTest::newRow("skin 2") << 2 << installerDark;
    QTest::newRow("skin 3: 70-pixel lists") << 3 << installerDark;
}

std::unique_ptr<Wizard> TestPageColours::showPage(const QString &name, const QString &toolSettings)
{
    QFETCH(int, skin);
    QString components;
    for (int n = 2; n <= 12; ++n)
        components += QStringLiteral("component%1 = Part %1,0,0\r\n").arg(n);
    return showConfiguredPage(QString::fromLatin1(config).arg(skin).arg(components, toolSettings), name);
}

std::unique_ptr<Wizard> TestPageColours::showConfiguredPage(const QString &configText, const QString &name)
{
    m_medium->writeConfig(configText);
    auto wizard = std::make_unique<Wizard>();
    ZERNInstallerDialog &dialog = *wizard->dialog;
    if (!dialog.isUsable())
        return nullptr;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return nullptr;
    QWidget *page = pageNamed(dialog, name);
    if (!page)
        return nullptr;
    dialog.WizardBase::showPage(page);
    QCoreApplication::processEvents();
    return wizard;
}

void TestPageColours::qlnFields()
{
    // Text and selection both stand out from the field, and the labels
    // show their texts whole.
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Components_QLNPlenk"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    const Product *product = dialog.products().at(0);
    QVERIFY(product->qlnWidget->isVisible());
    const QImage image = dialog.grab().toImage();
    for (const QLineEdit *edit : {product->defaultDir1Edit, product->defaultDir2Edit}) {
        const QPalette palette = edit->palette();
        QVERIFY(contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= 4.5);
        QVERIFY(contrast(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)) >= 4.5);
        QVERIFY(palette.color(QPalette::Highlight) != palette.color(QPalette::Base));
        const QRect inside = mapped(edit, edit->rect().adjusted(4, 4, -4, -4), &dialog);
        QVERIFY2(pixelsStandingOut(image, inside, palette.color(QPalette::Base), 3) > 50, qPrintable(edit->text()));
    }

    const auto *title = dialog.findChild<QLabel *>(QStringLiteral("LAB_DIR_QLN_ADM_QLNPlenk"));
    const auto *adminLabel = dialog.findChild<QLabel *>(QStringLiteral("LAB_DIR_QLN_ADM2_QLNPlenk"));
    const auto *designerLabel = dialog.findChild<QLabel *>(QStringLiteral("LAB_DIR_QLN_DES_QLNPlenk"));
    QVERIFY(title && adminLabel && designerLabel);
    for (const QLabel *label : {adminLabel, designerLabel})
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    QCOMPARE(designerLabel->width(), adminLabel->width());
    // The fields take the rest of the group title's width.
    for (const QLineEdit *edit : {product->defaultDir1Edit, product->defaultDir2Edit}) {
        QCOMPARE(edit->x(), adminLabel->x() + adminLabel->width());
        QCOMPARE(edit->x() + edit->width(), title->x() + title->width());
    }
}

void TestPageColours::radioButtons()
{
    // The buttons lie whole inside their group, each circle inside its
    // button, and each circle's ring stands out from the page.
    QFETCH(QColor, pageColour);
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Page_Details_Tool"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    const QImage image = dialog.grab().toImage();
    const auto *group = dialog.findChild<QGroupBox *>(QStringLiteral("GBOX_FOLDERTool"));
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("LAB_FOLDER_Tool"));
    QVERIFY(group && label);
    // The group ends 5 pixels above its label, as wide as the label and at
    // least as high.
    QCOMPARE(group->y() + group->height(), label->y() - 5);
    QCOMPARE(group->x(), label->x());
    QCOMPARE(group->width(), label->width());
    QVERIFY(group->height() >= label->height());
    for (const char *name : {"RB1_FOLDER_Tool", "RB2_FOLDER_Tool"}) {
        const auto *button = dialog.findChild<QRadioButton *>(QString::fromLatin1(name));
        QVERIFY(button);
        QVERIFY2(group->contentsRect().contains(button->geometry()), name);
        QVERIFY2(button->height() >= button->sizeHint().height(), name);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect circle = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        QVERIFY2(button->rect().contains(circle), name);
        // A control's ring needs 3:1 on what is behind it.
        QVERIFY2(pixelsStandingOut(image, mapped(button, circle, &dialog), pageColour, 3) >= circle.width(), name);
    }
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("RB1_FOLDER_Tool"))->isChecked());
}

void TestPageColours::listScrollBar()
{
    // The components list scrolls; its scroll bar stands out from the list,
    // and its arrows from the bar.
    QFETCH(int, skin);
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Components_QLNPlenk"));
    QVERIFY(wizard);
    const IQListView *list = wizard->dialog->products().at(0)->componentView;
    QCOMPARE(list->height(), skin == 3 ? 70 : 170);
    QScrollBar *bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    const QString fault = scrollBarFault(bar, list->palette().color(QPalette::Base));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPageColours::idleProgressBar()
{
    // Before a run the bar shows its frame.
    QFETCH(QColor, pageColour);
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Page_Progress_Tool"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    const QImage image = dialog.grab().toImage();
    const IQProgressBar *bar = dialog.products().at(1)->progressBar;
    const QRect topEdge = mapped(bar, QRect(0, 0, bar->width(), 2), &dialog);
    QVERIFY(pixelsStandingOut(image, topEdge, pageColour, 1.5) >= bar->width() / 2);
}

void TestPageColours::markWrong(QWidget *widget)
{
    const QString text = QStringLiteral("Wrong: ") + widget->objectName();
    m_boxes->answer(0);
    m_expectedBoxes << text;
    ZERNInstallerDialog::fieldError(widget, text);
    QCoreApplication::processEvents();
}

void TestPageColours::logScrollBars()
{
    // A log longer and wider than its view scrolls both ways; the bars
    // stand out from the log and their arrows from the bars.
    const std::unique_ptr<Wizard> wizard =
        showPage(QStringLiteral("_Page_Progress_Tool"), QStringLiteral("show_progresslog = 1\r\n"));
    QVERIFY(wizard);
    QPlainTextEdit *log = wizard->dialog->products().at(1)->logView;
    QVERIFY(log->isVisible());
    checkScrollBarsOfALongLog(log);
}

void TestPageColours::viewerScrollBars()
{
    // The log viewer wears the wizard's skin; a log longer and wider than
    // the viewer scrolls both ways, and its bars read as the live log's do.
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("page0"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    setMainWidget(&dialog);
    showLogViewer(&dialog);
    auto *viewer = dialog.findChild<QWidget *>(QStringLiteral("MainLogfile"));
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto *log = viewer->findChild<QPlainTextEdit *>(QStringLiteral("TxtBrowser"));
    QVERIFY(log);
    QCOMPARE(log->palette().color(QPalette::Base), dialog.palette().color(QPalette::Base));
    checkScrollBarsOfALongLog(log);
}

void TestPageColours::markedFields()
{
    // A field and a list marked wrong show their texts and the lists their
    // check boxes on the red mark.
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Components_QLNPlenk"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    const Product *product = dialog.products().at(0);
    QLineEdit *edit = product->installDirEdit;
    IQListView *list = product->componentView;
    markWrong(edit);
    markWrong(list);
    const QColor red(255, 0, 0);
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), red);
    QCOMPARE(list->palette().color(QPalette::Active, QPalette::Base), red);

    const QImage field = edit->grab().toImage();
    QVERIFY(pixelsStandingOut(field, field.rect().adjusted(4, 4, -4, -4), red, 3) > 50);

    const QImage image = list->viewport()->grab().toImage();
    const QTreeWidgetItem *item = list->topLevelItem(0);
    const QRect row = list->visualItemRect(item);
    const QRect box = list->checkBoxRect(item);
    QVERIFY(!box.isEmpty());
    // The row's text lies right of its check box.
    const QRect text(box.right() + 4, row.top(), row.width() / 2, row.height());
    QVERIFY2(pixelsStandingOut(image, text, red, 3) > 30, "the item's text does not show");
    // The box's frame: its top edge; and the tick of a box that is on.
    QVERIFY2(pixelsStandingOut(image, QRect(box.left(), box.top(), box.width(), 2), red, 3) >= box.width() / 2,
             "the check box does not show");
    IQCheckListItem *checked = IQCheckListItem::fromItem(list->topLevelItem(1));
    checked->setChecked(true);
    const QRect tick = list->checkBoxRect(checked).adjusted(3, 3, -3, -3);
    const QImage ticked = list->viewport()->grab().toImage();
    QVERIFY2(pixelsStandingOut(ticked, tick, red, 3) >= tick.width(), "the tick does not show");
}

void TestPageColours::buttonLabels()
{
    // A button's and a list header's label stand out from the face they are
    // drawn on as a text must.
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Components_QLNPlenk"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    const Product *product = dialog.products().at(0);
    QPushButton *button = product->installDirButton;
    const QImage face = button->grab().toImage();
    const QColor buttonFace = commonestColour(face, face.rect().adjusted(3, 3, -3, -3));
    const QColor label = button->palette().color(QPalette::ButtonText);
    QVERIFY2(contrast(label, buttonFace) >= 4.5, qPrintable(buttonFace.name()));
    QVERIFY(pixelsStandingOut(face, face.rect().adjusted(3, 3, -3, -3), buttonFace, 4.5) > 20);

    QHeaderView *header = product->componentView->header();
    const QImage headerImage = header->grab().toImage();
    const QColor headerFace = commonestColour(headerImage, headerImage.rect());
    QVERIFY2(contrast(header->palette().color(QPalette::ButtonText), headerFace) >= 4.5,
             qPrintable(headerFace.name()));
}

void TestPageColours::fieldFrames_data()
{
    // Without a skin the white fields read by their fill on the page.
    QTest::addColumn<int>("skin");
    QTest::addColumn<QColor>("pageColour");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    for (int skin = 1; skin <= 3; ++skin) {
        QTest::addRow("skin %d, directory", skin)
            << skin << installerDark << QStringLiteral("_Components_QLNPlenk") << QStringLiteral("LE_DIR_QLNPlenk");
        QTest::addRow("skin %d, start menu", skin)
            << skin << installerDark << QStringLiteral("_Page_Details_Tool") << QStringLiteral("LB_PROGFOLDER_Tool");
        QTest::addRow("skin %d, startup folder", skin)
            << skin << installerDark << QStringLiteral("_Page_Details_Tool") << QStringLiteral("LE1_FOLDER_Tool");
    }
}

void TestPageColours::fieldFrames()
{
    // A field without the focus shows its frame on the page.
    QFETCH(QColor, pageColour);
    QFETCH(QString, page);
    QFETCH(QString, field);
    const std::unique_ptr<Wizard> wizard = showPage(page);
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    auto *widget = dialog.findChild<QWidget *>(field);
    QVERIFY(widget);
    QVERIFY(!widget->hasFocus());
    const QImage image = widget->grab().toImage();
    const int width = image.width();
    const int top = pixelsStandingOut(image, QRect(0, 0, width, 2), pageColour, 3);
    const int bottom = pixelsStandingOut(image, QRect(0, image.height() - 2, width, 2), pageColour, 3);
    QVERIFY2(top >= width / 2 && bottom >= width / 2, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
}

void TestPageColours::productFocusFrame()
{
    // The product's check box that has the keyboard's focus shows it by a
    // frame around its text that stands out from the panel.
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("page0"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    IQCheckBox *box = dialog.products().at(1)->productCheckBox;
    const QColor panel = box->palette().color(box->backgroundRole());
    const QImage before = box->grab().toImage();
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    const QImage after = box->grab().toImage();
    int changed = 0;
    for (int x = 0; x < after.width(); ++x)
        for (int y = 0; y < after.height(); ++y)
            changed += after.pixel(x, y) != before.pixel(x, y)
                && contrast(after.pixelColor(x, y), panel) >= 3;
    QVERIFY2(changed >= box->fontMetrics().horizontalAdvance(box->text()), qPrintable(QString::number(changed)));
}

void TestPageColours::productsScrollBar()
{
    // With more products than the page shows at once, its scroll bar is the
    // only sign of the others: it reads on the view as the lists' bars do.
    QFETCH(int, skin);
    QString text = QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = %1\r\n[products]\r\n").arg(skin);
    QString sections;
    for (int n = 1; n <= 8; ++n) {
        text += QStringLiteral("p%1 = Product %1\r\n").arg(n);
        sections += QStringLiteral("[p%1.win]\r\ninstalldir = P%1\r\nplatforms = win32\r\ncomponent1 = Core,1,1\r\n")
                        .arg(n);
    }
    text += QStringLiteral("[productdefaults]\r\n"
                           "globalinstalldir.win32 = /opt/zern\r\n"
                           "globalinstalldir.win64 = /opt/zern\r\n")
        + sections;
    const std::unique_ptr<Wizard> wizard = showConfiguredPage(text, QStringLiteral("page0"));
    QVERIFY(wizard);
    auto *view = wizard->dialog->page0->findChild<IQScrollView *>(QStringLiteral("page0"));
    QVERIFY(view);
    QScrollBar *bar = view->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    const QString fault = scrollBarFault(bar, view->viewport()->palette().color(view->viewport()->backgroundRole()));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPageColours::focusMarks_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    const QString components = QStringLiteral("_Components_QLNPlenk");
    const QString details = QStringLiteral("_Page_Details_Tool");
    const std::pair<QString, QString> controls[] = {
        {components, QStringLiteral("LV_Component_QLNPlenk")}, {components, QStringLiteral("LV_PLAT_QLNPlenk")},
        {QStringLiteral("_Components_Tool"), QStringLiteral("LV_Language_Tool")},
        {details, QStringLiteral("LV_Shortcut_Tool")},         {details, QStringLiteral("RB1_FOLDER_Tool")},
        {details, QStringLiteral("RB2_FOLDER_Tool")},
    };
    for (int skin = 0; skin <= 3; ++skin)
        for (const auto &[page, name] : controls)
            QTest::addRow("skin %d, %s", skin, qPrintable(name)) << skin << page << name;
}

void TestPageColours::focusMarks()
{
    // A control that the keyboard gives the focus to shows it by a mark
    // that stands out by 3:1 from what it is drawn on; a radio button's
    // circle looks as it does without the focus.
    QFETCH(QString, page);
    QFETCH(QString, name);
    const std::unique_ptr<Wizard> wizard = showPage(page, QStringLiteral("language1 = English,1,en\r\n"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    auto *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control && control->isVisible());
    // The control as the page shows it, on what lies behind it.
    auto *list = qobject_cast<IQListView *>(control);
    QWidget *drawn = list ? list->viewport() : control;
    const auto shown = [&] { return dialog.grab().toImage().copy(mapped(drawn, drawn->rect(), &dialog)); };
    const QImage before = shown();
    dialog.setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    const QImage after = shown();
    const int marked = pixelsMarked(before, after);
    if (list) {
        QVERIFY2(marked >= list->viewport()->width(), qPrintable(QString::number(marked)));
        return;
    }
    auto *button = qobject_cast<QRadioButton *>(control);
    QVERIFY(button);
    const QString label = button->text().remove(QLatin1Char('&'));
    QVERIFY2(marked >= button->fontMetrics().horizontalAdvance(label), qPrintable(QString::number(marked)));
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect circle = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    QCOMPARE(after.copy(circle), before.copy(circle));
}

void TestPageColours::firstPageShowsItsFocus()
{
    // From the start the button with the focus shows it, before any key.
    QFETCH(int, skin);
    m_medium->writeConfig(QString::fromLatin1(config).arg(skin).arg(QString(), QString()));
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.currentPage(), dialog.page0);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    auto *button = qobject_cast<QPushButton *>(focus);
    QVERIFY2(button, focus->metaObject()->className());
    const QImage focused = button->grab().toImage();
    button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    const int marked = pixelsMarked(unfocused, focused);
    QVERIFY2(marked >= button->width(), qPrintable(button->objectName() + QLatin1Char(' ') + QString::number(marked)));
}

void TestPageColours::failedStepMark()
{
    // The red cross of a failed step stands out from the step list; on the
    // dark lists of the skins it is the cross as it always was.
    QFETCH(int, skin);
    const std::unique_ptr<Wizard> wizard = showPage(QStringLiteral("_Page_Progress_Tool"));
    QVERIFY(wizard);
    Product *product = wizard->dialog->products().at(1);
    QListWidget *steps = product->stepList;
    steps->clear();
    product->addInstallStep(QStringLiteral("Install files."));
    product->setInstallStepState(1, StepState::Failed);
    QCoreApplication::processEvents();
    const QColor ground = steps->palette().color(QPalette::Base);
    const QImage image = steps->viewport()->grab().toImage();
    const QRect row = steps->visualItemRect(steps->item(0));
    const QRect icon(row.left(), row.top() + (row.height() - 16) / 2, 20, 16);
    QVERIFY2(pixelsStandingOut(image, icon, ground, 3) >= 30, qPrintable(ground.name()));
    if (skin != 0)
        QCOMPARE(steps->item(0)->icon().pixmap(16, 16).toImage(), stepIcon(StepIcon::Failed).toImage());
}

void TestPageColours::treeArrows()
{
    // The arrow that opens and closes a component's sub-components stands
    // out from the list.
    QFETCH(int, skin);
    const QString components = QStringLiteral("component2 = Part 2,0,0\r\ncomponent2.1 = Sub part,0,0\r\n");
    const std::unique_ptr<Wizard> wizard = showConfiguredPage(
        QString::fromLatin1(config).arg(skin).arg(components, QString()), QStringLiteral("_Components_QLNPlenk"));
    QVERIFY(wizard);
    IQListView *list = wizard->dialog->products().at(0)->componentView;
    QTreeWidgetItem *parent = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !parent; ++i)
        if (list->topLevelItem(i)->childCount() > 0)
            parent = list->topLevelItem(i);
    QVERIFY(parent);
    for (const bool expanded : {true, false}) {
        parent->setExpanded(expanded);
        const QImage image = list->viewport()->grab().toImage();
        const QRect row = list->visualItemRect(parent);
        const QRect branch(0, row.top(), list->indentation(), row.height());
        const int count = pixelsStandingOut(image, branch, list->palette().color(QPalette::Base), 3);
        QVERIFY2(count >= 8, qPrintable(QString::number(count)));
    }
}

void TestPageColours::attachListFitsItsPage()
{
    // The documentation's list of installations to attach to lies wholly in
    // the free part of its page: its lower edge above the component list.
    // Skin 3 has lower lists; the others have the list 134 pixels high.
    QFETCH(int, skin);
    const QString text = QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = %1\r\n"
                                        "[products]\r\np1 = Docu\r\n"
                                        "[productdefaults]\r\n"
                                        "globalinstalldir.win32 = /opt/zern\r\n"
                                        "globalinstalldir.win64 = /opt/zern\r\n"
                                        "[p1.win]\r\ninstalldir = Docu\r\nplatforms = win32\r\n"
                                        "performspecialcheck = zfm_docu,,,,,,\r\n"
                                        "component1 = Docs,1,1\r\n")
                             .arg(skin);
    const std::unique_ptr<Wizard> wizard = showConfiguredPage(text, QStringLiteral("_Components_Docu"));
    QVERIFY(wizard);
    ZERNInstallerDialog &dialog = *wizard->dialog;
    auto *attach = dialog.findChild<IQListView *>(QStringLiteral("LV_ATTACH_Docu"));
    auto *components = dialog.findChild<IQListView *>(QStringLiteral("LV_Component_Docu"));
    QVERIFY(attach && components);
    QVERIFY(components->isVisible());
    QVERIFY2(attach->geometry().bottom() < components->geometry().top(),
             qPrintable(QStringLiteral("%1 %2").arg(attach->geometry().bottom()).arg(components->geometry().top())));
    QVERIFY(attach->parentWidget()->rect().contains(attach->geometry()));
    if (skin != 3)
        QCOMPARE(attach->height(), 134);
}

QTEST_MAIN(TestPageColours)
#include "tst_pagecolours.moc"
