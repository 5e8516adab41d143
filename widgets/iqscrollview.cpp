#include "widgets/iqscrollview.h"

#include <QEvent>

IQScrollView::IQScrollView(QWidget *parent, const QString &name)
    : QScrollArea(parent)
    , m_contents(new QWidget)
{
    setObjectName(name);
    setFrameShadow(QFrame::Plain);
    // The children take the focus, and show it; the view itself would be a
    // stop of the Tab chain that shows none. A child that gets the focus is
    // scrolled into view (see eventFilter).
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    setWidget(m_contents);
    m_contents->setAutoFillBackground(false);
}

void IQScrollView::addChild(QWidget *child, int x, int y)
{
    child->setParent(m_contents);
    child->move(x, y);
    child->installEventFilter(this);
    child->show();
}

bool IQScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // However the focus comes, by Tab from outside the view, an arrow key
    // or an accelerator, the user sees where it is.
    if (event->type() == QEvent::FocusIn && watched->parent() == m_contents)
        ensureWidgetVisible(static_cast<QWidget *>(watched));
    return QScrollArea::eventFilter(watched, event);
}

void IQScrollView::resizeContents(int width, int height)
{
    m_contents->resize(width, height);
}
