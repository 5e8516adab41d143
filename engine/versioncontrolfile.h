#pragma once

#include "inifile/cconfigfile.h"

#include <QString>

// The version-control file "ZFM_VersionControl.txt" of one installation of
// the add-in product: its installed levels, its backups and a hotfix
// installation in progress, all in the section "inst". No section is current
// until `selectInstSection` or `load`; `save` replaces the whole file with
// what the object holds.
class CVersionControlFile : public CConfigFile
{
public:
    // `directory` with either separator, with or without a final one.
    explicit CVersionControlFile(const QString &directory);

    bool exists() const;
    // True when there is no file (nothing read) or it was read; otherwise
    // shows the "Cannot read" box with the reason and gives false. Only a
    // plain file of a sane size is read, and a link at its name is not
    // followed. A read leaves "Default" current, not "inst".
    bool load();
    void selectInstSection();
    // False, after the "Failed to write to install file!" box, when the file
    // cannot be written.
    bool save();
    // The file's absolute path in native separators, for messages.
    QString absolutePath() const;

    QString directory;
};
