// The whole headless installation against unzip and bsdtar: the installer
// (ZERN_AUTO_WIZARD=1, every box answered) installs a medium whose product
// holds the archives of a set (see benchsets.h), with its file list, a log
// line per file in the log file and on the progress page, and the
// progress; unzip -o -q and bsdtar -xf unpack the same archives. Every run
// goes into a fresh folder, the page cache warm; the rounds alternate
// between the tools. Prints medians, the ratios of the same run and the
// peak memory (GNU time). With a display given, the installer runs on it
// too (Xvfb). For the many small files, the installer is also timed
// installing again over the files its first, untimed run installed (a
// reinstall or repair). The upgrades: each tool lays a set's first version,
// untimed, and is timed putting the second version over it. All of it works
// with an installer of any version. Only the workloads whose label holds
// `only` run, where it is given (say "upgrade").
//
//   bench_install DATA_FOLDER INSTALLER [rounds [display [only]]]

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

// What an untimed run of the tool lays into the fresh folder before the
// timed one.
enum class Before
{
    Nothing,       // a first installation
    Itself,        // the same run: the timed one is a reinstall or repair
    FirstVersion,  // the same tool on the set's first version: the timed one upgrades it
};

struct Tool
{
    QString name;
    QString program;
    QStringList arguments;    // of one run; %ARCHIVE%, %TARGET% and %MEDIUM% are filled in
    QStringList environment;  // added to the bench's own
    bool perArchive = false;  // run once for each archive
    QString success;          // what its error output says when it succeeded, if anything
    Before before = Before::Nothing;
};

struct Figures
{
    std::vector<double> seconds;
    std::vector<double> peakMegabytes;
};

// One version of a set as the tools take it: its archives, and the medium
// whose product installs them.
struct Version
{
    BenchSet set;
    QString medium;
};

// A medium whose one product installs the set's archives below the system
// root, showing its log on the progress page. The media of a set's two
// versions hold the same product, so that the second upgrades the first.
Version writeMedium(const QString &data, const QString &name, const BenchSet &set)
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
    return {set, medium};
}

// The shell command of the tool on this version, into `target`, its error
// output appended to `errors`.
QString commandOf(const Tool &tool, const Version &version, const QString &target, const QString &errors)
{
    QStringList archives;
    for (const QString &archive : version.set.archives)
        archives << version.set.folder + QLatin1Char('/') + archive;
    QStringList command;
    const QStringList runs = tool.perArchive ? archives : QStringList{QString()};
    for (const QString &archive : runs) {
        QString arguments = tool.arguments.join(QLatin1Char(' '));
        arguments.replace(QStringLiteral("%ARCHIVE%"), archive)
            .replace(QStringLiteral("%TARGET%"), target)
            .replace(QStringLiteral("%MEDIUM%"), version.medium);
        command << tool.program + QLatin1Char(' ') + arguments + QStringLiteral(" >/dev/null 2>>") + errors;
    }
    return command.join(QStringLiteral(" && "));
}

// Whether the process ran to its end with success and its error output
// says what the tool says when it succeeded.
bool succeeded(const QProcess &process, bool finished, const Tool &tool, const QString &errors)
{
    QFile errorOutput(errors);
    const QString said
        = errorOutput.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errorOutput.readAll()) : QString();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && said.contains(tool.success);
}

// Runs the tool once on `timed` into a fresh folder below `scratch`, after
// the untimed run its `before` asks for (on `first` for an upgrade): the
// wall time in seconds and the peak memory in MB, or false.
bool runOnce(const Tool &tool, const Version &timed, const Version &first, const QString &scratch, double &seconds,
             double &peak)
{
    const QString root = scratch + QStringLiteral("/run");
    const QString target = root + QStringLiteral("/target");
    QDir(root).removeRecursively();
    QDir().mkpath(target);
    QDir().mkpath(root + QStringLiteral("/tmp"));
    const QString timeFile = root + QStringLiteral("/time.txt");

    QStringList environment = QProcess::systemEnvironment();
    environment << QStringLiteral("ZERN_SYSTEM_ROOT=") + root << QStringLiteral("TMPDIR=") + root + "/tmp"
                << tool.environment;

    QProcess process;
    process.setEnvironment(environment);
    bool laid = true;
    if (tool.before != Before::Nothing) {
        const QString errors = root + QStringLiteral("/errors-before.txt");
        const Version &version = tool.before == Before::FirstVersion ? first : timed;
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), commandOf(tool, version, target, errors)});
        laid = succeeded(process, process.waitForFinished(-1), tool, errors);
        ::sync();
    }
    // One shell runs the tool (once for each archive where it takes one at
    // a time) under GNU time, which reports the largest resident size.
    const QString errors = root + QStringLiteral("/errors.txt");
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), timeFile, QStringLiteral("sh"),
                   QStringLiteral("-c"), commandOf(tool, timed, target, errors)});
    const bool finished = process.waitForFinished(-1);
    seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile timeOutput(timeFile);
    peak = 0;
    if (timeOutput.open(QIODevice::ReadOnly))
        peak = QString::fromLatin1(timeOutput.readAll()).trimmed().section(QLatin1Char('\n'), -1).toDouble() / 1024;
    const bool ok = laid && succeeded(process, finished, tool, errors);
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
        std::fprintf(stderr, "usage: bench_install DATA_FOLDER INSTALLER [rounds [display [only]]]\n");
        return 2;
    }
    const QString data = QDir(args.at(1)).absolutePath();
    const QString installer = QDir(args.at(2)).absolutePath();
    const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    const QString display = args.size() > 4 ? args.at(4) : QString();
    const QString only = args.size() > 5 ? args.at(5) : QString();

    const QStringList automatic{QStringLiteral("ZERN_AUTO_ANSWER=1"), QStringLiteral("ZERN_AUTO_WIZARD=1"),
                                QStringLiteral("ZERN_ADMINISTRATOR=1")};
    const QStringList offscreen = automatic + QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    const QString installed = QStringLiteral("Successfully installed");
    const auto installerRun = [&](const QString &name, Before before) {
        return Tool{name, installer, {"-r", "%MEDIUM%"}, offscreen, false, installed, before};
    };
    const auto unpackers = [](Before before) {
        return QList<Tool>{{QStringLiteral("unzip -o -q"), QStandardPaths::findExecutable(QStringLiteral("unzip")),
                            {"-q", "-o", "%ARCHIVE%", "-d", "%TARGET%"}, {}, true, QString(), before},
                           {QStringLiteral("bsdtar -xf"), QStandardPaths::findExecutable(QStringLiteral("bsdtar")),
                            {"-x", "-f", "%ARCHIVE%", "-C", "%TARGET%"}, {}, true, QString(), before}};
    };

    struct Workload
    {
        QString label;
        Version timed;
        Version first;  // what the tools that upgrade lay before the timed run
        QList<Tool> tools;
    };
    QList<Workload> workloads;
    const BenchVersions small = manySmallFiles(data + "/small");
    const BenchVersions big = oneBigFile(data + "/big");
    const BenchVersions large = largeFiles(data + "/large");
    // The start-up alone tells what of the installer's time is not unpacking.
    for (const auto &[name, set] : {std::pair{QStringLiteral("small"), small.first},
                                    std::pair{QStringLiteral("big"), big.first},
                                    std::pair{QStringLiteral("tiny"), startUpOnly(data + "/tiny")}}) {
        Workload work{set.label, writeMedium(data, name, set), {}, {installerRun(QStringLiteral("installer, offscreen"), Before::Nothing)}};
        // A reinstall or repair over the installed files, which works with
        // an installer of any version.
        if (name == QLatin1String("small"))
            work.tools << installerRun(QStringLiteral("installer, reinstall"), Before::Itself);
        if (!display.isEmpty())
            work.tools << Tool{QStringLiteral("installer, Xvfb"), installer, {"-r", "%MEDIUM%"},
                               automatic + QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), "DISPLAY=" + display},
                               false, installed};
        work.tools << unpackers(Before::Nothing);
        workloads << work;
    }
    // Each tool lays the first version, untimed, and is timed putting the
    // second over it.
    for (const auto &[name, versions] : {std::pair{QStringLiteral("small"), small},
                                         std::pair{QStringLiteral("big"), big},
                                         std::pair{QStringLiteral("large"), large}})
        workloads << Workload{versions.first.label + QStringLiteral(", upgrade"),
                              writeMedium(data, name + QStringLiteral("-second"), versions.second),
                              writeMedium(data, name, versions.first),
                              QList<Tool>{installerRun(QStringLiteral("installer, offscreen"), Before::FirstVersion)}
                                  + unpackers(Before::FirstVersion)};

    const QString scratch = data + QStringLiteral("/scratch");
    std::printf("median of %d rounds after one to warm the page cache; peak memory by GNU time\n", rounds);
    for (const Workload &work : std::as_const(workloads)) {
        if (!work.label.contains(only))
            continue;
        const BenchSet &set = work.timed.set;
        const QList<Tool> &tools = work.tools;
        std::printf("\n%s: %d archives, %lld files, %lld entries, %.1f MB unpacked, %.1f MB zipped\n",
                    qPrintable(work.label), int(set.archives.size()), set.files, set.entries,
                    double(set.unpackedBytes) / 1e6, double(set.zippedBytes) / 1e6);
        if (set.changedFiles > 0)
            std::printf("  over the first version, %lld files of it changed\n", set.changedFiles);
        std::fflush(stdout);
        std::vector<Figures> figures(size_t(tools.size()));
        for (int round = 0; round <= rounds; ++round) {
            for (qsizetype t = 0; t < tools.size(); ++t) {
                if (tools.at(t).program.isEmpty())
                    continue;
                double seconds = 0;
                double peak = 0;
                if (!runOnce(tools.at(t), work.timed, work.first, scratch, seconds, peak))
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
        const double unzip = medianOf(QStringLiteral("unzip -o -q"));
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
        const double again = medianOf(QStringLiteral("installer, reinstall"));
        if (again > 0) {
            const double first = medianOf(QStringLiteral("installer, offscreen"));
            std::printf("  %-22s %8.2fx the first installation\n", "reinstall", first > 0 ? again / first : 0.0);
        }
        std::fflush(stdout);
    }
    QDir(scratch).removeRecursively();
    return 0;
}
