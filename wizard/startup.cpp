/*
 * Works out the locale and the options a run starts with, and installs the translators.
 * localeNameFromLang strips a LANG value down to language and territory; toolkitLocaleName uses it
 * when LANG is set and falls back to the system locale otherwise. readCommandLine fills the shared
 * globals mediaRoot, uiLanguage, ignoreSpecialCheckResult and noAdminCheck. loadTranslations looks
 * for each catalogue in the working directory and falls back to the medium's install directory, so
 * mediaRoot should be set before it runs.
 */
#include "wizard/startup.h"

#include "boxes/messagebox.h"
#include "foundation/installerglobals.h"
#include "platform/filereading.h"
#include "platform/trust.h"
#include "wizard/cataloguecheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *installerTranslator = nullptr;
// Unlike installerTranslator, loadTranslations makes this one without a parent object.
QTranslator *qtTranslator = nullptr;

namespace {

// The comparison ignores case: ("de", "DE") gives "de", ("de", "CH") gives "de_CH", and ("de", "")
// gives "de".
QString joinLanguageAndTerritory(const QString &language, const QString &territory)
{
    if (territory.isEmpty() || territory.compare(language, Qt::CaseInsensitive) == 0)
        return language;
    return language + QLatin1Char('_') + territory;
}

// Loads the catalogue `fileName` into `translator` and installs it. A
// damaged catalogue would have the lookups of the whole run read past its
// data: it is read once, checked, and the translator reads those very
// bytes, which stay with it as long as it lives.
bool installCatalogue(QTranslator *translator, const QString &fileName)
{
    QByteArray catalogue;
    int error = 0;
    if (!platform::readMediumFile(fileName, platform::catalogueReadLimit, catalogue, error)
        || !catalogueRecordsFit(catalogue))
        return false;
    // The load from memory reads the checked bytes, not the file again, so what was checked is
    // what is used.
    if (!translator->load(reinterpret_cast<const uchar *>(catalogue.constData()), int(catalogue.size()),
                          QFileInfo(fileName).absolutePath()))
        return false;
    // The property holds a reference to the same implicitly shared buffer, so the bytes outlive
    // the local `catalogue` for as long as the translator lives.
    translator->setProperty("catalogue", catalogue);
    // It is installed only after reading, checking and loading all succeed, so a rejected
    // catalogue never takes part in lookups.
    QCoreApplication::installTranslator(translator);
    return true;
}

void loadTranslator(QTranslator *translator, const QString &pattern, const QString &language,
                    int number)
{
    // For example, "zerninstaller_%1.qm" with "de" gives "zerninstaller_de.qm", a relative name
    // resolved against the working directory.
    QString fileName = pattern.arg(language);
    // A run with administrator rights may be started from another user's
    // folder: a catalogue there could change what every box asks.
    const bool trusted = platform::whyThisRunMayNotTrust(fileName).isEmpty();
    if (!QFileInfo::exists(fileName) || !trusted)
        fileName = mediaRoot + QStringLiteral("install/") + fileName;
    // The number tells the two catalogues apart in the warning: 1 for the installer's texts, 2 for
    // the toolkit's.
    if (!installCatalogue(translator, fileName))
        warningBox(QStringLiteral("Could not load translation (%1)! (%2)").arg(fileName).arg(number));
}

} // namespace

// The steps run in this order so a '.' after '@' is never taken for a codeset. For example,
// "de_CH.UTF-8@euro" becomes "de_CH.UTF-8", then "de_CH", then joins to "de_CH". A value without
// '_', such as "C" or "POSIX", is returned as it stands.
QString localeNameFromLang(const QString &lang)
{
    QString name = lang;
    const int modifier = name.indexOf(QLatin1Char('@'));
    if (modifier >= 0)
        name.truncate(modifier);
    const int codeset = name.indexOf(QLatin1Char('.'));
    if (codeset >= 0)
        name.truncate(codeset);
    const int underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return name;
    return joinLanguageAndTerritory(name.left(underscore), name.mid(underscore + 1));
}

QString toolkitLocaleName()
{
    const QString lang = qEnvironmentVariable("LANG");
    if (!lang.isEmpty())
        return localeNameFromLang(lang);
    const QLocale system = QLocale::system();
    // The C locale has no language code, so it is reported by its name.
    if (system.language() == QLocale::C)
        return QStringLiteral("C");
    // For German in Germany the codes are "de" and "DE", which join to "de".
    return joinLanguageAndTerritory(QLocale::languageToCode(system.language()),
                                    QLocale::territoryToCode(system.territory()));
}

void readCommandLine(const QStringList &arguments)
{
    // The loop starts at 1, which skips the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.value(i).startsWith(QLatin1String("-r"))) {
            // The value is consumed here. When "-r" is the last argument, value() returns an empty
            // string, so mediaRoot becomes empty.
            ++i;
            mediaRoot = arguments.value(i);
        }
        if (arguments.value(i).startsWith(QLatin1String("-ul"))) {
            ++i;
            uiLanguage = arguments.value(i);
            // Only the first letter counts, so "german" gives "de" and "english" gives "en". "de",
            // "en" and "fr" keep their own values, and any other value stays as given until
            // loadTranslations replaces it.
            if (uiLanguage.startsWith(QLatin1Char('g')))
                uiLanguage = QStringLiteral("de");
            else if (uiLanguage.startsWith(QLatin1Char('e')))
                uiLanguage = QStringLiteral("en");
            else if (uiLanguage.startsWith(QLatin1Char('f')))
                uiLanguage = QStringLiteral("fr");
        }
        // "-nobg" is accepted and changes nothing.
        if (arguments.value(i).startsWith(QLatin1String("-ignoreSpecialCheckResult")))
            ignoreSpecialCheckResult = true;
        if (arguments.value(i).startsWith(QLatin1String("-noAdminCheck")))
            noAdminCheck = true;
    }
}

bool isUncPath(const QString &programPath)
{
    // Either kind of separator counts, so "//server" and "\\\\server" both match; one leading
    // separator does not.
    auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    return programPath.size() >= 2 && isSeparator(programPath.at(0)) && isSeparator(programPath.at(1));
}

void loadTranslations(const QString &language)
{
    // The comparison ignores case, so "DE" loads the same catalogues as "de".
    const QString lower = language.toLower();
    if (lower == QLatin1String("en"))
        return;
    // Resetting uiLanguage makes later choices that depend on it, such as the help folder, use
    // English.
    if (lower != QLatin1String("de") && lower != QLatin1String("fr")) {
        uiLanguage = QStringLiteral("en");
        return;
    }
    // The translator is made only once; a second call loads new data into the same object.
    if (!installerTranslator)
        installerTranslator = new QTranslator(QCoreApplication::instance());
    loadTranslator(installerTranslator, QStringLiteral("zerninstaller_%1.qm"), lower, 1);
    if (!qtTranslator)
        qtTranslator = new QTranslator;
    loadTranslator(qtTranslator, QStringLiteral("qt_%1.qm"), lower, 2);
}
