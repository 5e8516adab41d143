/*
 * Builds each product's progress page and the final goodbye page. The progress page is laid out as
 * a column, each widget placed from the edges of the one above: a steps label and list, a row of
 * Progress label, count and unit, the bar, a hidden Install button, and a framed log view. The
 * widgets the installation drives are stored on the product, and that is how other code reaches
 * them. Any skin moves the column right, and skin 3 starts it lower and narrows most gaps.
 */
#include "engine/product.h"
#include "widgets/indicatorpalette.h"
#include "widgets/iqprogressbar.h"
#include "widgets/skinglobals.h"
#include "wizard/installerpage.h"
#include "wizard/marginlistwidget.h"
#include "wizard/pagewidgets.h"
#include "wizard/zerninstallerdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Edges in parent coordinates, so each widget's position can follow from the one before it.
int bottomOf(const QWidget *widget)
{
    return widget->y() + widget->height();
}

int rightOf(const QWidget *widget)
{
    return widget->x() + widget->width();
}

} // namespace

QWidget *ZERNInstallerDialog::buildProgressPage(Product *product)
{
    const QString &id = product->identifier;
    const bool skin3 = skinType == 3;
    const QColor text = labelTextColour();
    const QColor background = labelBackgroundColour();

    auto *page =
        new InstallerPage(this, QStringLiteral("_Page_Progress_") + id, product, InstallerPage::Kind::Progress);
    backgroundPictureLabel(page, QStringLiteral("pixmapLabel"), backgroundPixmap(skinType));
    addPage(page, tr("Installation Progress for %1").arg(product->plainName));

    // The column starts at x 615 with a skin and 350 without; skin 3 starts lower, at y 52 instead
    // of 15.
    QLabel *stepsLabel = pageLabel(page, QStringLiteral("LAB1_INSTSTEPS_") + id, tr("Installation steps"),
                                   QRect(withSkin() ? 615 : 350, skin3 ? 52 : 15, 380, 23), text, background);

    auto *steps = new MarginListWidget(2, page);
    steps->setObjectName(QStringLiteral("LB1_INST_") + id);
    steps->setGeometry(stepsLabel->x(), bottomOf(stepsLabel), stepsLabel->width(), skin3 ? 120 : 125);
    steps->setSelectionMode(QAbstractItemView::NoSelection);
    steps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QColor listColour = withSkin() ? skinColorA : skinColorB;
    // The palette is built from the list colour, then Base, Text and WindowText are set in every
    // group, so the list matches the labels.
    QPalette listPalette(listColour);
    const QColor listText = withSkin() ? skinColorB : skinColorA;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listPalette.setColor(group, QPalette::Base, listColour);
        listPalette.setColor(group, QPalette::Text, listText);
        listPalette.setColor(group, QPalette::WindowText, listText);
    }
    steps->setPalette(listPalette);
    setReadableScrollBars(steps);
    product->stepList = steps;

    // Example without skin 3: the label ends at 15 + 23 = 38, the 125-high list ends at 163, and
    // the progress row starts at 188; with skin 3 it is 75, 195 and 197.
    const int row = bottomOf(steps) + (skin3 ? 2 : 25);
    QLabel *progressLabel = pageLabel(page, QStringLiteral("LAB_PRO_") + id, tr("Progress"),
                                      QRect(steps->x() - 70, row, 90, 27), text, background);
    QLabel *buddy = pageLabel(page, QStringLiteral("LAB_PROBUDDY_") + id, QString(),
                              QRect(rightOf(progressLabel), row, 140, 27), text, background);
    buddy->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel *unit = pageLabel(page, QStringLiteral("LAB_PROUNIT_") + id, tr("files"),
                             QRect(rightOf(buddy), row, 220, 27), text, background);

    auto *bar = new IQProgressBar(page, QStringLiteral("PBAR_PRO_") + id);
    // The bar spans that whole 450-pixel row, directly under it.
    bar->setGeometry(progressLabel->x(), bottomOf(progressLabel),
                     progressLabel->width() + buddy->width() + unit->width(), 24);
    bar->setTextVisible(false);
    QPalette barPalette = bar->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        barPalette.setColor(group, QPalette::WindowText, skinColorA);
    bar->setPalette(barPalette);
    // The count label is the right-aligned empty label between Progress and files.
    bar->setLabel(buddy);
    product->progressBar = bar;

    auto *install = new QPushButton(tr("Install"), page);
    install->setObjectName(QStringLiteral("BUT_INST_") + id);
    install->resize(install->sizeHint());
    // Right-aligned with the bar, 3 pixels below it.
    install->move(rightOf(bar) - install->width(), bottomOf(bar) + 3);
    // With autoDefault off the button never becomes the default when focused, so Return keeps
    // going to the wizard's own buttons.
    install->setAutoDefault(false);
    connect(install, &QPushButton::clicked, this, &ZERNInstallerDialog::slotInitInstallationOrCancel);
    product->installButton = install;
    // Hidden, but already placed: the log frame is positioned from its bottom edge.
    install->hide();

    // The frame reaches d pixels further left than the bar and is d wider, so its right edge stays
    // on the bar's; skin 3 gives d = 150 and an 80-high frame, other skins 90 and 200.
    const int d = skin3 ? 150 : 90;
    auto *frame = new QWidget(page);
    frame->setGeometry(bar->x() - d, bottomOf(install) + (skin3 ? 5 : 25), bar->width() + d, skin3 ? 80 : 200);
    // Both roles get B, so the frame paints as a plain block behind the log view.
    setWidgetColours(frame, skinColorB, skinColorB);
    auto *frameLayout = new QGridLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto *logView = new QPlainTextEdit(frame);
    logView->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont logFont = logView->font();
    logFont.setFamily(QStringLiteral("Courier"));
    logFont.setPixelSize(12);
    logFont.setWeight(QFont::Normal);
    logView->setFont(logFont);
    logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    logView->setReadOnly(true);
    // The frame's colours would draw them in one colour, arrows and all.
    setReadableScrollBars(logView);
    frameLayout->addWidget(logView, 0, 0);
    product->logView = logView;
    // The log view is created and stored even when its frame is hidden, so showPage always has a
    // view to attach the mirror to.
    if (product->show_progresslog != QLatin1String("1"))
        frame->hide();
    return page;
}

void ZERNInstallerDialog::buildGoodbyePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("_Goodbye_"));
    backgroundPictureLabel(page, QStringLiteral("pixmapLabelLast"), backgroundPixmap(skinType));
    addPage(page, tr("Goodbye!"));
    setFinishEnabled(page, true);
    // Kept so showPage can recognise the goodbye page, which is a plain widget without a kind.
    m_goodbyePage = page;

    const int x = withSkin() ? 500 : 330;
    auto *thanks = new QLabel(tr("Thank you for installing the\nZERN products!"), page);
    thanks->setObjectName(QStringLiteral("LAB_THANKS"));
    // Skin 3 moves the text down to y 60, as it does on the progress page.
    thanks->setGeometry(x, skinType == 3 ? 60 : 20, 400, 70);
    QFont font = thanks->font();
    font.setFamily(QStringLiteral("Helvetica"));
    font.setPixelSize(23);
    font.setWeight(QFont::Bold);
    thanks->setFont(font);
    QPalette palette = thanks->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, thanks->foregroundRole(), skinColorB);
    thanks->setPalette(palette);
    thanks->setMargin(5);

    auto *viewLog = new QPushButton(tr("View log"), page);
    viewLog->setObjectName(QStringLiteral("BUT_VIEWLOG_LASTPAGE"));
    viewLog->setGeometry(x, 275, 100, 28);
    // autoDefault is off, like the focus fix in showPage, so Return finishes instead of opening
    // the log.
    viewLog->setAutoDefault(false);
    connect(viewLog, &QPushButton::clicked, this, &ZERNInstallerDialog::slotViewLog);
}
