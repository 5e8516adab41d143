#pragma once

#include <QTreeWidgetItem>

class QTreeWidget;

// One check-box entry of an IQListView. Its check state (`isOn`) is what the
// list shows; `ownState` is the item's own record of it, written only by
// `setChecked`. A new item goes first among its siblings, so a list shows
// its items in the reverse order of their creation.
//
// The item does not toggle itself: the list view's press handling does that
// and carries the new state to the item's parent and children.
class IQCheckListItem : public QTreeWidgetItem
{
public:
    // The item type by which the list view recognises check items.
    enum { CheckItemType = QTreeWidgetItem::UserType + 104 };
    // The data role of the item's value.
    enum { ValueRole = Qt::UserRole };

    IQCheckListItem(QTreeWidget *parent, const QString &text);
    IQCheckListItem(QTreeWidgetItem *parent, const QString &text);

    // ownState = on, and the shown state with it.
    void setChecked(bool on);
    // ownState.
    bool isChecked() const { return m_ownState; }

    // The shown check state; setOn leaves ownState as it is.
    bool isOn() const;
    void setOn(bool on);

    // What the item stands for when its text is only what the page shows
    // (a translated name, say): the installer reads the value, so a
    // translation cannot change what it does. An item has no value until
    // one is set.
    void setValue(const QString &value);
    bool hasValue() const;
    QString value() const;

    // The item as a check item, or null when it is another kind of item.
    static IQCheckListItem *fromItem(QTreeWidgetItem *item);

private:
    void initialise();

    bool m_ownState = false;
};
