/*
 * Builds and runs the installer's main dialog on top of the wizard frame. The constructor loads
 * the configuration into productList, then builds the products page; for each product it builds a
 * components page, a details page when the product has shortcuts, and a progress page; a goodbye
 * page comes last. When loading fails, or a special product lists win64, the constructor stops
 * early and marks the dialog unusable. slotProductSelected turns the product check boxes into page
 * appropriateness and into the Next state of page0. lockButtons and unlockButtons, counted in
 * m_busy, bracket an installation run, and reject does nothing while one is running.
 */
#include "wizard/zerninstallerdialog.h"

#include "boxes/messagebox.h"
#include "engine/configloader.h"
#include "engine/product.h"
#include "foundation/commonconstants.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "platform/settings.h"
#include "tetrix/qtetrix.h"
#include "widgets/helppage.h"
#include "widgets/iqcheckbox.h"
#include "widgets/logviewer.h"
#include "widgets/skinglobals.h"
#include "wizard/autowizard.h"
#include "wizard/firstpageprobe.h"
#include "wizard/installerpage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

// Whether the platforms value lists "win64" before its first empty field.
bool listsWin64(const QString &platforms)
{
    // With "win32,,win64" the empty second field returns false before "win64" is reached; "win64"
    // alone returns true.
    for (const QString &field : platforms.split(QLatin1Char(','))) {
        if (field.isEmpty())
            return false;
        if (field == QLatin1String("win64"))
            return true;
    }
    return false;
}

// A line of the environment report; its values come from outside (command
// line, environment, user name).
QString reportLine(const char *label, const QString &value)
{
    return logLabel(QString::fromLatin1(label)) + logSafe(value) + QStringLiteral("\n");
}


} // namespace

// The QPointer turns null when the game window is deleted, so slotTetrix then makes a new one.
QPointer<QTetrix> tetrixWindow;

ZERNInstallerDialog::ZERNInstallerDialog(QWidget *parent, const QString &name, bool modal, Qt::WindowFlags flags)
    : Form1(parent, name, modal, flags)
{
    setWindowTitle(installerTitle);

    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")), this), &QShortcut::activated, this,
            &ZERNInstallerDialog::slotViewLog);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")), this), &QShortcut::activated, this,
            &ZERNInstallerDialog::slotShowHiddenInfo);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")), this), &QShortcut::activated, this,
            &ZERNInstallerDialog::slotTetrix);

    // The dialog's own font is copied with the family and pixel size replaced, and set on the
    // title label.
    QFont title = font();
    title.setFamily(QStringLiteral("Arial"));
    title.setPixelSize(20);
    setTitleFont(title);

    const bool wow64 = isWow64();
    // On failure no page is built and the constructor stops here.
    if (!loadConfig()) {
        m_usable = false;
        return;
    }

    buildProductsPage();
    bool win64Listed = false;
    for (Product *product : std::as_const(productList)) {
        // The components page always comes first, so a product's pages hold two entries, or three
        // when a details page is added.
        product->pages.append(buildComponentsPage(product));
        const bool special = product->specialCheck().isSpecialKind();
        // The test runs only on a system that is not WOW64 and stops at the first special product
        // that lists win64.
        if (!wow64 && !win64Listed && special)
            win64Listed = listsWin64(product->platforms);
        if (!product->shortcuts.isEmpty())
            product->pages.append(buildDetailsPage(product, !special));
        product->pages.append(buildProgressPage(product));
    }
    buildGoodbyePage();

    // The size is fixed only after every page exists, using the width loadConfig set, so later
    // pages cannot resize the window.
    setFixedSize(size());
    // Centring comes after the size is fixed, because it uses the final width and height.
    slotCenterDialog();
    // The report is written before the 64-bit check, so the log holds it even when the dialog then
    // stops.
    writeEnvironmentReport();

    if (win64Listed) {
        const QString message = tr("Please install ZFM Windows %1 bit\nfor this operating system.").arg(32);
        writeLog(message + QStringLiteral("\n"));
        criticalBox(message + QStringLiteral("\n\n") + tr("Exit") + QStringLiteral(" ...\n"));
        m_usable = false;
        return;
    }

    // The argument is not used; this call sets appropriateness and page0's Next from the check
    // boxes' starting states.
    slotProductSelected(1);
    connect(this, &WizardBase::helpClicked, this, &ZERNInstallerDialog::slotStartHelp);

    if (platform::settings::autoWizard())
        m_autoWizard = new AutoWizard(this);
    if (platform::settings::quitAfterFirstPage())
        new FirstPageProbe(this);
}

ZERNInstallerDialog::~ZERNInstallerDialog()
{
    // The game window has no parent; it lives as long as the dialog.
    delete tetrixWindow;
}

bool ZERNInstallerDialog::loadConfig()
{
    ConfigLoader loader;
    if (!loader.load(productList))
        return false;
    // The width comes from the configuration; the height is kept.
    resize(loader.dialogWidth(), height());
    applySkinPalette(skinType);
    return true;
}

void ZERNInstallerDialog::writeEnvironmentReport()
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString program = arguments.value(0);
    QString further;
    // Each argument is followed by a space, so the joined text ends with one.
    for (int i = 1; i < arguments.size(); ++i)
        further += arguments[i] + QLatin1Char(' ');

    QString report;
    report += reportLine("Admin", QString::number(isAdministrator()));
    report += reportLine("Ignore Admin", noAdminCheck ? QStringLiteral("1") : QStringLiteral("0"));
    report += reportLine("User", userName());
    report += reportLine("argv[0]", program);
    report += reportLine("argv[0] exp.", QDir::toNativeSeparators(QFileInfo(program).absoluteFilePath()));
    report += reportLine("argv[1..]", further);
    report += reportLine("Root", mediaRoot);
    report += reportLine("WinVersion", QStringLiteral("0x") + QString::number(windowsVersion(), 16));
    report += reportLine("64bit", isWow64() ? tr("yes") : tr("no"));
    for (const char *variable : {"TMP", "TEMP", "HOME", "HOMEDRIVE", "HOMEPATH"})
        report += reportLine(variable, getEnv(QString::fromLatin1(variable)));
    writeLog(report + QStringLiteral("\n"));
}

void ZERNInstallerDialog::slotLanguage(const QString &)
{
}

void ZERNInstallerDialog::slotProductSelected(int)
{
    bool anyChosen = false;
    for (Product *product : std::as_const(productList)) {
        // A product without a check box never counts as chosen.
        bool chosen = product->productCheckBox && product->productCheckBox->isChecked();
        if (chosen && product->mustbeadmin == QLatin1String("1") && isAdministrator() != 1 && !noAdminCheck) {
            informationBox(tr("The current user must have administrator privileges\nto install %1.")
                               .arg(product->plainName));
            // Switching the box off runs this slot once more, completely.
            product->productCheckBox->setChecked(false);
            chosen = false;
        }
        anyChosen = anyChosen || chosen;
        // Each of the product's pages is part of the sequence only when the product is chosen and
        // the page is an InstallerPage that reports itself offered; any other widget is never
        // appropriate.
        for (QWidget *page : std::as_const(product->pages)) {
            const auto *installerPage = qobject_cast<InstallerPage *>(page);
            setAppropriate(page, chosen && installerPage && installerPage->isOffered());
        }
    }
    // Next on the products page needs at least one chosen product.
    setNextEnabled(page0, anyChosen);
}

void ZERNInstallerDialog::slotStartHelp()
{
    // Any language other than "fr" or "de" uses the English help folder.
    QString directory = QStringLiteral("english");
    if (uiLanguage == QLatin1String("fr"))
        directory = QStringLiteral("french");
    else if (uiLanguage == QLatin1String("de"))
        directory = QStringLiteral("german");
    const QString startPage =
        QDir::toNativeSeparators(mediaRoot + QStringLiteral("help/") + directory + QStringLiteral("/wwhelp.htm"));
    if (!QFileInfo::exists(startPage)) {
        // When the page is missing, only the box is shown; no browser is started.
        criticalBox(tr("Can't find \n'%1'!\n\nExit ...\n").arg(startPage));
        return;
    }
    // The page is handed over as one file argument, never to a shell.
    if (!openHelpPage(startPage))
        criticalBox(tr("Unable to start HTML browser!"));
}

void ZERNInstallerDialog::slotEMailLinkClicked()
{
}

void ZERNInstallerDialog::slotViewLog()
{
    showLogViewer(this);
}

void ZERNInstallerDialog::slotCenterDialog()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    // The first screen in the list is used. For example, on a screen 1920 pixels wide a dialog 600
    // wide is moved to x = 660.
    const QRect screen = screens.first()->geometry();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

void ZERNInstallerDialog::slotInitInstallationOrCancel()
{
    auto *page = qobject_cast<InstallerPage *>(currentPage());
    // Only a progress page starts a run; on any other page the slot does nothing.
    if (!page || page->kind() != InstallerPage::Kind::Progress)
        return;
    // While m_busy is above zero, reject ignores Cancel, Escape and closing, so the run cannot be
    // interrupted through the wizard.
    lockButtons();
    // The run of the product: it returns when the user declined it, when it
    // ended, or when the user answered the cancel question.
    page->product()->slotInitInstallation();
    unlockButtons();
}

void ZERNInstallerDialog::slotShowHiddenInfo()
{
    warningBox(QStringLiteral("Version: ") + QStringLiteral("20.09.2011") + QStringLiteral(" - ")
               + QStringLiteral("13:24") + QStringLiteral("\n\n") + QStringLiteral("argv[0]: ")
               + QCoreApplication::arguments().value(0) + QStringLiteral("\n") + QStringLiteral("Rootdir: ")
               + mediaRoot + QStringLiteral("\n") + QStringLiteral("UserIsRoot: ")
               + QString::number(isAdministrator()) + QStringLiteral("\n") + QStringLiteral("\n.:ZuK:.\n"));
}

void ZERNInstallerDialog::slotTetrix()
{
    // The window is made on first use, or again after it was deleted; it has no parent, so it is a
    // top-level window.
    if (!tetrixWindow)
        tetrixWindow = new QTetrix;
    tetrixWindow->show();
}

void ZERNInstallerDialog::reject()
{
    // While quitting is set or a run holds the lock, this returns at once, without asking.
    if (quitting || m_busy > 0)
        return;
    if (warningBox(tr("Really quit?"), 1, tr("Yes"), tr("No")) == 1) {
        // quitting is set before done, so any reject that arrives while the dialog closes returns
        // at once.
        quitting = true;
        done(QDialog::Rejected);
    } else {
        quitting = false;
    }
}

void ZERNInstallerDialog::accept()
{
    // Finish closes without the question; the result code is Rejected, the same as for Cancel.
    quitting = true;
    done(QDialog::Rejected);
}

void ZERNInstallerDialog::closeEvent(QCloseEvent *event)
{
    // The window closes only when reject() closes it.
    event->ignore();
    // Closing the window thus goes through the same question and busy check as Cancel.
    reject();
}

void ZERNInstallerDialog::slotDone()
{
    // 0 is the value of QDialog::Rejected.
    done(0);
}

void ZERNInstallerDialog::lockButtons()
{
    // The count lets locks nest; each lock needs its own unlock.
    ++m_busy;
    cancelButton()->setEnabled(false);
    helpButton()->setEnabled(false);
    nextButton()->setEnabled(false);
    backButton()->setEnabled(false);
}

void ZERNInstallerDialog::unlockButtons()
{
    // A nested lock (the page's Cancel button pressed during a run) must not
    // free the wizard while the outer run goes on.
    if (--m_busy > 0)
        return;
    // All four buttons are enabled whatever the current page's flags say, until the next showPage
    // works them out again.
    cancelButton()->setEnabled(true);
    helpButton()->setEnabled(true);
    nextButton()->setEnabled(true);
    backButton()->setEnabled(true);
}
