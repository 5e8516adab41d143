#pragma once

#include <QString>
#include <QStringList>

// What the remover's command line asks for.
struct RemoverOptions
{
    QString targetDir;  // -d: the directory to remove; empty when not given
    QString logPath;    // -l: the log file (appended to), else the default one
    bool logPathGiven = false;  // whether -l named it
    bool animate = false;  // -s 1: the wait window is animated
};

// Reads `arguments` (the program first): an argument is an option when its
// first two characters are "-d", "-l" or "-s", and the next argument is its
// value (empty when there is none); other arguments are ignored. An empty
// -l value keeps `defaultLogPath`.
RemoverOptions readRemoverOptions(const QStringList &arguments, const QString &defaultLogPath);

// The default log in `tempDir` (with its final separator), named after the
// current time: "ZERNUninstallerRemover__yyyy-MM-dd_hh.mm.ss.log".
QString defaultRemoverLogPath(const QString &tempDir);
