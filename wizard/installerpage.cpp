/*
 * Creates product pages that remember their product and kind, and tests any widget for a kind.
 */
#include "wizard/installerpage.h"

InstallerPage::InstallerPage(QWidget *parent, const QString &name, Product *product, Kind kind,
                             Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_product(product)
    , m_kind(kind)
{
    setObjectName(name);
}

bool InstallerPage::isKind(const QWidget *page, Kind kind)
{
    // Null and plain widgets, such as the goodbye page, fail the cast and match no kind.
    const auto *installerPage = qobject_cast<const InstallerPage *>(page);
    return installerPage && installerPage->m_kind == kind;
}
