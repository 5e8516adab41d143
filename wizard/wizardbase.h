#pragma once

#include <QDialog>
#include <QList>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QStackedWidget;

// A small wizard: a title, a stack of pages and the buttons Help, Back,
// Next, Finish and Cancel. Navigation goes by page index through the
// virtual showPage, skipping pages that are not appropriate, so a derived
// dialog can check a page before it is left or start work once a page is
// shown. Finish accepts and Cancel (or Escape) rejects the dialog.
class WizardBase : public QDialog
{
    Q_OBJECT
public:
    explicit WizardBase(QWidget *parent = nullptr, const QString &name = QString(), bool modal = false,
                        Qt::WindowFlags flags = {});

    void addPage(QWidget *page, const QString &title);
    // Makes `page` the current page and sets its title and buttons.
    virtual void showPage(QWidget *page);

    QWidget *currentPage() const;
    QWidget *page(int index) const;
    int indexOf(QWidget *page) const;
    int pageCount() const;

    QString title(QWidget *page) const;
    void setTitle(QWidget *page, const QString &title);
    QFont titleFont() const;
    void setTitleFont(const QFont &font);

    // Whether the page is part of the sequence that Back and Next walk.
    bool appropriate(QWidget *page) const;
    void setAppropriate(QWidget *page, bool appropriate);

    void setBackEnabled(QWidget *page, bool enabled);
    void setNextEnabled(QWidget *page, bool enabled);
    void setFinishEnabled(QWidget *page, bool enabled);
    void setHelpEnabled(QWidget *page, bool enabled);

    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *finishButton() const { return m_finish; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    void setVisible(bool visible) override;

signals:
    void helpClicked();
    // The title of the page that has just been shown.
    void selected(const QString &title);

protected:
    // Return and Enter press the push button that has the focus, which its
    // focus mark shows, also one that is no default candidate; the default
    // button only when no push button has the focus.
    void keyPressEvent(QKeyEvent *event) override;
    // The button that has the focus shows it from the start: the style
    // draws the focus only in a window where the keyboard has moved it, and
    // showing a window clears that mark.
    void showEvent(QShowEvent *event) override;

protected slots:
    virtual void back();
    virtual void next();
    virtual void help();

private:
    struct Page
    {
        QWidget *widget;
        QString title;
        bool appropriate = true;
        bool backEnabled = true;
        bool nextEnabled = true;
        bool finishEnabled = false;
        bool helpEnabled = true;
    };

    Page *pageFor(QWidget *widget);
    const Page *pageFor(QWidget *widget) const;
    // The nearest appropriate page from `index` in steps of `direction`,
    // or -1.
    int appropriateFrom(int index, int direction) const;
    void updateButtons();

    QList<Page> m_pages;
    // Whether a page has been shown: until then no page is current.
    bool m_started = false;
    QLabel *m_title;
    QStackedWidget *m_stack;
    QPushButton *m_help;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_finish;
    QPushButton *m_cancel;
};
