#include "engine/installlog.h"

#include "boxes/messagebox.h"
#include "foundation/logfile.h"

#include <QCoreApplication>


void reportInstallError(const QString &text)
{
    writeLog(text);
    // The box itself restores the caller's wait cursor before it shows.
    criticalBox(text, 0, QCoreApplication::translate("Product", "Ok"));
}
