/*
 * Builds one product's details page in the installer wizard, with a shortcut list, Start menu and
 * startup folder controls, and a file extension list, stacked from top to bottom. buildDetailsPage
 * creates an InstallerPage, adds it to the dialog, and stores the lists, combo box, radio button,
 * line edit and browse button on the Product, where later code reaches them. An administrator
 * check, or noAdminCheck, decides whether the all-users choice and the extension registration stay
 * usable. The running row value carries the vertical position from the Start menu block down to
 * the extension list.
 */
#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/installerglobals.h"
#include "foundation/winhelpers.h"
#include "widgets/indicatorpalette.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/skinglobals.h"
#include "wizard/installerpage.h"
#include "wizard/pagewidgets.h"
#include "wizard/zerninstallerdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The y coordinate just below the widget, in its parent's coordinates; the page places each widget
// by absolute geometry measured from another widget.
int bottomOf(const QWidget *widget)
{
    return widget->y() + widget->height();
}

// The x coordinate just right of the widget, used to right-align labels with the list above them.
int rightOf(const QWidget *widget)
{
    return widget->x() + widget->width();
}

// The user's home directory: the first of HOME, USERPROFILE and
// HOMEDRIVE + HOMEPATH that names an existing directory, else the root.
QString homeDirectory()
{
    const QStringList candidates{getEnv(QStringLiteral("HOME")), getEnv(QStringLiteral("USERPROFILE")),
                                 getEnv(QStringLiteral("HOMEDRIVE")) + getEnv(QStringLiteral("HOMEPATH"))};
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return QDir::toNativeSeparators(candidate);
    // The fallback is the root path, shown with native separators like the candidates.
    return QDir::toNativeSeparators(QDir::rootPath());
}

// A flat, single-column list under the page whose header stretches, so the title fills the whole
// width of geometry.
IQListView *detailsList(QWidget *page, const QString &name, const QString &title, const QRect &geometry)
{
    auto *list = new IQListView(page, name);
    list->setGeometry(geometry);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({title});
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

} // namespace

// Builds and returns one product's details page; offered is handed to the page's setOffered.
QWidget *ZERNInstallerDialog::buildDetailsPage(Product *product, bool offered)
{
    const QString &id = product->identifier;
    auto *page =
        new InstallerPage(this, QStringLiteral("_Page_Details_") + id, product, InstallerPage::Kind::Details);
    page->setOffered(offered);
    backgroundPictureLabel(page, QStringLiteral("pixmapLabel"), backgroundPixmap(skinType));
    addPage(page, tr("Shortcut Preferences for %1").arg(product->plainName));

    // Only a result of exactly 1 counts as administrator, so any other value denies the all-users
    // and extension choices unless noAdminCheck is set.
    const bool allowed = isAdministrator() == 1 || noAdminCheck;
    const QColor text = labelTextColour();
    const QColor background = labelBackgroundColour();

    // x is 540 with a skin and 335 without, and y is 60 for skin type 3 and 20 otherwise; for
    // example, a type-3 skin spans x 540..850 and y 60..150.
    IQListView *shortcuts = detailsList(page, QStringLiteral("LV_Shortcut_") + id,
                                        tr("Shortcuts for %1").arg(product->plainName),
                                        QRect(withSkin() ? 540 : 335, skinType == 3 ? 60 : 20, 310, 90));
    product->shortcutView = shortcuts;
    // Root check item; each recognised shortcut becomes its child.
    auto *createShortcuts = new IQCheckListItem(shortcuts, tr("Create shortcuts"));
    createShortcuts->setChecked(true);

    // Starts 50 pixels below the list (200 in the type-3 example) and becomes the Start menu
    // label's y; after that block it moves to the Browse button's bottom.
    int row = bottomOf(shortcuts) + 50;
    for (const Shortcut *shortcut : std::as_const(product->shortcuts)) {
        QString itemText;
        // Only these three names get an item; any other shortcut leaves itemText empty and is
        // skipped.
        if (shortcut->name == QLatin1String("Desktop")) {
            itemText = tr("Desktop");
        } else if (shortcut->name == QLatin1String("Binary folder")) {
            itemText = tr("Binary folder");
        } else if (shortcut->name == QLatin1String("Start menu")) {
            itemText = tr("Start menu");

            // 250 pixels wide, ending at the shortcut list's right edge, so it starts at x 600
            // when the list ends at 850.
            QLabel *folderLabel = pageLabel(page, QStringLiteral("LAB_FOLDER_") + id, tr("Start menu"),
                                            QRect(rightOf(shortcuts) - 250, row, 250, 23), text, background);
            auto *box = new QGroupBox(QString(), page);
            box->setObjectName(QStringLiteral("GBOX_FOLDER") + id);
            // The radio buttons' circles stay visible on the dark skins.
            box->setPalette(indicatorPalette(box->palette()));
            auto *boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(2, 2, 2, 2);
            auto *group = new QButtonGroup(box);
            auto *allUsers = new QRadioButton(tr("A&ll users"), box);
            allUsers->setObjectName(QStringLiteral("RB1_FOLDER_") + id);
            auto *currentUser = new QRadioButton(tr("C&urrent user"), box);
            currentUser->setObjectName(QStringLiteral("RB2_FOLDER_") + id);
            group->addButton(allUsers);
            group->addButton(currentUser);
            boxLayout->addWidget(allUsers);
            boxLayout->addWidget(currentUser);
            // The group ends 5 pixels above the label, as high as the label
            // unless the buttons need more to show whole: then it grows
            // upwards.
            const int boxHeight = std::max(folderLabel->height(), box->sizeHint().height());
            box->setGeometry(folderLabel->x(), folderLabel->y() - boxHeight - 5, folderLabel->width(), boxHeight);
            product->allUsersButton = allUsers;
            // Checking All users asks for mode 2 and unchecking asks for 0; because both buttons
            // share one exclusive group, choosing Current user also sends false here.
            connect(allUsers, &QRadioButton::toggled, product,
                    [product](bool on) { product->slotUpdateStartMenuFolders(on ? 2 : 0); });

            auto *folders = new QComboBox(page);
            folders->setObjectName(QStringLiteral("LB_PROGFOLDER_") + id);
            folders->setGeometry(folderLabel->x(), bottomOf(folderLabel) + 1, folderLabel->width(), 23);
            folders->setEditable(true);
            product->programFolderBox = folders;
            // The first fill uses the same mode 2 that All users sends, after the combo box is
            // stored on the product.
            product->slotUpdateStartMenuFolders(2);

            // Ends at the folder label's right edge but is 350 wide, so it reaches 100 pixels
            // further left, and sits 61 pixels below the combo box.
            QLabel *startLabel = pageLabel(page, QStringLiteral("LAB1_START_") + id, tr("Startup folder"),
                                           QRect(rightOf(folderLabel) - 350, bottomOf(folders) + 61, 350, 21), text,
                                           background);
            auto *startEdit = new QLineEdit(page);
            startEdit->setObjectName(QStringLiteral("LE1_FOLDER_") + id);
            startEdit->setGeometry(startLabel->x(), bottomOf(startLabel), startLabel->width(), 24);
            startEdit->setText(homeDirectory());
            startEdit->setToolTip(tr("Select the target directory for %1").arg(product->plainName));
            product->startupDirEdit = startEdit;

            auto *startButton = new QPushButton(tr("Browse"), page);
            startButton->setObjectName(QStringLiteral("BUT1_FOLDER_") + id);
            // Sits 10 pixels right of the edit, with the same y and height.
            startButton->setGeometry(rightOf(startEdit) + 10, startEdit->y(), 75, startEdit->height());
            product->startupDirButton = startButton;
            connect(startButton, &QPushButton::clicked, product, &Product::slotSelectStartupDir);

            // This runs after the toggled connection, so checking All users calls the slot with 2
            // again; other users get Current user and a disabled group, with no further call.
            if (allowed) {
                allUsers->setChecked(true);
            } else {
                box->setEnabled(false);
                currentUser->setChecked(true);
            }
            // Later widgets go below the whole Start menu block.
            row = bottomOf(startButton);
        }
        if (!itemText.isEmpty()) {
            // The shortcut step reads the location from the value, whatever
            // the translation shows.
            auto *item = new IQCheckListItem(createShortcuts, itemText);
            item->setValue(shortcut->name);
            // The default state comes from the shortcut's defaultOn.
            item->setChecked(shortcut->defaultOn);
        }
    }
    createShortcuts->setExpanded(true);

    // Fixed x 295, 50 pixels below row; without a Start menu shortcut, row never moved, so the
    // list lands 100 pixels below the shortcut list.
    IQListView *extensions = detailsList(page, QStringLiteral("LV_Extension_") + id,
                                         tr("File extensions for %1").arg(product->plainName),
                                         QRect(295, row + 50, 350, 90));
    // The Text role is greyed in all three colour groups, so the items look disabled even in the
    // active window.
    if (!allowed) {
        QPalette palette = extensions->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, QColor(192, 192, 192));
        extensions->setPalette(palette);
    }
    product->extensionView = extensions;
    // With no extensions, the list is still created and stored on the product, but hidden, and the
    // page is done.
    if (product->extensions.isEmpty()) {
        extensions->hide();
        return page;
    }
    if (!allowed)
        new QTreeWidgetItem(extensions, {tr("Only for members of the Administrator group!")});
    auto *registerItem = new IQCheckListItem(extensions, tr("Register extensions"));
    // Non-administrators see the register item and every child unchecked and disabled, whatever
    // each extension's defaultOn says.
    registerItem->setChecked(allowed);
    registerItem->setDisabled(!allowed);
    for (const Extension *extension : std::as_const(product->extensions)) {
        // Extensions with an empty name get no item.
        if (extension->extension.isEmpty())
            continue;
        auto *item = new IQCheckListItem(registerItem, extension->extension);
        item->setValue(extension->extension);
        item->setChecked(extension->defaultOn && allowed);
        item->setDisabled(!allowed);
    }
    registerItem->setExpanded(true);
    return page;
}
