// Renders the wizard's pages in each skin to PNG files, so that the skins
// can be looked at without running an installation:
//   ZERNSkinPreview [OUTPUT_FOLDER]   (default: skin-previews)
// For each skin N the pages are built by the wizard itself from a small
// medium made for the run: skinN-products.png, skinN-components.png (a QLN
// product with its Plenk directories shown and lists that scroll),
// skinN-details.png, skinN-progress-idle.png (the bar before a run) and
// skinN-progress.png (a run half-way, its bar counting, its log scrolling).

#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "widgets/installerstyle.h"
#include "widgets/iqprogressbar.h"
#include "wizard/zerninstallerdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Two products: one with languages, components, shortcuts and an
// extension, one of the kind qln. With a skin a product names one platform.
QByteArray configuration(int skin, const QString &programs)
{
    QString text = QStringLiteral(
        "[header]\r\nversion = 0.14\r\nskintype = %1\r\n"
        "[products]\r\np1 = &Tool 2.1\r\np2 = QLN &Plenk 4\r\n"
        "[productdefaults]\r\nglobalinstalldir.win32 = %2\r\nglobalinstalldir.win64 = %2\r\n"
        "[p1.win]\r\ninstalldir = Tool\r\nproductdir = tool\r\nplatforms = win32\r\n"
        "productuserselection = 1\r\nshow_progresslog = 1\r\n"
        "language1 = English,1,en\r\nlanguage2 = German,0,de\r\nlanguage3 = French,0,fr\r\n"
        "language4 = Italian,0,it\r\n"
        "shortcut1 = Desktop,1\r\nshortcut2 = Start menu,1\r\n"
        "extension1 = .tool,bin/tool,0,Tool.Document,Tool document,1\r\n"
        "component1 = Core,1,1\r\ncomponent2 = Examples,1,0\r\ncomponent3 = Plug-ins,0,0\r\n"
        "component4 = Documentation,0,0\r\n"
        "[p2.win]\r\ninstalldir = QLN Plenk\r\nproductdir = qln\r\nplatforms = win32\r\n"
        "performspecialcheck = qln,,,,,,\r\n"
        "defaultdir1 = ZRIVAR(INSTALLDIR)/plenk_admin\r\ndefaultdir2 = ZRIVAR(INSTALLDIR)/plenk_designer\r\n"
        "language1 = English,1,en\r\nlanguage2 = German,0,de\r\nlanguage3 = French,0,fr\r\n"
        "component1 = QLN base,1,1\r\ncomponent2 = Plenk Archive,1,0\r\ncomponent3 = Samples,0,0\r\n"
        "component4 = Help,0,0\r\n");
    return text.arg(skin).arg(programs).toLatin1();
}

bool writeMedium(const QString &root, int skin, const QString &programs)
{
    if (!QDir().mkpath(root + QStringLiteral("/install")) || !QDir().mkpath(root + QStringLiteral("/products")))
        return false;
    QFile file(root + QStringLiteral("/install/zerninstaller.ini"));
    return file.open(QIODevice::WriteOnly) && file.write(configuration(skin, programs)) > 0;
}

Product *productOfKind(const ZERNInstallerDialog &dialog, bool qln)
{
    for (Product *product : dialog.products())
        if ((product->qlnWidget != nullptr) == qln)
            return product;
    return nullptr;
}

bool render(ZERNInstallerDialog &dialog, QWidget *page, const QString &file)
{
    dialog.WizardBase::showPage(page);
    QApplication::processEvents();
    const bool saved = dialog.grab().save(file);
    if (saved)
        QTextStream(stdout) << file << "\n";
    else
        QTextStream(stderr) << "Cannot write " << file << "\n";
    return saved;
}

bool renderSkin(int skin, const QString &folder)
{
    QTemporaryDir scratch;
    const QString medium = scratch.filePath(QStringLiteral("medium"));
    if (!scratch.isValid() || !writeMedium(medium, skin, scratch.filePath(QStringLiteral("programs"))))
        return false;
    mediaRoot = medium + QLatin1Char('/');

    ZERNInstallerDialog dialog;
    const QList<Product *> products = dialog.products();
    Product *tool = productOfKind(dialog, false);
    Product *qln = productOfKind(dialog, true);
    bool saved = dialog.isUsable() && tool && qln && tool->pages.size() == 3;
    if (saved) {
        dialog.show();
        qln->qlnWidget->show();
        const QString base = QDir(folder).filePath(QStringLiteral("skin%1-").arg(skin));
        saved = render(dialog, dialog.page0, base + QStringLiteral("products.png"))
            && render(dialog, qln->pages.first(), base + QStringLiteral("components.png"))
            && render(dialog, tool->pages.at(1), base + QStringLiteral("details.png"))
            && render(dialog, tool->pages.at(2), base + QStringLiteral("progress-idle.png"));
        // A run half-way through every step a product can have.
        for (const InstallStep step : Product::everyInstallStep())
            tool->addInstallStep(Product::installStepText(step));
        tool->setInstallStepState(1, StepState::Ok);
        tool->setInstallStepState(2, StepState::Ok);
        tool->setInstallStepState(3, StepState::Running);
        tool->progressBar->setMaximum(250);
        tool->progressBar->setValue(0);
        tool->progressBar->advance(170);
        // More log than its view shows, so that both its scroll bars show.
        for (int n = 1; n <= 40; ++n)
            tool->logView->appendPlainText(QStringLiteral("Unpacking bin/tool-part-%1.dat into the installation "
                                                          "directory of the product, file %1 of 250")
                                               .arg(n));
        saved = saved && render(dialog, tool->pages.at(2), base + QStringLiteral("progress.png"));
        dialog.hide();
    }
    qDeleteAll(products);
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // No box may wait for an answer, the stand-in's folders stay in the
    // scratch medium's neighbourhood, and the pictures do not depend on who
    // runs the preview.
    qputenv("ZERN_AUTO_ANSWER", "1");
    qputenv("ZERN_ADMINISTRATOR", "1");
    qputenv("ZERN_FREE_SPACE", QByteArray::number(Q_UINT64_C(10) << 30));
    QTemporaryDir system;
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(system.path()));

    QApplication application(argc, argv);
    useInstallerStyle();
    uiLanguage = QStringLiteral("en");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("skin-previews");
    if (!system.isValid() || !QDir().mkpath(folder)) {
        QTextStream(stderr) << "Cannot create " << folder << "\n";
        return 1;
    }
    for (int skin = 0; skin <= 3; ++skin)
        if (!renderSkin(skin, folder))
            return 1;
    return 0;
}
