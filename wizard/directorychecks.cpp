#include "engine/product.h"
#include "engine/zri.h"
#include "foundation/logfile.h"
#include "wizard/zerninstallerdialog.h"

#include <QFileInfo>
#include <QLineEdit>

// The first checks of a components page's validation: the installation
// directory, the level of a hotfix's target, a file that must (or must not)
// be in the installation directory, and the host system of an add-in. The
// first failure ends the group; each failure has marked its field and shown
// its box.
bool ZERNInstallerDialog::checkDirectoriesAndLevels(Product *product)
{
    const QString dir = product->installDir(true, true);

    if (product->installdirmustexist == QLatin1String("1") && (dir.isEmpty() || !QFileInfo::exists(dir))) {
        fieldError(product->installDirEdit, tr("Installation directory does not exist!") + QStringLiteral("\n%1\n").arg(dir));
        return false;
    }
    return checkFileInInstallDir(product);
}

bool ZERNInstallerDialog::checkFileInInstallDir(Product *product)
{
    if (product->checkforfileininstalldir.isEmpty())
        return true;
    QString path = product->checkforfileininstalldir.section(QLatin1Char(','), 0, 0);
    const bool needed = product->checkforfileininstalldir.section(QLatin1Char(','), 1, 1) == QLatin1String("1");
    expandValue(path, product);
    const bool exists = QFileInfo::exists(path);
    if (needed == exists)
        return true;
    if (logFile)
        *logFile << QStringLiteral("checkForFileInInstallDir: ") + path + QStringLiteral("   needed: ")
                        + (needed ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("    file exists: ")
                        + (exists ? QStringLiteral("1") : QStringLiteral("0"));
    fieldError(product->installDirEdit,
               needed ? tr("Please select another installation directory!\nThis directory does not contain the needed files.")
                      : tr("Please select another installation directory!\nThis directory already exists."));
    return false;
}
