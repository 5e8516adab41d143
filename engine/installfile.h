#pragma once

#include "inifile/cconfigfile.h"

// The install record "product.zri" of a run: the product's uninstaller reads
// it, so it is saved after every entry and always holds the header and every
// entry written so far.
class InstallFile : public CConfigFile
{
public:
    // The record named `name` in the directory `dir` (either separator, with
    // or without a final one). Nothing is written yet.
    InstallFile(const QString &dir, const QString &name);

    // [LogInfo] with the configuration version and the skin type; later
    // entries go to [ProductInfo].
    bool createHeader(double version, int skintype);
    // Writes `key` (followed by `number` unless it is 0) with `value` into
    // the current section and saves.
    bool writeEntryAndSave(const QString &key, const QString &value, int number);
    // Writes the record; when that fails, tells the user and returns false.
    // A failed save leaves the record as last saved.
    bool save();
};
