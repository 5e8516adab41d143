/*
 * Checks WizardBase's buttons, its page sequence, its per-page button states and its dialog
 * results. CheckingWizard overrides showPage so that it records every page it is asked for and can
 * refuse one chosen page, which lets a test tell a request apart from a page change. Fixture adds
 * pages A to D and marks B not appropriate, so Next and Back walk A, C and D. Each test builds its
 * own Fixture and shows the wizard before it presses buttons, and the assertions rely on show()
 * making the first page current.
 */
#include "wizard/wizardbase.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A wizard whose showPage can refuse a page, as a dialog that checks a
// page before it is left does.
class CheckingWizard : public WizardBase
{
public:
    // The page this wizard will not switch to. While it is null, every real page is let through.
    QWidget *refused = nullptr;
    // Every page asked for, in order, refused ones included. It shows that Next reached the
    // override even when the current page did not change.
    QList<QWidget *> requested;

    // Next and Back come through this override too, which is how showPageCanRefuse sees C
    // requested.
    void showPage(QWidget *page) override
    {
        requested << page;
        if (page != refused)
            WizardBase::showPage(page);
    }
};

struct Fixture
{
    CheckingWizard wizard;
    QWidget *a = new QWidget;
    QWidget *b = new QWidget;
    QWidget *c = new QWidget;
    QWidget *d = new QWidget;

    Fixture()
    {
        wizard.addPage(a, "A");
        wizard.addPage(b, "B");
        wizard.addPage(c, "C");
        wizard.addPage(d, "D");
        // B keeps its index, so D is still at index 3, but Next and Back step over B.
        wizard.setAppropriate(b, false);
    }
};

} // namespace

class TestWizardBase : public QObject
{
    Q_OBJECT
private slots:
    void buttons();
    void navigationSkipsPagesNotAppropriate();
    void showPageCanRefuse();
    void perPageEnabling();
    void finishAcceptsAndCancelRejects();
    void helpSignal();
};

void TestWizardBase::buttons()
{
    WizardBase wizard;
    const struct
    {
        QPushButton *button;
        const char *name;
        const char *text;
    } expected[] = {{wizard.backButton(), "back", "< &Back"},
                    {wizard.nextButton(), "next", "&Next >"},
                    {wizard.finishButton(), "finish", "&Finish"},
                    {wizard.cancelButton(), "cancel", "&Cancel"},
                    {wizard.helpButton(), "help", "&Help"}};
    for (const auto &e : expected) {
        QCOMPARE(e.button->objectName(), QString(e.name));
        QCOMPARE(e.button->text(), QString(e.text));
    }
    // No page is current until one is shown.
    QVERIFY(!wizard.currentPage());
}

void TestWizardBase::navigationSkipsPagesNotAppropriate()
{
    Fixture f;
    // The spy is made before show() so that the selection of the first page is counted as well.
    QSignalSpy selected(&f.wizard, &WizardBase::selected);
    f.wizard.show();
    QCOMPARE(f.wizard.currentPage(), f.a);
    QVERIFY(!f.wizard.backButton()->isEnabled());
    QVERIFY(f.wizard.nextButton()->isVisible());
    QVERIFY(!f.wizard.finishButton()->isVisible());

    f.wizard.nextButton()->click();
    QCOMPARE(f.wizard.currentPage(), f.c);
    QVERIFY(f.wizard.backButton()->isEnabled());
    f.wizard.backButton()->click();
    QCOMPARE(f.wizard.currentPage(), f.a);

    // The last page shows Finish in Next's place.
    f.wizard.nextButton()->click();
    f.wizard.nextButton()->click();
    QCOMPARE(f.wizard.currentPage(), f.d);
    QVERIFY(!f.wizard.nextButton()->isVisible());
    QVERIFY(f.wizard.finishButton()->isVisible());
    QCOMPARE(f.wizard.indexOf(f.d), 3);

    // Five selections: A on show, then C, A, C and D from the clicks.
    QCOMPARE(selected.count(), 5);
    // The signal's first argument is the title that addPage was given.
    QCOMPARE(selected.last().at(0).toString(), QString("D"));

    // A page that becomes appropriate joins the sequence.
    f.wizard.setAppropriate(f.b, true);
    // This call goes through the override and lands on A only because A is not the refused page.
    f.wizard.showPage(f.a);
    f.wizard.nextButton()->click();
    QCOMPARE(f.wizard.currentPage(), f.b);
}

void TestWizardBase::showPageCanRefuse()
{
    Fixture f;
    f.wizard.show();
    f.wizard.refused = f.c;
    f.wizard.nextButton()->click();
    // Next from A skips B and asks for C. C is refused, so A stays current.
    QCOMPARE(f.wizard.requested.last(), f.c);
    QCOMPARE(f.wizard.currentPage(), f.a);
}

void TestWizardBase::perPageEnabling()
{
    Fixture f;
    f.wizard.show();
    // A is current, so its state shows on the button at once. C's help setting waits until C is
    // shown.
    f.wizard.setNextEnabled(f.a, false);
    f.wizard.setHelpEnabled(f.c, false);
    QVERIFY(!f.wizard.nextButton()->isEnabled());

    f.wizard.showPage(f.c);
    QVERIFY(f.wizard.nextButton()->isEnabled());
    QVERIFY(!f.wizard.helpButton()->isEnabled());
    f.wizard.setBackEnabled(f.c, false);
    QVERIFY(!f.wizard.backButton()->isEnabled());

    f.wizard.showPage(f.a);
    QVERIFY(!f.wizard.nextButton()->isEnabled());
    QVERIFY(f.wizard.helpButton()->isEnabled());

    f.wizard.showPage(f.d);
    // The last page's Finish starts disabled until it is enabled for that page.
    QVERIFY(!f.wizard.finishButton()->isEnabled());
    f.wizard.setFinishEnabled(f.d, true);
    QVERIFY(f.wizard.finishButton()->isEnabled());
}

void TestWizardBase::finishAcceptsAndCancelRejects()
{
    {
        Fixture f;
        f.wizard.show();
        f.wizard.showPage(f.d);
        f.wizard.setFinishEnabled(f.d, true);
        f.wizard.finishButton()->click();
        QCOMPARE(f.wizard.result(), int(QDialog::Accepted));
        QVERIFY(!f.wizard.isVisible());
    }
    {
        Fixture f;
        f.wizard.show();
        f.wizard.cancelButton()->click();
        QCOMPARE(f.wizard.result(), int(QDialog::Rejected));
        QVERIFY(!f.wizard.isVisible());
    }
    {
        Fixture f;
        f.wizard.show();
        // Waits until the window is exposed so that the Escape key goes to a shown dialog.
        QVERIFY(QTest::qWaitForWindowExposed(&f.wizard));
        QTest::keyClick(&f.wizard, Qt::Key_Escape);
        QVERIFY(!f.wizard.isVisible());
    }
}

void TestWizardBase::helpSignal()
{
    Fixture f;
    f.wizard.show();
    QSignalSpy help(&f.wizard, &WizardBase::helpClicked);
    f.wizard.helpButton()->click();
    QCOMPARE(help.count(), 1);
}

// QTEST_MAIN makes the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestWizardBase)
#include "tst_wizardbase.moc"
