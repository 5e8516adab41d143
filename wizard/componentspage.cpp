/*
 * Builds one product's components page and wires its widgets to the product. The page holds a
 * directory field with a Browse button, optional lines for an appended directory, a MERIX
 * directory and a hidden QLN group, then the platform, attach, language and component lists. Each
 * widget is placed below or beside an earlier one, and row holds the bottom of the lowest one
 * placed so far, so each optional block pushes the lists down. The product keeps pointers to the
 * fields, buttons and lists, and its slots receive their text changes, clicks and list changes;
 * every list change recalculates the component sizes.
 */
#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/installerglobals.h"
#include "foundation/pathhelpers.h"
#include "foundation/winhelpers.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/skinglobals.h"
#include "wizard/installerpage.h"
#include "wizard/pagewidgets.h"
#include "wizard/zerninstallerdialog.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The y just below `widget`, in its parent's coordinates; rightOf gives the x just right of it.
int bottomOf(const QWidget *widget)
{
    return widget->y() + widget->height();
}

int rightOf(const QWidget *widget)
{
    return widget->x() + widget->width();
}

// The settings of the one-column choice lists (platforms, attach targets,
// languages).
IQListView *choiceList(QWidget *page, const QString &name, const QString &title, const QRect &geometry)
{
    auto *list = new IQListView(page, name);
    list->setGeometry(geometry);
    list->setHeaderLabels({title});
    // One column that fills the list's width, so the header text is cut off, and gets its tool
    // tip, only when the list is narrower than the text.
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

// The width a label like `label` needs to show `text` whole.
int labelWidthFor(const QLabel *label, const QString &text)
{
    // The text's advance plus margin and frame on both sides. For example, a text 60 pixels wide
    // with margin 2 and frame 1 needs 66.
    return label->fontMetrics().horizontalAdvance(text) + 2 * (label->margin() + label->frameWidth());
}

// A QLN directory field on the colour `background`: its text in `text`, and
// a selection that swaps the two, so that text and selection both show.
void setQlnEditColours(QLineEdit *edit, const QColor &text, const QColor &background)
{
    setWidgetColours(edit, text, background);
    QPalette palette = edit->palette();
    // The highlight colours are set in all three groups, so the swap holds also while the field
    // lacks the focus or is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, text);
        palette.setColor(group, QPalette::HighlightedText, background);
    }
    edit->setPalette(palette);
}

QPushButton *browseButton(QWidget *parent, const QString &name, const QLineEdit *edit)
{
    auto *button = new QPushButton(ZERNInstallerDialog::tr("Browse"), parent);
    button->setObjectName(name);
    placeButtonBeside(button, edit);
    return button;
}

} // namespace

QWidget *ZERNInstallerDialog::buildComponentsPage(Product *product)
{
    const QString &id = product->identifier;
    const ProductKind kind = product->specialCheck().kind;
    const QColor a = skinColorA;
    const QColor b = skinColorB;

    auto *page =
        new InstallerPage(this, QStringLiteral("_Components_") + id, product, InstallerPage::Kind::Components);
    backgroundPictureLabel(page, QStringLiteral("pixmapLabel"), backgroundPixmap(skinType));
    addPage(page, tr("Define Installation Components - %1").arg(product->plainName));

    // With a skin the label's x is 525 instead of 325, and on skin 3 its y is 60 instead of 20.
    // The free-space label sits on its right, and the two widths add up to fieldWidth, e.g. 175 +
    // 142 = 317.
    QLabel *dirLabel = pageLabel(page, QStringLiteral("LAB_DIR_") + id, tr("Installation Directory"),
                                 QRect(withSkin() ? 525 : 325, skinType == 3 ? 60 : 20, 175, 24), a, b);
    QLabel *freeLabel = pageLabel(page, QStringLiteral("LAB_FREE_") + id, QString(),
                                  QRect(rightOf(dirLabel), dirLabel->y(), 142, 24), a, b);
    product->freeSpaceLabel = freeLabel;
    const int fieldWidth = dirLabel->width() + freeLabel->width();

    // The product cleans its directory fields when they lose the focus.
    auto *dirEdit = new QLineEdit(page);
    dirEdit->setObjectName(QStringLiteral("LE_DIR_") + id);
    dirEdit->setGeometry(dirLabel->x(), bottomOf(dirLabel), fieldWidth, 24);
    const QString defaultDir = product->installDir(false, false);
    // An empty default falls back to the global install directory with a slash appended, and
    // either is passed through normalizePath.
    dirEdit->setText(normalizePath(defaultDir.isEmpty() ? globalInstallDir + QStringLiteral("/") : defaultDir, false));
    dirEdit->setToolTip(tr("Select the target directory for %1").arg(product->plainName));
    product->setInstallDirEdit(dirEdit);
    // The text was set before this connection, so that first setText does not reach
    // slotInstallDirChanged.
    connect(dirEdit, &QLineEdit::textChanged, product, &Product::slotInstallDirChanged);

    QPushButton *dirButton = browseButton(page, QStringLiteral("BUT_DIR_") + id, dirEdit);
    product->installDirButton = dirButton;
    connect(dirButton, &QPushButton::clicked, product, &Product::slotSelectInstallDir);
    // From here row tracks the lowest widget placed. Each optional block starts a few pixels under
    // it and then moves it down.
    int row = bottomOf(dirButton);

    if (!product->appendinstalldir.isEmpty()) {
        // The appended directory is shown in quotes, with the two colours in the other order from
        // the directory label.
        QLabel *append = pageLabel(page, QStringLiteral("LAB_APPENDDIR_") + id,
                                   QLatin1Char('"') + product->appendinstalldir + QLatin1Char('"') + tr(" is appended."),
                                   QRect(dirEdit->x(), row + 1, dirEdit->width(), 24), b, a);
        row = bottomOf(append);
    }

    if (product->specialCheck().isMerixAddIn()) {
        QLabel *merixLabel = pageLabel(page, QStringLiteral("LAB_DIR_MERIX_") + id, tr("MERIX Directory"),
                                       QRect(dirLabel->x(), row + 5, fieldWidth, dirLabel->height()), a, b);
        auto *merixEdit = new QLineEdit(page);
        merixEdit->setObjectName(QStringLiteral("LE_DIR_MERIX") + id);
        merixEdit->setGeometry(merixLabel->x(), bottomOf(merixLabel), merixLabel->width(), 24);
        // The default is the ProgramFiles environment value with any " (x86)" removed, then the
        // separator and a fixed folder name.
        merixEdit->setText(getEnv(QStringLiteral("ProgramFiles")).remove(QStringLiteral(" (x86)")) + QDir::separator()
                           + QStringLiteral("Torvanic"));
        merixEdit->setToolTip(tr("Select the directory where MERIX is installed."));
        product->setMERIXDirEdit(merixEdit);
        QPushButton *merixButton = browseButton(page, QStringLiteral("BUT_DIR_MERIX_") + id, merixEdit);
        product->merixDirButton = merixButton;
        connect(merixButton, &QPushButton::clicked, product, &Product::slotMERIXSelectInstallDir);
        row = bottomOf(merixButton);
    }

    if (kind == ProductKind::Qln) {
        auto *group = new QWidget(page);
        group->setObjectName(QStringLiteral("WID_QLN") + id);
        // The group starts at 10 by 10 and is sized to its children at the end. Its children are
        // placed in its own coordinates, from (0, 0).
        group->setGeometry(dirLabel->x() + 15, row + 5, 10, 10);
        setWidgetColours(group, b, b);
        product->qlnWidget = group;

        QLabel *title = pageLabel(group, QStringLiteral("LAB_DIR_QLN_ADM_") + id, tr("QLN Plenk Directories"),
                                  QRect(0, 0, fieldWidth - 15, dirLabel->height()), b, a);
        QLabel *adminLabel = pageLabel(group, QStringLiteral("LAB_DIR_QLN_ADM2_") + id, tr("Administrator"),
                                       QRect(title->x(), bottomOf(title) + 1, 80, title->height()), b, a);
        // The two labels share a width that shows the longer of their texts.
        adminLabel->resize(std::max({adminLabel->width(), labelWidthFor(adminLabel, adminLabel->text()),
                                     labelWidthFor(adminLabel, tr("Designer"))}),
                           adminLabel->height());
        auto *adminEdit = new QLineEdit(group);
        adminEdit->setObjectName(QStringLiteral("LE_DIR_QLN_ADM2") + id);
        // The edit fills what remains of the title's width right of the label, so a wider label
        // makes a narrower edit; e.g. a title of 302 and a label of 80 leave 222.
        adminEdit->setGeometry(rightOf(adminLabel), adminLabel->y(), title->width() - adminLabel->width(), 24);
        // Text in a on b, with the selection in b on a.
        setQlnEditColours(adminEdit, a, b);
        adminEdit->setText(product->defaultDir1(false));
        adminEdit->setToolTip(tr("Select the QLN Plenk Administrator directory."));
        product->setDefaultDir1Edit(adminEdit);
        connect(adminEdit, &QLineEdit::textChanged, product, &Product::slotDefaultDir1Changed);
        product->defaultDir1Button = browseButton(group, QStringLiteral("BUT_DIR_QLN_ADM_") + id, adminEdit);
        connect(product->defaultDir1Button, &QPushButton::clicked, product, &Product::slotDefaultDir1SelectDir);

        // The Designer label takes the admin label's widened width, so the two edits start at the
        // same x.
        QLabel *designerLabel =
            pageLabel(group, QStringLiteral("LAB_DIR_QLN_DES_") + id, tr("Designer"),
                      QRect(adminLabel->x(), bottomOf(product->defaultDir1Button) + 1, adminLabel->width(),
                            dirLabel->height()),
                      b, a);
        auto *designerEdit = new QLineEdit(group);
        designerEdit->setObjectName(QStringLiteral("LE_DIR_QLN_DES") + id);
        designerEdit->setGeometry(adminEdit->x(), designerLabel->y(), adminEdit->width(), adminEdit->height());
        setQlnEditColours(designerEdit, a, b);
        designerEdit->setText(product->defaultDir2(false));
        designerEdit->setToolTip(tr("Select the QLN Plenk Designer directory."));
        product->setDefaultDir2Edit(designerEdit);
        connect(designerEdit, &QLineEdit::textChanged, product, &Product::slotDefaultDir2Changed);
        product->defaultDir2Button = browseButton(group, QStringLiteral("BUT_DIR_QLN_DES_") + id, designerEdit);
        connect(product->defaultDir2Button, &QPushButton::clicked, product, &Product::slotDefaultDir2SelectDir);

        // Hidden until a Plenk archive is chosen; its space stays reserved.
        const QRect extent = group->childrenRect();
        // The right and bottom edges of the children's extent become the group's size, so the
        // group covers every child from its own origin.
        group->resize(extent.x() + extent.width(), extent.y() + extent.height());
        group->hide();
        // row moves below the group even though it is hidden, which keeps its space free for when
        // it is shown.
        row = bottomOf(group);
    }

    const int listHeight = skinType == 3 ? 70 : 134;
    IQListView *platforms = choiceList(page, QStringLiteral("LV_PLAT_") + id, tr("Platforms"),
                                       QRect(rightOf(dirButton) - 382, row + 20, 181, listHeight));
    product->platformView = platforms;
    connect(platforms, &IQListView::selectionChangedLV, product, &Product::slotRecalcComponentSizes);
    // With ignoreplatformcheck "1" every platform starts checked; otherwise only the one equal to
    // platformName().
    const bool allPlatforms = product->ignoreplatformcheck == QLatin1String("1");
    for (const QString &platform : product->platforms.split(QLatin1Char(','))) {
        // Splitting an empty string gives one empty entry, so no item is added then. An empty
        // entry also ends the loop, so entries after it are not added.
        if (platform.isEmpty())
            break;
        auto *item = new IQCheckListItem(platforms, platform);
        item->setChecked(allPlatforms || platform == platformName());
    }

    if (kind == ProductKind::ZfmDocu) {
        // Skin 3's lists are lower: as high as they, the list ends above the
        // component list, so that each of its entries can be reached.
        IQListView *attach = choiceList(page, QStringLiteral("LV_ATTACH_") + id, tr("Attach to installed products ..."),
                                        QRect(dirLabel->x(), row + 20, 200, skinType == 3 ? listHeight : 134));
        // The column takes its contents' width and can grow wider than the list, so a long name
        // makes the list scroll sideways instead of cutting the name off.
        attach->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        product->attachView = attach;
        product->fillAttachList();
    }

    IQListView *languages = choiceList(page, QStringLiteral("LV_Language_") + id, tr("Languages"),
                                       QRect(rightOf(platforms) + 20, platforms->y(), platforms->width(),
                                             platforms->height()));
    product->languageView = languages;
    connect(languages, &IQListView::selectionChangedLV, product, &Product::slotRecalcComponentSizes);
    // For hotfix and docu products, unless ignorelanguagecheck is "1", only the language whose
    // code equals uiLanguage starts on. Other products use each language's defaultOn.
    const bool byInterfaceLanguage = (kind == ProductKind::ZfmHotfix || kind == ProductKind::ZfmDocu)
        && product->ignorelanguagecheck != QLatin1String("1");
    for (const Language *language : std::as_const(product->languages)) {
        auto *item = new IQCheckListItem(languages, language->name);
        item->setChecked(byInterfaceLanguage ? language->code == uiLanguage : language->defaultOn);
    }

    auto *components = new IQListView(page, QStringLiteral("LV_Component_") + id);
    // The list starts 20 pixels below the platforms list, also when that list is hidden at the
    // end. It is 85 pixels wider than the directory field.
    components->setGeometry(dirLabel->x(), bottomOf(platforms) + 20, dirEdit->width() + 85,
                            skinType == 3 ? 70 : 170);
    // The %1 of the title is replaced by an empty string.
    components->setHeaderLabels({tr("Components: %1").arg(QString()), tr("Size") + QStringLiteral(" [MB] ")});
    components->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Column 0 takes the room left over after the size column, which is as wide as its widest
    // text.
    components->header()->setStretchLastSection(false);
    components->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    components->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    product->componentView = components;
    connect(components, &IQListView::selectionChangedLV, product, &Product::slotRecalcComponentSizes);
    for (const Component *component : std::as_const(product->components)) {
        auto *item = new IQCheckListItem(components, component->name);
        item->setText(1, component->sizeText(true, 0));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setChecked(component->defaultOn);
        // Sub-components become child items one level deep. Each starts from its own defaultOn,
        // whatever its parent's state.
        for (const Component *sub : component->subComponents) {
            auto *child = new IQCheckListItem(item, sub->name);
            child->setText(1, sub->sizeText(true, 0));
            child->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            child->setChecked(sub->defaultOn);
        }
        item->setExpanded(true);
        // Called directly once the item's children exist, because the list emits
        // selectionChangedLV only from setSelected, not when items are built or checked here.
        product->slotRecalcComponentSizes(item);
    }

    // The lists are built whatever the flags are and only hidden afterwards, so the product's list
    // pointers are set either way. Only the string "1" shows a list, and the languages list also
    // needs at least one language.
    platforms->setVisible(product->show_platforms == QLatin1String("1"));
    languages->setVisible(!product->languages.isEmpty() && product->show_languages == QLatin1String("1"));
    components->setVisible(product->show_components == QLatin1String("1"));
    return page;
}
