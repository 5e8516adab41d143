#pragma once

#include <QList>
#include <QString>

class CConfigFile;
class Product;

// Reads the installation configuration "zerninstaller.ini" of the medium
// and the definitions file it includes: creates one product for every
// configured product that has a section, fills its settings and records,
// and settles the skin (the skin globals and the dialog's width) and the
// global installation directory. The wizard dialog runs it while it is
// built, then applies the width and the skin palette.
class ConfigLoader
{
public:
    // Appends the products to `products` in the order of their numbers.
    // False after a fatal configuration error, whose box has been shown:
    // the installer then ends with exit code -1.
    bool load(QList<Product *> &products);

    // The dialog's fixed width for the skin: 763 without one, else 1036.
    int dialogWidth() const { return m_dialogWidth; }

    // The configuration's path on the medium, named by the fatal boxes.
    static QString mediumConfigPath();

private:
    void readProducts(CConfigFile &config, QList<Product *> &products);
    void chooseSkin();
    void readProduct(CConfigFile &config, Product *product, double version);
    void readRecords(CConfigFile &config, Product *product);
    void readComponents(CConfigFile &config, Product *product);

    int m_dialogWidth = 0;
};
