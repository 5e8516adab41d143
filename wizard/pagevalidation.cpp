/*
 * Guards the wizard's moves between pages. Leaving a components page for a details or progress
 * page validates it, marking refused fields red and explaining each in a box. Entering a
 * components page can first demand a file on a medium. A components page entered from a progress
 * page can take over the previous product's install directory. After the base class switches
 * pages, the goodbye page gets its focus fixed, and a progress page gets its log mirror and starts
 * the installation slot.
 */
#include "boxes/messagebox.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "engine/zri.h"
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "widgets/iqlistview.h"
#include "widgets/logviewer.h"
#include "wizard/installerpage.h"
#include "wizard/zerninstallerdialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The background of a field that page validation refused, and the colour
// of what is drawn on it.
const QColor markColour(255, 0, 0);
const QColor markTextColour(255, 255, 255);

// Non-product pages give null, so every caller checks before using the product.
Product *productOf(QWidget *page)
{
    const auto *installerPage = qobject_cast<InstallerPage *>(page);
    return installerPage ? installerPage->product() : nullptr;
}

// Drops a red mark: the widget shows its inherited palette again.
void clearMark(QWidget *widget)
{
    if (widget)
        widget->setPalette(QPalette());
}

void clearMarks(Product *product)
{
    clearMark(product->languageView);
    clearMark(product->platformView);
    clearMark(product->componentView);
    clearMark(product->installDirEdit);
    // The Merix directory field is only cleared for a product whose special check is the Merix
    // add-in.
    if (product->specialCheck().isMerixAddIn())
        clearMark(product->merixDirEdit);
    // The QLN fields have colours of their own: only a red mark goes.
    for (QLineEdit *edit : {product->defaultDir1Edit, product->defaultDir2Edit}) {
        // Only the active Base colour is compared, which is the one fieldError sets to the mark.
        if (edit && edit->palette().color(QPalette::Active, QPalette::Base) == markColour)
            clearMark(edit);
    }
}

bool hasTopLevelItems(const IQListView *list)
{
    return list && list->topLevelItemCount() > 0;
}

// A missing list counts as having no items and none checked: a product without a platform or
// language list passes those checks, while one without a component list always fails.
bool noneChecked(const IQListView *list)
{
    return !list || list->checkedItems().isEmpty();
}

} // namespace

// targetProduct is null for any target that is not a product page.
void ZERNInstallerDialog::showPage(QWidget *target)
{
    using Kind = InstallerPage::Kind;
    QWidget *current = currentPage();
    Product *targetProduct = productOf(target);
    const bool fromComponents = InstallerPage::isKind(current, Kind::Components);
    const bool fromProgress = InstallerPage::isKind(current, Kind::Progress);
    // toComponents and toProgress require the product because it is dereferenced below; toDetails
    // only triggers validation.
    const bool toComponents = targetProduct && InstallerPage::isKind(target, Kind::Components);
    const bool toProgress = targetProduct && InstallerPage::isKind(target, Kind::Progress);
    const bool toDetails = InstallerPage::isKind(target, Kind::Details);

    // Example: Next from a components page to a details page validates that product, and a refusal
    // keeps the wizard where it is; going back to a non-product page skips validation.
    if (fromComponents && (toProgress || toDetails)) {
        Product *product = productOf(current);
        if (product && !validateComponentsPage(product))
            return;
    }

    // With no current page, i.e. before the wizard shows its first page, the medium prompt is
    // skipped.
    if (current && toComponents && !targetProduct->checkforfileonmedia.isEmpty()
        && targetProduct->needsmediachange == QLatin1String("1")) {
        if (!promptForMedium(targetProduct))
            return;
    }

    // The directory comes from the product whose progress page is being left, and both the field
    // and its button are disabled, so the directory can't be changed on this page.
    if (fromProgress && toComponents && targetProduct->usepreviousinstalldir == QLatin1String("1")) {
        if (Product *previous = productOf(current)) {
            targetProduct->setInstallDirText(previous->installDir(true, false));
            if (targetProduct->installDirEdit)
                targetProduct->installDirEdit->setEnabled(false);
            if (targetProduct->installDirButton)
                targetProduct->installDirButton->setEnabled(false);
        }
    }

    Form1::showPage(target);

    // Next, which had the focus, is hidden on the goodbye page: the focus
    // would pass to "View log", and Return would open the log instead of
    // finishing.
    if (target == m_goodbyePage && currentPage() == target)
        finishButton()->setFocus(Qt::OtherFocusReason);

    // The log mirror is attached before the installation slot runs, so its first output reaches
    // this page's log view.
    if (toProgress) {
        attachLogMirror(targetProduct->logView);
        slotInitInstallationOrCancel();
    }
}

// Each comma-separated entry, with quotes removed and values expanded, must exist; the user is
// asked again until it does or they cancel. An empty entry ends the check with success, so for a
// list like "a",,"b" only a is checked.
bool ZERNInstallerDialog::promptForMedium(Product *product)
{
    const QStringList entries = product->checkforfileonmedia.split(QLatin1Char(','));
    for (const QString &field : entries) {
        QString entry = QString(field).remove(QLatin1Char('"'));
        if (entry.isEmpty())
            return true;
        expandValue(entry, product);
        while (!QFileInfo::exists(entry)) {
            const QString text = product->name(1) + QStringLiteral("\n\n") + tr("Please insert the product CD and press Ok!")
                + QStringLiteral("\n\n") + entry + QStringLiteral("\n\n");
            // Any result other than 1 counts as cancel, is logged and vetoes the page change.
            if (warningBox(text, 1, tr("Ok"), tr("Cancel")) != 1) {
                writeLog(tr("User has canceled the installation!") + QStringLiteral(" (120)"));
                return false;
            }
        }
    }
    return true;
}

bool ZERNInstallerDialog::validateComponentsPage(Product *product)
{
    for (Product *other : std::as_const(productList))
        if (other != product)
            other->setInstallDirText(std::nullopt);

    // Old marks go first so only this pass's failures show; checkDirectoriesAndLevels may add its
    // own.
    clearMarks(product);
    bool ok = checkDirectoriesAndLevels(product);

    // Platform and language failures only clear ok, so several boxes can appear in one pass,
    // whereas a component failure returns at once.
    if (hasTopLevelItems(product->platformView) && noneChecked(product->platformView)) {
        ok = false;
        fieldError(product->platformView, tr("Please select a platform!"));
    }
    if (hasTopLevelItems(product->languageView) && noneChecked(product->languageView)) {
        ok = false;
        fieldError(product->languageView, tr("Please select a language!"));
    }
    if (noneChecked(product->componentView)) {
        fieldError(product->componentView, tr("Please select a component!"));
        return false;
    }
    // Each missing mandatory component adds one line, so all of them are reported in a single box.
    const QStringList checked = product->componentView->checkedItems();
    QString missing;
    // In the product's own order, highest configured number first.
    for (const Component *component : std::as_const(product->components)) {
        if (component->mandatory && !checked.contains(component->name))
            missing += QLatin1Char('\'') + component->name + QLatin1Char('\'') + tr(" has to be selected!\n");
    }
    if (!missing.isEmpty()) {
        fieldError(product->componentView, missing);
        return false;
    }
    // Free space is checked only after every field has passed, so the disk question never follows
    // an error box.
    if (!ok)
        return false;
    if (!checkFreeSpace(product))
        return false;

    clearMarks(product);
    return true;
}

// Needs 10% headroom: with requiredSize 1000, 1100 free passes and 1099 asks the user. An empty
// directory, a failed query, "-", a non-number or -1 asks the other question; either way only an
// answer of 1 accepts the path.
bool ZERNInstallerDialog::checkFreeSpace(Product *product)
{
    const QString dir = product->installDir(true, true);
    QString freeText;
    QString root;
    QString question = tr("Cannot calculate the free space on the target drive.\n"
                          "Do you want to use the installation path anyway?");
    if (!dir.isEmpty() && freeDiskSpace(dir, freeText, root) && freeText != QLatin1String("-")) {
        bool number = false;
        const double freeMB = freeText.toDouble(&number);
        if (number && freeMB != -1) {
            if (product->requiredSize() * 1.1 <= freeMB)
                return true;
            question = tr("Not enough free space on your target drive!\n"
                          "Do you want to use the installation path anyway?");
        }
    }
    return warningBox(question, 1, tr("Yes"), tr("No")) == 1;
}

// The mark covers only the Active and Inactive groups, so a disabled field keeps its colours.
void ZERNInstallerDialog::fieldError(QWidget *widget, const QString &text)
{
    // Fields and lists fill themselves with the base colour. Their text, and
    // the frames of their check boxes, which the style draws from the window
    // colour, change to a colour that reads on the mark.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, markColour);
        palette.setColor(group, QPalette::Text, markTextColour);
        palette.setColor(group, QPalette::Window, markTextColour);
    }
    widget->setPalette(palette);
    // The box opens after the palette is set, so the field is already red while the message shows.
    criticalBox(text, 0, QCoreApplication::translate("QObject", "Cancel"));
}
