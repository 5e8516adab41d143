#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Runs one of the system's programs as a subprocess, every box answered at
// once (ZERN_AUTO_ANSWER) and the installer's wizard driving itself
// (ZERN_AUTO_WIZARD), and reports how it ended.
struct ProgramRun
{
    bool finished = false;  // ended by itself within the time allowed
    bool crashed = false;
    int exitCode = 0;       // 255 for the programs' -1
    QString standardError;  // the boxes' captions and texts among it
    QString standardOutput;
};

struct ProgramOptions
{
    QStringList arguments;
    QMap<QString, QString> environment;  // added to (or replacing) the test's own
    QString workingDirectory;
    QString programPath;                 // argv[0] when it should differ from the program
    int timeoutMs = 60000;
};

// The installer on the build's demo medium, as `scripts/demo` starts it
// without a display: as administrator, with room enough on every file
// system, the stand-in's system below `systemRoot` and the log in
// `tempFolder`; `arguments` follow the medium's "-r".
ProgramOptions demoMediumRun(const QString &systemRoot, const QString &tempFolder,
                             const QStringList &arguments = QStringList());

// `program` is a name in the build's bin folder ("ZERNInstaller").
ProgramRun runProgram(const QString &program, const ProgramOptions &options);

// The path of a program in the build's bin folder.
QString programFile(const QString &program);
