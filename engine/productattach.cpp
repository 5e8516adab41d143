// The add-in documentation's attach list: the installations beside the
// product's installation directory that get the documentation.

#include "engine/product.h"
#include "engine/zfm.h"
#include "foundation/pathhelpers.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"

#include <QDir>

void Product::fillAttachList()
{
    if (!attachView)
        return;
    if (m_specialCheck.kind != ProductKind::ZfmDocu)
        return;
    // Without an installation directory there is no parent to look in (and
    // ".." alone would name the working directory's parent).
    const QString dir = installDir(true, true);
    if (dir.isEmpty())
        return;
    // The parent is taken from the text: on a first installation the
    // directory does not exist yet, and "<dir>/.." names nothing then.
    const QString start = normalizePath(QDir::cleanPath(dir + QStringLiteral("/..")), false);

    QStringList found;
    ZFM(QString()).findInstallations(start, found);
    attachView->clear();
    for (const QString &name : found) {
        auto *item = new IQCheckListItem(attachView, name);
        // Switched on as shown; the item's own state stays off.
        item->setOn(true);
    }
}
