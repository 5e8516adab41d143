// Extraction speed of CUnzipper on two archives made on the spot: a few
// thousand small files in folders, and one large file. Where Debian's unzip
// and bsdtar are installed, the same archives are unpacked with them too.
//
//   bench_unzip [small-file-count [large-file-MiB [rounds]]]

#include "foundation/cunzipper.h"
#include "tests/support/zipwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Workload
{
    QString label;
    QString archive;
    int entries = 0;
    qint64 bytes = 0;  // unpacked
};

// Text-like data with some noise, so that deflate has work to do but does
// not shrink it to nothing.
QByteArray sampleData(QRandomGenerator &random, qint64 size)
{
    static const QByteArray words = "installer archive entry folder product component language platform ";
    QByteArray data;
    data.reserve(size);
    while (data.size() < size) {
        if (random.bounded(4) == 0) {
            data.append(char(random.bounded(256)));
        } else {
            const int at = int(random.bounded(words.size() - 12));
            data.append(words.constData() + at, 12);
        }
    }
    data.truncate(size);
    return data;
}

Workload smallFiles(const QString &dir, int count)
{
    QRandomGenerator random(1234);
    QList<ZipWriterEntry> entries;
    Workload work{QStringLiteral("%1 small files").arg(count), dir + "/small.zip", 0, 0};
    const int folders = std::max(1, count / 100);
    for (int folder = 0; folder < folders; ++folder)
        entries << ZipWriterEntry::directory(QStringLiteral("tree/f%1/").arg(folder).toLatin1());
    for (int i = 0; i < count; ++i) {
        const QByteArray data = sampleData(random, 200 + random.bounded(3800));
        work.bytes += data.size();
        entries << ZipWriterEntry::file(QStringLiteral("tree/f%1/file%2.txt").arg(i % folders).arg(i).toLatin1(), data);
    }
    work.entries = int(entries.size());
    if (!writeZipArchive(work.archive, entries))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(work.archive));
    return work;
}

Workload largeFile(const QString &dir, int mebibytes)
{
    QRandomGenerator random(5678);
    const QByteArray data = sampleData(random, qint64(mebibytes) << 20);
    Workload work{QStringLiteral("one file of %1 MiB").arg(mebibytes), dir + "/large.zip", 1, data.size()};
    if (!writeZipArchive(work.archive, {ZipWriterEntry::file("large.bin", data)}))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(work.archive));
    return work;
}

// Unpacks every entry the way the installation's copy step does.
bool extractWithUnzipper(const QString &archive, const QString &target)
{
    CUnzipper unzipper;
    if (!unzipper.openArchive(archive) || !unzipper.setTargetFolder(target))
        return false;
    bool extracted = true;
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
        ZipEntryInfo info;
        extracted = unzipper.currentEntryInfo(info) && unzipper.extractEntry(target) && extracted;
    }
    return unzipper.closeArchive() && extracted;
}

std::function<bool(const QString &, const QString &)> externalTool(const QString &program,
                                                                   const QStringList &before,
                                                                   const QStringList &between)
{
    return [program, before, between](const QString &archive, const QString &target) {
        QDir().mkpath(target);
        QProcess process;
        process.start(program, before + QStringList{archive} + between + QStringList{target});
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    };
}

// The best of `rounds` runs into fresh folders, in milliseconds; -1 on failure.
double bestTime(const std::function<bool(const QString &, const QString &)> &extract,
                const QString &archive, const QString &scratch, int rounds)
{
    double best = -1;
    for (int round = 0; round < rounds; ++round) {
        const QString target = scratch + QStringLiteral("/run%1").arg(round);
        QElapsedTimer timer;
        timer.start();
        const bool ok = extract(archive, target);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        QDir(target).removeRecursively();
        if (!ok)
            return -1;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int smallCount = args.size() > 1 ? args.at(1).toInt() : 3000;
    const int largeMiB = args.size() > 2 ? args.at(2).toInt() : 64;
    const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 3;

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QList<Workload> workloads{smallFiles(scratch.path(), smallCount), largeFile(scratch.path(), largeMiB)};

    struct Extractor
    {
        QString name;
        std::function<bool(const QString &, const QString &)> run;
    };
    QList<Extractor> extractors{{QStringLiteral("CUnzipper"), extractWithUnzipper}};
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (!unzip.isEmpty())
        extractors << Extractor{QStringLiteral("unzip"), externalTool(unzip, {"-q", "-o"}, {"-d"})};
    else
        std::printf("unzip is not installed: no comparison with it\n");
    if (!bsdtar.isEmpty())
        extractors << Extractor{QStringLiteral("bsdtar"), externalTool(bsdtar, {"-x", "-f"}, {"-C"})};
    else
        std::printf("bsdtar is not installed: no comparison with it\n");

    std::printf("best of %d rounds; MB/s counts unpacked bytes (10^6)\n\n", rounds);
    std::printf("%-24s %-10s %10s %12s %10s\n", "archive", "extractor", "ms", "entries/s", "MB/s");
    for (const Workload &work : workloads) {
        const qint64 archiveSize = QFileInfo(work.archive).size();
        for (const Extractor &extractor : extractors) {
            const double ms = bestTime(extractor.run, work.archive, scratch.path(), rounds);
            if (ms < 0) {
                std::printf("%-24s %-10s %10s\n", qPrintable(work.label), qPrintable(extractor.name), "failed");
                continue;
            }
            std::printf("%-24s %-10s %10.1f %12.0f %10.1f\n", qPrintable(work.label), qPrintable(extractor.name),
                        ms, work.entries / (ms / 1000.0), double(work.bytes) / 1e6 / (ms / 1000.0));
        }
        std::printf("%-24s %d entries, %.1f MB unpacked, %.1f MB archive\n\n", "", work.entries,
                    double(work.bytes) / 1e6, double(archiveSize) / 1e6);
    }
    return 0;
}
