#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// The translators of the installer's own texts and of the toolkit's texts,
// made at most once by loadTranslations and deleted at the end of main.
extern QTranslator *installerTranslator;
extern QTranslator *qtTranslator;

// The locale name the toolkit reports for the process: the language and
// territory of LANG when it is set (codeset and modifier dropped), else of
// the system locale, the territory left out when it equals the language.
QString toolkitLocaleName();
// The same rule applied to one LANG value ("de_CH.UTF-8" gives "de_CH").
QString localeNameFromLang(const QString &lang);

// Reads the command line (program name first) into mediaRoot, uiLanguage,
// ignoreSpecialCheckResult and noAdminCheck. An argument counts as an option
// when it begins with the option's text; a value option takes the next
// argument, on which the remaining tests of the same pass then run.
void readCommandLine(const QStringList &arguments);

// True when the program was started through a UNC path (two separators in
// front).
bool isUncPath(const QString &programPath);

// Installs the translators for `language` ("de" or "fr"; nothing for "en"),
// preferring translation files in the working directory to those in the
// medium's install directory. Any other language makes uiLanguage "en".
void loadTranslations(const QString &language);
