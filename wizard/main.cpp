/*
 * Starts the installer: sets the process umask, builds the application with its style, and reads
 * settings from the command line. It refuses to run from a UNC path or from a media root without a
 * products entry. Then it loads translations, settles a temporary directory, opens a log file
 * there and runs the wizard dialog modally as the main loop. Teardown has an order: the log and
 * the main widget go first, then the dialog, then the products it listed, and the translators
 * last.
 */
#include "boxes/mainwidget.h"
#include "boxes/messagebox.h"
#include "engine/product.h"
#include "foundation/clock.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/trust.h"
#include "widgets/installerstyle.h"
#include "wizard/startup.h"
#include "wizard/zerninstallerdialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Before any thread runs: the umask is the whole process's.
    platform::keepWhatTheRunMakesFromOthers();
    QApplication application(argc, argv);
    useInstallerStyle();

    // The application object has removed its own options from argc/argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Defaults are set before readCommandLine so the command line can override them; the root is
    // normalised only afterwards, so a root given there is normalised too.
    uiLanguage = toolkitLocaleName().toLower();
    mediaRoot = QStringLiteral("../..");
    ignoreSpecialCheckResult = false;
    noAdminCheck = false;
    readCommandLine(arguments);
    mediaRoot = normalizePath(mediaRoot, false);

    // value(0) is the program path as started, or an empty string if argv was empty.
    if (isUncPath(arguments.value(0))) {
        criticalBox(QMessageBox::tr("Starting the ZERN Installer from a\nUNC path is not allowed!\n\nExit ...\n"));
        std::exit(-1);
    }
    // Both start checks exit with -1 and run before the translations are loaded below.
    if (!QFileInfo::exists(mediaRoot + QStringLiteral("products"))) {
        criticalBox(QMessageBox::tr("This is not a valid installation directory\n'%1'!\n\nExit ...\n")
                        .arg(mediaRoot));
        std::exit(-1);
    }

    loadTranslations(uiLanguage);

    int exitCode = 0;
    QString temp;
    QString tempNotice;
    // temp is named in the failure message; a notice can only be written once the log file below
    // exists.
    if (!settleTemporaryDirectory(temp, tempNotice)) {
        criticalBox(QMessageBox::tr("A temporary directory is needed for installation!\nPlease create \"%1\"\n"
                                    "and restart the ZERN Installer.\nExit ...\n")
                        .arg(temp));
    } else {
        // The log lives in the temporary directory, and its name carries the start time to the
        // second.
        logFile = new LogFile(temp + QStringLiteral("ZERNInstaller__")
                              + Clock::now().toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"))
                              + QStringLiteral(".log"),
                              LogFile::Naming::NewFreeName);
        // Whether the log opened is read from the global logDevice, not from the LogFile object.
        if (!logDevice.isOpen()) {
            criticalBox(QMessageBox::tr("Cannot create log file!") + QStringLiteral("\n") + QMessageBox::tr("Exit")
                        + QStringLiteral(" ...\n"));
        } else {
            if (!tempNotice.isEmpty())
                writeLog(tempNotice + QStringLiteral("\n"));
            // The wizard dialog is the installer's whole interactive life:
            // its modal loop is the main loop.
            auto *dialog = new ZERNInstallerDialog(nullptr, QString(), true,
                                                   Qt::Dialog | Qt::WindowMinimizeButtonHint
                                                       | Qt::WindowCloseButtonHint);
            // An unusable dialog exits with -1 without running its loop, but it is still torn down
            // below.
            if (dialog->isUsable()) {
                setMainWidget(dialog);
                dialog->exec();
            } else {
                exitCode = -1;
            }
            delete logFile;
            logFile = nullptr;
            setMainWidget(nullptr);
            // The dialog's list does not own the products; they outlive
            // the pages that point at them.
            const QList<Product *> products = dialog->products();
            delete dialog;
            qDeleteAll(products);
        }
    }

    // The translators are globals, so they are nulled as well as deleted.
    delete installerTranslator;
    installerTranslator = nullptr;
    delete qtTranslator;
    qtTranslator = nullptr;
    return exitCode;
}
