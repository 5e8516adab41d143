#pragma once

#include <QString>

// The installation steps' side of the run's log.

// A step's failure that the user must see: the wait cursor goes (the box
// takes it away), the text goes to the log and then into a critical box
// with the single button "Ok".
void reportInstallError(const QString &text);
