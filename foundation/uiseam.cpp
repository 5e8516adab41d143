/*
 * Keeps one installed answerer for message boxes and one for directory choosers. Each request is
 * answered by the installed answerer when one is set, else from the auto-answer setting, else not
 * at all, so the caller shows the real dialog. Auto answers are echoed to standard error.
 */
#include "foundation/uiseam.h"

#include "platform/settings.h"

#include <cstdio>

namespace {
BoxAnswerer installedAnswerer;
DirectoryAnswerer installedDirectoryAnswerer;
}

void setBoxAnswerer(BoxAnswerer answerer)
{
    installedAnswerer = std::move(answerer);
}

std::optional<int> answerBoxWithoutShowing(const BoxRequest &request)
{
    if (installedAnswerer)
        return installedAnswerer(request);

    const int mode = platform::settings::autoAnswer();
    if (mode == 0)
        return std::nullopt;

    // Mode 1 presses the default button, or button 1 when there is none; mode 2 presses button 2
    // when there are at least two, e.g. Yes/No with default 1 gives 2.
    int answer = request.defaultButton > 0 ? request.defaultButton : 1;
    if (mode == 2 && request.buttons.size() >= 2)
        answer = 2;
    std::fprintf(stderr, "[box %s] %s\n[answer %d]\n", request.caption.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData(), answer);
    // Flushed at once, so the echo is on standard error before the run goes on.
    std::fflush(stderr);
    return answer;
}

void setDirectoryAnswerer(DirectoryAnswerer answerer)
{
    installedDirectoryAnswerer = std::move(answerer);
}

std::optional<QString> answerDirectoryWithoutShowing(const DirectoryRequest &request)
{
    if (installedDirectoryAnswerer)
        return installedDirectoryAnswerer(request);
    if (platform::settings::autoAnswer() == 0)
        return std::nullopt;
    std::fprintf(stderr, "[directory %s] %s\n[answer ]\n", request.caption.toLocal8Bit().constData(),
                 request.startDirectory.toLocal8Bit().constData());
    std::fflush(stderr);
    // The empty path is the chooser's cancel.
    return QString();
}
