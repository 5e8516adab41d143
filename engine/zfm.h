#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CVersionControlFile;
struct SpecialCheck;

// Shows the critical box with `text`, then writes the text to the log.
void reportZFMError(const QString &text);

// The add-in product ZFM as the installer finds it on disk: its platform
// directory, the kind and the level of an installation, the backups made
// before a newer level is installed, and the search for installations that
// lie side by side. Users make one on the stack for a single task, for the
// platform the user chose.
//
// Directories given to it end in a separator (either kind is taken).
class ZFM : public QObject
{
    Q_OBJECT
public:
    explicit ZFM(const QString &platform);

    // The name of the product's platform directory inside an installation:
    // "intel_a", "win_b64", "hpux_b", "aix_a", or "ZFM: unknown OS".
    QString ZFMPlatformDir() const;

    // The directory holds the platform directory and no "media".
    bool TargetIsAddInLite(const QString &directory);
    // The directory holds the platform directory, "media" and a
    // "ZERN_Form_Modeler_Standalone.*.*.txt".
    bool HotfixTargetIsStandAlone(const QString &directory);

    // Sets `name` to the first file of `directory`, in case-sensitive name
    // order, whose name matches "ZERN_Form_Modeler_*.*.*.txt" in any case;
    // empty when the directory does not exist or holds none.
    static void markerFile(const QString &directory, QString &name);

    // The installed release, service pack and hotfix as texts ("0" unless
    // found) and the installed level's time stamp: from the version-control
    // file, else the platform directory's time; in a standalone
    // installation release and service pack come from the host system check
    // command run on its "media". False without the platform directory or
    // with an empty entry for it.
    bool readInstalledVersion(const QString &directory, CVersionControlFile *file, const SpecialCheck &specialCheck,
                              QString &GA, QString &SP, QString &HF, QString &time);
    // The installed level as numbers (-1 unless read), for an installation
    // that has a version-control file.
    bool installedVersion(const QString &directory, const SpecialCheck &specialCheck, int &GA, int &SP, int &HF,
                          QString &time);
    // Whether an installed level was found; logs it beside the level of
    // `specialCheck` about to be installed. Callers compare and decide.
    bool versionCheck(const SpecialCheck &specialCheck, const QString &directory, int &GA, int &SP, int &HF,
                      QString &time);

    // Before a release or service pack is installed over an installation:
    // moves the installed level to the backups under "setup" (older backups
    // removed) and writes the version-control file for the new level.
    [[nodiscard]] bool prepareInstall(const SpecialCheck &specialCheck, const QString &installDir);
    // Before a hotfix of level GA, SP, HF is installed: refuses one that is
    // installed or was installed before, moves a level without hotfix to its
    // backup, removes an older hotfix when the user agrees (`userCancelled`
    // when not), and notes the backup and the new level in temporary
    // entries that `commitVersionControl` makes permanent.
    [[nodiscard]] bool prepareHotfix(const QString &installDir, const QString &P, const QString &GA, const QString &SP,
                                     const QString &HF, const SpecialCheck &specialCheck, bool &userCancelled);
    [[nodiscard]] bool commitVersionControl(const QString &installDir);

    // Appends to `list` the sub-directories of `start` (one level down, in
    // the file system's order, native separators) that hold a
    // version-control file and a marker file. A root finds nothing.
    void findInstallations(const QString &start, QStringList &list);
    // A search in progress stops before its next directory entry.
    void stopSearch();

private:
    void searchInstallations(const QString &start, const QString &relative, QStringList &list);

    bool searchStopped = false;
    QString platform;
};
