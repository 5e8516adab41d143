#include "engine/merix.h"

#include "boxes/messagebox.h"
#include "boxes/waitcursor.h"
#include "engine/addin.h"
#include "engine/specialcheck.h"
#include "foundation/commonconstants.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "foundation/processwait.h"
#include "platform/commandprocess.h"
#include "platform/trust.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <optional>

namespace {

// The check command that is running; null while none runs.
QProcess *checkProcess = nullptr;

void endCheckProcess()
{
    if (!checkProcess)
        return;
    QProcess *process = checkProcess;
    checkProcess = nullptr;
    process->disconnect();
    // Its destructor kills the command with every process it started.
    delete process;
}

} // namespace

MERIX::MERIX(const QString &platform)
    : platform(platform)
{
}

MERIX::~MERIX()
{
    endCheckProcess();
}

QString MERIX::platformDir() const
{
    return hostPlatformDir(platform);
}

QString MERIX::commandPath(const SpecialCheck &specialCheck)
{
    return normalizePath(mediaRoot + QStringLiteral("install") + QStringLiteral("/") + defaultPlatform
                             + QStringLiteral("/"),
                         false)
           + specialCheck.commandFile;
}

QString MERIX::checkDirectory(const QString &merixDir) const
{
    return normalizePath(normalizePath(merixDir, false) + platformDir(), true);
}

bool MERIX::MERIXVersionCheck(const QString &option, const SpecialCheck &specialCheck, const QString &merixDir,
                              int &level)
{
    if (checkProcess) {
        writeLog(QStringLiteral("   Check process is already running!\n"));
        return false;
    }
    level = -1;
    const int release = specialCheck.releaseLevel();
    const int servicePack = specialCheck.servicePackLevel();
    const QString command = commandPath(specialCheck);
    const bool present = QFileInfo::exists(command);
    writeLog(QStringLiteral("MERIXVersionCheck: ") + option + QStringLiteral("  ") + logSafe(command)
             + (present ? QStringLiteral(" ok.\n") : QStringLiteral(" ko.\n")));

    int code = -1;
    if (!present || !runCheckCommand(command, checkDirectory(merixDir), option, code))
        return false;
    level = code;
    if (option == QLatin1String("-ga"))
        return level >= release;
    if (option == QLatin1String("-spk"))
        return level == servicePack;
    return false;
}

bool MERIX::MERIXHotfixCheck(const SpecialCheck &specialCheck, const QString &merixDir, int &level)
{
    if (checkProcess) {
        writeLog(QStringLiteral("   Check process is already running!\n"));
        return false;
    }
    level = -1;
    const QString command = commandPath(specialCheck);
    const bool present = QFileInfo::exists(command);
    writeLog(QStringLiteral("MERIXHotfixCheck: ") + logSafe(command)
             + (present ? QStringLiteral(" ok.\n") : QStringLiteral(" ko.\n")));

    int code = -1;
    if (!present || !runCheckCommand(command, checkDirectory(merixDir), QStringLiteral("-hfx"), code))
        return false;
    level = code;
    return level >= 0 && level <= 99;
}

bool MERIX::runCheckCommand(const QString &command, const QString &directory, const QString &option,
                            int &exitCode)
{
    // The process belongs to the application: a MERIX object destroyed while
    // it runs ends it (see the destructor), and this run must then notice
    // that it is gone.
    checkProcess = new platform::CommandProcess(QCoreApplication::instance());
    QPointer<QProcess> process(checkProcess);
    commandOutput = CommandOutputLog();
    // No shell: the directory reaches the command as one argument whatever
    // it holds. A relative medium root must not send the start to PATH.
    process->setProgram(QFileInfo(command).absoluteFilePath());
    const QStringList arguments{QStringLiteral("-path"), directory, option};
    process->setArguments(arguments);
    writeLog(QStringLiteral("   ") + logSafe(command) + QStringLiteral(" -path ") + logSafe(directory)
             + QStringLiteral(" ") + logSafe(option) + QStringLiteral("\n"));
    connect(process, &QProcess::readyReadStandardOutput, this, &MERIX::slotReadFromStdoutMERIX);
    connect(process, &QProcess::readyReadStandardError, this, &MERIX::slotReadFromStderrMERIX);

    WaitCursor cursor;
    bool result = false;
    std::optional<QString> failure;
    // Whoever may change the command or a folder above it would have it run
    // with the administrator's rights.
    const QString untrusted = platform::whyThisRunMayNotTrust(process->program());
    if (untrusted.isEmpty())
        process->start();
    if (!untrusted.isEmpty()) {
        failure = logSafe(untrusted);
        cursor.restore();
    } else if (!process->waitForStarted(-1)) {
        failure = QCoreApplication::translate("MERIX", "Unable to start command!");
        criticalBox(*failure);
        // The box took the wait cursor away.
        cursor.restoredByBox();
    } else if (!waitForProcess(process, 100)) {
        // Another MERIX object ended the command while this one waited.
        cursor.restore();
    } else {
        // Output that arrived with the end has not been handed over yet.
        slotReadFromStdoutMERIX();
        slotReadFromStderrMERIX();
        commandOutput.end();
        cursor.restore();
        const bool normalEnd = process->exitStatus() == QProcess::NormalExit;
        writeLog(QStringLiteral(" [%1 - %2]").arg(process->exitCode()).arg(normalEnd ? 1 : 0));
        if (!normalEnd) {
            failure = QStringLiteral("Process return code: %1").arg(process->exitCode());
        } else {
            exitCode = process->exitCode();
            result = exitCode < 100;
            writeLog(QStringLiteral("   ")
                     + QCoreApplication::translate("MERIX", "ok (%1)").arg(exitCode)
                     + QStringLiteral(".\n"));
        }
    }

    if (!process) {
        writeLog(QStringLiteral("   ") + QCoreApplication::translate("MERIX", "failed")
                 + QStringLiteral("!  [unknown]\n"));
        return false;
    }
    if (failure) {
        writeLog(QStringLiteral("   ") + QCoreApplication::translate("MERIX", "failed") + QStringLiteral("!  [")
                 + *failure + QStringLiteral("]\n"));
        result = false;
    }
    process->disconnect();
    delete process.data();
    checkProcess = nullptr;
    return result;
}

void MERIX::slotReadFromStdoutMERIX()
{
    if (checkProcess)
        commandOutput.output(checkProcess->readAllStandardOutput());
}

void MERIX::slotReadFromStderrMERIX()
{
    if (checkProcess)
        commandOutput.errors(checkProcess->readAllStandardError());
}
