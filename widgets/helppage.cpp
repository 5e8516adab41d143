/*
 * Opens a help page through an installed opener if there is one. Otherwise, under the auto-answer
 * setting, it only prints the path to standard error. Failing both, it uses the desktop.
 */
#include "widgets/helppage.h"

#include "platform/desktop.h"
#include "platform/settings.h"

#include <cstdio>

namespace {

HelpPageOpener &installedOpener()
{
    // A function-local static, so it exists on first use, before any opener is installed.
    static HelpPageOpener opener;
    return opener;
}

} // namespace

void setHelpPageOpener(HelpPageOpener opener)
{
    installedOpener() = std::move(opener);
}

bool openHelpPage(const QString &path)
{
    if (installedOpener())
        return installedOpener()(path);
    if (platform::settings::autoAnswer() != 0) {
        std::fprintf(stderr, "[help %s]\n", path.toLocal8Bit().constData());
        std::fflush(stderr);
        return true;
    }
    return platform::openWithDesktop(path);
}
