#pragma once

#include "engine/product.h"
#include "wizard/zerninstallerdialog.h"

#include <QList>
#include <QString>

#include <memory>

// The wizard dialog of a test, built from the medium that mediaRoot names.
// The dialog's list does not own the products, so they go after it.
struct Wizard
{
    Wizard()
        : dialog(std::make_unique<ZERNInstallerDialog>())
    {
    }
    ~Wizard()
    {
        const QList<Product *> products = dialog->products();
        dialog.reset();
        qDeleteAll(products);
    }
    std::unique_ptr<ZERNInstallerDialog> dialog;
};

// The dialog's page of that object name, or null.
inline QWidget *pageNamed(ZERNInstallerDialog &dialog, const QString &name)
{
    for (int i = 0; i < dialog.pageCount(); ++i)
        if (dialog.page(i)->objectName() == name)
            return dialog.page(i);
    return nullptr;
}
