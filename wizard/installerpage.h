#pragma once

#include <QWidget>

class Product;

// A wizard page of one product (its components, details or progress page).
// It is part of the wizard's sequence only while its product is chosen and
// the page is offered. The dialog tells the pages apart by their kind; the
// object name is only for finding them.
class InstallerPage : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Components, Details, Progress };

    InstallerPage(QWidget *parent, const QString &name, Product *product, Kind kind, Qt::WindowFlags flags = {});

    Product *product() const { return m_product; }
    Kind kind() const { return m_kind; }
    // Whether `page` is a product's page of that kind.
    static bool isKind(const QWidget *page, Kind kind);
    void setOffered(bool offered) { m_offered = offered; }
    bool isOffered() const { return m_offered; }

private:
    Product *m_product;  // not owned
    Kind m_kind;
    bool m_offered = true;
};
