#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// What the add-in product's code (host system check command, version-control
// file, ZFM levels and backups) shares.

// The version-control file in every installation of the add-in product.
inline const QString versionControlFileName = QStringLiteral("ZFM_VersionControl.txt");
// Keys of a hotfix installation in progress: the backup made before it and
// the level being installed.
inline const QString tempPreKey = QStringLiteral("_inst_temp_pre_");
inline const QString tempNewKey = QStringLiteral("_inst_temp_new_");
// In front of the add-in product's log lines.
inline const QString zfmLogIndent = QStringLiteral("  ");

// The current local date and time as the version-control file stamps it:
// "yyyy-MMMM-dd (dddd) * hh:mm:ss", month and weekday named in the system's
// language. A stamp holds no comma.
QString currentTimestamp();
// A moment in the same form, the names in `locale`'s language. The file
// holds one byte per character: the digits are always the Latin ones, and a
// name that Latin-1 cannot hold is written in English.
QString formatTimestamp(const QDateTime &moment, const QLocale &locale = QLocale::system());

// The directory name that a platform ("win32", "Win64", ...) has in the host
// system's and the add-in product's installations: "intel_a", "win_b64",
// "hpux_b", "aix_a", or the text "ZFM: unknown OS".
QString hostPlatformDir(const QString &platform);

// Field `index` (from 0) of a comma-separated value such as an entry of the
// version-control file; empty fields count, a missing field is empty.
QString valueField(const QString &value, int index);
// A level: a decimal number, 0 for an empty text or one that is not a
// number.
int levelNumber(const QString &text);

