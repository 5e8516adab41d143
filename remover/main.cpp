#include "boxes/messagebox.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/settings.h"
#include "remover/myapplication.h"
#include "remover/removeroptions.h"

#include <QScopeGuard>
#include <QTimer>

namespace {

// The uninstaller that starts the remover must have ended before its
// directory can go.
constexpr int removalDelayMs = 3000;

} // namespace

int main(int argc, char **argv)
{
    MyApplication application(argc, argv);

    QString temp;
    QString tempNotice;
    if (!settleTemporaryDirectory(temp, tempNotice)) {
        criticalBox(QStringLiteral("A temporary directory is needed for uninstallation!\nPlease create \"%1\"\n"
                                   "and restart the ZERN Uninstaller.\nExit ...\n")
                        .arg(temp));
        return -1;
    }

    // The application object has removed its own options from argc/argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const RemoverOptions options = readRemoverOptions(arguments, defaultRemoverLogPath(temp));

    logFile = new LogFile(options.logPath,
                          options.logPathGiven ? LogFile::Naming::AppendToGiven : LogFile::Naming::NewFreeName);
    const auto closeLog = qScopeGuard([] {
        delete logFile;
        logFile = nullptr;
    });
    if (!logDevice.isOpen()) {
        criticalBox(QStringLiteral("Cannot open log file!\nExit ...\n"));
        return -1;
    }
    if (!tempNotice.isEmpty())
        writeLog(tempNotice + QStringLiteral("\n"));
    if (options.targetDir.isEmpty()) {
        standardCriticalBox(QStringLiteral("ZERN Uninstaller Helper"),
                            QCoreApplication::translate("QMessageBox", "No input!"));
        return -1;
    }

    application.setTargetDir(options.targetDir);
    application.setAnimate(options.animate);
    // A coarse timer may fire up to 5 % early; the wait is a promise to the
    // uninstaller that started us.
    QTimer::singleShot(platform::settings::removerDelayOverride().value_or(removalDelayMs), Qt::PreciseTimer,
                       &application, &MyApplication::slotStartRemoval);
    return application.exec();
}
