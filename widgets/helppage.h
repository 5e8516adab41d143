#pragma once

#include <QString>

#include <functional>

// Opens the help start page. Tests install an opener that records the page;
// ZERN_AUTO_ANSWER runs print "[help PATH]" to standard error and open
// nothing; otherwise the desktop's program for the file opens it.

// Returns whether a program could be started for the page.
using HelpPageOpener = std::function<bool(const QString &path)>;

// Installs the opener for every following request; an empty function
// restores the desktop's.
void setHelpPageOpener(HelpPageOpener opener);

bool openHelpPage(const QString &path);
