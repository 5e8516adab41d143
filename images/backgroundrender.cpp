// Draws the wizard's skin backgrounds into PNG files at build time; the
// installer carries them as resources.
//   ZERNBackgroundRender OUTPUT_FOLDER    (writes skin0.png ... skin3.png)

#include "images/backgrounds.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The wordmark's letters need the font database of a GUI application.
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QDir folder(arguments.value(1, QStringLiteral(".")));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (int skin = 0; skin <= 3; ++skin) {
        const QString file = folder.filePath(QStringLiteral("skin%1.png").arg(skin));
        if (!skinBackground(skin).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
