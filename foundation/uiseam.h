#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one place where tests (and ZERN_AUTO_ANSWER runs) answer the modal
// message boxes instead of a person.

struct BoxRequest
{
    QString caption;
    QString text;
    int icon = 0;           // 0 none, 1 information, 2 warning, 3 critical
    int defaultButton = 0;  // 0 none, else 1-3
    QStringList buttons;    // the texts of the buttons shown, left to right
};

// Answers a box with the number of the button "pressed" (0 for Escape).
using BoxAnswerer = std::function<int(const BoxRequest &)>;

// Installs the answerer for every following box; an empty function restores
// real boxes.
void setBoxAnswerer(BoxAnswerer answerer);

// The answer without showing the box: from the installed answerer, else from
// ZERN_AUTO_ANSWER (which also prints caption and text to standard error),
// else none, and the box must be shown.
std::optional<int> answerBoxWithoutShowing(const BoxRequest &request);

// The directory chooser's request: its caption and the folder it opens in.
struct DirectoryRequest
{
    QString caption;
    QString startDirectory;
};

// Answers a directory chooser with the chosen folder, or "" for a cancel.
using DirectoryAnswerer = std::function<QString(const DirectoryRequest &)>;

// Installs the answerer for every following chooser; an empty function
// restores the real chooser.
void setDirectoryAnswerer(DirectoryAnswerer answerer);

// The chooser's answer without showing it: from the installed answerer, else
// a cancel under ZERN_AUTO_ANSWER (which prints caption and start folder to
// standard error), else none, and the chooser must be shown.
std::optional<QString> answerDirectoryWithoutShowing(const DirectoryRequest &request);
