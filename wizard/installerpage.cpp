#include "wizard/installerpage.h"

InstallerPage::InstallerPage(QWidget *parent, const QString &name, Product *product, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_product(product)
{
    setObjectName(name);
}
