#pragma once

#include <QMessageBox>
#include <QString>

// The toolkit's standard message box, without parent, with one OK button and
// the caption given, for the few messages that do not use the system's own
// boxes. Tests and ZERN_AUTO_ANSWER runs answer it like every other box.
void standardMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text);
