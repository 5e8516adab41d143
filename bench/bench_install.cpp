// The whole headless installation against unzip and bsdtar: the installer
// (ZERN_AUTO_WIZARD=1, every box answered) installs a medium whose product
// holds the archives of a set (see benchsets.h), with its file list, a log
// line per file in the log file and on the progress page, and the
// progress; unzip -q and bsdtar -xf unpack the same archives. Every run goes
// into a fresh folder, the page cache warm; the rounds alternate between the
// tools. Prints medians, the ratios of the same run and the peak memory
// (GNU time). With a display given, the installer runs on it too (Xvfb).
// For the many small files, the installer is also timed installing again
// over the files its first, untimed run installed (a reinstall or repair):
// that works with an installer of any version.
//
//   bench_install DATA_FOLDER INSTALLER [rounds [display]]

#include "bench/benchsets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

struct Tool
{
    QString name;
    QString program;
    QStringList arguments;    // of one run; %ARCHIVE% and %TARGET% are filled in
    QStringList environment;  // added to the bench's own
    bool perArchive = false;  // run once for each archive
    QString success;          // what its error output says when it succeeded, if anything
    bool overInstalled = false;  // timed when run again over what its first, untimed run installed
};

struct Figures
{
    std::vector<double> seconds;
    std::vector<double> peakMegabytes;
};

// A medium whose one product installs the set's archives below the system
// root, showing its log on the progress page.
QString writeMedium(const QString &data, const QString &name, const BenchSet &set)
{
    const QString medium = data + QStringLiteral("/medium-") + name;
    QDir().mkpath(medium + QStringLiteral("/install"));
    QDir().mkpath(medium + QStringLiteral("/products"));
    const QString products = medium + QStringLiteral("/products/bench");
    QFile::remove(products);
    QFile::link(set.folder, products);
    QFile config(medium + QStringLiteral("/install/zerninstaller.ini"));
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&config);
        out << "[header]\r\nversion = 0.14\r\nskintype = 0\r\n"
            << "[products]\r\np1 = Bench\r\n"
            << "[productdefaults]\r\n"
            << "globalinstalldir.win32 = ZRIENVVAR(ZERN_SYSTEM_ROOT)/programs\r\n"
            << "globalinstalldir.win64 = ZRIENVVAR(ZERN_SYSTEM_ROOT)/programs\r\n"
            << "[p1.win]\r\ninstalldir = Bench\r\nproductdir = bench\r\nplatforms = win32,win64\r\n"
            << "productuserselection = 1\r\nshow_progresslog = 1\r\nshow_overwritedirmsg = 0\r\n"
            << "language1 = English,1,en\r\ncomponent1 = Files,1,1\r\n"
            << "component1.packages = " << (set.unpackedBytes >> 20) << ',' << set.archives.join(QLatin1Char(','))
            << "\r\n";
    }
    return medium;
}

// Runs the tool once into a fresh folder below `scratch`: the wall time in
// seconds and the peak memory in MB, or false.
bool runOnce(const Tool &tool, const BenchSet &set, const QString &scratch, double &seconds, double &peak)
{
    const QString root = scratch + QStringLiteral("/run");
    const QString target = root + QStringLiteral("/target");
    QDir(root).removeRecursively();
    QDir().mkpath(target);
    QDir().mkpath(root + QStringLiteral("/tmp"));
    const QString timeFile = root + QStringLiteral("/time.txt");

    QStringList archives;
    for (const QString &archive : set.archives)
        archives << set.folder + QLatin1Char('/') + archive;
    QStringList environment = QProcess::systemEnvironment();
    environment << QStringLiteral("ZERN_SYSTEM_ROOT=") + root << QStringLiteral("TMPDIR=") + root + "/tmp"
                << tool.environment;

    // One shell runs the tool (once for each archive where it takes one at
    // a time) under GNU time, which reports the largest resident size.
    const QString errors = root + QStringLiteral("/errors.txt");
    QStringList command;
    const QStringList runs = tool.perArchive ? archives : QStringList{QString()};
    for (const QString &archive : runs) {
        QString arguments = tool.arguments.join(QLatin1Char(' '));
        arguments.replace(QStringLiteral("%ARCHIVE%"), archive).replace(QStringLiteral("%TARGET%"), target);
        command << tool.program + QLatin1Char(' ') + arguments + QStringLiteral(" >/dev/null 2>>") + errors;
    }
    QProcess process;
    process.setEnvironment(environment);
    bool finished = true;
    if (tool.overInstalled) {
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command.join(QStringLiteral(" && "))});
        finished = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        ::sync();
    }
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), timeFile, QStringLiteral("sh"),
                   QStringLiteral("-c"), command.join(QStringLiteral(" && "))});
    finished = process.waitForFinished(-1) && finished;
    seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile timeOutput(timeFile);
    peak = 0;
    if (timeOutput.open(QIODevice::ReadOnly))
        peak = QString::fromLatin1(timeOutput.readAll()).trimmed().section(QLatin1Char('\n'), -1).toDouble() / 1024;
    QFile errorOutput(errors);
    const QString said
        = errorOutput.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errorOutput.readAll()) : QString();
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && said.contains(tool.success);
    QDir(root).removeRecursively();
    // The next run starts without this one's writing still under way.
    ::sync();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_install DATA_FOLDER INSTALLER [rounds [display]]\n");
        return 2;
    }
    const QString data = QDir(args.at(1)).absolutePath();
    const QString installer = QDir(args.at(2)).absolutePath();
    const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    const QString display = args.size() > 4 ? args.at(4) : QString();

    struct Workload
    {
        BenchSet set;
        QString medium;
        bool reinstall;  // measured again over the installed files of the first installation
    };
    // The start-up alone tells what of the installer's time is not unpacking.
    QList<Workload> workloads;
    for (const auto &[name, set] : {std::pair{QStringLiteral("small"), manySmallFiles(data + "/small")},
                                    std::pair{QStringLiteral("big"), oneBigFile(data + "/big")},
                                    std::pair{QStringLiteral("tiny"), startUpOnly(data + "/tiny")}})
        workloads << Workload{set, writeMedium(data, name, set), name == QLatin1String("small")};

    const QString scratch = data + QStringLiteral("/scratch");
    std::printf("median of %d rounds after one to warm the page cache; peak memory by GNU time\n", rounds);
    for (const Workload &work : std::as_const(workloads)) {
        const BenchSet &set = work.set;
        const QStringList automatic{QStringLiteral("ZERN_AUTO_ANSWER=1"), QStringLiteral("ZERN_AUTO_WIZARD=1"),
                                    QStringLiteral("ZERN_ADMINISTRATOR=1")};
        const QString installed = QStringLiteral("Successfully installed");
        const QStringList offscreen = automatic + QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        QList<Tool> tools{{QStringLiteral("installer, offscreen"), installer, {"-r", work.medium}, offscreen, false,
                           installed}};
        if (work.reinstall)
            tools << Tool{QStringLiteral("installer, reinstall"), installer, {"-r", work.medium}, offscreen, false,
                          installed, true};
        if (!display.isEmpty())
            tools << Tool{QStringLiteral("installer, Xvfb"), installer, {"-r", work.medium},
                          automatic + QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), "DISPLAY=" + display},
                          false, installed};
        tools << Tool{QStringLiteral("unzip -q"), QStandardPaths::findExecutable(QStringLiteral("unzip")),
                      {"-q", "-o", "%ARCHIVE%", "-d", "%TARGET%"}, {}, true, QString()}
              << Tool{QStringLiteral("bsdtar -xf"), QStandardPaths::findExecutable(QStringLiteral("bsdtar")),
                      {"-x", "-f", "%ARCHIVE%", "-C", "%TARGET%"}, {}, true, QString()};

        std::printf("\n%s: %d archives, %lld files, %lld entries, %.1f MB unpacked, %.1f MB zipped\n",
                    qPrintable(set.label), int(set.archives.size()), set.files, set.entries,
                    double(set.unpackedBytes) / 1e6, double(set.zippedBytes) / 1e6);
        std::fflush(stdout);
        std::vector<Figures> figures(size_t(tools.size()));
        for (int round = 0; round <= rounds; ++round) {
            for (qsizetype t = 0; t < tools.size(); ++t) {
                if (tools.at(t).program.isEmpty())
                    continue;
                double seconds = 0;
                double peak = 0;
                if (!runOnce(tools.at(t), set, scratch, seconds, peak))
                    std::printf("  %s failed in round %d\n", qPrintable(tools.at(t).name), round);
                if (round > 0) {
                    figures[size_t(t)].seconds.push_back(seconds);
                    figures[size_t(t)].peakMegabytes.push_back(peak);
                }
            }
        }
        const auto medianOf = [&](const QString &name) {
            for (qsizetype t = 0; t < tools.size(); ++t)
                if (tools.at(t).name == name)
                    return median(figures[size_t(t)].seconds);
            return 0.0;
        };
        const double unzip = medianOf(QStringLiteral("unzip -q"));
        const double bsdtar = medianOf(QStringLiteral("bsdtar -xf"));
        std::printf("  %-22s %9s %10s %11s %13s\n", "", "median", "/ unzip", "/ bsdtar", "peak memory");
        for (qsizetype t = 0; t < tools.size(); ++t) {
            if (tools.at(t).program.isEmpty()) {
                std::printf("  %-22s not installed\n", qPrintable(tools.at(t).name));
                continue;
            }
            const double seconds = median(figures[size_t(t)].seconds);
            const double peak = *std::max_element(figures[size_t(t)].peakMegabytes.begin(),
                                                  figures[size_t(t)].peakMegabytes.end());
            std::printf("  %-22s %8.3fs %9.2fx %10.2fx %10.1f MB\n", qPrintable(tools.at(t).name), seconds,
                        unzip > 0 ? seconds / unzip : 0.0, bsdtar > 0 ? seconds / bsdtar : 0.0, peak);
        }
        if (work.reinstall) {
            const double first = medianOf(QStringLiteral("installer, offscreen"));
            const double again = medianOf(QStringLiteral("installer, reinstall"));
            std::printf("  %-22s %8.2fx the first installation\n", "reinstall", first > 0 ? again / first : 0.0);
        }
        std::fflush(stdout);
    }
    QDir(scratch).removeRecursively();
    return 0;
}
