/*
 * Writes one block to the install log holding the product's directories, its checked languages,
 * shortcut locations, extensions and platforms, and its flags and check files. The block is built
 * as one string and handed to writeLog once, so its lines stay together. Each line containing "->"
 * shows the configured text first, then what is currently checked in the matching list.
 */
#include "engine/product.h"

#include "engine/installlog.h"
#include "engine/zri.h"
#include "foundation/logfile.h"
#include "widgets/iqlistview.h"

void Product::logProductInfo()
{
    QString block = QStringLiteral("\n\n********** ") + tr("Product Info")
        + QStringLiteral(" **********************************\n");
    // The product's folder on the medium: where its archives come from.
    block += logLabel(tr("Product dir.")) + logSafe(productdir) + QStringLiteral("\n");
    block += logLabel(tr("Installation dir.")) + logSafe(installDir(true, false)) + QStringLiteral("\n");
    block += logLabel(tr("Append dir.")) + logSafe(appendinstalldir) + QStringLiteral("\n");

    block += logLabel(tr("Languages")) + logSafe(languagesText()) + QStringLiteral(" -> ");
    // Each checked language appears as its name followed by its code in brackets.
    for (const QString &language : checkedTexts(languageView))
        block += logSafe(language) + QStringLiteral("[") + logSafe(languageCode(language)) + QStringLiteral("] ");
    block += QStringLiteral("\n");

    // Both lines are left out when the product defines no shortcuts.
    if (!shortcuts.isEmpty()) {
        // The lists' own items (the checked locations and extensions), not
        // the headings above them.
        QStringList locations;
        for (const QString &location : checkedValues(shortcutView))
            locations << shortcutLocationTitle(location);
        block += logLabel(tr("Shortcuts")) + logSafe(shortcutsText()) + QStringLiteral(" -> ")
            + logSafe(locations.join(QLatin1Char(','))) + QStringLiteral("\n");
        block += logLabel(tr("File Extensions")) + logSafe(extensionsText()) + QStringLiteral(" -> ")
            + logSafe(checkedValues(extensionView).join(QLatin1Char(','))) + QStringLiteral("\n");
    }
    block += logLabel(tr("Platforms")) + logSafe(platforms) + QStringLiteral(" -> ")
        + logSafe(checkedTexts(platformView).join(QLatin1Char(','))) + QStringLiteral("\n");
    block += QStringLiteral("MustBeAdmin      : ") + logSafe(mustbeadmin) + QStringLiteral("\n");
    block += QStringLiteral("NeedsMediaChange : ") + logSafe(needsmediachange) + QStringLiteral("\n");

    // The fields are expanded through local copies, so the members keep their configured text
    // whatever expandValue does to its argument.
    QString mediaFile = checkforfileonmedia;
    QString installFileCheck = checkforfileininstalldir;
    block += QStringLiteral("CheckForFileMedia: \"") + logSafe(expandValue(mediaFile, this)) + QStringLiteral("\"\n");
    block += QStringLiteral("CheckForFileInst : \"") + logSafe(expandValue(installFileCheck, this))
             + QStringLiteral("\"\n");
    block += QStringLiteral("perfSpecialCheck : \"") + logSafe(m_performspecialcheck) + QStringLiteral("\"\n\n");
    writeLog(block);
}
