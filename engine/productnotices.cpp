// The closing stage of a run: what the product's kind asks for after the
// post-installation command, and the product's own closing message.

#include "engine/product.h"

#include "engine/installfile.h"
#include "engine/zri.h"
#include "foundation/installerglobals.h"
#include "foundation/iqlistview.h"
#include "foundation/logfile.h"
#include "foundation/messagebox.h"
#include "foundation/pathhelpers.h"
#include "foundation/shellentries.h"

#include <QDir>

namespace {

// A field of the "performspecialcheck" value, empty fields counted.
QString specialCheckField(const QString &specialCheck, int index)
{
    return specialCheck.split(QLatin1Char(',')).value(index);
}

bool isMerixKind(const QString &kind)
{
    return kind == QLatin1String("merix_standalone") || kind == QLatin1String("merix_addin_independent")
           || kind == QLatin1String("merix_addin_lite");
}

} // namespace

void Product::showClosingNotices()
{
    const QString kind = specialCheckField(performspecialcheck, 0);

    if (kind == QLatin1String("qln")) {
        const QStringList checked = componentView ? componentView->checkedItems() : QStringList();
        for (const QString &component : checked) {
            if (cancelled)
                break;
            if (!component.contains(QLatin1String("Plenk Archive"), Qt::CaseInsensitive))
                continue;
            if (logFile)
                *logFile << tr("Creating Plenk directories") << " ...\n";
            makeDirectoryPath(QDir(defaultDir1(true)));
            makeDirectoryPath(QDir(defaultDir2(true)));
        }
    }

    if (isMerixKind(kind)) {
        if (!uninstaller_ext.isEmpty() && installFile) {
            QString command = uninstaller_ext;
            installFile->writeEntryAndSave(QStringLiteral("Ext_uninst1"), expandValue(command, this), 0);
        }
        if (kind != QLatin1String("merix_addin_lite") && installFile)
            installFile->writeEntryAndSave(QStringLiteral("Ext_uninst2"),
                                           normalizePath(installDir(true, true) + QStringLiteral("media"), false)
                                               + QStringLiteral("tvuninstall.bat"),
                                           1);
    }

    if (!postinstallmsg.isEmpty()) {
        QString message = postinstallmsg;
        message.replace(QLatin1String("\\n"), QLatin1String("\n"));
        informationBox(plainName + QStringLiteral("\n\n") + message, 1, tr("Ok"));
    }
}
