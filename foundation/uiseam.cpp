#include "foundation/uiseam.h"

#include "platform/settings.h"

#include <cstdio>

namespace {
BoxAnswerer installedAnswerer;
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

    int answer = request.defaultButton > 0 ? request.defaultButton : 1;
    if (mode == 2 && request.buttons.size() >= 2)
        answer = 2;
    std::fprintf(stderr, "[box %s] %s\n[answer %d]\n", request.caption.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData(), answer);
    std::fflush(stderr);
    return answer;
}
