// Reading the medium's configuration as the installer does before its first
// page: `CConfigFile::read` on a file as large as the reader takes (32 MiB),
// once made of ordinary lines and once without a single line feed, which
// the reader splits into pieces of its longest line. Run it from a build
// without sanitizers for figures that mean something:
//
//   bench_configread [rounds]      (default: 5 rounds)

#include "inifile/cconfigfile.h"
#include "platform/filereading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// A section line and then `size` bytes in all: "key=value" entries ended by
// `lineEnd`, or run together when it is empty.
QByteArray configuration(qint64 size, const QByteArray &lineEnd)
{
    QByteArray bytes = "[header]\r\nversion = 0.14\r\n[data]\r\n";
    qint64 number = 0;
    while (bytes.size() < size)
        bytes += "key" + QByteArray::number(number++) + "=some value of a key" + lineEnd;
    bytes.truncate(size);
    return bytes;
}

double readTime(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    CConfigFile file(path);
    int error = 0;
    if (!file.read(error)) {
        std::fprintf(stderr, "cannot read %s (error %d)\n", qPrintable(path), error);
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const qint64 size = platform::configurationReadLimit;
    std::printf("CConfigFile::read of a %lld MiB configuration, %d rounds after one warm-up\n\n",
                static_cast<long long>(size >> 20), rounds);
    std::printf("%-22s %10s %10s\n", "configuration", "median ms", "min ms");
    const struct
    {
        const char *name;
        QByteArray lineEnd;
    } kinds[] = {{"lines", "\r\n"}, {"without line feeds", ""}};
    for (const auto &kind : kinds) {
        const QString path = scratch.filePath(QStringLiteral("zerninstaller.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(configuration(size, kind.lineEnd)) != size) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        readTime(path);
        QList<double> times;
        for (int round = 0; round < rounds; ++round) {
            const double ms = readTime(path);
            if (ms < 0)
                return 1;
            times << ms;
        }
        std::sort(times.begin(), times.end());
        const double median = rounds % 2 ? times[rounds / 2] : (times[rounds / 2 - 1] + times[rounds / 2]) / 2;
        std::printf("%-22s %10.1f %10.1f\n", kind.name, median, times.first());
    }
    return 0;
}
