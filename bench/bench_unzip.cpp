// Extraction alone, on the benchmark's two sets (see benchsets.h): the
// entries of the archives unpacked one by one through CUnzipper, all at once
// through UnzipRun as the copy step does it, and, as the floor, inflated to
// nowhere with as many threads; unzip -q and bsdtar -xf on the same archives
// where they are installed. Medians of several rounds into fresh folders,
// page cache warm.
//
//   bench_unzip DATA_FOLDER [rounds]

#include "bench/benchsets.h"
#include "extraction/cunzipper.h"
#include "extraction/unziprun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <minizip/unzip.h>
#include <zlib.h>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Extraction = std::function<bool(const QString &archive, const QString &target)>;

// Every entry is extracted even after one fails, because extractEntry is called before the && with
// the earlier result. The result is true only if each entry and the close succeeded.
bool oneByOne(const QString &archive, const QString &target)
{
    CUnzipper unzipper;
    if (!unzipper.openArchive(archive) || !unzipper.setTargetFolder(target))
        return false;
    bool extracted = true;
    for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry())
        extracted = unzipper.extractEntry(target) && extracted;
    return unzipper.closeArchive() && extracted;
}

// An archive whose first entry cannot be reached returns false at once. UnzipRun starts from the
// entry firstEntry chose, and next is called until Finished; only Entry results count towards
// success, and any other result is passed over.
bool allAtOnce(const QString &archive, const QString &target)
{
    CUnzipper unzipper;
    if (!unzipper.openArchive(archive) || !unzipper.setTargetFolder(target) || !unzipper.firstEntry())
        return false;
    bool extracted = true;
    {
        UnzipRun run(unzipper, target);
        UnzippedEntry entry;
        for (;;) {
            const UnzipRun::Next next = run.next(entry, 40);
            if (next == UnzipRun::Next::Finished)
                break;
            if (next == UnzipRun::Next::Entry)
                extracted = entry.extracted && extracted;
        }
    }
    return unzipper.closeArchive() && extracted;
}

// Every entry's data read and inflated with its CRC-32, by the inflate the
// extraction uses, the output thrown away: what no extraction can beat.
bool inflateToNowhere(const QString &archive, const QString &)
{
    // Where an entry's raw data starts in the archive file, its compressed length, and whether it
    // is deflated; anything else is read as stored bytes.
    struct Data
    {
        quint64 offset;
        quint64 size;
        bool deflated;
    };
    std::vector<Data> entries;
    // The first pass only collects positions. Opening each entry raw (the last argument, 1)
    // inflates nothing, and the stream position is then the start of the compressed data. Entries
    // whose info or open fails are left out without notice.
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return false;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        int method = 0;
        int level = 0;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
            continue;
        entries.push_back({unzGetCurrentFileZStreamPos64(zip), info.compressed_size, method == Z_DEFLATED});
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole archive is mapped once and the workers read entries straight from the mapping. The
    // mapping lives as long as `file`, which outlives the joined threads.
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return false;
    // Shared counter: each next++ hands one entry index to one thread, so no entry is inflated
    // twice, and a thread stops once its index is past the end.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // Each worker has its own 512 KiB output buffer, overwritten on every pass, and its own
        // inflate state.
        std::vector<uint8_t> out(512 * 1024);
        const auto stream = std::make_unique<inflate_state>();
        for (size_t i = next++; i < entries.size(); i = next++) {
            const Data &data = entries[i];
            if (!data.deflated) {
                // A stored entry only gets its CRC-32 computed. The volatile store keeps that work
                // from being dropped as unused.
                volatile uint32_t crc = crc32_gzip_refl(0, mapped + data.offset, data.size);
                (void)crc;
                continue;
            }
            // ISAL_GZIP_NO_HDR inflates raw deflate with no header but still sums the gzip CRC-32
            // into stream->crc, the same CRC a zip entry carries.
            isal_inflate_init(stream.get());
            stream->crc_flag = ISAL_GZIP_NO_HDR;
            stream->next_in = const_cast<uint8_t *>(mapped + data.offset);
            stream->avail_in = uint32_t(data.size);
            // The output buffer is refilled until the final block ends. A pass that returns an
            // error, or that writes nothing, stops the loop, so truncated data cannot spin
            // forever. The entry is then left as it is and the function still returns true.
            while (stream->block_state != ISAL_BLOCK_FINISH) {
                stream->next_out = out.data();
                stream->avail_out = uint32_t(out.size());
                if (isal_inflate(stream.get()) < 0 || stream->avail_out == out.size())
                    break;
            }
            volatile uint32_t crc = stream->crc;
            (void)crc;
        }
    };
    std::vector<std::thread> threads;
    // One worker per ideal thread, the count that main prints in its heading.
    for (int t = 0; t < QThread::idealThreadCount(); ++t)
        threads.emplace_back(work);
    for (std::thread &thread : threads)
        thread.join();
    return true;
}

// Builds a command line of before, archive, between, target, so unzip runs as "unzip -q -o ARCHIVE
// -d TARGET". The target is made first. The wait has no timeout, and success needs a normal exit
// with code 0.
Extraction externalTool(const QString &program, const QStringList &before, const QStringList &between)
{
    return [program, before, between](const QString &archive, const QString &target) {
        QDir().mkpath(target);
        QProcess process;
        process.start(program, before + QStringList{archive} + between + QStringList{target});
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_unzip DATA_FOLDER [rounds]\n");
        return 2;
    }
    const QString data = args.at(1);
    // Five rounds unless given. A count that is not a number, or one below 1, becomes 1, since
    // toInt returns 0 for a non-number.
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    // Only each set's first version is unpacked. A set is made on the first run and reused on
    // later ones.
    const QList<BenchSet> sets{manySmallFiles(data + QStringLiteral("/small")).first,
                               oneBigFile(data + QStringLiteral("/big")).first};

    struct Extractor
    {
        QString name;
        Extraction run;
    };
    // This order is the order of the runs within a round and of the printed rows.
    QList<Extractor> extractors{{QStringLiteral("inflate to nowhere"), inflateToNowhere},
                                {QStringLiteral("UnzipRun"), allAtOnce},
                                {QStringLiteral("CUnzipper"), oneByOne}};
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    // An external tool takes part only when it is found on PATH.
    if (!unzip.isEmpty())
        extractors << Extractor{QStringLiteral("unzip -q"), externalTool(unzip, {"-q", "-o"}, {"-d"})};
    if (!bsdtar.isEmpty())
        extractors << Extractor{QStringLiteral("bsdtar -xf"), externalTool(bsdtar, {"-x", "-f"}, {"-C"})};

    const QString scratch = data + QStringLiteral("/scratch");
    std::printf("median of %d rounds, %d threads; MB/s counts unpacked bytes (10^6)\n\n", rounds,
                QThread::idealThreadCount());
    for (const BenchSet &set : sets) {
        std::printf("%s: %lld entries, %.1f MB unpacked, %.1f MB zipped\n", qPrintable(set.label), set.entries,
                    double(set.unpackedBytes) / 1e6, double(set.zippedBytes) / 1e6);
        std::vector<std::vector<double>> times(size_t(extractors.size()));
        // Rounds alternate between the extractors, so that a busy moment of
        // the machine does not fall on one of them alone.
        for (int round = 0; round <= rounds; ++round) {
            for (qsizetype e = 0; e < extractors.size(); ++e) {
                // All archives of a set are unpacked into one target, emptied before each
                // extractor's run so that no run meets files left by another.
                const QString target = scratch + QStringLiteral("/out");
                QDir(target).removeRecursively();
                QDir().mkpath(target);
                QElapsedTimer timer;
                timer.start();
                bool ok = true;
                for (const QString &archive : set.archives)
                    ok = extractors.at(e).run(set.folder + QLatin1Char('/') + archive, target) && ok;
                // The time covers all archives of the set, but not emptying and making the target.
                const double seconds = double(timer.nsecsElapsed()) / 1e9;
                if (!ok)
                    std::printf("  %s failed\n", qPrintable(extractors.at(e).name));
                // With rounds 5 the loop makes 6 passes and keeps 5 times per extractor. A failed
                // run's time still counts.
                if (round > 0)  // the first round only warms the page cache
                    times[size_t(e)].push_back(seconds);
            }
        }
        // Scratch is removed after each set, so its output does not take the disk during the next
        // set.
        QDir(scratch).removeRecursively();
        for (qsizetype e = 0; e < extractors.size(); ++e) {
            const double seconds = median(times[size_t(e)]);
            // MB/s is unpacked bytes in 10^6 per second of the median: 340 MB in 2 s prints 170.0.
            std::printf("  %-20s %8.3f s %10.1f MB/s\n", qPrintable(extractors.at(e).name), seconds,
                        double(set.unpackedBytes) / 1e6 / seconds);
        }
        std::printf("\n");
    }
    return 0;
}
