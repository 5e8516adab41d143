// Start time of the installer: from the process start until its wizard has
// painted its first page, on a medium with one product and on one with 20.
// The media are generated here from a fixed seed (products with components
// and sub-components, languages, shortcuts, extensions and a few archives
// each); the installer runs offscreen with ZERN_QUIT_AFTER_FIRST_PAGE, so it
// ends once the page is shown. Run it from a build without sanitizers for
// figures that mean something:
//
//   bench_startup [rounds [skintype]]      (default: 9 rounds, skin 0)

#include "tests/support/programrun.h"
#include "tests/support/zipwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Kept in the same order as languageCodes, so a language's line and its code share an index;
// productSection writes all three lines as language1 to language3 on every product.
const char *const languageLines[] = {"English,1,en", "German,0,de", "French,0,fr"};
const char *const languageCodes[] = {"en", "de", "fr"};
const char *const platformNames[] = {"win32", "win64"};

// Builds the text from 10-byte slices of `words` at random offsets. The offset stays below
// words.size() - 10, so each slice is a full 10 bytes. The result is then cut to exactly `size`;
// for example, 25 takes three slices (30 bytes) and keeps 25.
QByteArray someText(QRandomGenerator &random, int size)
{
    static const QByteArray words = "component archive product language platform folder shortcut ";
    QByteArray text;
    while (text.size() < size)
        text.append(words.mid(int(random.bounded(words.size() - 10)), 10));
    text.truncate(size);
    return text;
}

// One archive of a product with a handful of files in a folder.
bool writeArchive(QRandomGenerator &random, const QString &path, const QByteArray &folder)
{
    // The folder entry comes first, then 3 to 8 files (bounded(6) gives 0 to 5), each holding 200
    // to 2199 bytes of text.
    QList<ZipWriterEntry> entries{ZipWriterEntry::directory(folder + '/')};
    const int files = 3 + int(random.bounded(6));
    for (int i = 0; i < files; ++i)
        entries << ZipWriterEntry::file(folder + "/file" + QByteArray::number(i) + ".txt",
                                        someText(random, 200 + int(random.bounded(2000))));
    return writeZipArchive(path, entries);
}

// The packages keys of one (sub-)component: common archives, some by
// language, some by platform, some by both, each naming one of the
// product's `archives` archives ("a1.zip" ...).
QString packagesKeys(QRandomGenerator &random, const QString &key, int archives)
{
    QString text;
    // Each key takes a random first field from 1 to 400 and one of a1.zip to a<archives>.zip, for
    // example "component2.packages.de = 137,a3.zip".
    const auto addKey = [&](const QString &suffix) {
        text += QStringLiteral("%1.packages%2 = %3,a%4.zip\n")
                    .arg(key, suffix)
                    .arg(1 + random.bounded(400))
                    .arg(1 + random.bounded(archives));
    };
    // Every (sub-)component gets the plain key. Each language then follows with a chance of one in
    // two, each platform with one in two, and each platform with a random language with one in
    // three.
    addKey(QString());
    for (const char *code : languageCodes)
        if (random.bounded(2))
            addKey(QLatin1Char('.') + QLatin1String(code));
    for (const char *platform : platformNames) {
        if (random.bounded(2))
            addKey(QLatin1Char('.') + QLatin1String(platform));
        if (random.bounded(3) == 0)
            addKey(QLatin1Char('.') + QLatin1String(platform) + QLatin1Char('.')
                   + QLatin1String(languageCodes[random.bounded(3)]));
    }
    return text;
}

// With a skin a product names one platform.
QString productSection(QRandomGenerator &random, int number, const QString &productsFolder, bool skin)
{
    const QString folder = QStringLiteral("product%1").arg(number);
    const QString archiveFolder = productsFolder + QLatin1Char('/') + folder;
    QDir().mkpath(archiveFolder);
    // Three to five archives. A failed write only prints a message; the section is still returned
    // and still names that archive.
    const int archives = 3 + int(random.bounded(3));
    for (int a = 1; a <= archives; ++a) {
        const QByteArray name = "a" + QByteArray::number(a);
        if (!writeArchive(random, archiveFolder + QStringLiteral("/a%1.zip").arg(a), name))
            std::fprintf(stderr, "cannot write an archive in %s\n", qPrintable(archiveFolder));
    }
    QString text = QStringLiteral("[p%1.win]\n").arg(number);
    text += QStringLiteral("installdir = Product %1\nproductdir = %2\n").arg(number).arg(folder);
    text += skin ? QStringLiteral("platforms = win64\n") : QStringLiteral("platforms = win32,win64\n");
    text += QStringLiteral("ignoreplatformcheck = 0\n");
    // Products 1, 4, 7 and so on get 1; all others get 0.
    text += QStringLiteral("productuserselection = %1\n").arg(number % 3 == 1 ? 1 : 0);
    text += QStringLiteral("startmenufolder = ZRIDEF(START_FOLDER)\n");
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("language%1 = %2\n").arg(i + 1).arg(QLatin1String(languageLines[i]));
    text += QStringLiteral("shortcut1 = Desktop,1\nshortcut2 = Start menu,1\n");
    text += QStringLiteral("extension1 = .z%1,bin/tool%1,0,ZERN.Document%1,ZERN document %1,1\n").arg(number);

    const int components = 4 + int(random.bounded(5));
    for (int c = 1; c <= components; ++c) {
        const QString key = QStringLiteral("component%1").arg(c);
        // The first two components always get 1 in the third field and the rest get a random 0 or
        // 1. Only component 1 gets 1 in the last field, for example "component1 = Component 1 of
        // product 2,1,1".
        text += QStringLiteral("%1 = Component %2 of product %3,%4,%5\n")
                    .arg(key).arg(c).arg(number).arg(c < 3 ? 1 : int(random.bounded(2))).arg(c == 1 ? 1 : 0);
        // One component in three gets 2 to 4 sub-components. Those carry the packages keys, and
        // the component itself carries none.
        const int subComponents = random.bounded(3) == 0 ? 2 + int(random.bounded(3)) : 0;
        for (int s = 1; s <= subComponents; ++s) {
            const QString subKey = QStringLiteral("%1.%2").arg(key).arg(s);
            // The third field alternates by sub-component: 1, 0, 1, 0.
            text += QStringLiteral("%1 = Part %2 of component %3,%4,0\n").arg(subKey).arg(s).arg(c).arg(s % 2);
            text += packagesKeys(random, subKey, archives);
        }
        if (subComponents == 0)
            text += packagesKeys(random, key, archives);
        for (const char *platform : platformNames)
            text += QStringLiteral("%1.shortcut.%2 = bin/tool%3,,ZRIVAR(PRODUCTNAME) %4,Starts part %4,\n")
                        .arg(key, QLatin1String(platform)).arg(number).arg(c);
    }
    return text + QLatin1Char('\n');
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // Latin-1 gives one byte per character, so comparing the bytes written with the character
    // count detects a short write.
    return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) == text.size();
}

// A medium with `count` products below `root`; the same seed gives the same
// medium.
bool writeMedium(const QString &root, int count, int skin)
{
    // The fixed seed alone is not enough: the draws in productSection, packagesKeys, writeArchive
    // and someText must keep their order. Adding or moving any draw changes every product after
    // it.
    QRandomGenerator random(20110920);
    const QString products = root + QStringLiteral("/products");
    QDir().mkpath(root + QStringLiteral("/install"));
    QDir().mkpath(products);

    // The included definitions.ini supplies START_FOLDER, which each product's startmenufolder
    // line refers to through ZRIDEF.
    QString config = QStringLiteral("[header]\nversion = 0.14\ninclude = definitions.ini\nskintype = %1\n\n").arg(skin);
    config += QStringLiteral("[products]\n");
    for (int n = 1; n <= count; ++n)
        config += QStringLiteral("p%1 = ZERN &Product %1\n").arg(n);
    config += QStringLiteral("\n[productdefaults]\n"
                             "globalinstalldir.win32 = ZRIENVVAR(ZERN_SYSTEM_ROOT)/programs\n"
                             "globalinstalldir.win64 = ZRIENVVAR(ZERN_SYSTEM_ROOT)/programs\n\n");
    for (int n = 1; n <= count; ++n)
        config += productSection(random, n, products, skin != 0);
    return writeFile(root + QStringLiteral("/install/zerninstaller.ini"), config)
        && writeFile(root + QStringLiteral("/install/definitions.ini"),
                     QStringLiteral("[defines]\nVENDOR = ZERN Torvanic\nSTART_FOLDER = ZRIDEF(VENDOR) Tools\n"));
}

// One start: milliseconds from the process start until the installer
// reports its first page; -1 when it ends without.
double startTime(const QString &medium, const QString &scratch)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZERN_QUIT_AFTER_FIRST_PAGE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZERN_AUTO_ANSWER"), QStringLiteral("1"));
    // The installer's system root and temporary files point into the scratch folder, and LANG is
    // fixed to C so every round starts from the same locale.
    environment.insert(QStringLiteral("ZERN_SYSTEM_ROOT"), scratch + QStringLiteral("/system"));
    environment.insert(QStringLiteral("TMPDIR"), scratch + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch);
    // The installer's "first page shown" line is awaited on its error output; standard output is
    // discarded.
    process.setReadChannel(QProcess::StandardError);
    process.setStandardOutputFile(QProcess::nullDevice());

    QElapsedTimer timer;
    timer.start();
    process.start(programFile(QStringLiteral("ZERNInstaller")), {QStringLiteral("-r"), medium});
    double shown = -1;
    QByteArray errors;
    // Output accumulates across reads, so a marker split between two reads is still found. The
    // loop ends at the first match, or when nothing arrives for 30 s or the process ends. The time
    // includes launching the process.
    while (shown < 0 && process.waitForReadyRead(30000)) {
        errors += process.readAllStandardError();
        if (errors.contains("first page shown\n"))
            shown = double(timer.nsecsElapsed()) / 1e6;
    }
    // The process is left to end by itself, as ZERN_QUIT_AFTER_FIRST_PAGE asks, and is killed
    // after 30 s, so the next round does not overlap a lingering installer.
    if (!process.waitForFinished(30000))
        process.kill();
    if (shown < 0)
        std::fprintf(stderr, "no first page:\n%s\n", errors.constData());
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // At least one round. The skin goes both into the skintype line and, when it is nonzero, into
    // the single-platform products.
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 9;
    const int skin = args.size() > 2 ? args.at(2).toInt() : 0;

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // Only the temporary folder is made here; the system root under the scratch folder is left to
    // the installer.
    QDir().mkpath(scratch.filePath(QStringLiteral("tmp")));
    if (!QFileInfo::exists(programFile(QStringLiteral("ZERNInstaller")))) {
        std::fprintf(stderr, "no installer at %s\n", qPrintable(programFile(QStringLiteral("ZERNInstaller"))));
        return 1;
    }

    std::printf("start until the first page is painted, skin %d, %d rounds after one warm-up\n\n", skin, rounds);
    std::printf("%-10s %10s %10s\n", "products", "median ms", "min ms");
    for (const int count : {1, 20}) {
        const QString medium = scratch.filePath(QStringLiteral("medium%1").arg(count));
        // Each medium is written once per product count and reused by every round of that count.
        if (!writeMedium(medium, count, skin)) {
            std::fprintf(stderr, "cannot write the medium with %d products\n", count);
            return 1;
        }
        // An untimed warm-up start whose result is dropped, even when it finds no page.
        startTime(medium, scratch.path());
        QList<double> times;
        for (int round = 0; round < rounds; ++round) {
            const double ms = startTime(medium, scratch.path());
            // Any round without a first page ends the program with 1, leaving the remaining counts
            // untimed.
            if (ms < 0)
                return 1;
            times << ms;
        }
        std::sort(times.begin(), times.end());
        // With sorted times, an odd count takes the middle entry, for example times[4] for 9
        // rounds. An even count averages the two middle entries, for example (times[1] + times[2])
        // / 2 for 4 rounds. times.first() is the minimum.
        const double median = rounds % 2 ? times[rounds / 2] : (times[rounds / 2 - 1] + times[rounds / 2]) / 2;
        std::printf("%-10d %10.1f %10.1f\n", count, median, times.first());
    }
    return 0;
}
