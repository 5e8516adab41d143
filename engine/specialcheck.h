#pragma once

#include <QString>

// The kind of installation that the first field of a product's
// "performspecialcheck" entry names.
enum class ProductKind {
    None,                   // no entry, an empty field, or a text that names no kind
    MerixAddInLite,         // "merix_addin_lite": an add-in inside an existing host system installation
    MerixAddInIndependent,  // "merix_addin_independent": an add-in with a directory and uninstaller of its own
    MerixStandalone,        // "merix_standalone": a standalone installation of the add-in product
    ZfmHotfix,              // "zfm_hotfix": a hotfix of an existing add-in installation
    ZfmDocu,                // "zfm_docu": documentation attached to installed add-in installations
    Qln,                    // "qln": a QLN product with its two Plenk directories
    Skiv,                   // "skiv": its external commands always count as successful
};

// A product's "performspecialcheck" entry, read once when the product is
// loaded: its kind and the levels the kind's checks compare with. The
// fields are texts as configured; a missing field is empty.
struct SpecialCheck
{
    static SpecialCheck parse(const QString &value);

    ProductKind kind = ProductKind::None;
    QString commandFile;         // the host system's check command in the medium's "install/win32"
    QString release;             // the release (GA) level
    QString servicePack;         // the service pack; for a hotfix the lowest one it accepts
    QString highestServicePack;  // the highest service pack a hotfix accepts; empty counts as 99
    QString hotfix;              // the hotfix level; empty counts as 0
    QString merixHotfix;         // the host system's hotfix that a hotfix needs

    // The levels as numbers: 0 for an empty text or one that is no number.
    int releaseLevel() const;
    int servicePackLevel() const;
    int highestServicePackLevel() const;
    // The hotfix level as text, "0" when the field is empty.
    QString hotfixLevel() const;

    // The kinds that are installed with the host system's levels checked
    // and offer no shortcut page: the two add-ins, the standalone
    // installation and the hotfix.
    bool isSpecialKind() const;
    // The two add-in kinds, which name a host system directory.
    bool isMerixAddIn() const;
    // The add-ins and the standalone installation, whose result is the
    // host system's level report.
    bool reportsHostLevels() const;
};
