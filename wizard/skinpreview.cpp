// Renders the wizard form in each skin to PNG files, so that the skins can
// be looked at without running an installation:
//   ZERNSkinPreview [OUTPUT_FOLDER]   (default: skin-previews)
// Each skin gives two pictures: the products page and a page with a check
// list and a progress bar, laid out as the installer's pages are.

#include "foundation/iqcheckbox.h"
#include "foundation/iqchecklistitem.h"
#include "foundation/iqlistview.h"
#include "foundation/iqprogressbar.h"
#include "foundation/iqscrollview.h"
#include "wizard/form1.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyleFactory>
#include <QTextStream>

namespace {

void setColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), text);
    palette.setColor(widget->backgroundRole(), background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The page colours: white text in every skin.
struct Colours
{
    QColor text, background;
};

Colours labelColours(int skin)
{
    const QColor white(Qt::white);
    return skin == 0 ? Colours{white, QColor(0, 117, 189)} : Colours{white, QColor(6, 8, 8)};
}

QLabel *background(Form1 &form, QWidget *page, int skin)
{
    QLabel *label = new QLabel(page);
    label->setObjectName(QStringLiteral("pixmapLabel"));
    label->setGeometry(0, 0, skin == 0 ? 751 : 1024, 493);
    label->setPixmap(form.backgroundPixmap(skin));
    label->setScaledContents(true);
    return label;
}

void buildProductsPage(Form1 &form, int skin)
{
    background(form, form.page0, skin);
    const Colours colours = labelColours(skin);
    IQScrollView *view = new IQScrollView(form.page0, QStringLiteral("page0"));
    view->setGeometry(skin == 0 ? QRect(295, 180, 436, 261) : QRect(515, 80, 436, 210));
    setColours(view->viewport(), colours.text, colours.background);
    const QStringList names{QStringLiteral("&Tool 2.1"), QStringLiteral("Form &Modeler 18.2"),
                            QStringLiteral("&Documentation")};
    for (int i = 0; i < names.size(); ++i) {
        IQCheckBox *box = new IQCheckBox(nullptr, QStringLiteral("product%1").arg(i));
        setColours(box, colours.text, colours.background);
        QFont font = box->font();
        font.setFamily(QStringLiteral("Helvetica"));
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        box->setFont(font);
        box->resize(406, 25);
        box->setText(names[i]);
        box->setChecked(i != 1);
        view->addChild(box, 15, 15 + 40 * i);
    }
    // The viewport takes its size only when the view is shown: compute it.
    const int viewportWidth = view->width() - 2 * view->frameWidth();
    view->resizeContents(viewportWidth, 15 + 40 * int(names.size()));
    view->resize(view->width(), 40 * int(names.size()) + 20);
}

QWidget *buildProgressPage(Form1 &form, int skin)
{
    QWidget *page = new QWidget(&form);
    page->setObjectName(QStringLiteral("_Page_Progress_Tool21"));
    background(form, page, skin);
    form.addPage(page, QStringLiteral("Installation Progress for Tool 2.1"));
    const Colours colours = labelColours(skin);
    const int x = skin == 0 ? 325 : 525;
    const int top = skin == 3 ? 60 : 20;

    QLabel *heading = new QLabel(QStringLiteral("Components: "), page);
    heading->setGeometry(x, top, 380, 24);
    heading->setMargin(5);
    setColours(heading, colours.text, colours.background);

    IQListView *list = new IQListView(page, QStringLiteral("LV_Component_Tool21"));
    list->setGeometry(x, top + 30, 380, skin == 3 ? 110 : 170);
    list->setHeaderLabels({QStringLiteral("Components: "), QStringLiteral("Size [MB] ")});
    list->setColumnWidth(0, 280);
    IQCheckListItem *docs = new IQCheckListItem(list, QStringLiteral("Documentation"));
    IQCheckListItem *core = new IQCheckListItem(list, QStringLiteral("Core"));
    core->setChecked(true);
    core->setText(1, QStringLiteral("12"));
    docs->setText(1, QStringLiteral("3"));
    for (const char *name : {"Examples", "Plug-ins"}) {
        IQCheckListItem *sub = new IQCheckListItem(core, QString::fromLatin1(name));
        sub->setChecked(true);
    }
    list->expandAll();

    const int row = list->geometry().bottom() + 25;
    QLabel *count = new QLabel(QStringLiteral("Unpacked: "), page);
    count->setGeometry(x, row, 250, 24);
    count->setMargin(5);
    setColours(count, colours.text, colours.background);
    QLabel *buddy = new QLabel(page);
    buddy->setGeometry(x + 250, row, 80, 24);
    buddy->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColours(buddy, colours.text, colours.background);
    QLabel *unit = new QLabel(QStringLiteral("files"), page);
    unit->setGeometry(x + 330, row, 50, 24);
    unit->setMargin(5);
    setColours(unit, colours.text, colours.background);

    IQProgressBar *bar = new IQProgressBar(page, QStringLiteral("PBAR_PRO_Tool21"));
    bar->setGeometry(x, row + 24, 380, 24);
    bar->setTextVisible(false);
    bar->setLabel(buddy);
    bar->setMaximum(250);
    bar->setValue(0);
    bar->advance(170);
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("skin-previews");
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "Cannot create " << folder << "\n";
        return 1;
    }

    for (int skin = 0; skin <= 3; ++skin) {
        Form1 form;
        form.applySkinPalette(skin);
        buildProductsPage(form, skin);
        QWidget *progress = buildProgressPage(form, skin);
        form.setTitle(form.page0, QStringLiteral("Products"));
        form.setFixedWidth(skin == 0 ? 763 : 1036);
        form.show();
        QApplication::processEvents();

        const QString base = QDir(folder).filePath(QStringLiteral("skin%1-").arg(skin));
        bool saved = form.grab().save(base + QStringLiteral("products.png"));
        form.showPage(progress);
        QApplication::processEvents();
        saved = form.grab().save(base + QStringLiteral("progress.png")) && saved;
        if (!saved) {
            QTextStream(stderr) << "Cannot write " << base << "*.png\n";
            return 1;
        }
        QTextStream(stdout) << base << "products.png\n" << base << "progress.png\n";
    }
    return 0;
}
