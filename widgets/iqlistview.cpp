/*
 * Turns a QTreeWidget into a list of check items in which a left press or Space toggles an item
 * instead of selecting it. mousePressEvent goes through pressableItemAt and press, and
 * keyPressEvent goes straight to setSelected. setSelected flips the item, carries the result to
 * its parent and its direct children, and emits selectionChangedLV for each child it changed and
 * then for the item. A filter on the header's viewport gives a cut-off header text a tool tip, and
 * a delegate draws the check boxes with indicatorPalette. checkedItems and checkedValues both read
 * the tree through itemsOn.
 */
#include "widgets/iqlistview.h"

#include "widgets/indicatorpalette.h"
#include "widgets/iqchecklistitem.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

namespace {

// True when at least one direct child of `parent` is a check item that is on. Grandchildren are
// not looked at, and a child that is not a check item counts as off.
bool anyChildOn(const QTreeWidgetItem *parent)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        const IQCheckListItem *child = IQCheckListItem::fromItem(parent->child(i));
        if (child && child->isOn())
            return true;
    }
    return false;
}

// Every check item of the list that is on, in display order over the whole
// tree (each item before its children).
QList<const IQCheckListItem *> itemsOn(const QTreeWidget *list)
{
    QList<const IQCheckListItem *> items;
    // The iterator takes a non-const tree, hence the cast; the loop only reads the items.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(list)); *it; ++it) {
        const IQCheckListItem *item = IQCheckListItem::fromItem(*it);
        if (item && item->isOn())
            items << item;
    }
    return items;
}

// Draws the items with check boxes that stay visible on the dark skins.
class CheckItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option from the index first, and only the palette is then swapped, so
    // every other part of the drawing stays the base's.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette = indicatorPalette(option->palette);
    }
};

} // namespace

IQListView::IQListView(QWidget *parent, const QString &name)
    : QTreeWidget(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    // Presses toggle check states instead of selecting, so no selection is
    // ever drawn.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(false);
    // The header takes no clicks. Its tool tip events arrive at its viewport, which is why the
    // filter is installed there and not on the header.
    header()->setSectionsClickable(false);
    header()->viewport()->installEventFilter(this);
    // The view is the delegate's parent, so the delegate goes with the view.
    setItemDelegate(new CheckItemDelegate(this));
    setReadableScrollBars(this);
}

bool IQListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header()->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // With no section under the point, section is -1 and text stays empty, so this branch
        // shows nothing and the event goes on to the base.
        const int section = header()->logicalIndexAt(help->pos());
        const QString text = section >= 0 ? headerItem()->text(section) : QString();
        const QString tip = headerItem()->toolTip(section);
        // room is the section width less one margin on each side. For example, a 100-pixel section
        // with a 4-pixel margin leaves 92, and a text 120 pixels wide then gets a tip.
        const int room = header()->sectionSize(section) - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin);
        // A tool tip set on the header item takes precedence: the event is left to the base, which
        // can show that tip instead.
        if (tip.isEmpty() && !text.isEmpty() && header()->fontMetrics().horizontalAdvance(text) > room) {
            QToolTip::showText(help->globalPos(), text, header());
            // The event is consumed, so the viewport does not handle this tool tip as well.
            return true;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void IQListView::setSelected(QTreeWidgetItem *item, bool selected)
{
    // An item that is not a check item skips all of this and is only announced at the end.
    if (IQCheckListItem *checkItem = IQCheckListItem::fromItem(item)) {
        // Toggle from what the list shows, so that a press always shows a
        // change, also on an item whose state its parent set last.
        if (selected)
            checkItem->setChecked(!checkItem->isOn());
        const bool on = checkItem->isOn();

        // value is the state handed down to the children. It is the item's own state, except when
        // the item went off under a parent. Then it is whether a sibling is still on, since the
        // item itself now counts as off. For example, with P holding X and Y both on, X going off
        // leaves value true, so P and X's children stay on.
        bool value = on;
        if (QTreeWidgetItem *parentItem = checkItem->parent()) {
            IQCheckListItem *parentCheck = IQCheckListItem::fromItem(parentItem);
            // Only the direct parent is set, and it is not announced through selectionChangedLV.
            if (on) {
                if (parentCheck)
                    parentCheck->setOn(true);
            } else {
                // A sub-item that goes off leaves its branch on as long as
                // a sibling is still on.
                value = anyChildOn(parentItem);
                if (!value && parentCheck)
                    parentCheck->setOn(false);
            }
        }

        // Only direct children are set. A child already at value is neither set nor announced, and
        // each child that changes is announced before the item itself.
        for (int i = 0; i < checkItem->childCount(); ++i) {
            QTreeWidgetItem *childItem = checkItem->child(i);
            IQCheckListItem *child = IQCheckListItem::fromItem(childItem);
            if (child && child->isOn() != value) {
                child->setOn(value);
                emit selectionChangedLV(childItem);
            }
        }
    }
    // Emitted on every call, for a check item or not, even when nothing changed; for example,
    // selected false on an item whose children already match.
    emit selectionChangedLV(item);
}

QStringList IQListView::checkedItems() const
{
    QStringList texts;
    for (const IQCheckListItem *item : itemsOn(this))
        texts << item->text(0);
    return texts;
}

QStringList IQListView::checkedValues() const
{
    QStringList values;
    for (const IQCheckListItem *item : itemsOn(this)) {
        // Items without a value are skipped, so this list can be shorter than checkedItems and its
        // positions need not line up with it.
        if (item->hasValue())
            values << item->value();
    }
    return values;
}

QRect IQListView::checkBoxRect(const QTreeWidgetItem *item) const
{
    // Only an item that carries a check state in column 0 has a box.
    if (!item || !item->data(0, Qt::CheckStateRole).isValid())
        return QRect();
    const QModelIndex index = indexFromItem(item, 0);
    const QRect cell = visualRect(index);
    // An item without a laid-out cell, such as one under a collapsed parent, gives an empty rect.
    if (cell.isEmpty())
        return QRect();
    // The option is built from the view's defaults plus the check and text features, so the style
    // places the indicator from the same kind of option it paints from.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

QTreeWidgetItem *IQListView::pressableItemAt(const QPoint &pos) const
{
    QTreeWidgetItem *item = itemAt(pos);
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return nullptr;
    // Left of the item's first cell lie the indentation and the open/close
    // mark, which the tree handles itself.
    const QRect cell = visualRect(indexFromItem(item, 0));
    // In a right-to-left layout the indentation lies right of the cell, so the test flips.
    const bool inBranchArea = isRightToLeft() ? pos.x() > cell.right() : pos.x() < cell.left();
    return inBranchArea ? nullptr : item;
}

void IQListView::press(QTreeWidgetItem *item)
{
    // Focus and current item are set first, so a later Space acts on the pressed item (see
    // keyPressEvent).
    setFocus(Qt::MouseFocusReason);
    setCurrentItem(item);
    setSelected(item, true);
}

void IQListView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and presses off any item, on a disabled item or in the branch area, go to the
    // base, which opens and closes branches there.
    QTreeWidgetItem *item =
        event->button() == Qt::LeftButton ? pressableItemAt(event->position().toPoint()) : nullptr;
    if (!item) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    press(item);
    // The base's press handling does not run, so no selection or drag starts from a press.
    event->accept();
}

void IQListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Quick clicks on an item count one by one.
    mousePressEvent(event);
}

void IQListView::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *item = currentItem();
    // Space toggles the current item without moving the focus. Any other key, or Space with no
    // current item or a disabled one, goes to the base, so the arrows still move the current item.
    if (event->key() == Qt::Key_Space && item && (item->flags() & Qt::ItemIsEnabled)) {
        setSelected(item, true);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
