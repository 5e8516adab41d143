#include "widgets/directorychooser.h"

#include "platform/settings.h"

#include <QFileDialog>

#include <cstdio>
#include <optional>

namespace {

DirectoryAnswerer installedAnswerer;

// The chooser's answer without showing it: from the installed answerer, else
// a cancel under ZERN_AUTO_ANSWER, else none, and the chooser must be shown.
std::optional<QString> answerWithoutShowing(const DirectoryRequest &request)
{
    if (installedAnswerer)
        return installedAnswerer(request);
    if (platform::settings::autoAnswer() == 0)
        return std::nullopt;
    std::fprintf(stderr, "[directory %s] %s\n[answer ]\n", request.caption.toLocal8Bit().constData(),
                 request.startDirectory.toLocal8Bit().constData());
    std::fflush(stderr);
    return QString();
}

} // namespace

void setDirectoryAnswerer(DirectoryAnswerer answerer)
{
    installedAnswerer = std::move(answerer);
}

QString chooseDirectory(const QString &caption, const QString &startDirectory)
{
    const DirectoryRequest request{caption, startDirectory};
    if (const std::optional<QString> answer = answerWithoutShowing(request))
        return *answer;
    return QFileDialog::getExistingDirectory(nullptr, caption, startDirectory, QFileDialog::ShowDirsOnly);
}
