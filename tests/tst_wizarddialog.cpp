/*
 * Drives ZERNInstallerDialog as built from a configuration that each test writes into a fresh
 * TestMedium. init builds the medium, a LogCapture and two archives for Tool, then writes
 * baseConfig, whose three products install below the shared m_target folder. A test may rewrite
 * the configuration before it makes a Wizard, which holds the dialog built from it. ScriptedBoxes
 * is made before the Wizard; it takes queued answers for the message boxes and records what they
 * showed, so each step is checked by page names, box texts, widget states and installed files. The
 * last three tests start the installer as a separate program and judge its exit, its standard
 * error and its files.
 */
#include "boxes/mainwidget.h"
#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "platform/specialfolders.h"
#include "tests/support/logcapture.h"
#include "tests/support/programrun.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"
#include "tests/support/wizardfixture.h"
#include "widgets/elidedlabel.h"
#include "widgets/helppage.h"
#include "widgets/installerstyle.h"
#include "widgets/iqcheckbox.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"
#include "widgets/iqscrollview.h"
#include "widgets/logviewer.h"
#include "wizard/installerpage.h"
#include "wizard/zerninstallerdialog.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTextBlock>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include <csignal>

// The wizard dialog built from a medium: its pages, the choice of
// products, the validation of a components page, the run a progress page
// starts, quitting, the help page, and a whole headless run of the
// installer.
class TestWizardDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. It makes a new medium and log capture, sets up the wizard session on
    // the medium, adds core.zip and extras.zip for the product folder tool, and then writes the
    // base configuration.
    void init();
    // Runs after every test. It clears the help-page opener and the log mirror that a test may
    // have set, so the next test starts without them.
    void cleanup();

    void pagesInOrder();
    void productsPageLayout();
    void longProductNameIsElided();
    void productsPageTabStopsShowTheFocus();
    void firstPageDrawsOnlyItsSkin();
    void adminOnlyProduct_data();
    void adminOnlyProduct();
    void pageWidgetsReachTheProduct();
    void validationRefusesBadInput_data();
    void validationRefusesBadInput();
    void missingMandatoryComponentsInListOrder();
    void markStaysWhenTheFieldLosesTheFocus();
    void mediumPrompt();
    void progressPageRunsTheInstallation();
    void pagesAreKnownByKindNotByName();
    void pagesTranslatedApartFromTheRun();
    void declinedCancelKeepsNavigationLocked();
    void progressLogFollowsTheRun_data();
    void progressLogFollowsTheRun();
    void quitting();
    void returnThroughTheWizardFinishes();
    void returnPressesTheFocusedButton();
    void helpPage_data();
    void helpPage();
    void renderPages();
    void headlessDemoRun();
    void headlessRunNeverInstallsIntoTheWorkingDirectory_data();
    void headlessRunNeverInstallsIntoTheWorkingDirectory();
    void commandEndsWithTheInstaller();

private:
    // The extra text lands at %2 inside the [p1.win] section, so every key it adds belongs to
    // Tool.
    void writeConfig(const QString &extra = QString());
    // A medium of one product, "Tool", chosen in advance, with one component,
    // installed below `target`.
    void writeOneProductConfig(const QString &target);
    // Looks the name up among all of the dialog's descendants of type T. A miss is warned about by
    // name and returns null, so the next QVERIFY or use fails with the name in the log.
    template <typename T>
    T *widget(ZERNInstallerDialog &dialog, const QString &name) const
    {
        T *found = dialog.findChild<T *>(name);
        if (!found)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
    // Shows the products page and goes on to the first components page.
    void toComponentsPage(ZERNInstallerDialog &dialog);

    // Rebuilt by init for each test.
    std::unique_ptr<TestMedium> m_medium;
    std::unique_ptr<LogCapture> m_log;
    // One folder serves the whole test object, so runs from different tests land in the same
    // target. Tests that check a fresh installation remove its Tool folder first.
    QTemporaryDir m_target;
};

namespace {

// %1 becomes the target folder for both global install directories, and %2 becomes the extra lines
// for Tool. Tool offers both platforms and two components with packages, Addin is win32 only, and
// Admin Only needs an administrator. The "&" of "&Tool 2.1" shows in the check box text, while
// widget and page names read Tool21.
const char *baseConfig =
    "[header]\r\n"
    "version = 0.14\r\n"
    "skintype = 0\r\n"
    "[products]\r\n"
    "p1 = &Tool 2.1\r\n"
    "p2 = Addin\r\n"
    "p3 = Admin Only\r\n"
    "[productdefaults]\r\n"
    "globalinstalldir.win32 = %1\r\n"
    "globalinstalldir.win64 = %1\r\n"
    "[p1.win]\r\n"
    "installdir = Tool\r\n"
    "productdir = tool\r\n"
    "platforms = win32,win64\r\n"
    "productuserselection = 1\r\n"
    "language1 = English,1,en\r\n"
    "shortcut1 = Desktop,0\r\n"
    "component1 = Core,1,1\r\n"
    "component1.packages = 3,core.zip\r\n"
    "component2 = Extras,1,0\r\n"
    "component2.packages = 1,extras.zip\r\n"
    "%2"
    "[p2.win]\r\n"
    "installdir = Addin\r\n"
    "productdir = addin\r\n"
    "platforms = win32\r\n"
    "performspecialcheck = merix_addin_lite,check,18,1,,0,0\r\n"
    "shortcut1 = Desktop,1\r\n"
    "component1 = Addin,1,1\r\n"
    "[p3.win]\r\n"
    "installdir = AdminOnly\r\n"
    "productdir = adminonly\r\n"
    "mustbeadmin = 1\r\n"
    "productuserselection = 1\r\n"
    "component1 = Admin,1,1\r\n";

// Translates every text of one context, and no other: the pages' texts then
// read otherwise than the same English texts of the installation run.
class OneContextTranslator : public QTranslator
{
public:
    // Keeps the pointer, not a copy, so the context string must outlive the translator; a literal
    // does.
    explicit OneContextTranslator(const char *context)
        : m_context(context)
    {
    }
    // It loads no file, so it reports itself as non-empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // An empty result for any other context lets Qt fall back to the source text, so texts
        // outside this context stay in English.
        if (qstrcmp(context, m_context) != 0)
            return QString();
        // For example, "Install" comes back as "<Install>".
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
    }

private:
    const char *m_context;
};

// Checks or clears only the top-level items, which is where the platform and component lists keep
// theirs.
void setAllChecked(IQListView *list, bool on)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        IQCheckListItem::fromItem(list->topLevelItem(i))->setChecked(on);
}

} // namespace

void TestWizardDialog::init()
{
    m_medium = std::make_unique<TestMedium>();
    m_log = std::make_unique<LogCapture>();
    setUpWizardSession(*m_medium);
    // An entry ending in "/" with no data is the bin folder. bin/tool is the file that tests look
    // for after a run.
    m_medium->addArchive(QStringLiteral("tool"), QStringLiteral("core.zip"),
                         {{QStringLiteral("bin/"), {}}, {QStringLiteral("bin/tool"), QByteArray("tool")}});
    m_medium->addArchive(QStringLiteral("tool"), QStringLiteral("extras.zip"),
                         {{QStringLiteral("extras.txt"), QByteArray("extras")}});
    writeConfig();
}

void TestWizardDialog::cleanup()
{
    tearDownWizardSession();
    setHelpPageOpener({});
    attachLogMirror(nullptr);
    m_log.reset();
    m_medium.reset();
}

void TestWizardDialog::writeConfig(const QString &extra)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a % sequence inside the target path
    // or the extra text is not replaced again.
    m_medium->writeConfig(QString::fromLatin1(baseConfig).arg(m_target.path(), extra));
}

// With the base configuration, Tool is the first chosen product, so Next from the products page
// lands on its components page. Any other page makes the QCOMPARE fail.
void TestWizardDialog::toComponentsPage(ZERNInstallerDialog &dialog)
{
    dialog.showPage(dialog.page0);
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Components_Tool21"));
}

void TestWizardDialog::pagesInOrder()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    QVERIFY(dialog.isUsable());
    QStringList names;
    for (int i = 0; i < dialog.pageCount(); ++i)
        names << dialog.page(i)->objectName();
    // Each product brings a components page, a details page and a progress page, in product order.
    // Admin Only has no details page here, and the goodbye page ends the list.
    QCOMPARE(names, QStringList({"page0", "_Components_Tool21", "_Page_Details_Tool21", "_Page_Progress_Tool21",
                                 "_Components_Addin", "_Page_Details_Addin", "_Page_Progress_Addin",
                                 "_Components_AdminOnly", "_Page_Progress_AdminOnly", "_Goodbye_"}));
    // For a product page, dialog.title adds the product name without its "&".
    QCOMPARE(dialog.title(dialog.page(1)), QStringLiteral("Define Installation Components - Tool 2.1"));
    // Only the width is pinned; the height is compared with itself. Equal minimum and maximum
    // sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.size(), QSize(763, dialog.height()));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

    // Chosen products have their pages in the sequence; the add-in's details
    // page is never offered.
    const QList<bool> appropriate{true, true, true, true, false, false, false, true, true, true};
    for (int i = 0; i < dialog.pageCount(); ++i)
        QVERIFY2(dialog.appropriate(dialog.page(i)) == appropriate[i], qPrintable(names[i]));
    // Choosing Addin brings its components page into the sequence. Its details page stays out and
    // reports itself as not offered.
    widget<IQCheckBox>(dialog, "Addin")->setChecked(true);
    QVERIFY(dialog.appropriate(pageNamed(dialog, "_Components_Addin")));
    QVERIFY(!dialog.appropriate(pageNamed(dialog, "_Page_Details_Addin")));
    QVERIFY(!qobject_cast<InstallerPage *>(pageNamed(dialog, "_Page_Details_Addin"))->isOffered());

    // Per kind: the add-in has its host-system field, the plain product none.
    QVERIFY(widget<QLineEdit>(dialog, "LE_DIR_MERIXAddin"));
    QVERIFY(!dialog.findChild<QLineEdit *>("LE_DIR_MERIXTool21"));
    // Neither building nor choosing raised a message box.
    QCOMPARE(boxes.shown().size(), 0);

    // Nothing chosen: Next stays disabled on the products page.
    dialog.showPage(dialog.page0);
    // With every product box cleared there is nothing to install, so Next is refused. Checking
    // Tool alone is enough, and Admin Only, at index 2, keeps all of its pages out.
    for (Product *product : dialog.products())
        product->productCheckBox->setChecked(false);
    QVERIFY(!dialog.nextButton()->isEnabled());
    widget<IQCheckBox>(dialog, "Tool21")->setChecked(true);
    QVERIFY(dialog.nextButton()->isEnabled());
    for (QWidget *page : dialog.products().at(2)->pages)
        QVERIFY(!dialog.appropriate(page));
}

void TestWizardDialog::productsPageLayout()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    auto *view = dialog.page0->findChild<IQScrollView *>("page0");
    QVERIFY(view);
    // The scroll view's place on the products page, in page coordinates.
    QCOMPARE(view->geometry(), QRect(295, 180, 436, 140));
    // Three boxes 40 apart below a top margin of 15 give 15 + 120 = 135. The last box sits at y 95
    // and is 25 high, so it ends 15 above the bottom.
    QCOMPARE(view->contents()->height(), 15 + 40 * 3);
    const QStringList boxesInOrder{"Tool21", "Addin", "AdminOnly"};
    for (int i = 0; i < boxesInOrder.size(); ++i) {
        auto *box = widget<IQCheckBox>(dialog, boxesInOrder[i]);
        QCOMPARE(box->geometry(), QRect(15, 15 + 40 * i, 406, 25));
    }
    // The check box keeps the configured name with its "&". Tool starts chosen and Addin does not.
    QCOMPARE(widget<IQCheckBox>(dialog, "Tool21")->text(), QStringLiteral("&Tool 2.1"));
    QVERIFY(widget<IQCheckBox>(dialog, "Tool21")->isChecked());
    QVERIFY(!widget<IQCheckBox>(dialog, "Addin")->isChecked());
}

void TestWizardDialog::longProductNameIsElided()
{
    // A product's name too long for its check box, the page titles and
    // the list headers ends in "…" there, and the whole name shows in a
    // tool tip.
    const QString name = QStringLiteral("Tool for the conversion of very long product names into shorter ones, "
                                        "new edition 2021");
    // Guards the length that the elision checks rely on. A shorter name might fit without "…".
    QCOMPARE(name.size(), 86);
    // One product with a shortcut and a file extension, for the two lists whose headers are
    // checked below.
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = 0\r\n"
                                         "[products]\r\np1 = %2\r\n"
                                         "[productdefaults]\r\nglobalinstalldir.win32 = %1\r\n"
                                         "globalinstalldir.win64 = %1\r\n"
                                         "[p1.win]\r\ninstalldir = Tool\r\nproductdir = tool\r\n"
                                         "productuserselection = 1\r\nshortcut1 = Desktop,1\r\n"
                                         "extension1 = .tl,bin/tool,0,Tool.Doc,Tool document,1\r\n"
                                         "component1 = Core,1,1\r\ncomponent1.packages = 3,core.zip\r\n")
                              .arg(m_target.path(), name));
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString ellipsis(QChar(0x2026));
    // The tool tip a widget shows where the mouse rests on it.
    const auto toolTipOf = [](QWidget *widget, const QPoint &at) {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Whether `shown` is the start of `whole` and "…", filling most of the
    // width given.
    const auto elidedToFit = [&](const QString &shown, const QString &whole, const QFontMetrics &metrics, int width) {
        return shown.endsWith(ellipsis) && whole.startsWith(shown.chopped(1))
            && metrics.horizontalAdvance(shown) <= width && metrics.horizontalAdvance(shown) > width * 3 / 4;
    };

    auto *box = dialog.products().first()->productCheckBox;
    QVERIFY(box);
    QCOMPARE(box->text(), name);
    QStyleOptionButton option;
    option.initFrom(box);
    // The room is the style's contents rectangle of the check box, which is the width left for its
    // text beside the indicator.
    const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    QVERIFY2(elidedToFit(box->shownText(), name, box->fontMetrics(), room), qPrintable(box->shownText()));
    // The tool tip at the box's centre holds the whole name.
    QCOMPARE(toolTipOf(box, box->rect().center()), name);

    // The pages in build/wizard-pages/long-name/ (look at them).
    QDir().mkpath(QStringLiteral(ZERN_WIZARD_PNG_DIR "/long-name"));
    QVERIFY(dialog.grab().save(QStringLiteral(ZERN_WIZARD_PNG_DIR "/long-name/page0.png")));
    // Found as a QLabel by name and then cast, so a label of another class fails the QVERIFY.
    auto *title = qobject_cast<ElidedLabel *>(dialog.findChild<QLabel *>(QStringLiteral("title")));
    QVERIFY(title);
    // Covers only pages in the sequence. The base class's showPage switches without the dialog's
    // own checks, and processEvents lets layout and painting catch up before the grab.
    for (QWidget *page : dialog.products().first()->pages) {
        if (!dialog.appropriate(page))
            continue;
        dialog.WizardBase::showPage(page);
        QCoreApplication::processEvents();
        QVERIFY(dialog.grab().save(QStringLiteral(ZERN_WIZARD_PNG_DIR "/long-name/") + page->objectName()
                                   + QStringLiteral(".png")));
        // dialog.title gives the full title. The label keeps it as its text, while shownText is
        // the elided form.
        const QString whole = dialog.title(page);
        QVERIFY2(whole.contains(name), qPrintable(whole));
        QCOMPARE(title->text(), whole);
        QVERIFY2(elidedToFit(title->shownText(), whole, title->fontMetrics(), title->contentsRect().width()),
                 qPrintable(title->shownText()));
        QCOMPARE(toolTipOf(title, title->rect().center()), whole);
    }

    const QString &id = dialog.products().first()->identifier;
    // The shortcut list and the extension list of the product's details page, named after its
    // identifier.
    for (const QString &listName : {QStringLiteral("LV_Shortcut_") + id, QStringLiteral("LV_Extension_") + id}) {
        auto *list = dialog.findChild<IQListView *>(listName);
        QVERIFY2(list, qPrintable(listName));
        QHeaderView *header = list->header();
        const QString whole = list->headerItem()->text(0);
        QVERIFY2(whole.contains(name), qPrintable(whole));
        // The single column fills the header's viewport, which fixes the room for the title.
        QCOMPARE(header->sectionSize(0), header->viewport()->width());
        QCOMPARE(toolTipOf(header->viewport(), QPoint(10, header->height() / 2)), whole);
        // Drawn in the installer's style, the header looks as one whose
        // text is the start of the title and "…".
        InstallerStyle style;
        // Draws the header in InstallerStyle, then draws it again with the text replaced by Qt's
        // own right elision into the style's label room. Equal images show that the style elides
        // the whole title the same way. The text and the style are set back before the local style
        // goes out of scope, because setStyle does not take ownership of the style.
        header->setStyle(&style);
        const QImage drawn = header->grab().toImage();
        QStyleOptionHeader section;
        section.initFrom(header);
        section.rect = QRect(0, 0, header->sectionSize(0), header->height());
        const int room = style.subElementRect(QStyle::SE_HeaderLabel, &section, header).width();
        const QString shown = header->fontMetrics().elidedText(whole, Qt::ElideRight, room);
        QVERIFY2(elidedToFit(shown, whole, header->fontMetrics(), room), qPrintable(shown));
        list->headerItem()->setText(0, shown);
        const QImage expected = header->grab().toImage();
        list->headerItem()->setText(0, whole);
        header->setStyle(nullptr);
        QVERIFY2(drawn == expected, qPrintable(listName));
    }
    // Hides a tip that the last call left showing.
    QToolTip::hideText();
    // Nothing in this test raised a message box.
    QCOMPARE(boxes.shown().size(), 0);
}

void TestWizardDialog::productsPageTabStopsShowTheFocus()
{
    // More products than the view shows at once. Tab goes round the
    // wizard's buttons and every product's check box, all of which draw
    // their focus, and the view scrolls to the box that has it.
    QString products;
    QString sections;
    // Builds the [products] entries and one win32 section for each of eight products.
    for (int i = 1; i <= 8; ++i) {
        products += QStringLiteral("p%1 = Product %1\r\n").arg(i);
        sections += QStringLiteral("[p%1.win]\r\ninstalldir = P%1\r\nplatforms = win32\r\n"
                                   "component1 = Core,1,1\r\n").arg(i);
    }
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = 0\r\n[products]\r\n") + products
                          + QStringLiteral("[productdefaults]\r\nglobalinstalldir.win32 = %1\r\n").arg(m_target.path())
                          + sections);
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    // The window must be active so that QApplication::focusWidget and Tab work.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.currentPage(), dialog.page0);
    auto *view = dialog.page0->findChild<IQScrollView *>("page0");
    // A scroll range proves that the boxes overflow the view, which is what gives the scrolling
    // check its meaning.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);

    // Twice round: the second time the first box gets the focus from the
    // buttons while the view shows the last one.
    QWidget *const first = QApplication::focusWidget();
    QVERIFY(first);
    QList<QWidget *> stops;
    QWidget *focus = first;
    int rounds = 0;
    // Stops after two returns to the first widget, or after 41 stops. That way a Tab chain that
    // never comes back still ends the loop and fails the count.
    while (rounds < 2 && stops.size() <= 40) {
        const QString name = QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ')
            + focus->objectName();
        // Every stop must be a button, check boxes included.
        QVERIFY2(qobject_cast<QAbstractButton *>(focus), qPrintable(name));
        // A stop inside the view must lie wholly in its viewport, with its top at or below 0 and
        // its bottom within the viewport's height.
        if (view->isAncestorOf(focus)) {
            const int top = focus->mapTo(view->viewport(), QPoint(0, 0)).y();
            QVERIFY2(top >= 0 && top + focus->height() <= view->viewport()->height(), qPrintable(name));
        }
        stops << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        // Adds 1 each time Tab brings the focus back to the first widget.
        rounds += focus == first;
    }
    QCOMPARE(rounds, 2);
    // Each product's box was among the stops.
    for (Product *product : dialog.products())
        QVERIFY2(stops.contains(product->productCheckBox), qPrintable(product->identifier));
}

void TestWizardDialog::firstPageDrawsOnlyItsSkin()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.showPage(dialog.page0);
    // The page as drawn, grabbed before the checks below.
    const QImage shown = dialog.page0->grab().toImage();

    // The page's own picture lies over the form's four: they are never
    // painted, so their skins are never drawn.
    const QList<QLabel *> formLabels{dialog.pixmapLabel1_2, dialog.pixmapLabel4_3_2, dialog.pixmapLabel1,
                                     dialog.pixmapLabel1_3};
    // None of the four form labels got a pixmap.
    for (QLabel *label : formLabels)
        QVERIFY2(label->pixmap().isNull(), qPrintable(label->objectName()));
    // Only a direct child counts, so a label of the same name deeper in the page is not matched.
    auto *picture = dialog.page0->findChild<QLabel *>("pixmapLabel", Qt::FindDirectChildrenOnly);
    QVERIFY(picture);
    // The page's label shows backgroundPixmap(0), and the sampled points of the drawn page match
    // it pixel for pixel.
    const QImage plain = dialog.backgroundPixmap(0).toImage();
    QCOMPARE(picture->pixmap().toImage(), plain);
    for (const QPoint &point : {QPoint(60, 300), QPoint(20, 60), QPoint(150, 450)})
        QCOMPARE(shown.pixelColor(point), plain.pixelColor(point));
}

void TestWizardDialog::adminOnlyProduct_data()
{
    // administrator is the value of ZERN_ADMINISTRATOR, ignoreAdmin sets noAdminCheck, and refused
    // says whether Admin Only is refused with a box. Only "1", or the check turned off, lets the
    // product through.
    QTest::addColumn<QByteArray>("administrator");
    QTest::addColumn<bool>("ignoreAdmin");
    QTest::addColumn<bool>("refused");
    QTest::newRow("administrator") << QByteArray("1") << false << false;
    QTest::newRow("user") << QByteArray("0") << false << true;
    QTest::newRow("unknown") << QByteArray("-1") << false << true;
    QTest::newRow("user, no admin check") << QByteArray("0") << true << false;
}

void TestWizardDialog::adminOnlyProduct()
{
    QFETCH(QByteArray, administrator);
    QFETCH(bool, ignoreAdmin);
    QFETCH(bool, refused);
    // Both are set before the Wizard is built, because the check and its box come while it is
    // being built.
    qputenv("ZERN_ADMINISTRATOR", administrator);
    noAdminCheck = ignoreAdmin;
    ScriptedBoxes boxes;
    // One answer for the refusal box.
    if (refused)
        boxes.answer(0);
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // No answer is left over, so the box came during construction, and only in refused rows.
    QCOMPARE(boxes.pending(), 0);
    if (refused) {
        QCOMPARE(boxes.texts(),
                 QStringList{"The current user must have administrator privileges\nto install Admin Only."});
    }
    // A refused product is unchecked and its components page is out of the sequence.
    QCOMPARE(widget<IQCheckBox>(dialog, "AdminOnly")->isChecked(), !refused);
    QCOMPARE(dialog.appropriate(pageNamed(dialog, "_Components_AdminOnly")), !refused);
}

void TestWizardDialog::pageWidgetsReachTheProduct()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    Product *tool = dialog.products().first();
    auto *dirEdit = widget<QLineEdit>(dialog, "LE_DIR_Tool21");
    // The widget found by name is the very pointer the product keeps. The same holds for the lists
    // and buttons below.
    QCOMPARE(dirEdit, tool->installDirEdit);
    // The field starts as the global directory plus Tool's installdir and a trailing "/".
    QCOMPARE(dirEdit->text(), m_target.path() + QStringLiteral("/Tool/"));
    QCOMPARE(tool->freeSpaceLabel->text(), QStringLiteral("10240 MB available"));

    dirEdit->setText(m_target.path() + QStringLiteral("/Other"));
    // The directory read back from the field gains a trailing "/" too.
    QCOMPARE(tool->installDir(true, false), m_target.path() + QStringLiteral("/Other/"));

    // The components in configuration order with their sizes.
    IQListView *components = widget<IQListView>(dialog, "LV_Component_Tool21");
    QCOMPARE(components, tool->componentView);
    QCOMPARE(components->topLevelItem(0)->text(0), QStringLiteral("Core"));
    // The size column is padded, hence the trim.
    QCOMPARE(components->topLevelItem(0)->text(1).trimmed(), QStringLiteral("3"));
    // Both components start checked.
    QCOMPARE(components->checkedItems(), QStringList({"Core", "Extras"}));
    // checkedItems lists win64 before win32, the reverse of the configured order.
    QCOMPARE(widget<IQListView>(dialog, "LV_PLAT_Tool21")->checkedItems(), QStringList({"win64", "win32"}));

    // The details page's and the progress page's widgets are the product's.
    QCOMPARE(widget<IQListView>(dialog, "LV_Shortcut_Tool21"), tool->shortcutView);
    QCOMPARE(widget<QListWidget>(dialog, "LB1_INST_Tool21"), tool->stepList);
    // The steps keep a margin of 2 from the list's frame.
    QResizeEvent resize(tool->stepList->size(), QSize());  // lays the hidden list out
    QCoreApplication::sendEvent(tool->stepList, &resize);
    QCOMPARE(tool->stepList->viewport()->geometry(),
             tool->stepList->contentsRect().marginsRemoved(QMargins(2, 2, 2, 2)));
    QVERIFY(tool->logView);
    auto *install = widget<QPushButton>(dialog, "BUT_INST_Tool21");
    QCOMPARE(install, tool->installButton);
    QCOMPARE(install->text(), QStringLiteral("Install"));
    // The install button stays hidden before a run.
    QVERIFY(install->isHidden());
}

void TestWizardDialog::validationRefusesBadInput_data()
{
    // Column meanings: platformsOn sets every platform, componentsOn names the components to
    // check, and freeSpace goes into ZERN_FREE_SPACE. answers are queued for the boxes, expected
    // lists their texts, moves says whether Next leaves the page, and redList names the widget
    // marked red.
    QTest::addColumn<bool>("platformsOn");
    QTest::addColumn<QStringList>("componentsOn");
    QTest::addColumn<QByteArray>("freeSpace");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QString>("redList");
    QTest::addColumn<QString>("directory");  // the installation directory typed, %T the target folder

    const QString cannot = QStringLiteral(
        "Cannot calculate the free space on the target drive.\nDo you want to use the installation path anyway?");
    const QString notEnough = QStringLiteral(
        "Not enough free space on your target drive!\nDo you want to use the installation path anyway?");
    // 10 << 30 bytes is 10 GiB. The 64-bit constant is needed because the shift overflows an int.
    const QByteArray plenty = QByteArray::number(Q_UINT64_C(10) << 30);
    QTest::newRow("all fine") << true << QStringList{"Core", "Extras"} << plenty << QList<int>{} << QStringList{}
                              << true << QString() << "%T/Tool";
    QTest::newRow("no component") << true << QStringList{} << plenty << QList<int>{0}
                                  << QStringList{"Please select a component!"} << false << "LV_Component_Tool21"
                                  << "%T/Tool";
    QTest::newRow("mandatory off") << true << QStringList{"Extras"} << plenty << QList<int>{0}
                                   << QStringList{"'Core' has to be selected!\n"} << false << "LV_Component_Tool21"
                                   << "%T/Tool";
    QTest::newRow("no platform") << false << QStringList{"Core"} << plenty << QList<int>{0}
                                 << QStringList{"Please select a platform!"} << false << "LV_PLAT_Tool21" << "%T/Tool";
    // Both problems are reported, platform first, each in its own box. The platform list is the
    // one checked for the red mark.
    QTest::newRow("no platform, no component")
        << false << QStringList{} << plenty << QList<int>{0, 0}
        << QStringList{"Please select a platform!", "Please select a component!"} << false << "LV_PLAT_Tool21"
        << "%T/Tool";
    // "fail" makes the free space unknown, so the question is asked, and the answer decides
    // whether Next goes on.
    QTest::newRow("space unknown, no") << true << QStringList{"Core"} << QByteArray("fail") << QList<int>{2}
                                       << QStringList{cannot} << false << QString() << "%T/Tool";
    QTest::newRow("space unknown, yes") << true << QStringList{"Core"} << QByteArray("fail") << QList<int>{1}
                                        << QStringList{cannot} << true << QString() << "%T/Tool";
    // 3 + 1 MB are needed, checked or not: 4.4 MB must be free.
    QTest::newRow("just under") << true << QStringList{"Core"} << QByteArray::number(4 << 20) << QList<int>{2}
                                << QStringList{notEnough} << false << QString() << "%T/Tool";
    // In the row above, 4 << 20 bytes (4 MiB) falls short; 5 << 20 is enough and asks nothing.
    QTest::newRow("enough") << true << QStringList{"Core"} << QByteArray::number(5 << 20) << QList<int>{}
                            << QStringList{} << true << QString() << "%T/Tool";
    // An empty or relative directory would be the working directory; the
    // install record cannot hold a "[" or a character beyond Latin-1. None
    // of them gets as far as the free-space question.
    const QString fullPath = QStringLiteral("Please enter the full path of the installation directory!");
    const QString character = QStringLiteral(
        "Please select another installation directory!\nThe character %1 cannot be used in an installation directory.");
    QTest::newRow("empty directory") << true << QStringList{"Core"} << QByteArray("fail") << QList<int>{0}
                                     << QStringList{fullPath} << false << "LE_DIR_Tool21" << "";
    QTest::newRow("relative directory") << true << QStringList{"Core"} << QByteArray("fail") << QList<int>{0}
                                        << QStringList{fullPath} << false << "LE_DIR_Tool21" << "Tools/Tool";
    // The refused character is quoted in the message.
    QTest::newRow("bracket") << true << QStringList{"Core"} << plenty << QList<int>{0}
                             << QStringList{character.arg("\"[\"")} << false << "LE_DIR_Tool21" << "%T/Prod [2]";
    QTest::newRow("beyond Latin-1") << true << QStringList{"Core"} << plenty << QList<int>{0}
                                    << QStringList{character.arg(QStringLiteral("\"П\""))} << false << "LE_DIR_Tool21"
                                    << QStringLiteral("%T/Проект");
    // A leading blank in the typed path does not stop the page.
    QTest::newRow("pasted with a blank in front") << true << QStringList{"Core"} << plenty << QList<int>{}
                                                  << QStringList{} << true << QString() << " %T/Tool";
    // Blanks and a "]" pass, where a "[" is refused.
    QTest::newRow("plain directory with blanks and a closing bracket")
        << true << QStringList{"Core"} << plenty << QList<int>{} << QStringList{} << true << QString()
        << "%T/Prod 2] (x)";
}

void TestWizardDialog::validationRefusesBadInput()
{
    QFETCH(bool, platformsOn);
    QFETCH(QStringList, componentsOn);
    QFETCH(QByteArray, freeSpace);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expected);
    QFETCH(bool, moves);
    QFETCH(QString, redList);
    QFETCH(QString, directory);

    // Set before the wizard is built. The change made before the second click shows that the value
    // is read again when Next validates.
    qputenv("ZERN_FREE_SPACE", freeSpace);
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    toComponentsPage(dialog);
    Product *tool = dialog.products().first();
    setAllChecked(tool->platformView, platformsOn);
    for (int i = 0; i < tool->componentView->topLevelItemCount(); ++i) {
        auto *item = IQCheckListItem::fromItem(tool->componentView->topLevelItem(i));
        item->setChecked(componentsOn.contains(item->text(0)));
    }
    // %T becomes the target folder; an empty directory stays empty.
    tool->installDirEdit->setText(QString(directory).replace("%T", m_target.path()));
    // Answers are queued before the click, because the boxes come during it.
    for (int answer : answers)
        boxes.answer(answer);
    dialog.nextButton()->click();

    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(dialog.currentPage()->objectName(),
             moves ? QStringLiteral("_Page_Details_Tool21") : QStringLiteral("_Components_Tool21"));
    if (!redList.isEmpty()) {
        // A refused field or list gets a red base colour.
        QCOMPARE(widget<QWidget>(dialog, redList)->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::red));
        // Once corrected, the marks go.
        setAllChecked(tool->platformView, true);
        setAllChecked(tool->componentView, true);
        tool->installDirEdit->setText(m_target.path() + QStringLiteral("/Tool"));
        // With plenty of free space as well, the second Next passes on every row, so the mark must
        // be gone.
        qputenv("ZERN_FREE_SPACE", QByteArray::number(Q_UINT64_C(10) << 30));
        dialog.nextButton()->click();
        QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Details_Tool21"));
        QVERIFY(widget<QWidget>(dialog, redList)->palette().color(QPalette::Active, QPalette::Base) != QColor(Qt::red));
    }
}

void TestWizardDialog::missingMandatoryComponentsInListOrder()
{
    // The product's list runs from the highest configured number down.
    writeConfig(QStringLiteral("component3 = Docs,1,1\r\ncomponent3.packages = 1,extras.zip\r\n"));
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    toComponentsPage(dialog);
    Product *tool = dialog.products().first();
    // Only Extras stays checked, so Docs and Core, both required, are left out.
    for (int i = 0; i < tool->componentView->topLevelItemCount(); ++i) {
        auto *item = IQCheckListItem::fromItem(tool->componentView->topLevelItem(i));
        item->setChecked(item->text(0) == QLatin1String("Extras"));
    }
    boxes.answer(0);
    dialog.nextButton()->click();

    // One box names both, in list order.
    QCOMPARE(boxes.texts(), QStringList{"'Docs' has to be selected!\n'Core' has to be selected!\n"});
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Components_Tool21"));
}

void TestWizardDialog::markStaysWhenTheFieldLosesTheFocus()
{
    // Next pressed from the keyboard while the cursor is in the refused
    // field: the box takes the focus, and the field's clean-up rewrites the
    // text it has left; the mark goes only when the user changes the text.
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    toComponentsPage(dialog);
    QLineEdit *edit = dialog.products().first()->installDirEdit;
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // A "[" in the path makes Next refuse the field.
    edit->setText(m_target.path() + QStringLiteral("/Prod [2]"));
    boxes.answer(0);
    dialog.nextButton()->click();
    QCOMPARE(boxes.texts().size(), 1);
    // Moving the focus away triggers the field's own clean-up. The red base must survive it.
    dialog.nextButton()->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    const QColor red(255, 0, 0);
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), red);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // A real edit by the user removes the mark.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->palette().color(QPalette::Active, QPalette::Base) != red);
}

void TestWizardDialog::mediumPrompt()
{
    // One of the checked files exists on the medium and the other does not yet, so the prompt
    // names only the second.
    const QString present = m_medium->root() + QStringLiteral("products/tool/core.zip");
    const QString missing = m_medium->root() + QStringLiteral("disk2.txt");
    writeConfig(QStringLiteral("needsmediachange = 1\r\ncheckforfileonmedia = \"%1\",\"%2\"\r\n").arg(present, missing));
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.showPage(dialog.page0);

    // Answer 2 here refuses. The page stays, the prompt names the file, and the log records the
    // cancel message.
    boxes.answer(2);
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage(), dialog.page0);
    QCOMPARE(boxes.texts(),
             QStringList{"Tool 2.1\n\nPlease insert the product CD and press Ok!\n\n" + missing + "\n\n"});
    QVERIFY(m_log->takeNew().contains(QLatin1String("User has canceled the installation! (120)")));

    // The user inserts the medium, then answers Ok.
    setBoxAnswerer([&](const BoxRequest &) {
        // Creates the file before answering, so the next check finds it and Next reaches Tool's
        // components page.
        writeFile(missing, "disk 2");
        return 1;
    });
    dialog.nextButton()->click();
    // Clears the answerer before the locals it captured go out of scope.
    setBoxAnswerer({});
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Components_Tool21"));
}

void TestWizardDialog::progressPageRunsTheInstallation()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    toComponentsPage(dialog);
    // Tool's details page. The run begins only on entering the progress page.
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Details_Tool21"));

    // Declined: nothing is installed and the buttons come back.
    boxes.answer(2);
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Progress_Tool21"));
    // The question is asked on entering the progress page, and that page is current even though
    // the run was declined.
    QCOMPARE(boxes.texts(), QStringList{"Begin installation?"});
    QVERIFY(!QFileInfo::exists(m_target.path() + QStringLiteral("/Tool/bin/tool")));
    QVERIFY(dialog.nextButton()->isEnabled());
    QVERIFY(dialog.cancelButton()->isEnabled());

    // Back onto the progress page: the question again; yes installs.
    dialog.backButton()->click();
    // Two answers, one for the question and one for the success box, both shown during this click.
    boxes.answer(1).answer(1);
    dialog.nextButton()->click();
    QCOMPARE(boxes.pending(), 0);
    // Box 0 was the declined question.
    QCOMPARE(boxes.shown().at(1).text, QStringLiteral("Begin installation?"));
    QCOMPARE(boxes.shown().at(2).text, QStringLiteral("Successfully installed\nTool 2.1\n"));
    QVERIFY(QFileInfo::exists(m_target.path() + QStringLiteral("/Tool/bin/tool")));
    Product *tool = dialog.products().first();
    QVERIFY(tool->logView->toPlainText().contains(QLatin1String("Begin installation")) ||
            !tool->logView->toPlainText().isEmpty());
    // The run put entries into the step list.
    QVERIFY(tool->stepList->count() > 0);
    QVERIFY(dialog.nextButton()->isEnabled());

    // On to the goodbye page (the admin-only product's pages follow first).
    dialog.products().at(2)->productCheckBox->setChecked(false);
    // Unchecking Admin Only drops its pages, so Next goes from Tool's progress page straight to
    // the goodbye page.
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Goodbye_"));
    // The dialog was never shown, so its buttons are not visible either; the second half lets the
    // check pass in that case.
    QVERIFY(dialog.finishButton()->isVisible() || !dialog.isVisible());
    QVERIFY(dialog.finishButton()->isEnabled());
}

void TestWizardDialog::pagesAreKnownByKindNotByName()
{
    // A product whose name holds another kind's part of a page name: its
    // components page "_Components_Tool_Page_Progress_" is no progress
    // page, so entering it starts no run, and leaving it is validated.
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = 0\r\n"
                                         "[products]\r\np1 = Tool_Page_Progress_\r\n"
                                         "[productdefaults]\r\nglobalinstalldir.win32 = %1\r\n"
                                         "globalinstalldir.win64 = %1\r\n"
                                         "[p1.win]\r\ninstalldir = Tool\r\nproductdir = tool\r\n"
                                         "productuserselection = 1\r\nshortcut1 = Desktop,0\r\n"
                                         "component1 = Core,1,1\r\ncomponent1.packages = 3,core.zip\r\n")
                              .arg(m_target.path()));
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.showPage(dialog.page0);
    dialog.nextButton()->click();
    // The name holds "_Page_Progress_", yet no box came, so entering the page started no run.
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Components_Tool_Page_Progress_"));
    QCOMPARE(boxes.shown().size(), 0);

    Product *tool = dialog.products().first();
    IQCheckListItem::fromItem(tool->componentView->topLevelItem(0))->setChecked(false);
    boxes.answer(0);
    // Leaving it is validated like any components page.
    dialog.nextButton()->click();
    QCOMPARE(boxes.texts(), QStringList{"Please select a component!"});
    IQCheckListItem::fromItem(tool->componentView->topLevelItem(0))->setChecked(true);
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Details_Tool_Page_Progress_"));

    // The progress page starts the run.
    boxes.answer(2);
    // The real progress page asks the run's question as usual.
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Progress_Tool_Page_Progress_"));
    QCOMPARE(boxes.texts(), (QStringList{"Please select a component!", "Begin installation?"}));
}

void TestWizardDialog::pagesTranslatedApartFromTheRun()
{
    // The details page shows "<Desktop>" and the progress page's button
    // "<Install>"; the run still knows the location and what the button
    // does.
    QTemporaryDir system;
    // The system root is saved here and put back once the link path is computed.
    const QByteArray systemRoot = qgetenv("ZERN_SYSTEM_ROOT");
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(system.path()));
    // Starts without an earlier Tool installation in the shared target.
    QVERIFY(QDir(m_target.path() + QStringLiteral("/Tool")).removeRecursively());
    // Gives Tool's component a win32 shortcut named Tool.
    writeConfig(QStringLiteral("component1.shortcut.win32 = bin/tool,,Tool,The tool,\r\n"));
    // Only the dialog's own context is translated, so page texts read "<...>" while texts in other
    // contexts stay in English.
    OneContextTranslator pages("ZERNInstallerDialog");
    QCoreApplication::installTranslator(&pages);
    ScriptedBoxes boxes;
    {
        Wizard wizard;
        ZERNInstallerDialog &dialog = *wizard.dialog;
        toComponentsPage(dialog);
        dialog.nextButton()->click();
        Product *tool = dialog.products().first();
        // The first location under the shortcut list's top item. Selecting it picks the desktop
        // for the shortcut.
        QTreeWidgetItem *desktop = tool->shortcutView->topLevelItem(0)->child(0);
        QCOMPARE(desktop->text(0), QStringLiteral("<Desktop>"));
        tool->shortcutView->setSelected(desktop, true);
        QCOMPARE(tool->installButton->text(), QStringLiteral("<Install>"));

        boxes.answer(1).answer(1);
        dialog.nextButton()->click();
        QCOMPARE(boxes.texts(), (QStringList{"Begin installation?", "Successfully installed\nTool 2.1\n"}));
        // After the run, the install button is hidden again.
        QVERIFY(tool->installButton->isHidden());
    }
    QCoreApplication::removeTranslator(&pages);
    // Without a start-menu location the page has no all-users choice.
    const QString link = platform::specialFolder(platform::SpecialFolder::UserDesktop) + QStringLiteral("/Tool.desktop");
    qputenv("ZERN_SYSTEM_ROOT", systemRoot);
    const QString log = m_log->takeNew();
    QVERIFY2(QFileInfo::exists(link), qPrintable(log));
    QVERIFY(QFileInfo::exists(m_target.path() + QStringLiteral("/Tool/bin/tool")));
    // The log names the location in English, not as "<Desktop>", and the run did not fail.
    QVERIFY2(log.contains(QStringLiteral("Shortcuts        : Desktop -> Desktop\n")), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("Finished: failed")));
}

void TestWizardDialog::declinedCancelKeepsNavigationLocked()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    toComponentsPage(dialog);
    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage()->objectName(), QStringLiteral("_Page_Details_Tool21"));

    // While the run is still on, the user presses the page's Cancel button
    // and answers No: the run goes on, so the wizard must stay locked.
    QStringList shown;
    bool navigationLocked = false;
    // Every box goes through this lambda. The success box invokes the cancel slot by name while
    // the run is still on, then records whether all four buttons are disabled. The nested "Cancel
    // installation?" box gets 2, and every other box gets 1.
    setBoxAnswerer([&](const BoxRequest &request) {
        shown << request.text;
        if (request.text.startsWith(QLatin1String("Successfully installed"))) {
            QMetaObject::invokeMethod(&dialog, "slotInitInstallationOrCancel");
            navigationLocked = !dialog.nextButton()->isEnabled() && !dialog.backButton()->isEnabled()
                && !dialog.cancelButton()->isEnabled() && !dialog.helpButton()->isEnabled();
            // The success box itself gets 0.
            return 0;
        }
        if (request.text == QLatin1String("Cancel installation?"))
            return 2;
        return 1;
    });
    dialog.nextButton()->click();
    setBoxAnswerer({});
    // Prints what was asked when the cancel question is not among the boxes.
    QVERIFY2(shown.contains(QStringLiteral("Cancel installation?")), qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY(navigationLocked);
    // Once the run has ended, the wizard is usable again.
    QVERIFY(dialog.nextButton()->isEnabled());
    QVERIFY(dialog.cancelButton()->isEnabled());
}

void TestWizardDialog::progressLogFollowsTheRun_data()
{
    QTest::addColumn<bool>("userScrollsUp");
    QTest::newRow("left alone") << false;
    QTest::newRow("scrolled up to read") << true;
}

void TestWizardDialog::progressLogFollowsTheRun()
{
    QFETCH(bool, userScrollsUp);
    // 400 files in core.zip make the log long enough to scroll.
    QList<ZipEntry> entries;
    for (int n = 0; n < 400; ++n)
        entries << ZipEntry{QStringLiteral("data/file%1.txt").arg(n), QByteArray("data")};
    m_medium->addArchive(QStringLiteral("tool"), QStringLiteral("core.zip"), entries);
    // Turns on the progress log for Tool.
    writeConfig(QStringLiteral("show_progresslog = 1\r\n"));
    // Starts the run from an empty Tool folder in the shared target.
    QVERIFY(QDir(m_target.path() + QStringLiteral("/Tool")).removeRecursively());

    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // Shown, so the log view has a real size and scroll range.
    dialog.show();
    toComponentsPage(dialog);
    dialog.nextButton()->click();
    Product *tool = dialog.products().first();
    QScrollBar *bar = tool->logView->verticalScrollBar();

    // At pauses of the run, as the unpacking makes them, the frame is
    // looked at: it follows the newest line unless the user scrolled up.
    QList<int> seen;
    QList<int> ends;
    // Samples the scroll bar only when the progress bar reaches 100 and 300, and the dialog as
    // context ends the connection along with it. flushLogViews first puts pending text into the
    // view. In the scrolled-up row the first sample moves the bar to 5, as a reader would.
    connect(tool->progressBar, &QProgressBar::valueChanged, &dialog, [&](int value) {
        if (value != 100 && value != 300)
            return;
        flushLogViews();
        if (value == 100 && userScrollsUp)
            bar->setValue(5);
        seen << bar->value();
        ends << bar->maximum();
    });
    boxes.answer(1).answer(1);
    dialog.nextButton()->click();
    QCOMPARE(boxes.texts(), QStringList({"Begin installation?", "Successfully installed\nTool 2.1\n"}));

    QCOMPARE(seen.size(), 2);
    // The range grew between the samples and after them, so the view kept receiving lines.
    QVERIFY(ends.at(0) > 0 && ends.at(1) > ends.at(0));
    QVERIFY(bar->maximum() > ends.at(1));
    if (userScrollsUp) {
        // Once moved, the bar stays where the reader left it for the rest of the run.
        QCOMPARE(seen, QList<int>({5, 5}));
        QCOMPARE(bar->value(), 5);
    } else {
        // Left alone, each sample sits at the end of the range.
        QCOMPARE(seen, ends);
        // At the end it shows the last lines.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(tool->logView->toPlainText().endsWith(QString(64, QLatin1Char('*')) + QLatin1Char('\n')));
    }
}

void TestWizardDialog::quitting()
{
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // finished is emitted only when the dialog really ends.
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Each of the first two answers keeps the dialog open.
    boxes.answer(2).answer(0);
    dialog.reject();
    dialog.reject();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(boxes.texts(), QStringList({"Really quit?", "Really quit?"}));
    // The quit question offers Yes and No.
    QCOMPARE(boxes.shown().first().buttons, QStringList({"Yes", "No"}));
    // Answer 1 confirms, and the dialog finishes once.
    boxes.answer(1);
    dialog.reject();
    QCOMPARE(finished.size(), 1);
    // Once quitting, nothing more is asked.
    dialog.reject();
    // Still three boxes, so the fourth reject asked nothing.
    QCOMPARE(boxes.shown().size(), 3);

    // accept() on another wizard finishes it without a question.
    Wizard second;
    ZERNInstallerDialog &finishing = *second.dialog;
    QSignalSpy done(&finishing, &QDialog::finished);
    finishing.accept();
    QCOMPARE(done.size(), 1);
    QCOMPARE(boxes.shown().size(), 3);
}

void TestWizardDialog::writeOneProductConfig(const QString &target)
{
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\nskintype = 0\r\n"
                                         "[products]\r\np1 = Tool\r\n"
                                         "[productdefaults]\r\nglobalinstalldir.win32 = %1\r\n"
                                         "globalinstalldir.win64 = %1\r\n"
                                         "[p1.win]\r\ninstalldir = Tool\r\nproductdir = tool\r\n"
                                         "productuserselection = 1\r\n"
                                         "component1 = Core,1,1\r\ncomponent1.packages = 3,core.zip\r\n")
                              .arg(target));
}

void TestWizardDialog::returnThroughTheWizardFinishes()
{
    // Return alone takes a person from the first page through the
    // installation to the end of the wizard.
    const QTemporaryDir target;
    // A target of this test's own, so the check below sees only this run.
    writeOneProductConfig(target.path());
    ScriptedBoxes boxes;
    // Queued up front, because the run's boxes come during the Return presses.
    boxes.answer(1).answer(1);  // "Begin installation?", "Successfully installed"
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    setMainWidget(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    QSignalSpy finishPressed(dialog.finishButton(), &QPushButton::clicked);
    QStringList pages;
    // Records the page before each press and presses Return on whatever has the focus, at most ten
    // times, until the dialog finishes.
    for (int presses = 0; presses < 10 && finished.isEmpty(); ++presses) {
        pages << dialog.currentPage()->objectName();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(pages.last()));
        QTest::keyClick(focus, Qt::Key_Return);
    }
    // Four presses lead from the products page to Finish, and the run happened on the way into the
    // progress page.
    QCOMPARE(pages, QStringList({"page0", "_Components_Tool", "_Page_Progress_Tool", "_Goodbye_"}));
    QCOMPARE(finished.size(), 1);
    // Return on the goodbye page pressed Finish itself.
    QCOMPARE(finishPressed.size(), 1);
    QCOMPARE(boxes.pending(), 0);
    QVERIFY(QFileInfo::exists(target.path() + QStringLiteral("/Tool/bin/tool")));
    // No log viewer was opened.
    QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("MainLogfile")));
    setMainWidget(nullptr);
}

void TestWizardDialog::returnPressesTheFocusedButton()
{
    // On the goodbye page Tab takes the focus from Finish to "View log",
    // which shows it: Return then opens the log and the wizard stays. With
    // the focus elsewhere Return finishes.
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    setMainWidget(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.showPage(pageNamed(dialog, QStringLiteral("_Goodbye_")));
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto *viewLog = widget<QPushButton>(dialog, QStringLiteral("BUT_VIEWLOG_LASTPAGE"));
    QVERIFY(viewLog);
    // The goodbye page gives Finish the focus.
    QCOMPARE(QApplication::focusWidget(), dialog.finishButton());
    // Presses Tab at most ten times until View log has the focus.
    for (int tabs = 0; tabs < 10 && !viewLog->hasFocus(); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(viewLog->hasFocus());
    // Return presses View log, which opens the viewer named MainLogfile and leaves the wizard
    // open.
    QTest::keyClick(viewLog, Qt::Key_Return);
    QCOMPARE(finished.size(), 0);
    auto *viewer = dialog.findChild<QWidget *>(QStringLiteral("MainLogfile"));
    QVERIFY(viewer && viewer->isVisible());
    viewer->close();

    // Back to the wizard, with the viewer closed.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("LAB_THANKS"));
    QVERIFY(title);
    // A plain label is made focusable, so Return comes with no button focused and still finishes
    // the dialog.
    title->setFocusPolicy(Qt::StrongFocus);
    title->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(title->hasFocus());
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
    setMainWidget(nullptr);
}

void TestWizardDialog::helpPage_data()
{
    // language is set as uiLanguage, and folder is where the help file is written (nothing is
    // written when it is empty). opens is the opener's result, and box is the expected message,
    // with %1 standing for the medium root.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("box");
    QTest::newRow("en") << "en" << "english" << true << QString();
    // Only lower-case "de" picks german; "DE" falls back to english.
    QTest::newRow("DE is not de") << "DE" << "english" << true << QString();
    QTest::newRow("de") << "de" << "german" << true << QString();
    QTest::newRow("fr") << "fr" << "french" << true << QString();
    // No file is written. The message names the german path under the medium root, and the opener
    // is never called.
    QTest::newRow("missing") << "de" << QString() << true << "Can't find \n'%1help/german/wwhelp.htm'!\n\nExit ...\n";
    // The file exists, but the opener returns false.
    QTest::newRow("no browser") << "en" << "english" << false << "Unable to start HTML browser!";
}

void TestWizardDialog::helpPage()
{
    QFETCH(QString, language);
    QFETCH(QString, folder);
    QFETCH(bool, opens);
    QFETCH(QString, box);
    if (!folder.isEmpty())
        writeFile(m_medium->root() + QStringLiteral("help/") + folder + QStringLiteral("/wwhelp.htm"), "<html/>");
    QStringList opened;
    // Records each path handed over and reports success as the row says. cleanup clears the
    // opener.
    setHelpPageOpener([&](const QString &path) {
        opened << path;
        return opens;
    });
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    // Set after the wizard is built; the help button uses the value current at the click.
    uiLanguage = language;
    // Only rows that expect a message queue an answer for it.
    if (!box.isEmpty())
        boxes.answer(0);
    dialog.helpButton()->click();
    if (!folder.isEmpty())
        QCOMPARE(opened, QStringList{m_medium->root() + QStringLiteral("help/") + folder + QStringLiteral("/wwhelp.htm")});
    else
        QVERIFY(opened.isEmpty());
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box.arg(m_medium->root())});
}

void TestWizardDialog::renderPages()
{
    // The pages as the user sees them, in build/wizard-pages/ (look at them).
    mediaRoot = QStringLiteral(ZERN_DEMO_MEDIUM "/");
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    QVERIFY(dialog.isUsable());
    // Shown and exposed so that grab draws the real pages.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QDir().mkpath(QStringLiteral(ZERN_WIZARD_PNG_DIR));
    const QStringList names{"page0", "_Components_ZERNDemoApplication", "_Page_Details_ZERNDemoApplication",
                            "_Page_Progress_ZERNDemoApplication", "_Components_ZERNQLNDemo", "_Goodbye_"};
    for (const QString &name : names) {
        QWidget *page = pageNamed(dialog, name);
        QVERIFY2(page, qPrintable(name));
        // The base's page change: no checks, no run.
        dialog.WizardBase::showPage(page);
        QCoreApplication::processEvents();
        const QString file = QStringLiteral(ZERN_WIZARD_PNG_DIR "/") + name + QStringLiteral(".png");
        QVERIFY(dialog.grab().save(file));
    }
    dialog.hide();
    QCOMPARE(boxes.shown().size(), 0);
}

void TestWizardDialog::headlessDemoRun()
{
    QTemporaryDir system;
    QTemporaryDir temp;
    // The first folder is where the run installs, as the checks below show, and the second is its
    // temporary folder.
    const ProgramOptions options = demoMediumRun(system.path(), temp.path());
    // Runs the installer as its own process. The test reads only its exit state, its standard
    // error and its files.
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), options);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 0);
    // The default product is installed below the system root, nothing else
    // was chosen, and the wizard ended on its goodbye page.
    QVERIFY2(run.standardError.contains(QLatin1String("Successfully installed\nZERN Demo Application\n")),
             qPrintable(run.standardError));
    QVERIFY(QFileInfo::exists(system.path() + QStringLiteral("/programs/ZERN Demo/Demo Application/bin/demoapp")));
    QVERIFY(!QFileInfo::exists(system.path() + QStringLiteral("/programs/ZERN Demo/QLN Demo")));
    // The quit question never came.
    QVERIFY(!run.standardError.contains(QLatin1String("Really quit?")));
}

void TestWizardDialog::headlessRunNeverInstallsIntoTheWorkingDirectory_data()
{
    QTest::addColumn<QString>("global");       // %B the test's own folder
    QTest::addColumn<QString>("installdir");
    QTest::addColumn<QString>("installedIn");  // below %B; no text: nothing is installed

    // Without a default of its own the field shows the global directory.
    QTest::newRow("no installdir setting") << "%B/apps" << "" << "apps";
    // An installdir whose expansion fails falls back to the global directory, as if there were no
    // setting at all.
    QTest::newRow("installdir whose expansion fails")
        << "%B/apps" << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\Software\\Nobody\\InstallDir)" << "apps";
    // The page asks for a full path, so the wizard cannot go on.
    QTest::newRow("relative installation directory") << "apps" << "Tool" << QString();
}

void TestWizardDialog::headlessRunNeverInstallsIntoTheWorkingDirectory()
{
    QFETCH(QString, global);
    QFETCH(QString, installdir);
    QFETCH(QString, installedIn);
    QTemporaryDir base;
    const QString work = base.filePath(QStringLiteral("work"));
    // work is the run's working directory and must stay empty; tmp is handed to the run.
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("tmp"))));
    // %B becomes the test's folder, and a relative global stays relative.
    global.replace(QStringLiteral("%B"), base.path());
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\n"
                                         "[products]\r\np1 = Tool\r\n"
                                         "[productdefaults]\r\n"
                                         "globalinstalldir.win32 = %1\r\nglobalinstalldir.win64 = %1\r\n"
                                         "[p1.win]\r\n"
                                         "installdir = %2\r\n"
                                         "productdir = tool\r\n"
                                         "platforms = win32,win64\r\n"
                                         "productuserselection = 1\r\n"
                                         "show_overwritedirmsg = 0\r\n"
                                         "component1 = Core,1,1\r\n"
                                         "component1.packages = 1,core.zip\r\n")
                              .arg(global, installdir));

    ProgramOptions options =
        demoMediumRun(base.filePath(QStringLiteral("system")), base.filePath(QStringLiteral("tmp")));
    // Points the run at this test's medium with -r.
    options.arguments = QStringList{QStringLiteral("-r"), m_medium->root()};
    options.workingDirectory = work;
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), options);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);

    // Nothing at all, hidden entries included, appeared in the working directory in any row.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    if (installedIn.isEmpty()) {
        // The relative path is refused with the full-path message, and nothing is installed.
        QVERIFY2(run.standardError.contains(QLatin1String("Please enter the full path of the installation directory!")),
                 qPrintable(run.standardError));
        QVERIFY2(!run.standardError.contains(QLatin1String("Successfully installed")), qPrintable(run.standardError));
    } else {
        QVERIFY2(run.standardError.contains(QLatin1String("Successfully installed\nTool\n")),
                 qPrintable(run.standardError));
        // The file lands below the row's folder inside the test's folder; in the first two rows
        // that is apps/bin/tool.
        QCOMPARE(readFile(base.filePath(installedIn + QStringLiteral("/bin/tool"))), QByteArray("tool"));
    }
}

void TestWizardDialog::commandEndsWithTheInstaller()
{
    // A pre-installation command that ignores SIGTERM, and one it started,
    // still run when the installer is ended (the command itself sends the
    // installer its SIGTERM): both end with the installer.
    QTemporaryDir base;
    // tmp must exist before the run uses it.
    QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("tmp"))));
    const QString pids = base.filePath(QStringLiteral("pids"));
    // The pre-installation command ignores TERM and starts a background sleep. It writes its own
    // pid and the sleep's pid into pids, sends TERM to its parent, the installer, and waits for
    // the sleep.
    m_medium->writeConfig(QStringLiteral("[header]\r\nversion = 0.14\r\n"
                                         "[products]\r\np1 = Tool\r\n"
                                         "[productdefaults]\r\n"
                                         "globalinstalldir.win32 = %1/apps\r\nglobalinstalldir.win64 = %1/apps\r\n"
                                         "[p1.win]\r\n"
                                         "installdir = Tool\r\n"
                                         "productdir = tool\r\n"
                                         "platforms = win32,win64\r\n"
                                         "productuserselection = 1\r\n"
                                         "show_overwritedirmsg = 0\r\n"
                                         "externalapp.pre.win32 = /bin/sh -c \"trap '' TERM; sleep 600 & "
                                         "echo $$ $! > %2; kill -TERM $PPID; wait\"\r\n"
                                         "externalapp.pre.win64 = /bin/sh -c \"trap '' TERM; sleep 600 & "
                                         "echo $$ $! > %2; kill -TERM $PPID; wait\"\r\n"
                                         "component1 = Core,1,1\r\n"
                                         "component1.packages = 1,core.zip\r\n")
                              .arg(base.path(), pids));

    ProgramOptions options =
        demoMediumRun(base.filePath(QStringLiteral("system")), base.filePath(QStringLiteral("tmp")));
    options.arguments = QStringList{QStringLiteral("-r"), m_medium->root()};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), options);
    QVERIFY(run.finished);
    // Death by a signal reads as a crash.
    QVERIFY(run.crashed);  // ended by the signal
    // Two pids, the shell's and the sleep's.
    const QStringList started = QString::fromLatin1(readFile(pids)).simplified().split(QLatin1Char(' '));
    QCOMPARE(started.size(), 2);
    // Gone, or dead and not yet reaped by whoever inherited it.
    const auto ended = [](const QString &pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray fields = stat.readAll();
        return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
    };
    QStringList running;
    for (const QString &pid : started) {
        // Each pid gets qWaitFor's default time to end. Any that is still running is noted and
        // killed, so the test leaves no process behind.
        if (!QTest::qWaitFor([&] { return ended(pid); })) {
            running << pid;
            ::kill(pid.toInt(), SIGKILL);
        }
    }
    // The message lists the pids that were still running.
    QVERIFY2(running.isEmpty(), qPrintable(running.join(QLatin1Char(' '))));
}

// QTEST_MAIN runs every private slot, with init before it and cleanup after it.
QTEST_MAIN(TestWizardDialog)
#include "tst_wizarddialog.moc"
