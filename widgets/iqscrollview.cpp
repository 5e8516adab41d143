#include "widgets/iqscrollview.h"

IQScrollView::IQScrollView(QWidget *parent, const QString &name)
    : QScrollArea(parent)
    , m_contents(new QWidget)
{
    setObjectName(name);
    setFrameShadow(QFrame::Plain);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    setWidget(m_contents);
    m_contents->setAutoFillBackground(false);
}

void IQScrollView::addChild(QWidget *child, int x, int y)
{
    child->setParent(m_contents);
    child->move(x, y);
    child->show();
}

void IQScrollView::resizeContents(int width, int height)
{
    m_contents->resize(width, height);
}
