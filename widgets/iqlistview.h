#pragma once

#include <QStringList>
#include <QTreeWidget>

// The tree of check items of the installer's pages (platforms, languages,
// components, attach targets, shortcuts, file extensions). Its items are
// never selected: a press on an item toggles the item's check state,
// carries the state down to its children and up to its parent, and
// announces every item it changed through selectionChangedLV. A header
// text longer than its section ends in "…", and its tool tip then shows
// the whole text.
class IQListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit IQListView(QWidget *parent = nullptr, const QString &name = QString());

    // The selection request of a press (selected true) on `item`: toggles
    // a check item and carries its new state to its parent and children
    // (children that change are announced one by one, in display order),
    // then announces the item itself. With selected false the item's state
    // is carried on without toggling it. Another kind of item is only
    // announced. The list's selection is never set.
    void setSelected(QTreeWidgetItem *item, bool selected);

    // The column-0 texts of every check item that is on, in display order
    // over the whole tree (each item before its children).
    QStringList checkedItems() const;
    // The values of the check items that are on and have one, in the same
    // order.
    QStringList checkedValues() const;

    // Where the item's check box is drawn, in viewport coordinates; empty
    // for an item without a box or one that is not laid out.
    QRect checkBoxRect(const QTreeWidgetItem *item) const;

signals:
    void selectionChangedLV(QTreeWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The item whose row (outside the open/close mark) lies under `pos`.
    QTreeWidgetItem *pressableItemAt(const QPoint &pos) const;
    void press(QTreeWidgetItem *item);
};
