#pragma once

#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "tests/support/testmedium.h"
#include "wizard/zerninstallerdialog.h"

#include <QList>
#include <QtGlobal>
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

// What every wizard test starts from: the medium as mediaRoot, English, no
// overrides, an administrator with 10 GiB free on every file system.
inline void setUpWizardSession(const TestMedium &medium)
{
    mediaRoot = medium.root();
    uiLanguage = QStringLiteral("en");
    noAdminCheck = false;
    ignoreSpecialCheckResult = false;
    qputenv("ZERN_ADMINISTRATOR", "1");
    qputenv("ZERN_FREE_SPACE", QByteArray::number(Q_UINT64_C(10) << 30));
}

inline void tearDownWizardSession()
{
    qunsetenv("ZERN_ADMINISTRATOR");
    qunsetenv("ZERN_FREE_SPACE");
    ignoreSpecialCheckResult = false;
}
