#include "engine/product.h"
#include "widgets/indicatorpalette.h"
#include "widgets/iqcheckbox.h"
#include "widgets/iqscrollview.h"
#include "widgets/skinglobals.h"
#include "wizard/pagewidgets.h"
#include "wizard/zerninstallerdialog.h"

#include <QScrollBar>
#include <QStyle>

void ZERNInstallerDialog::buildProductsPage()
{
    backgroundPictureLabel(page0, QStringLiteral("pixmapLabel"), backgroundPixmap(skinType));

    auto *view = new IQScrollView(page0, QStringLiteral("page0"));
    if (withSkin())
        view->setGeometry(515, 80, 436, 210);
    else
        view->setGeometry(295, 180, 436, 261);
    QPalette viewportPalette = view->viewport()->palette();
    viewportPalette.setColor(view->viewport()->backgroundRole(), withSkin() ? skinColorA : skinColorB);
    view->viewport()->setPalette(viewportPalette);
    view->viewport()->setAutoFillBackground(true);
    // With more products than it shows, the bar is the only sign of the
    // others; in the skin's colours it would not read.
    setReadableScrollBars(view);
    view->setWhatsThis(tr("Please select the products ..."));

    for (int i = 0; i < productList.size(); ++i) {
        Product *product = productList[i];
        auto *box = new IQCheckBox(nullptr, product->identifier);
        setWidgetColours(box, labelTextColour(), labelBackgroundColour());
        box->setWhatsThis(tr("Do you want to install %1?").arg(product->plainName));
        QFont font = box->font();
        font.setFamily(QStringLiteral("Helvetica"));
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        box->setFont(font);
        box->resize(view->width() - 30, 25);
        box->setText(product->displayName);
        connect(box, &QCheckBox::stateChanged, this, &ZERNInstallerDialog::slotProductSelected);
        product->productCheckBox = box;
        view->addChild(box, 15, 15 + 40 * i);
    }

    // The viewport is laid out only when the view is shown: its width is
    // the view's less the frame and the vertical scroll bar.
    const int n = int(productList.size());
    const int viewportWidth = view->width() - 2 * view->frameWidth();
    const int scrollBarWidth = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->resizeContents(viewportWidth - scrollBarWidth, 15 + 40 * n);
    if (n <= 5)
        view->resize(view->width(), 40 * n + 20);

    for (Product *product : std::as_const(productList))
        if (product->productuserselection == QLatin1String("1"))
            product->productCheckBox->setChecked(true);
}
