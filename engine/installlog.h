#pragma once

#include <QString>

// The installation steps' side of the run's log.

// Writes `text` as it stands to the run's log, when there is one.
void writeInstallLog(const QString &text);

// A step's failure that the user must see: the wait cursor goes (the box
// takes it away), the text goes to the log and then into a critical box
// with the single button "Ok".
void reportInstallError(const QString &text);
