/*
 * A tree item tagged with CheckItemType. Its shown state is column 0's check state, kept apart
 * from its own flag. Its value lives in column 0's ValueRole data. Both constructors insert the
 * item at index 0 under its parent.
 */
#include "widgets/iqchecklistitem.h"

#include <QTreeWidget>

IQCheckListItem::IQCheckListItem(QTreeWidget *parent, const QString &text)
    : QTreeWidgetItem(QStringList{text}, CheckItemType)
{
    initialise();
    parent->insertTopLevelItem(0, this);
}

IQCheckListItem::IQCheckListItem(QTreeWidgetItem *parent, const QString &text)
    : QTreeWidgetItem(QStringList{text}, CheckItemType)
{
    initialise();
    parent->insertChild(0, this);
}

void IQCheckListItem::initialise()
{
    // The view's own press handling toggles the item; the toolkit's
    // toggling on release must stay off or every click would count twice.
    setFlags(flags() & ~Qt::ItemIsUserCheckable);
    // Setting an explicit Unchecked state makes column 0 show a check box from the start.
    setCheckState(0, Qt::Unchecked);
}

void IQCheckListItem::setChecked(bool on)
{
    m_ownState = on;
    // Writes both states; setOn alone changes only what is shown.
    setOn(on);
}

bool IQCheckListItem::isOn() const
{
    return checkState(0) == Qt::Checked;
}

void IQCheckListItem::setOn(bool on)
{
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void IQCheckListItem::setValue(const QString &value)
{
    setData(0, ValueRole, value);
}

bool IQCheckListItem::hasValue() const
{
    // True once setValue has stored anything, even an empty string.
    return data(0, ValueRole).isValid();
}

QString IQCheckListItem::value() const
{
    return data(0, ValueRole).toString();
}

IQCheckListItem *IQCheckListItem::fromItem(QTreeWidgetItem *item)
{
    // Only an item of CheckItemType is cast; any other item, or null, gives null.
    if (item && item->type() == CheckItemType)
        return static_cast<IQCheckListItem *>(item);
    return nullptr;
}
