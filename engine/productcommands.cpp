#include "engine/product.h"

#include "boxes/messagebox.h"
#include "engine/installlog.h"
#include "engine/zri.h"
#include "foundation/logfile.h"
#include "foundation/processwait.h"
#include "platform/commandprocess.h"
#include "platform/trust.h"
#include "widgets/iqprogressbar.h"

#include <QPointer>
#include <QProcess>

namespace {

// Whether a command that ended normally with `exitCode` did its job, by
// the product's kind.
bool commandSucceeded(const SpecialCheck &check, int exitCode)
{
    if (check.isMerixAddIn())
        return exitCode == 0 || exitCode == 55;
    if (check.kind == ProductKind::Skiv)
        return true;
    return exitCode == 0;
}

} // namespace

bool Product::slotExecuteExternalAppPre()
{
    return executeExternalApp(externalapp_pre, QStringLiteral("(pre)"));
}

bool Product::slotExecuteExternalAppPost()
{
    return executeExternalApp(externalapp_post, QStringLiteral("(post)"));
}

bool Product::executeExternalApp(const QString &setting, const QString &which)
{
    logStepBegin(tr("Execute external command") + which);
    // Expanded at every call: a post-installation command run for several
    // attach entries sees the current one.
    const bool ok = runExternalCommand(setting);
    logStepEnd(ok);
    return ok;
}

std::optional<QStringList> Product::commandArguments(const QString &command)
{
    // Split before expanding: a directory the user typed, a definition, an
    // environment or a registry value can hold blanks, quotes or shell
    // syntax, and must stay exactly the one argument (or the program) that
    // the configuration wrote there. An argument written without quotes that
    // expands to nothing is left out, as an optional value such as
    // ZRIENVVAR(EXTRA_OPTS) is meant; one written in quotes stays, empty. The
    // program keeps its place whatever it expands to.
    QStringList arguments;
    for (const CommandPart &part : splitCommandLine(command)) {
        QString argument = part.text;
        if (!expandInPlace(argument, this))
            return std::nullopt;
        if (argument.isEmpty() && !part.quoted && !arguments.isEmpty())
            continue;
        arguments << argument;
    }
    return arguments;
}

bool Product::runExternalCommand(const QString &command)
{
    std::optional<QStringList> arguments = commandArguments(command);
    // A failed expression, or a command that expands to nothing at all,
    // starts nothing.
    if (!arguments || arguments->join(QString()).isEmpty())
        return false;
    writeLog(tr("Executing external app.") + QStringLiteral(":\n") + logCommandLine(*arguments) + QStringLiteral("\n"));
    if (process) {
        writeLog(QStringLiteral("   ") + tr("Process is already running!") + QStringLiteral("\n"));
        return false;
    }
    QString program = arguments->takeFirst();
    // Whoever may change the program or a folder above it would have it run
    // with the administrator's rights. In such a run the very file judged is
    // the one started, wherever PATH leads later. A program that is not
    // there fails to start as in any run.
    const QString found = platform::programToStart(program);
    const QString untrusted = found.isEmpty() ? QString() : platform::whyThisRunMayNotTrust(found);
    if (!untrusted.isEmpty()) {
        writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral("!  [") + logSafe(untrusted)
                 + QStringLiteral("]\n"));
        return false;
    }
    if (platform::runsWithAdministratorRights() && !found.isEmpty())
        program = found;

    process = new platform::CommandProcess(this);
    commandOutput = CommandOutputLog(QStringLiteral("Err: "));
    if (progressBar)
        progressBar->startAnimation();
    connect(process, &QProcess::readyReadStandardOutput, this, &Product::slotReadFromStdoutWriteToLog);
    connect(process, &QProcess::readyReadStandardError, this, &Product::slotReadFromStderrWriteToLog);

    std::optional<QString> reason;
    bool ok = false;
    process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    if (!program.isEmpty())
        process->start(program, *arguments);
    // The start (or the failure to start) is known at once; the run itself
    // is waited for with the application responsive.
    if (program.isEmpty() || !process->waitForStarted()) {
        criticalBox(tr("Unable to start external command!"), 0, tr("Ok"));
        reason = tr("Unable to start external command!");
    } else {
        const QPointer<Product> self(this);
        const bool ended = waitForProcess(process);
        if (!self)
            return false;  // the product, and its command with it, went away
        if (!ended) {
            process = nullptr;
            writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral("!  [unknown]\n"));
            if (progressBar)
                progressBar->stopAnimation();
            return false;
        }
        // What the command wrote just before it ended.
        slotReadFromStdoutWriteToLog();
        slotReadFromStderrWriteToLog();
        commandOutput.end();
        const bool normalExit = process->exitStatus() == QProcess::NormalExit;
        const int exitCode = process->exitCode();
        writeLog(QStringLiteral(" [%1 - %2]").arg(exitCode).arg(normalExit ? 1 : 0));
        if (!normalExit) {
            reason = QStringLiteral("Process return code: %1").arg(exitCode);
        } else {
            ok = commandSucceeded(m_specialCheck, exitCode);
            writeLog(QStringLiteral("   ") + tr("ok (%1)").arg(exitCode) + QStringLiteral(".\n"));
        }
    }
    if (reason)
        writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral("!  [") + *reason + QStringLiteral("]\n"));

    if (progressBar)
        progressBar->stopAnimation();
    process->disconnect();
    delete process;
    process = nullptr;
    return ok;
}

void Product::slotReadFromStdoutWriteToLog()
{
    if (!process)
        return;
    commandOutput.output(process->readAllStandardOutput());
}

void Product::slotReadFromStderrWriteToLog()
{
    if (!process)
        return;
    commandOutput.errors(process->readAllStandardError());
}
