#include "engine/product.h"

#include "boxes/messagebox.h"
#include "engine/installlog.h"
#include "extraction/cunzipper.h"
#include "extraction/unziprun.h"
#include "foundation/appsupport.h"
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "widgets/iqprogressbar.h"

#include <QScopeGuard>

namespace {

QString megabytes(quint64 bytes, bool roundUp)
{
    constexpr quint64 unit = quint64(1) << 20;
    return QString::number(bytes / unit + (roundUp && bytes % unit ? 1 : 0));
}

// True when the file system of the target has room for what unpacking the
// archives needs in the target as it is now, or cannot be asked; otherwise
// false after a log line and a box, before anything is written. An entry
// that declares more than the disk could ever hold is refused here too.
bool roomForFiles(const QString &target, const UnpackedSize &size)
{
    quint64 freeBytes = 0;
    quint64 blockBytes = 1;
    QString root;
    if (!freeDiskBytes(target, freeBytes, root, &blockBytes) || size.onDisk(blockBytes) <= freeBytes)
        return true;
    // Only when the files do not fit into an empty folder is the target
    // asked what is there already: most installations go into a new folder.
    const quint64 needed = size.neededOver(target, blockBytes, UnzipRun::entriesAtOnce());
    if (needed <= freeBytes)
        return true;
    reportInstallError(Product::tr("Not enough free space on %1 for the files: %2 MB are needed, %3 MB are free.\n")
                           .arg(root, megabytes(needed, true), megabytes(freeBytes, false)));
    return false;
}

QString entryLine(const UnzippedEntry &entry)
{
    const QString result = entry.extracted
        ? Product::tr("ok") + QStringLiteral(".")
        : Product::tr("failed") + QStringLiteral(" (3). ") + logSafe(entry.errorString) + QStringLiteral(".");
    return QStringLiteral("        ") + logSafe(entry.info.name) + QStringLiteral("   ") + result
        + QStringLiteral("\n");
}

} // namespace

bool Product::copyFiles(qint64 runStarted)
{
    const QString target = installDir(true, true);
    logStepBegin(tr("Copy files"));
    if (progressBar) {
        progressBar->setValue(0);
        progressBar->setMaximum(fileCount);
    }
    if (!roomForFiles(target, unpackedSize)) {
        logStepEnd(false);
        return false;
    }
    // The files go into the folder the preparation held, judged as it is
    // now; a copy without a preparation takes the folder as it would.
    QString reason;
    if (!installFolder.isHeld())
        installFolder = platform::HeldFolder::take(target, platform::HeldFolder::Missing::Made, reason);
    else if (!installFolder.folder().isAt(target))
        reason = tr("The installation directory \"%1\" is no longer the folder that was prepared").arg(target);
    else
        reason = installFolder.whyNotTrusted();
    if (!reason.isEmpty()) {
        reportInstallError(reason + QStringLiteral("\n"));
        logStepEnd(false);
        return false;
    }

    // The views get the lines of the entries at the pauses, not one by one.
    LogViewBatch viewBatch;
    const std::function<void()> pause = eventPauses(pauseIntervalMs, flushLogViews);
    bool result = true;
    CUnzipper unzipper;
    unzipper.beginRun(runStarted);
    for (const QString &archive : std::as_const(archives)) {
        if (cancelled)
            break;
        if (!copyArchive(unzipper, archive, installFolder, pause))
            result = false;
    }
    // Once for the run, with every archive unpacked: nothing that an entry
    // of any of them wrote is taken for a leftover.
    unzipper.removeLeftovers();

    logStepEnd(result);
    return result;
}

bool Product::copyArchive(CUnzipper &unzipper, const QString &archive, const platform::HeldFolder &target,
                          const std::function<void()> &pause)
{
    writeLog(QStringLiteral("   ") + logSafe(archive).leftJustified(15) + QStringLiteral(":\n"));
    if (!unzipper.openArchive(archivePath(archive))) {
        flushLogViews();
        warningBox(QStringLiteral("Not a valid zip file!\n") + archive, 0);
        writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral(" (1).\n"));
        return false;
    }
    unzipper.setTargetFolder(target);
    bool result = true;
    const auto directoryFailed = [&] {
        writeLog(QStringLiteral("   ") + tr("failed") + QStringLiteral(" (2). ") + logSafe(unzipper.errorString())
                 + QStringLiteral(".\n"));
        result = false;
    };
    if (!unzipper.firstEntry()) {
        directoryFailed();
        // The step has failed already; the next archive opens anew.
        static_cast<void>(unzipper.closeArchive());
        return false;
    }
    {
        // Several entries are unpacked at once; they come back here in the
        // archive's order, so the log and the progress read as if they were
        // unpacked one by one.
        UnzipRun run(unzipper, target.path());
        const auto logEntry = [this, &result](const UnzippedEntry &entry) {
            writeLog(entryLine(entry));
            if (!entry.extracted)
                result = false;
            if (progressBar)
                progressBar->advance(1);
        };
        // A confirmed cancel starts no further entry: the entries in flight
        // complete and are logged at once, before the cancel.
        stopUnpacking = [&run, &logEntry] {
            run.stop();
            UnzippedEntry entry;
            for (UnzipRun::Next next; (next = run.next(entry, pauseIntervalMs)) != UnzipRun::Next::Finished;) {
                if (next == UnzipRun::Next::Entry)
                    logEntry(entry);
            }
            flushLogViews();
        };
        const auto forgetRun = qScopeGuard([this] { stopUnpacking = nullptr; });
        UnzippedEntry entry;
        for (UnzipRun::Next next; (next = run.next(entry, pauseIntervalMs)) != UnzipRun::Next::Finished;) {
            if (next == UnzipRun::Next::Entry)
                logEntry(entry);
            // Cancel can be pressed here.
            pause();
            if (cancelled)
                run.stop();
        }
    }
    // Writers that keep no zip64 records count the entries modulo 65,536:
    // the whole directory was unpacked all the same.
    if (unzipper.walkedToTheEnd() && unzipper.entriesWalked() != unzipper.entriesCounted())
        writeLog(QStringLiteral("   ")
                 + tr("The archive's end record counts %1 entries; its directory holds %2.")
                       .arg(unzipper.entriesCounted())
                       .arg(unzipper.entriesWalked())
                 + QStringLiteral("\n"));
    // A directory that breaks off part-way hid the entries after it.
    if (!unzipper.directoryReadToItsEnd())
        directoryFailed();
    // An archive that does not close cleanly was not read as it should.
    if (!unzipper.closeArchive())
        result = false;
    return result;
}
