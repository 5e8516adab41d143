/*
 * Implements the wizard frame: a title label, a stack of pages, and a row of buttons. addPage
 * records each page in m_pages in order, with its title and flags. showPage is the one place where
 * the current page changes: it updates the title and the buttons and emits selected. back and next
 * find the nearest appropriate page by index through appropriateFrom. updateButtons works out
 * which buttons are enabled, and whether Next or Finish shows, from the current page's flags. No
 * page is current until the first showPage, which setVisible triggers on the first showing.
 */
#include "wizard/wizardbase.h"

#include "widgets/elidedlabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The object name ("next", "back", and so on) lets a style sheet or findChild address each button.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    QPushButton *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QFrame *makeLine(QWidget *parent)
{
    QFrame *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

WizardBase::WizardBase(QWidget *parent, const QString &name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    // A product's name can make a title longer than the window is wide.
    , m_title(new ElidedLabel(this))
    , m_stack(new QStackedWidget(this))
    , m_help(makeButton(this, "help", tr("&Help")))
    , m_back(makeButton(this, "back", tr("< &Back")))
    , m_next(makeButton(this, "next", tr("&Next >")))
    , m_finish(makeButton(this, "finish", tr("&Finish")))
    , m_cancel(makeButton(this, "cancel", tr("&Cancel")))
{
    setObjectName(name);
    setModal(modal);
    m_title->setObjectName(QStringLiteral("title"));

    QHBoxLayout *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_help);
    // The stretch keeps Help at the left and pushes the other buttons to the right.
    buttons->addStretch(42);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(6);
    buttons->addWidget(m_cancel);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(makeLine(this));
    // Stretch 1 gives the page stack all the height that is left over.
    layout->addWidget(m_stack, 1);
    layout->addWidget(makeLine(this));
    layout->addLayout(buttons);

    // Finish stays hidden until updateButtons finds a last page, or a page whose finish flag is
    // set.
    m_finish->hide();
    m_next->setDefault(true);

    connect(m_back, &QPushButton::clicked, this, &WizardBase::back);
    connect(m_next, &QPushButton::clicked, this, &WizardBase::next);
    // accept, reject, back and next are virtual, so these connections reach a derived dialog's
    // overrides.
    connect(m_finish, &QPushButton::clicked, this, &WizardBase::accept);
    connect(m_cancel, &QPushButton::clicked, this, &WizardBase::reject);
    connect(m_help, &QPushButton::clicked, this, &WizardBase::help);
}

void WizardBase::keyPressEvent(QKeyEvent *event)
{
    // Masking out KeypadModifier lets the keypad's Enter count. Return with Shift or another
    // modifier falls through to QDialog's default handling.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focused && focused->isVisible()
        && focused->isEnabled()) {
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WizardBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void WizardBase::addPage(QWidget *page, const QString &title)
{
    // Nothing rejects a page that is added twice; pageFor then always finds the first entry.
    m_pages.append(Page{page, title});
    m_stack->addWidget(page);
}

void WizardBase::showPage(QWidget *page)
{
    // A widget that was never added is ignored.
    const Page *entry = pageFor(page);
    if (!entry)
        return;
    // m_started is set before updateButtons runs, because currentPage, which updateButtons relies
    // on, returns null until it is set.
    m_started = true;
    m_stack->setCurrentWidget(page);
    m_title->setText(entry->title);
    updateButtons();
    // The signal comes after the title and the buttons are updated, so its receivers see the new
    // page fully set up.
    emit selected(entry->title);
}

QWidget *WizardBase::currentPage() const
{
    // Before the first showPage the stack already holds a widget, but null is reported.
    return m_started ? m_stack->currentWidget() : nullptr;
}

QWidget *WizardBase::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].widget : nullptr;
}

int WizardBase::indexOf(QWidget *page) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].widget == page)
            return i;
    return -1;
}

int WizardBase::pageCount() const
{
    return int(m_pages.size());
}

QString WizardBase::title(QWidget *page) const
{
    const Page *entry = pageFor(page);
    return entry ? entry->title : QString();
}

void WizardBase::setTitle(QWidget *page, const QString &title)
{
    if (Page *entry = pageFor(page)) {
        entry->title = title;
        // Only the label of the current page changes at once; other pages show their new title
        // when they are next shown.
        if (page == currentPage())
            m_title->setText(title);
    }
}

QFont WizardBase::titleFont() const
{
    return m_title->font();
}

void WizardBase::setTitleFont(const QFont &font)
{
    m_title->setFont(font);
}

bool WizardBase::appropriate(QWidget *page) const
{
    const Page *entry = pageFor(page);
    return entry && entry->appropriate;
}

void WizardBase::setAppropriate(QWidget *page, bool appropriate)
{
    if (Page *entry = pageFor(page)) {
        entry->appropriate = appropriate;
        // The buttons are refreshed whichever page changed, because another page's flag decides
        // whether Back or Next has a target and which page counts as last.
        if (currentPage())
            updateButtons();
    }
}

void WizardBase::setBackEnabled(QWidget *page, bool enabled)
{
    if (Page *entry = pageFor(page)) {
        entry->backEnabled = enabled;
        // A flag for a page that is not current takes effect when that page is shown.
        if (page == currentPage())
            updateButtons();
    }
}

void WizardBase::setNextEnabled(QWidget *page, bool enabled)
{
    if (Page *entry = pageFor(page)) {
        entry->nextEnabled = enabled;
        if (page == currentPage())
            updateButtons();
    }
}

void WizardBase::setFinishEnabled(QWidget *page, bool enabled)
{
    if (Page *entry = pageFor(page)) {
        entry->finishEnabled = enabled;
        if (page == currentPage())
            updateButtons();
    }
}

void WizardBase::setHelpEnabled(QWidget *page, bool enabled)
{
    if (Page *entry = pageFor(page)) {
        entry->helpEnabled = enabled;
        if (page == currentPage())
            updateButtons();
    }
}

void WizardBase::setVisible(bool visible)
{
    // The first showing starts at the first page.
    if (visible && !m_started && !m_pages.isEmpty()) {
        showPage(m_pages.first().widget);
    }
    QDialog::setVisible(visible);
}

void WizardBase::back()
{
    // With no current page, indexOf gives -1 and the start index -2, so nothing happens.
    const int target = appropriateFrom(indexOf(currentPage()) - 1, -1);
    if (target >= 0)
        showPage(m_pages[target].widget);
}

void WizardBase::next()
{
    // With no current page the search starts at index 0, so Next shows the first appropriate page.
    const int target = appropriateFrom(indexOf(currentPage()) + 1, 1);
    if (target >= 0)
        showPage(m_pages[target].widget);
}

void WizardBase::help()
{
    emit helpClicked();
}

WizardBase::Page *WizardBase::pageFor(QWidget *widget)
{
    for (Page &entry : m_pages)
        if (entry.widget == widget)
            return &entry;
    return nullptr;
}

const WizardBase::Page *WizardBase::pageFor(QWidget *widget) const
{
    for (const Page &entry : m_pages)
        if (entry.widget == widget)
            return &entry;
    return nullptr;
}

int WizardBase::appropriateFrom(int index, int direction) const
{
    // With pages A, B and C where B is not appropriate, Next from A calls appropriateFrom(1, 1):
    // it skips B and returns 2.
    for (int i = index; i >= 0 && i < m_pages.size(); i += direction)
        if (m_pages[i].appropriate)
            return i;
    return -1;
}

void WizardBase::updateButtons()
{
    const int index = indexOf(currentPage());
    if (index < 0)
        return;
    const Page &current = m_pages[index];
    // A page is last when no appropriate page follows it, even if unappropriate pages do.
    const bool last = appropriateFrom(index + 1, 1) < 0;

    // Back needs both the page's flag and an appropriate page somewhere before this one.
    m_back->setEnabled(current.backEnabled && appropriateFrom(index - 1, -1) >= 0);
    m_next->setEnabled(current.nextEnabled && !last);
    m_finish->setEnabled(current.finishEnabled);
    m_help->setEnabled(current.helpEnabled);

    // Finish takes Next's place on the last page and on a page that may
    // finish early.
    const bool finishShown = last || current.finishEnabled;
    m_next->setVisible(!last);
    m_finish->setVisible(finishShown);
    (last ? m_finish : m_next)->setDefault(true);
}
