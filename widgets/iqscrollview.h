#pragma once

#include <QScrollArea>

// The scroll view of the products page. It holds one contents widget on
// which children are placed at fixed positions; the contents size decides
// how far the view scrolls. The viewport's colour shows through the
// contents. The view takes no focus of its own: its children do, and the
// child that has the focus is scrolled into view.
class IQScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit IQScrollView(QWidget *parent = nullptr, const QString &name = QString());

    // The widget that holds the children.
    QWidget *contents() const { return m_contents; }
    // Places `child` on the contents at (x, y).
    void addChild(QWidget *child, int x, int y);
    void resizeContents(int width, int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_contents;
};
