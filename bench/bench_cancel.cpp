// A cancelled installation of many small files: the time from the "Yes" to
// "Cancel installation?" until the run has ended (the unpacking stopped,
// what was written logged, the folder removed), beside the time that
// removing a folder of the same files takes alone. The archive (65,000
// files in 650 folders, see benchsets.h) is made in the data folder on the
// first run and kept; the run is the engine's own,
// offscreen, with its step list, progress bar and log view, and the cancel
// is pressed from the event loop as the page's button would be, once a
// given number of files is unpacked. Run it from a build without sanitizers
// for figures that mean something:
//
//   bench_cancel DATA_FOLDER [rounds [files before the cancel]]   (default: 3 rounds, 60,000)

#include "bench/benchsets.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "tests/support/productfixture.h"
#include "widgets/iqprogressbar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Round
{
    double yesToEnd = 0;      // seconds from the "Yes" until the run has ended
    double yesToLogged = 0;   // ... until the cancel line is logged
    double removalAlone = 0;  // seconds removing the whole unpacked folder
    int unpacked = 0;         // files written when "Yes" was pressed
};

// One cancelled run after `cancelAt` files, and one removal of the folder
// that an uncancelled run leaves.
bool runRound(const BenchSet &set, int cancelAt, Round &round)
{
    ProductFixture fixture;
    QListWidget steps;
    IQProgressBar bar;
    QPushButton button;
    QPlainTextEdit logView;
    Product &product = fixture.product;
    product.stepList = &steps;
    product.progressBar = &bar;
    product.installButton = &button;
    product.logView = &logView;
    const QString packages = QStringLiteral("1,") + set.archives.first();
    product.components << new Component(&product, QStringLiteral("Base"), QStringLiteral("1"), QStringLiteral("1"),
                                        {{QStringLiteral("base.packages"), packages}});
    fixture.pages.addComponent(QStringLiteral("Base"), true);
    QDir().mkpath(fixture.medium.root() + QStringLiteral("/products"));
    const QString productFolder = fixture.medium.root() + QStringLiteral("/products/tool");
    if (!QFile::link(QFileInfo(set.folder).absoluteFilePath(), productFolder))
        return false;

    // The page's button is pressed from the event loop, at the copy's next
    // pause after `cancelAt` files, and the box says "Yes" at once.
    QElapsedTimer sinceYes;
    bool armed = false;
    QObject::connect(&bar, &QProgressBar::valueChanged, &product, [&](int value) {
        if (armed || value < cancelAt)
            return;
        armed = true;
        QTimer::singleShot(0, &product, [&] {
            round.unpacked = bar.value();
            sinceYes.start();
            product.slotInitInstallation();
        });
    });
    QObject::connect(logLines(), &LogLines::handedOver, &product, [&](const QString &text) {
        if (round.yesToLogged == 0 && sinceYes.isValid() && text.contains(QLatin1String("User canceled")))
            round.yesToLogged = double(sinceYes.nsecsElapsed()) / 1e9;
    });
    fixture.boxes.answer(1).answer(1);
    product.slotInitInstallation();
    if (!sinceYes.isValid() || QFileInfo::exists(fixture.target()))
        return false;
    round.yesToEnd = double(sinceYes.nsecsElapsed()) / 1e9;

    // The same files unpacked whole, then removed alone.
    fixture.boxes.answer(1).answer(0);
    armed = true;
    product.slotInitInstallation();
    fixture.log.takeNew();
    if (!QFileInfo::exists(fixture.target() + QStringLiteral("/data/folder0/file0.txt")))
        return false;
    QElapsedTimer removal;
    removal.start();
    if (!removeDirectoryRecursive(QDir(fixture.target())))
        return false;
    round.removalAlone = double(removal.nsecsElapsed()) / 1e9;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_cancel DATA_FOLDER [rounds [files before the cancel]]\n");
        return 2;
    }
    const BenchSet set = manyTinyFiles(arguments.at(1) + QStringLiteral("/tiny65k"));
    const int rounds = arguments.size() > 2 ? qMax(1, arguments.at(2).toInt()) : 3;
    const int cancelAt = arguments.size() > 3 ? qBound(1, arguments.at(3).toInt(), int(set.files)) : 60000;
    std::vector<double> yesToEnd, yesToLogged, removalAlone;
    int unpacked = 0;
    for (int n = 0; n < rounds; ++n) {
        Round round;
        if (!runRound(set, cancelAt, round)) {
            std::fprintf(stderr, "round %d failed\n", n + 1);
            return 1;
        }
        yesToEnd.push_back(round.yesToEnd);
        yesToLogged.push_back(round.yesToLogged);
        removalAlone.push_back(round.removalAlone);
        unpacked = round.unpacked;
    }
    std::printf("%lld files, cancelled after %d, medians of %d rounds:\n", qint64(set.files), unpacked, rounds);
    std::printf("  \"Yes\" until the cancel is logged   %7.2f s\n", median(yesToLogged));
    std::printf("  \"Yes\" until the run has ended      %7.2f s\n", median(yesToEnd));
    std::printf("  removing the whole folder alone    %7.2f s\n", median(removalAlone));
    std::printf("  the run's end above the removal    %7.2f s\n", median(yesToEnd) - median(removalAlone));
    return 0;
}
