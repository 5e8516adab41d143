/*
 * Turns the remover's command line into RemoverOptions and builds the default log name from the
 * temporary folder and the current time.
 */
#include "remover/removeroptions.h"

#include "foundation/clock.h"

RemoverOptions readRemoverOptions(const QStringList &arguments, const QString &defaultLogPath)
{
    RemoverOptions options;
    options.logPath = defaultLogPath;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        // Only the first two characters are compared, so "-dir" is taken as "-d".
        const QString option = arguments.at(i).left(2);
        if (option == QLatin1String("-d")) {
            // ++i consumes the value; value() gives an empty string past the end.
            options.targetDir = arguments.value(++i);
        } else if (option == QLatin1String("-l")) {
            // An empty value names no file: the default log serves.
            const QString logPath = arguments.value(++i);
            if (!logPath.isEmpty()) {
                options.logPath = logPath;
                options.logPathGiven = true;
            }
        } else if (option == QLatin1String("-s")) {
            // Only "1" turns the animation on; "0", any other value or a missing value turn it
            // off.
            options.animate = arguments.value(++i) == QLatin1String("1");
        }
    }
    return options;
}

QString defaultRemoverLogPath(const QString &tempDir)
{
    // No separator is added, so tempDir must already end with one.
    return tempDir + QStringLiteral("ZERNUninstallerRemover__")
           + Clock::now().toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss")) + QStringLiteral(".log");
}
