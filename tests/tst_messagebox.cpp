/*
 * Tests the installer's message boxes: warningBox, criticalBox and informationBox with their
 * numbered buttons, and the standardCriticalBox and standardInformationBox calls. Most tests open
 * a box, which blocks in its own modal loop, and act on it from a zero-delay timer through
 * withShownBox, then check the number the box returned. A clicked button gives its 1-based
 * position, while Escape or closing the window gives 0. initTestCase applies the installer style
 * once, before any box is opened. scriptedAnswers instead goes through ScriptedBoxes, which
 * records each box and answers it from a queue.
 */
#include "boxes/messagebox.h"
#include "tests/support/scriptedboxes.h"
#include "widgets/installerstyle.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the box once it is shown, then returns the box's result.
int withShownBox(const std::function<int()> &open, const std::function<void(QWidget *)> &act)
{
    // The timer is queued before open() enters the modal loop, so it fires once that loop runs and
    // the box is the active modal widget. On a failed QVERIFY the lambda returns without acting.
    QTimer::singleShot(0, [act] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        act(box);
    });
    return open();
}

// Texts of all push buttons under the box, in the same findChildren order the tests use to pick a
// button by number.
QStringList buttonTexts(QWidget *box)
{
    QStringList texts;
    for (QPushButton *button : box->findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttons_data();
    void buttons();
    void escapeAndCloseGiveZero_data();
    void escapeAndCloseGiveZero();
    void enterPressesTheDefault();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterClosesTheStandardBox();
    void acceleratorPressesItsButton_data();
    void acceleratorPressesItsButton();
    void enterButtonShowsFromTheStart_data();
    void enterButtonShowsFromTheStart();
    void boxLooksAsItShould();
    void standardBoxLooksAsItShould_data();
    void standardBoxLooksAsItShould();
    void scriptedAnswers();
};

void TestMessageBox::initTestCase()
{
    useInstallerStyle();
}

// given holds the three texts passed to warningBox. All blank gives a single Ok, and a blank text
// ends the list, so A, blank, C shows only A.
void TestMessageBox::buttons_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("pressed");
    QTest::newRow("no texts: one Ok") << QStringList{"", "", ""} << QStringList{"Ok"} << 1;
    QTest::newRow("yes/no, yes") << QStringList{"Yes", "No", ""} << QStringList{"Yes", "No"} << 1;
    QTest::newRow("yes/no, no") << QStringList{"Yes", "No", ""} << QStringList{"Yes", "No"} << 2;
    QTest::newRow("three") << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"} << 3;
    QTest::newRow("third without second") << QStringList{"A", "", "C"} << QStringList{"A"} << 1;
}

void TestMessageBox::buttons()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, shown);
    QFETCH(int, pressed);
    QStringList seen;
    const int result = withShownBox(
        [&] { return warningBox(QStringLiteral("Question?"), 1, given[0], given[1], given[2]); },
        [&](QWidget *box) {
            seen = buttonTexts(box);
            // pressed is 1-based, so button pressed - 1 is clicked and the box must return
            // pressed.
            box->findChildren<QPushButton *>().value(pressed - 1)->click();
        });
    QCOMPARE(seen, shown);
    QCOMPARE(result, pressed);
}

// Escape and closing the window both give 0, with one button or with two.
void TestMessageBox::escapeAndCloseGiveZero_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("escape, one button") << true << QStringList{"", ""};
    QTest::newRow("escape, yes/no") << true << QStringList{"Yes", "No"};
    QTest::newRow("close, one button") << false << QStringList{"", ""};
    QTest::newRow("close, yes/no") << false << QStringList{"Yes", "No"};
}

void TestMessageBox::escapeAndCloseGiveZero()
{
    QFETCH(bool, escape);
    QFETCH(QStringList, texts);
    const int result = withShownBox(
        [&] { return criticalBox(QStringLiteral("Text"), 1, texts[0], texts[1]); },
        [&](QWidget *box) {
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
    QCOMPARE(result, 0);
}

// Default button 2 is No; Return on the focused widget, or on the box if none has focus, presses
// it and returns 2.
void TestMessageBox::enterPressesTheDefault()
{
    const int result = withShownBox(
        [] { return warningBox(QStringLiteral("Question?"), 2, QStringLiteral("Yes"), QStringLiteral("No")); },
        [](QWidget *box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); });
    QCOMPARE(result, 2);
}

// defaultButton 0 means none, and focus then starts on the first button; each Tab moves it one on.
// In the last row Yes is the default, but one Tab moves focus to No and Enter presses No, so focus
// wins over the default.
void TestMessageBox::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("pressed");
    // A box without a default button, like "Successfully installed".
    QTest::newRow("one Ok, no default") << QStringList{"", ""} << 0 << 0 << 1;
    QTest::newRow("yes/no, no default") << QStringList{"Yes", "No"} << 0 << 0 << 1;
    QTest::newRow("no default, focus on the second") << QStringList{"Yes", "No"} << 0 << 1 << 2;
    QTest::newRow("focus moved off the default") << QStringList{"Yes", "No"} << 1 << 1 << 2;
}

void TestMessageBox::enterPressesTheFocusedButton()
{
    QFETCH(QStringList, texts);
    QFETCH(int, defaultButton);
    QFETCH(int, tabs);
    QFETCH(int, pressed);
    const int result = withShownBox(
        [&] { return criticalBox(QStringLiteral("Text"), defaultButton, texts[0], texts[1]); },
        [&](QWidget *box) {
            // The box is made active so that the key clicks reach its focused widget.
            QApplication::setActiveWindow(box);
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // Every row expects focus to be on a push button before Return is sent.
            QVERIFY(qobject_cast<QPushButton *>(focused));
            QTest::keyClick(focused, Qt::Key_Return);
            // A box that ignored the key would wait for ever: close it.
            if (QApplication::activeModalWidget() == box)
                box->close();
        });
    QCOMPARE(result, pressed);
}

// The standard box gets no caller-set default, yet Return must still close it. closedByEnter is
// judged right after the key click, and otherwise the box is closed so that the call returns.
void TestMessageBox::enterClosesTheStandardBox()
{
    bool closedByEnter = false;
    QTimer::singleShot(0, [&closedByEnter] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QApplication::setActiveWindow(box);
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : box, Qt::Key_Return);
        closedByEnter = QApplication::activeModalWidget() != box;
        if (!closedByEnter)
            box->close();
    });
    standardInformationBox(QStringLiteral("ZERN Uninstaller"), QStringLiteral("Done."));
    QVERIFY(closedByEnter);
}

// The & in each text marks its letter. With No as the default, Alt+Y, Alt+J or Alt+O must still
// press the first button.
void TestMessageBox::acceleratorPressesItsButton_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pressed");
    // The question "Cancel installation?" in the installer's languages,
    // with "No" as its default.
    QTest::newRow("English, Alt+Y") << QStringList{"&Yes", "&No"} << int(Qt::Key_Y) << 1;
    QTest::newRow("English, Alt+N") << QStringList{"&Yes", "&No"} << int(Qt::Key_N) << 2;
    QTest::newRow("German, Alt+J") << QStringList{"&Ja", "&Nein"} << int(Qt::Key_J) << 1;
    QTest::newRow("French, Alt+O") << QStringList{"&Oui", "&Non"} << int(Qt::Key_O) << 1;
}

void TestMessageBox::acceleratorPressesItsButton()
{
    QFETCH(QStringList, texts);
    QFETCH(int, key);
    QFETCH(int, pressed);
    const int result = withShownBox(
        [&] { return warningBox(QStringLiteral("Cancel installation?"), 2, texts[0], texts[1]); },
        [&](QWidget *box) {
            QApplication::setActiveWindow(box);
            // Alt plus the letter goes to the focused widget; the box must press the button whose
            // & letter matches.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
            // The button shows that it is pressed before it acts. A box
            // that ignored the key would wait for ever: close it.
            static_cast<void>(QTest::qWaitFor([box] { return QApplication::activeModalWidget() != box; }, 1000));
            if (QApplication::activeModalWidget() == box)
                box->close();
        });
    QCOMPARE(result, pressed);
}

// pressedByEnter is the 1-based button that Return presses; with default 0 that is the first
// button.
void TestMessageBox::enterButtonShowsFromTheStart_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("pressedByEnter");
    QTest::newRow("one Ok") << false << QStringList{"", ""} << 1 << 1;
    QTest::newRow("yes/no, yes") << false << QStringList{"Yes", "No"} << 1 << 1;
    QTest::newRow("yes/no, no") << false << QStringList{"Yes", "No"} << 2 << 2;
    QTest::newRow("yes/no, no default") << false << QStringList{"Yes", "No"} << 0 << 1;
    QTest::newRow("standard box") << true << QStringList{"", ""} << 1 << 1;
}

void TestMessageBox::enterButtonShowsFromTheStart()
{
    // The button that Enter presses looks, as soon as the box is shown, as
    // it looks once the keyboard has moved the focus away and back to it.
    QFETCH(bool, standard);
    QFETCH(QStringList, texts);
    QFETCH(int, defaultButton);
    QFETCH(int, pressedByEnter);
    // standardInformationBox returns no value, so the lambda returns 1 for withShownBox's int
    // result.
    const auto open = [&] {
        if (!standard)
            return criticalBox(QStringLiteral("Text"), defaultButton, texts[0], texts[1]);
        standardInformationBox(QStringLiteral("ZERN Uninstaller"), QStringLiteral("Done."));
        return 1;
    };
    bool focused = false;
    bool isDefault = false;
    QImage shown;
    QImage afterTabs;
    withShownBox(open, [&](QWidget *box) {
        QApplication::setActiveWindow(box);
        QPushButton *button = box->findChildren<QPushButton *>().value(pressedByEnter - 1);
        focused = button->hasFocus();
        isDefault = button->isDefault();
        // The button's look right after the box opened, before any keyboard use.
        shown = button->grab().toImage();
        // Tab then Backtab moves focus off the button and back by keyboard. afterTabs is only
        // taken if focus came back, so a null image fails the test.
        QTest::keyClick(button, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        if (QApplication::focusWidget() == button)
            afterTabs = button->grab().toImage();
        box->close();
    });
    QVERIFY(focused);
    QVERIFY(isDefault);
    QVERIFY(!afterTabs.isNull());
    // Equal pixels show that the focused, default look was there from the first paint.
    QVERIFY(shown == afterTabs);
}

// Text with markup must show as plain text. The box is modal and stays on top, and it has exactly
// two direct labels, both 18 px Helvetica, while its button has another size.
void TestMessageBox::boxLooksAsItShould()
{
    withShownBox([] { return informationBox(QStringLiteral("<b>plain</b>")); },
                 [](QWidget *box) {
                     QCOMPARE(box->objectName(), QStringLiteral("ModalInfoBox"));
                     QCOMPARE(box->windowTitle(), QStringLiteral("ZERN Installer"));
                     QVERIFY(box->isModal());
                     QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
                     // FindDirectChildrenOnly counts only labels placed directly in the box.
                     const QList<QLabel *> labels = box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
                     QCOMPARE(labels.size(), 2);
                     for (QLabel *label : labels) {
                         QCOMPARE(label->font().family(), QStringLiteral("Helvetica"));
                         QCOMPARE(label->font().pixelSize(), 18);
                     }
                     QCOMPARE(labels.at(1)->textFormat(), Qt::PlainText);
                     QCOMPARE(labels.at(1)->text(), QStringLiteral("<b>plain</b>"));
                     QVERIFY(box->findChild<QPushButton *>()->font().pixelSize() != 18);
                     // Clicking the only button ends the modal loop, so withShownBox returns.
                     box->findChild<QPushButton *>()->click();
                 });
}

void TestMessageBox::standardBoxLooksAsItShould_data()
{
    QTest::addColumn<bool>("critical");
    QTest::addColumn<int>("icon");
    QTest::newRow("critical") << true << int(QMessageBox::Critical);
    QTest::newRow("information") << false << int(QMessageBox::Information);
}

// Everything is copied out inside the timer, because the box is gone once the call returns.
void TestMessageBox::standardBoxLooksAsItShould()
{
    QFETCH(bool, critical);
    QFETCH(int, icon);
    // What the box showed, compared once it has closed.
    QMessageBox *seen = nullptr;
    QString title;
    int shownIcon = -1;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QList<QMessageBox::StandardButton> buttons;
    bool parentless = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        seen = qobject_cast<QMessageBox *>(box);
        // If the active modal widget is not a QMessageBox, it is closed so the call returns, and
        // seen stays null to fail the check below.
        if (!seen) {
            if (box)
                box->close();
            return;
        }
        title = seen->windowTitle();
        shownIcon = seen->icon();
        format = seen->textFormat();
        text = seen->text();
        for (QAbstractButton *button : seen->buttons())
            buttons << seen->standardButton(button);
        parentless = seen->parentWidget() == nullptr;
        // Clicking the first button ends the box; the checks below expect Ok to be the only one.
        seen->buttons().value(0)->click();
    });
    const QString caption = QStringLiteral("ZERN");
    const QString shown = QStringLiteral("<b>C:\\Apps</b>");
    if (critical)
        standardCriticalBox(caption, shown);
    else
        standardInformationBox(caption, shown);

    QVERIFY(seen);
    QCOMPARE(title, caption);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, shown);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(parentless);
}

// answer queues the return values in order: 2 for the warning box, 0 for the critical box.
void TestMessageBox::scriptedAnswers()
{
    ScriptedBoxes boxes;
    boxes.answer(2).answer(0);
    QCOMPARE(warningBox(QStringLiteral("Go on?"), 1, QStringLiteral("Yes"), QStringLiteral("No")), 2);
    // Given only a text, criticalBox gets a single Ok button and a default caption.
    QCOMPARE(criticalBox(QStringLiteral("Failed")), 0);
    QCOMPARE(boxes.shown().size(), 2);
    // Recorded icons: 2 for warningBox and 3 for criticalBox; standardInformationBox below records
    // 1.
    QCOMPARE(boxes.shown().at(0).icon, 2);
    QCOMPARE(boxes.shown().at(0).buttons, (QStringList{"Yes", "No"}));
    QCOMPARE(boxes.shown().at(1).icon, 3);
    QCOMPARE(boxes.shown().at(1).buttons, QStringList{"Ok"});
    QCOMPARE(boxes.shown().at(1).caption, QStringLiteral("ZERN Installer"));

    // The standard boxes go through the same seam.
    boxes.answer(1).answer(1);
    // Standard boxes are recorded with the caller's caption, default button 1 and a single OK,
    // spelled unlike criticalBox's Ok.
    standardCriticalBox(QStringLiteral("ZERN"), QStringLiteral("Failed to write to install file!"));
    standardInformationBox(QStringLiteral("ZERN Uninstaller"), QStringLiteral("Done."));
    // pending() at 0 shows that both queued answers were used, one per box.
    QCOMPARE(boxes.pending(), 0);
    QCOMPARE(boxes.shown().size(), 4);
    QCOMPARE(boxes.shown().at(2).caption, QStringLiteral("ZERN"));
    QCOMPARE(boxes.shown().at(2).text, QStringLiteral("Failed to write to install file!"));
    QCOMPARE(boxes.shown().at(2).icon, 3);
    QCOMPARE(boxes.shown().at(2).defaultButton, 1);
    QCOMPARE(boxes.shown().at(2).buttons, QStringList{"OK"});
    QCOMPARE(boxes.shown().at(3).caption, QStringLiteral("ZERN Uninstaller"));
    QCOMPARE(boxes.shown().at(3).icon, 1);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
