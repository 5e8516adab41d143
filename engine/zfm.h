#pragma once

#include <QObject>
#include <QString>

// The add-in product ZFM as the installer finds it on disk. Users make one on
// the stack for a single task, for the platform the user chose.
class ZFM : public QObject
{
    Q_OBJECT
public:
    explicit ZFM(const QString &platform);

    // The name of the product's platform directory inside an installation:
    // "intel_a", "win_b64", "hpux_b", "aix_a", or "ZFM: unknown OS".
    QString ZFMPlatformDir() const;

    // Sets `name` to the first file of `directory`, in case-sensitive name
    // order, whose name matches "ZERN_Form_Modeler_*.*.*.txt" in any case;
    // empty when the directory does not exist or holds none.
    static void markerFile(const QString &directory, QString &name);

private:
    QString platform;
};
