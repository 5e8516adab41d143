#pragma once

#include "foundation/commandoutputlog.h"

#include <QObject>
#include <QString>

struct SpecialCheck;

// The host system's check command: a program on the installation medium
// ("install/win32/<name>") that reports one level of a host system
// installation as its exit code. One check runs at a time in the whole
// installer; its output is copied into the log as it arrives.
//
// Users make one on the stack for a single validation, report or reading.
// Destroying any MERIX object ends a check command that is still running.
class MERIX : public QObject
{
    Q_OBJECT
public:
    // `platform` is the product's chosen platform, such as "win32".
    explicit MERIX(const QString &platform);
    ~MERIX() override;

    // The host system's platform directory for the platform (upper-cased
    // lookup): "intel_a", "win_b64", "hpux_b", "aix_a" or "ZFM: unknown OS".
    QString platformDir() const;

    // Runs the check command that the product's `specialCheck` names with
    // `option` "-ga" (release) or "-spk" (service pack) on the host system
    // installation `merixDir`. `level` is the level read, -1 when none could
    // be read (unchanged when another check is running). True for "-ga" when
    // the level is at least the check's release, for "-spk" when it equals
    // its service pack.
    bool MERIXVersionCheck(const QString &option, const SpecialCheck &specialCheck, const QString &merixDir,
                           int &level);
    // The same with "-hfx": true when a hotfix level from 0 to 99 was read.
    bool MERIXHotfixCheck(const SpecialCheck &specialCheck, const QString &merixDir, int &level);

private slots:
    void slotReadFromStdoutMERIX();
    void slotReadFromStderrMERIX();

private:
    // The command's path on the medium for the file name of `specialCheck`.
    static QString commandPath(const SpecialCheck &specialCheck);
    // The platform directory of the host system installation, as the
    // command's "-path" argument.
    QString checkDirectory(const QString &merixDir) const;
    // True when the command ended normally with an exit code below 100;
    // `exitCode` is then the code.
    bool runCheckCommand(const QString &command, const QString &directory, const QString &option,
                         int &exitCode);

    QString platform;
    // The check command's standard output and error on their way into the
    // log.
    CommandOutputLog commandOutput;
};
