/*
 * Creates the product's five check lists as children of one hidden widget and adds check items to
 * them. Each list is stored in the product's view pointers, so code that reads those pointers
 * works on these lists.
 */
#include "tests/support/productpages.h"

#include "engine/product.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"

ProductPages::ProductPages(Product &product)
    : m_product(product)
{
    // Each list is a child of page, so Qt deletes it together with the ProductPages object, and
    // the product's pointers must not be used after that.
    product.platformView = new IQListView(&page, QStringLiteral("LV_PLAT_"));
    product.languageView = new IQListView(&page, QStringLiteral("LV_Language_"));
    product.componentView = new IQListView(&page, QStringLiteral("LV_Component_"));
    product.componentView->setColumnCount(2);
    product.shortcutView = new IQListView(&page, QStringLiteral("LV_Shortcut_"));
    product.extensionView = new IQListView(&page, QStringLiteral("LV_Extension_"));
}

// The step shared by the list adders: it makes the item in the view, sets its check state and
// returns it. The view is read from the product at each call, so the constructor must have run
// first.
IQCheckListItem *ProductPages::add(IQListView *view, const QString &name, bool on)
{
    auto *item = new IQCheckListItem(view, name);
    item->setChecked(on);
    return item;
}

IQCheckListItem *ProductPages::addPlatform(const QString &name, bool on)
{
    return add(m_product.platformView, name, on);
}

IQCheckListItem *ProductPages::addLanguage(const QString &name, bool on)
{
    return add(m_product.languageView, name, on);
}

IQCheckListItem *ProductPages::addComponent(const QString &name, bool on)
{
    return add(m_product.componentView, name, on);
}

// A nested item hangs under its parent item rather than under a view, so it does not go through
// add.
IQCheckListItem *ProductPages::addSubComponent(IQCheckListItem *parent, const QString &name, bool on)
{
    auto *item = new IQCheckListItem(parent, name);
    item->setChecked(on);
    return item;
}

// A shortcut location carries its name a second time as its value, which is read apart from the
// label.
IQCheckListItem *ProductPages::addShortcut(const QString &name, bool on)
{
    IQCheckListItem *item = add(m_product.shortcutView, name, on);
    item->setValue(name);
    return item;
}

IQCheckListItem *ProductPages::addExtension(const QString &name, bool on)
{
    IQCheckListItem *item = add(m_product.extensionView, name, on);
    item->setValue(name);
    return item;
}
