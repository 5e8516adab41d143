#include "engine/product.h"

#include "engine/installlog.h"
#include "engine/zri.h"
#include "foundation/iqlistview.h"
#include "foundation/logfile.h"

namespace {

QStringList checkedTexts(const IQListView *view)
{
    return view ? view->checkedItems() : QStringList();
}

// The checked items without the list's parent item `parentText`.
QString checkedChoices(const IQListView *view, const QString &parentText)
{
    QStringList texts = checkedTexts(view);
    texts.removeAll(parentText);
    return texts.join(QLatin1Char(','));
}

} // namespace

void Product::logProductInfo()
{
    QString block = QStringLiteral("\n\n********** ") + tr("Product Info")
        + QStringLiteral(" **********************************\n");
    // The product's folder on the medium: where its archives come from.
    block += logLabel(tr("Product dir.")) + productdir + QStringLiteral("\n");
    block += logLabel(tr("Installation dir.")) + installDir(true, false) + QStringLiteral("\n");
    block += logLabel(tr("Append dir.")) + appendinstalldir + QStringLiteral("\n");

    block += logLabel(tr("Languages")) + languagesText() + QStringLiteral(" -> ");
    for (const QString &language : checkedTexts(languageView))
        block += language + QStringLiteral("[") + languageCode(language) + QStringLiteral("] ");
    block += QStringLiteral("\n");

    if (!shortcuts.isEmpty()) {
        block += logLabel(tr("Shortcuts")) + shortcutsText() + QStringLiteral(" -> ")
            + checkedChoices(shortcutView, tr("Create shortcuts")) + QStringLiteral("\n");
        block += logLabel(tr("File Extensions")) + extensionsText() + QStringLiteral(" -> ")
            + checkedChoices(extensionView, tr("Register extensions")) + QStringLiteral("\n");
    }
    block += logLabel(tr("Platforms")) + platforms + QStringLiteral(" -> ")
        + checkedTexts(platformView).join(QLatin1Char(',')) + QStringLiteral("\n");
    block += QStringLiteral("MustBeAdmin      : ") + mustbeadmin + QStringLiteral("\n");
    block += QStringLiteral("NeedsMediaChange : ") + needsmediachange + QStringLiteral("\n");

    QString mediaFile = checkforfileonmedia;
    QString installFileCheck = checkforfileininstalldir;
    block += QStringLiteral("CheckForFileMedia: \"") + expandValue(mediaFile, this) + QStringLiteral("\"\n");
    block += QStringLiteral("CheckForFileInst : \"") + expandValue(installFileCheck, this) + QStringLiteral("\"\n");
    block += QStringLiteral("perfSpecialCheck : \"") + performspecialcheck + QStringLiteral("\"\n\n");
    writeLog(block);
}
