#pragma once

#include <QStringList>
#include <QWidget>

class IQCheckListItem;
class IQListView;
class Product;

// The check lists a product's pages give it (platforms, languages,
// components, shortcut locations, file extensions), built without showing a
// window and stored in the product as the page builders store them.
class ProductPages
{
public:
    explicit ProductPages(Product &product);

    // Adds a check item to a list; like the pages' lists it goes first. A
    // shortcut location or extension has its name as its value, as the
    // details page gives it.
    IQCheckListItem *addPlatform(const QString &name, bool on);
    IQCheckListItem *addLanguage(const QString &name, bool on);
    IQCheckListItem *addComponent(const QString &name, bool on);
    IQCheckListItem *addSubComponent(IQCheckListItem *parent, const QString &name, bool on);
    IQCheckListItem *addShortcut(const QString &name, bool on);
    IQCheckListItem *addExtension(const QString &name, bool on);

    QWidget page;  // parent of every list

private:
    IQCheckListItem *add(IQListView *view, const QString &name, bool on);

    Product &m_product;
};
