#pragma once

#include <QWidget>

class Product;

// A wizard page of one product (its components, details or progress page).
// It is part of the wizard's sequence only while its product is chosen and
// the page is offered.
class InstallerPage : public QWidget
{
    Q_OBJECT
public:
    InstallerPage(QWidget *parent, const QString &name, Product *product, Qt::WindowFlags flags = {});

    Product *product() const { return m_product; }
    void setOffered(bool offered) { m_offered = offered; }
    bool isOffered() const { return m_offered; }

private:
    Product *m_product;  // not owned
    bool m_offered = true;
};
