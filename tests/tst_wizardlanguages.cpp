#include "foundation/installerglobals.h"
#include "foundation/pathhelpers.h"
#include "platform/registry.h"
#include "tests/support/logcapture.h"
#include "tests/support/programrun.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/wizardfixture.h"
#include "tetrix/qtetrix.h"
#include "widgets/helppage.h"
#include "wizard/startup.h"
#include "wizard/zerninstallerdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <functional>

namespace {

const QString demoProduct = QStringLiteral("ZERNDemoApplication");

QString withoutAccelerator(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The texts the user reads on a widget, when it shows one.
QString shownText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    return QString();
}

// The visible widgets of `window` that show a line of text, in the order
// of their making (the same for every language).
QList<QWidget *> textWidgets(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<QLabel *>(widget);
        if (widget->isVisibleTo(window) && !shownText(widget).isEmpty() && !(label && label->wordWrap()))
            found << widget;
    }
    return found;
}

// The widths that those widgets' texts ask for.
QList<int> wantedWidths(QWidget *window)
{
    QList<int> widths;
    for (const QWidget *widget : textWidgets(window))
        widths << widget->sizeHint().width();
    return widths;
}

// The widgets of `window` that show a text with an accelerator the user
// can press: buttons, check boxes, radio buttons, and labels that hand the
// key on to their buddy.
QList<QWidget *> acceleratorWidgets(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        if (qobject_cast<QAbstractButton *>(widget) || (label && label->buddy()))
            found << widget;
    }
    return found;
}

// Shows each page of the dialog in turn through the base's page change (no
// checks, no run) and hands it to `visit`.
void forEachPage(ZERNInstallerDialog &dialog, const std::function<void(QWidget *page)> &visit)
{
    for (int i = 0; i < dialog.pageCount(); ++i) {
        QWidget *page = dialog.page(i);
        dialog.WizardBase::showPage(page);
        QCoreApplication::processEvents();
        visit(page);
    }
}

} // namespace

// The installer started with "-ul de", "-ul fr" (and English) on the demo
// medium: the translations come from the medium without a warning, the
// wizard's pages and buttons speak the language, every accelerator of a
// page is unique, the texts fit their widgets, and the help opens the
// medium's start page of the language.
class TestWizardLanguages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void wizardSpeaksTheLanguage_data();
    void wizardSpeaksTheLanguage();
    void acceleratorsAreUniqueOnEveryPage_data();
    void acceleratorsAreUniqueOnEveryPage();
    void textsFitTheirWidgets_data();
    void textsFitTheirWidgets();
    void helpOpensTheLanguagesStartPage_data();
    void helpOpensTheLanguagesStartPage();
    void demoRun_data();
    void demoRun();

private:
    static void languages();
    // What main does with "-r <demo medium> -ul <language>"; fails the test
    // on any box (a translation that cannot be loaded warns in one).
    static void startIn(const QString &language);

    QTemporaryDir m_work;
    QTemporaryDir m_systemRoot;
    std::unique_ptr<LogCapture> m_log;
};

void TestWizardLanguages::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // No translation file in the working directory may stand in for the
    // medium's.
    QVERIFY(QDir::setCurrent(m_work.path()));
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(m_systemRoot.path()));
    qputenv("ZERN_ADMINISTRATOR", "1");
    qputenv("ZERN_FREE_SPACE", QByteArray::number(Q_UINT64_C(10) << 30));
    m_log = std::make_unique<LogCapture>();
}

void TestWizardLanguages::cleanup()
{
    for (QTranslator **translator : {&installerTranslator, &qtTranslator}) {
        if (*translator)
            QCoreApplication::removeTranslator(*translator);
        delete *translator;
        *translator = nullptr;
    }
    setHelpPageOpener({});
}

void TestWizardLanguages::languages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

void TestWizardLanguages::startIn(const QString &language)
{
    mediaRoot = QStringLiteral("../..");
    readCommandLine({QStringLiteral("ZERNInstaller"), QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM),
                     QStringLiteral("-ul"), language});
    mediaRoot = normalizePath(mediaRoot, false);
    ScriptedBoxes boxes;
    loadTranslations(uiLanguage);
    QCOMPARE(uiLanguage, language);
}

void TestWizardLanguages::wizardSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");   // products, components, details, progress, goodbye
    QTest::addColumn<QStringList>("buttons");  // help, back, next, finish, cancel (without "&")
    const QString product = QStringLiteral("ZERN Demo Application");
    QTest::newRow("de") << "de"
                        << QStringList{"Produkte", "Installationskomponenten festlegen - " + product,
                                       "Verknüpfungen für " + product + " einrichten",
                                       "Installationsfortschritt für " + product, "Auf Wiedersehen!"}
                        << QStringList{"Hilfe", "< Zurück", "Weiter >", "Fertigstellen", "Abbrechen"};
    QTest::newRow("fr") << "fr"
                        << QStringList{"Produits", "Composants à installer - " + product,
                                       "Options des raccourcis de " + product,
                                       "Progression de l'installation de " + product,
                                       QStringLiteral("Au revoir\u00a0!")}
                        << QStringList{"Aide", "< Précédent", "Suivant >", "Terminer", "Annuler"};
}

void TestWizardLanguages::wizardSpeaksTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, buttons);
    startIn(language);
    // Qt's own texts (the directory chooser's, the standard buttons') come
    // from the medium's copy of Qt's catalogue.
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));

    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    QVERIFY(dialog.isUsable());
    const QStringList pages{QStringLiteral("page0"), QStringLiteral("_Components_") + demoProduct,
                            QStringLiteral("_Page_Details_") + demoProduct,
                            QStringLiteral("_Page_Progress_") + demoProduct, QStringLiteral("_Goodbye_")};
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(dialog.title(pageNamed(dialog, pages[i])), titles[i]);
    const QList<QPushButton *> shown{dialog.helpButton(), dialog.backButton(), dialog.nextButton(),
                                     dialog.finishButton(), dialog.cancelButton()};
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(withoutAccelerator(shown[i]->text()), buttons[i]);
}

void TestWizardLanguages::acceleratorsAreUniqueOnEveryPage_data()
{
    languages();
}

void TestWizardLanguages::acceleratorsAreUniqueOnEveryPage()
{
    QFETCH(QString, language);
    startIn(language);
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QStringList clashes;
    forEachPage(dialog, [&](QWidget *page) {
        // The page's own widgets and the wizard's buttons shown with it.
        QMap<QKeySequence, QStringList> owners;
        for (QWidget *widget : acceleratorWidgets(&dialog)) {
            if (widget != page && !page->isAncestorOf(widget) && widget->parentWidget() != &dialog)
                continue;
            const QKeySequence key = QKeySequence::mnemonic(shownText(widget));
            if (!key.isEmpty())
                owners[key] << shownText(widget);
        }
        for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
            if (owner->size() > 1)
                clashes << page->objectName() + QStringLiteral(": ") + owner.key().toString() + QStringLiteral(" ")
                               + owner->join(QStringLiteral(", "));
        }
    });
    dialog.hide();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void TestWizardLanguages::textsFitTheirWidgets_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

void TestWizardLanguages::textsFitTheirWidgets()
{
    // A translated text fits its widget, or needs no more room than the
    // English text does there. Also renders the translated pages to
    // build/wizard-pages/<language>/ (look at them).
    QFETCH(QString, language);
    QMap<QString, QList<int>> englishWidths;
    startIn(QStringLiteral("en"));
    {
        ScriptedBoxes boxes;
        Wizard wizard;
        wizard.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.dialog.get()));
        forEachPage(*wizard.dialog, [&](QWidget *page) { englishWidths[page->objectName()] = wantedWidths(page); });
        QTetrix game;
        game.show();
        englishWidths[QStringLiteral("game")] = wantedWidths(&game);
    }

    startIn(language);
    const QString pictures = QStringLiteral(ZERN_WIZARD_PNG_DIR "/") + language;
    QVERIFY(QDir().mkpath(pictures));
    QStringList cut;
    const auto measure = [&](QWidget *window, const QString &where) {
        const QList<QWidget *> widgets = textWidgets(window);
        const QList<int> english = englishWidths.value(where);
        for (int i = 0; i < widgets.size(); ++i) {
            QWidget *widget = widgets[i];
            if (widget->sizeHint().width() > qMax(widget->width(), english.value(i)))
                cut << QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                           .arg(where, shownText(widget))
                           .arg(widget->sizeHint().width())
                           .arg(widget->width());
        }
    };
    ScriptedBoxes boxes;
    Wizard wizard;
    ZERNInstallerDialog &dialog = *wizard.dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    forEachPage(dialog, [&](QWidget *page) {
        measure(page, page->objectName());
        QVERIFY(dialog.grab().save(pictures + QLatin1Char('/') + page->objectName() + QStringLiteral(".png")));
    });
    dialog.hide();
    QTetrix game;
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    measure(&game, QStringLiteral("game"));
    QVERIFY(game.grab().save(pictures + QStringLiteral("/game.png")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestWizardLanguages::helpOpensTheLanguagesStartPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder");
    QTest::newRow("en") << "en" << "english";
    QTest::newRow("de") << "de" << "german";
    QTest::newRow("fr") << "fr" << "french";
}

void TestWizardLanguages::helpOpensTheLanguagesStartPage()
{
    QFETCH(QString, language);
    QFETCH(QString, folder);
    startIn(language);
    QStringList opened;
    setHelpPageOpener([&opened](const QString &path) {
        opened << path;
        return true;
    });
    ScriptedBoxes boxes;
    Wizard wizard;
    wizard.dialog->helpButton()->click();
    const QString startPage = QStringLiteral(ZERN_DEMO_MEDIUM "/help/") + folder + QStringLiteral("/wwhelp.htm");
    QCOMPARE(opened, QStringList{QDir::cleanPath(startPage)});
    // The page is written in the language it is opened for.
    QVERIFY(readTextFile(startPage).contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
}

void TestWizardLanguages::demoRun_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("boxes");   // the texts of the run's boxes, in order
    QTest::addColumn<QString>("stepEnd");     // the footer of a step that went well
    QTest::addColumn<QString>("recordGone");  // the log's line on the install record without an uninstall folder
    const QString product = QStringLiteral("ZERN Demo Application");
    QTest::newRow("en") << "en"
                        << QStringList{"Begin installation?", product + "\n\nThe demo application is installed.",
                                       "Successfully installed\n" + product + "\n"}
                        << "------------ Finished: ok "
                        << " Deleted uninstall file:";
    QTest::newRow("de") << "de"
                        << QStringList{"Installation beginnen?", product + "\n\nDie Demo-Anwendung ist installiert.",
                                       "Erfolgreich installiert\n" + product + "\n"}
                        << "------------ Abgeschlossen: ok "
                        << QString::fromUtf8(" Deinstallationsdatei gelöscht:");
}

void TestWizardLanguages::demoRun()
{
    // What `scripts/demo -ul <language>` does without a display: in every
    // language the same installation, only its texts differ.
    QFETCH(QString, language);
    QFETCH(QStringList, boxes);
    QFETCH(QString, stepEnd);
    QFETCH(QString, recordGone);
    QTemporaryDir system;
    QTemporaryDir temp;
    ProgramOptions options = demoMediumRun(system.path(), temp.path(), {QStringLiteral("-ul"), language});
    options.workingDirectory = m_work.path();
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.standardError.contains(QLatin1String("Could not load translation")), qPrintable(run.standardError));
    QStringList shown;
    static const QRegularExpression box(QStringLiteral("\\[box [^\\]]*\\] (.*?)\n\\[answer \\d+\\]\n"),
                                        QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &match : box.globalMatch(run.standardError))
        shown << match.captured(1);
    QCOMPARE(shown, boxes);

    // The chosen components' files, a link on the desktop and one in the
    // start menu for all users, and the file association.
    const QString target = system.path() + QStringLiteral("/programs/ZERN Demo/Demo Application/");
    for (const char *file : {"bin/demoapp", "doc/readme.txt", "doc/help_en.txt"})
        QVERIFY2(QFileInfo::exists(target + QLatin1String(file)), file);
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("doc/help_de.txt")));
    QStringList links;
    for (QDirIterator it(system.path(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        links << QDir(system.path()).relativeFilePath(it.next());
    links.sort();
    QCOMPARE(links, (QStringList{"all-users/Desktop/ZERN Demo Application.desktop",
                                 "all-users/applications/ZERN Torvanic Demo/ZERN Demo Application.desktop"}));
    const QByteArray systemRoot = qgetenv("ZERN_SYSTEM_ROOT");
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(system.path()));
    QString type;
    const int read = platform::registry::queryValue(platform::registry::Root::ClassesRoot, QStringLiteral(".zdemo"),
                                                    QString(), type);
    qputenv("ZERN_SYSTEM_ROOT", systemRoot);
    QCOMPARE(read, 0);
    QCOMPARE(type, QStringLiteral("ZERN.DemoDocument"));

    // Every step went well, and the install record was written (the demo
    // has no uninstall folder to keep it in).
    const QStringList logs = QDir(temp.path()).entryList({QStringLiteral("ZERNInstaller__*.log")}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QString log = readTextFile(temp.filePath(logs.first()));
    QCOMPARE(log.count(stepEnd), 6);
    QVERIFY(log.contains(recordGone + target + QStringLiteral("product.zri\n")));
}

QTEST_MAIN(TestWizardLanguages)
#include "tst_wizardlanguages.moc"
