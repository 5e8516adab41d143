#include "engine/product.h"

#include "engine/installlog.h"
#include "foundation/appsupport.h"
#include "foundation/cunzipper.h"
#include "foundation/logfile.h"
#include "foundation/messagebox.h"
#include "widgets/iqprogressbar.h"

bool Product::copyFiles()
{
    const QString target = installDir(true, true);
    bool result = true;
    logStepBegin(tr("Copy files"));
    if (progressBar) {
        progressBar->setValue(0);
        progressBar->setMaximum(fileCount);
    }

    CUnzipper unzipper;
    for (const QString &archive : std::as_const(archives)) {
        if (cancelled)
            break;
        writeLog(QStringLiteral("   ") + archive.leftJustified(15) + QStringLiteral(":\n"));
        if (!unzipper.openArchive(archivePath(archive))) {
            warningBox(QStringLiteral("Not a valid zip file!\n") + archive, 0);
            writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral(" (1).\n"));
            result = false;
            continue;
        }
        unzipper.setTargetFolder(target);
        if (!unzipper.firstEntry()) {
            writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral(" (2).\n"));
            result = false;
            unzipper.closeArchive();
            continue;
        }
        do {
            if (progressBar)
                progressBar->advance(1);
            // Cancel can be pressed here.
            processPendingEvents(1000);
            ZipEntryInfo info;
            unzipper.currentEntryInfo(info);
            if (unzipper.extractEntry(target)) {
                writeLog(QStringLiteral("        ") + info.name + QStringLiteral("   ") + tr("ok")
                         + QStringLiteral(".\n"));
            } else {
                writeLog(QStringLiteral("        ") + info.name + QStringLiteral("   ") + tr("failed")
                         + QStringLiteral(" (3).\n"));
                result = false;
            }
        } while (unzipper.nextEntry() && !cancelled);
        unzipper.closeArchive();
    }

    logStepEnd(result);
    return result;
}
