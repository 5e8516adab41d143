/*
 * Starts a program as a child process with the system environment plus defaults and the caller's
 * changes, waits for it under a time limit, and collects how it ended and what it printed.
 * demoMediumRun fills the options for the installer on the demo medium.
 */
#include "tests/support/programrun.h"

#include <QProcess>
#include <QProcessEnvironment>

QString programFile(const QString &program)
{
    // ZERN_BIN_DIR is fixed when the build is made; the name is appended as given, so
    // "ZERNInstaller" becomes that folder plus "/ZERNInstaller".
    return QStringLiteral(ZERN_BIN_DIR) + QLatin1Char('/') + program;
}

ProgramRun runProgram(const QString &program, const ProgramOptions &options)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZERN_AUTO_ANSWER"), QStringLiteral("1"));
    // The installer's wizard drives itself to its end, so the run ends.
    environment.insert(QStringLiteral("ZERN_AUTO_WIZARD"), QStringLiteral("1"));
    // Applied after the defaults, so options can override or remove them: a null QString removes
    // the variable, while an empty but non-null string sets it to empty.
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it) {
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    // A non-empty programPath is the file that is started, in place of the one in the bin folder.
    process.setProgram(options.programPath.isEmpty() ? programFile(program) : options.programPath);
    process.setArguments(options.arguments);
    process.start();

    ProgramRun run;
    // waitForFinished also returns false when the process never started, so finished is false in
    // that case too.
    run.finished = process.waitForFinished(options.timeoutMs);
    if (!run.finished) {
        // Killed, then waited for without a limit, so the fields below describe an ended process;
        // a killed run reports crashed as true.
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

ProgramOptions demoMediumRun(const QString &systemRoot, const QString &tempFolder, const QStringList &arguments)
{
    ProgramOptions options;
    // "-r" and the demo medium come first; the caller's arguments follow them.
    options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)} + arguments;
    options.environment.insert(QStringLiteral("ZERN_SYSTEM_ROOT"), systemRoot);
    options.environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    options.environment.insert(QStringLiteral("ZERN_ADMINISTRATOR"), QStringLiteral("1"));
    // 10 shifted left by 30 is 10737418240, ten GiB, passed as decimal text.
    options.environment.insert(QStringLiteral("ZERN_FREE_SPACE"), QString::number(Q_UINT64_C(10) << 30));
    return options;
}
