/*
 * Holds a product's name forms, its bindings to the pages' directory fields, its directory lookups
 * and the resolution of ZRI variables. Each field setter stores the field, watches it through
 * eventFilter and runs the field's change slot once, so dependent state matches the field's
 * initial text. The directory getters work either from a field or from the configured settings and
 * pass their text through normalizePath. zriVariable maps one variable name to its value, often
 * through those getters, and replaceZRIVars hands it to runZRIPass. The list variablesInExpansion
 * is shared by nested lookups and holds the names being computed, so a variable that refers to
 * itself fails instead of expanding forever.
 */
#include "engine/product.h"

#include "engine/installfile.h"
#include "engine/productrecords.h"
#include "engine/zfm.h"
#include "engine/zri.h"
#include "foundation/clock.h"
#include "foundation/commonconstants.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "foundation/pathhelpers.h"
#include "widgets/iqlistview.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

QString globalInstallDir;

namespace {

// A path of the configuration or of a field, either separator accepted,
// made absolute ("." and ".." resolved, the final separator dropped).
QString absoluteDir(QString path)
{
    // QDir only treats "/" as a separator on every platform, so backslashes are turned into
    // slashes first; a relative path is resolved against the working directory.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(path).absolutePath();
}

QString withoutFinalSeparator(QString path)
{
    // Only one separator is dropped: "C:/x/" becomes "C:/x", and "a//" becomes "a/".
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// The configured default installation directory below the global base.
// One separator joins them, even when the base ends in one: the default
// base "/" must not make a network path "//name".
QString defaultInstallDir(const QString &installdir)
{
    // For example, base "C:\Apps" and installdir "Prod" give "C:\Apps/Prod", while base "/" gives
    // "/Prod".
    QString base = globalInstallDir;
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    return base + installdir;
}

QString nativePath(QString path)
{
    // Unifying to slashes first lets toNativeSeparators convert both kinds, so "a\b/c" turns into
    // "a\b\c" on Windows.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(path);
}

// The last component of a path without its final separator.
QString lastComponent(const QString &path)
{
    // With no separator, lastIndexOf gives -1 and mid(0) returns the whole path: "C:/a/b" gives
    // "b", and "name" gives "name".
    const int separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

// Joins the texts with "," in front of each one after a non-empty start.
template <typename Record, typename Field>
QString joinedTexts(const QList<Record *> &records, Field field)
{
    // A comma goes in only once the text is non-empty, so leading empty texts leave no trace: "",
    // "de", "en" gives "de,en".
    QString text;
    for (const Record *record : records) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += record->*field;
    }
    return text;
}

} // namespace

Product::Product(const QString &key, const QString &name)
    : displayName(name)
    , plainName(QString(name).remove(QLatin1Char('&')))
    , key(key)
{
    // For example, the name "&My Prod 2.0" gives the plain name "My Prod 2.0" and the identifier
    // "MyProd20".
    identifier = QString(plainName).remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
}

Product::~Product()
{
    // Only the records are deleted here; the widgets the pointers name belong to their Qt parents.
    delete installFile;
    qDeleteAll(components);
    qDeleteAll(languages);
    qDeleteAll(shortcuts);
    qDeleteAll(extensions);
}

QString Product::name(int form) const
{
    if (form == 1)
        return plainName;
    if (form == 2)
        return identifier;
    return displayName;
}

void Product::setPerformSpecialCheck(const QString &value)
{
    // Setting the text and its parsed form together keeps the logged setting and the check that
    // runs in step.
    m_performspecialcheck = value;
    m_specialCheck = SpecialCheck::parse(value);
}

QString Product::programFolder() const
{
    return programFolderBox ? programFolderBox->currentText() : QString();
}

void Product::setInstallDirEdit(QLineEdit *edit)
{
    installDirEdit = edit;
    if (!edit)
        return;
    // The filter lets eventFilter clean the field when it loses the focus.
    edit->installEventFilter(this);
    slotInstallDirChanged(edit->text());
}

void Product::setMERIXDirEdit(QLineEdit *edit)
{
    merixDirEdit = edit;
    if (!edit)
        return;
    edit->installEventFilter(this);
    slotMERIXInstallDirChanged(edit->text());
}

void Product::setDefaultDir1Edit(QLineEdit *edit)
{
    defaultDir1Edit = edit;
    if (!edit)
        return;
    edit->installEventFilter(this);
    slotDefaultDir1Changed(edit->text());
}

void Product::setDefaultDir2Edit(QLineEdit *edit)
{
    defaultDir2Edit = edit;
    if (!edit)
        return;
    edit->installEventFilter(this);
    slotDefaultDir2Changed(edit->text());
}

void Product::setInstallDirText(const std::optional<QString> &dir)
{
    if (!installDirEdit)
        return;
    // A given text wins; with no text, the field gets the configured default below
    // globalInstallDir, or is emptied when no installdir is configured.
    if (dir)
        installDirEdit->setText(*dir);
    else if (!installdir.isEmpty())
        installDirEdit->setText(normalizePath(defaultInstallDir(installdir), false));
    else
        installDirEdit->setText(QString());
}

QString Product::merixDir() const
{
    return merixDirEdit ? normalizePath(merixDirEdit->text(), false) : QString();
}

QString Product::qlnDirectory(QLineEdit *edit, const QString &setting, bool fromEdit)
{
    // When a field is asked for but the product has none, an empty text is normalized and
    // expanded.
    QString dir = fromEdit ? (edit ? edit->text() : QString()) : setting;
    dir = normalizePath(dir, false);
    expandValue(dir, this);
    return dir;
}

QString Product::defaultDir1(bool fromEdit)
{
    return qlnDirectory(defaultDir1Edit, defaultdir1, fromEdit);
}

QString Product::defaultDir2(bool fromEdit)
{
    return qlnDirectory(defaultDir2Edit, defaultdir2, fromEdit);
}

QString Product::installDir(bool fromEdit, bool withAppend) const
{
    std::optional<QString> base;
    if (fromEdit) {
        if (installDirEdit)
            base = installDirEdit->text().trimmed();
    } else if (!installdir.isEmpty() && isFullPath(defaultInstallDir(installdir))) {
        base = defaultInstallDir(installdir);
    }
    // A field the product does not have, and settings without a full path,
    // name no directory, with or without the appended part.
    if (!base)
        return QString();
    // absoluteDir resolves a relative field text against the working directory;
    // installDirFieldIsFullPath lets callers refuse that case.
    QString dir = normalizePath(absoluteDir(*base), false);
    // The appended text is joined directly to the normalized directory, for example "C:\Apps\" and
    // "Sub" become "C:\Apps\Sub" before the last normalization.
    if (withAppend && !appendinstalldir.isEmpty())
        dir = normalizePath(dir, false) + appendinstalldir;
    return normalizePath(dir, false);
}

bool Product::installDirFieldIsFullPath() const
{
    return installDirEdit && isFullPath(installDirEdit->text().trimmed());
}

std::optional<QString> Product::attachableProductDir() const
{
    // An unset entry stays nullopt and an empty one stays empty, so the callers can tell the two
    // apart.
    if (!attachEntry || attachEntry->isEmpty())
        return attachEntry;
    // "../" leads to the installation directory's parent, so the entry names a sibling:
    // "C:/Apps/Prod/" and "Docs" resolve to "C:/Apps/Docs".
    const QString beside = normalizePath(installDir(true, true) + QStringLiteral("../") + *attachEntry, false);
    return QDir::toNativeSeparators(absoluteDir(beside));
}

QString Product::attachableProductEnv() const
{
    const std::optional<QString> dir = attachableProductDir();
    QString marker;
    // markerFile fills `marker` through its reference; an unset or empty directory leaves the
    // result empty.
    if (dir && !dir->isEmpty())
        ZFM::markerFile(*dir, marker);
    return marker;
}

QString Product::languagesText() const
{
    return joinedTexts(languages, &Language::name);
}

QString Product::shortcutsText() const
{
    return joinedTexts(shortcuts, &Shortcut::name);
}

QString Product::extensionsText() const
{
    return joinedTexts(extensions, &Extension::extension);
}

Component *Product::findComponent(const QString &name) const
{
    Component *candidate = nullptr;
    for (Component *component : components) {
        // Scanning goes on after a match, so the last match wins; since components are stored
        // highest-numbered first, that is the lowest-numbered one. A top-level match skips its own
        // sub-components.
        if (component->name == name) {
            candidate = component;
            continue;
        }
        for (Component *sub : component->subComponents) {
            if (sub->name == name)
                candidate = sub;
        }
    }
    return candidate;
}

QString Product::languageCode(const QString &name) const
{
    QString code;
    for (const Language *language : languages) {
        // Only a found non-empty code ends the loop; a matching language with an empty code lets
        // the search go on.
        if (!code.isEmpty())
            break;
        if (language->name == name)
            code = language->code;
    }
    return code;
}

bool Product::expandZRIVars(QString &value)
{
    // A text with no "ZRI" in it has nothing to expand and counts as a success.
    if (!value.contains(QLatin1String("ZRI")))
        return true;
    return replaceZRIVars(QStringLiteral("ZRIVAR"), value);
}

bool Product::replaceZRIVars(const QString &type, QString &value)
{
    return runZRIPass(type, value, [this](const QString &argument) {
        const std::optional<QString> variable = zriVariable(argument);
        // A variable with no value is logged and reported as failed, with an empty replacement.
        if (!variable) {
            writeLog(QStringLiteral("varvalue.isNull()! ") + logSafe(argument) + QStringLiteral("\n"));
            return ZRIReplacement{ZRIReplacement::ReplacedAndFailed, QString()};
        }
        return ZRIReplacement{ZRIReplacement::Replaced, *variable};
    });
}

std::optional<QString> Product::zriVariable(const QString &name)
{
    // Upper-casing makes the names case-insensitive and gives the recursion check a single form to
    // compare.
    const QString variable = name.toUpper();
    if (variablesInExpansion.contains(variable)) {
        writeLog(QStringLiteral("ZRIVAR refers to itself! ") + logSafe(name) + QStringLiteral("\n"));
        return std::nullopt;
    }
    variablesInExpansion.append(variable);
    // Done's destructor pops the name on every return, nullopt included, so the list holds only
    // lookups still in progress; a DEFAULTDIR1 field that contains DEFAULTDIR1 finds it there and
    // fails.
    struct Done
    {
        QStringList &list;
        ~Done() { list.removeLast(); }
    } done{variablesInExpansion};

    if (variable == QLatin1String("INSTALLDIR"))
        return withoutFinalSeparator(installDir(true, true));
    if (variable == QLatin1String("INSTALLDIRUSERINPUT")
        || variable == QLatin1String("INSTALLDIRUSERINPUTREPLACEBLANKS")) {
        // The folder the user typed, without the appended part: installdir "Prod" and the field
        // "C:/Apps/My Prod/" give "_My Prod", or "_My_Prod" with blanks replaced, while
        // "C:/Apps/prod/" gives empty.
        QString chosen = lastComponent(withoutFinalSeparator(installDir(true, false)));
        if (chosen.compare(installdir, Qt::CaseInsensitive) == 0)
            return QString();
        if (variable == QLatin1String("INSTALLDIRUSERINPUTREPLACEBLANKS"))
            chosen.replace(QLatin1Char(' '), QLatin1Char('_'));
        return QStringLiteral("_") + chosen;
    }
    if (variable == QLatin1String("PRODUCTDIR"))
        return nativePath(mediaRoot + QStringLiteral("products/") + productdir);
    if (variable == QLatin1String("INSTALLERPLATFORMDIR"))
        return nativePath(mediaRoot + QStringLiteral("install/") + defaultPlatform);
    if (variable == QLatin1String("PRODUCTNAME"))
        return plainName;
    if (variable == QLatin1String("TIME1"))
        return Clock::now().toString(QStringLiteral("yyyyMMddhhmm"));
    if (variable == QLatin1String("MEDIAROOTDIR"))
        return withoutFinalSeparator(nativePath(mediaRoot));
    if (variable == QLatin1String("MERIXINSTALLDIR")) {
        // Field-backed variables fail when the product has no such field, rather than resolving to
        // empty.
        if (!merixDirEdit)
            return std::nullopt;
        return withoutFinalSeparator(merixDir());
    }
    if (variable == QLatin1String("DEFAULTDIR1")) {
        if (!defaultDir1Edit)
            return std::nullopt;
        return withoutFinalSeparator(defaultDir1(true));
    }
    if (variable == QLatin1String("DEFAULTDIR2")) {
        if (!defaultDir2Edit)
            return std::nullopt;
        return withoutFinalSeparator(defaultDir2(true));
    }
    // With no attach entry set, this returns nullopt and the lookup fails.
    if (variable == QLatin1String("ATTACHABLEPRODUCTDIR"))
        return attachableProductDir();
    if (variable == QLatin1String("ATTACHABLEPRODUCTENV"))
        return attachableProductEnv();
    if (variable == QLatin1String("ZFMPLATFORMDIR")) {
        // Without a chosen platform there is no platform directory to name.
        const QStringList chosen = platformView ? platformView->checkedItems() : QStringList();
        if (chosen.isEmpty())
            return std::nullopt;
        return ZFM(chosen.first()).ZFMPlatformDir();
    }
    if (variable == QLatin1String("PROGRAMFILES64"))
        return programFiles64Dir();
    // Any other name is logged as unknown and fails the lookup.
    writeLog(tr("Unknown ZRIVAR!") + QStringLiteral(": ") + logSafe(name) + QStringLiteral("\n"));
    return std::nullopt;
}
