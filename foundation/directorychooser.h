#pragma once

#include <QString>

// The toolkit's modal directory chooser, without a parent window, showing
// folders only and opening in `startDirectory`. Returns the chosen folder,
// or "" when the user cancels. Tests and ZERN_AUTO_ANSWER runs answer it
// through the seam of uiseam.h.
QString chooseDirectory(const QString &caption, const QString &startDirectory);
