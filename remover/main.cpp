#include "boxes/messagebox.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "platform/settings.h"
#include "platform/trust.h"
#include "remover/myapplication.h"
#include "remover/removeroptions.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The uninstaller that starts the remover must have ended before its
// directory can go.
constexpr int removalDelayMs = 3000;

// Why the log that `-l` names may not be written by this run: in a run as
// root, its folder can be changed by another user, who could then point the
// log at any folder of root's. Empty when it may.
QString whyLogFolderRefused(const QString &logPath)
{
    const QString folder = QFileInfo(logPath).absolutePath();
    const QString reason = platform::whyThisRunMayNotTrust(folder);
    if (reason.isEmpty())
        return reason;
    return QCoreApplication::translate("MyApplication", "The log file's folder %1 is not used: %2")
        .arg(QLatin1Char('"') + folder + QLatin1Char('"'), reason);
}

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
    RemoverOptions options = readRemoverOptions(arguments, defaultRemoverLogPath(temp));
    // A refused log folder gets no line: the default log takes the reason.
    const QString logRefusal = options.logPathGiven ? whyLogFolderRefused(options.logPath) : QString();
    if (!logRefusal.isEmpty()) {
        options.logPath = defaultRemoverLogPath(temp);
        options.logPathGiven = false;
    }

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
    if (!logRefusal.isEmpty())
        application.refuseRemoval(logRefusal);
    application.setAnimate(options.animate);
    // A coarse timer may fire up to 5 % early; the wait is a promise to the
    // uninstaller that started us.
    QTimer::singleShot(platform::settings::removerDelayOverride().value_or(removalDelayMs), Qt::PreciseTimer,
                       &application, &MyApplication::slotStartRemoval);
    return application.exec();
}
