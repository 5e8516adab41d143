#pragma once

#include <QString>

#include <functional>

// The toolkit's modal directory chooser, without a parent window, showing
// folders only and opening in `startDirectory`. Returns the chosen folder,
// or "" when the user cancels. It is first offered to the answerer a test
// installed; under ZERN_AUTO_ANSWER it is cancelled at once (and prints
// caption and start folder to standard error); only otherwise is it shown.
QString chooseDirectory(const QString &caption, const QString &startDirectory);

// A chooser as the test seam sees it: its caption and the folder it opens in.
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
