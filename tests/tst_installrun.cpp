/*
 * Tests the installation run of Product: the steps its configuration lists, the icons marking each
 * step's line, the frames each step writes to the log, and how failures, cancels, space checks and
 * planted or swapped files end a run. RunFixture gives the product one checked component whose
 * packages are archives on a test medium, wires the progress page's widgets, and records the boxes
 * and the log. Each test adds archives, scripts the answers to the boxes in the order they appear,
 * calls slotInitInstallation once and inspects the widgets, the target folder and the log. init
 * pins the clock so every frame reads 13:24:05; cleanup releases it.
 */
#include "engine/installlog.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "extraction/unziprun.h"
#include "foundation/clock.h"
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "images/stepicons.h"
#include "tests/support/logcapture.h"
#include "tests/support/productfixture.h"
#include "tests/support/scratchmount.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"
#include "tests/support/zipwriter.h"
#include "widgets/iqprogressbar.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The installation run: its step list, the log frames of its steps and the
// failure report.
class TestInstallRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stepFrames_data();
    void stepFrames();
    void stepStates();
    void stepListIsOptional();
    void reportInstallError();

    void stepListFollowsTheConfiguration();
    void runTakesTheListedSteps_data();
    void runTakesTheListedSteps();
    void declinedStart();
    void wholeRun_data();
    void wholeRun();
    void recordReplacesLinksAtItsPlaces();
    void recordPlacedIsTheRunsOwn_data();
    void recordPlacedIsTheRunsOwn();
    void recordOfAnotherUsersFileIsNotOpenToOthers();
    void recordKeepsWhatThePostCommandAdded_data();
    void recordKeepsWhatThePostCommandAdded();
    void failedRunRemovesWhatTookTheRecordsName();
    void failingPreCommandSkipsToCleanUp();
    void cancelDuringUnpacking_data();
    void cancelDuringUnpacking();
    void missingArchiveFailsTheRun();
    void failureBoxNamesTheStepThatOnlyMarkedItsLine_data();
    void failureBoxNamesTheStepThatOnlyMarkedItsLine();
    void unreadableDirectoryFailsWithItsReason_data();
    void unreadableDirectoryFailsWithItsReason();
    void archivesAsTheirWritersCountThem_data();
    void archivesAsTheirWritersCountThem();
    void incompleteRecordFailsTheRun_data();
    void incompleteRecordFailsTheRun();
    void unpackingNeedsRoomForWhatTheArchivesDeclare_data();
    void unpackingNeedsRoomForWhatTheArchivesDeclare();
    void declaredSizesCannotFoolTheCheck_data();
    void declaredSizesCannotFoolTheCheck();
    void reinstallNeedsRoomOnlyForWhatGrows_data();
    void reinstallNeedsRoomOnlyForWhatGrows();
    void unpackingNeedsWholeBlocksAndWholeReplacements_data();
    void unpackingNeedsWholeBlocksAndWholeReplacements();
    void repairOverUnchangedFilesFitsWhereItsChangesFit();
    void entryLinesTellWhyAnEntryFailed();
    void archiveLineShowsTheNameAsItIs();
    void fieldWithoutFullPathInstallsNothing_data();
    void fieldWithoutFullPathInstallsNothing();
    void rootRunWorksInTheFoldersItJudged_data();
    void rootRunWorksInTheFoldersItJudged();
};

namespace {

QImage imageOf(const QIcon &icon)
{
    // Icons are compared as 16 by 16 ARGB32 images, so two icons match when their pixels do.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(StepIcon icon, const QColor &ground = Qt::black)
{
    // Black ground by default; stepStates compares a failed line against the list's base colour
    // instead.
    return stepIcon(icon, ground).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The fixture's product "&Tool" with the widgets of its progress page and
// the one component "Base", checked.
struct RunFixture : ProductFixture
{
    RunFixture()
        : ProductFixture("&Tool")
    {
        // The product only holds pointers to the fixture's widgets, so the fixture must outlive
        // every run it starts.
        product.stepList = &steps;
        product.progressBar = &bar;
        product.installButton = &button;
        button.setText("Install");
        // Hidden before the run; declinedStart and wholeRun check it is hidden again with its
        // caption restored.
        button.hide();
        // addArchive appends ",name" to this component's base.packages key for each archive it
        // adds.
        product.components << new Component(&product, "Base", "1", "1", {{"base.packages", "1"}});
        pages.addComponent("Base", true);
    }

    // An archive of the product's folder that the component "Base" names.
    void addArchive(const QString &name, const QList<ZipEntry> &entries)
    {
        medium.addArchive("tool", name, entries);
        // Appending here lists archives in the order they were added, the order the run unpacks
        // them.
        product.components.first()->keys["base.packages"] += "," + name;
    }

    QStringList stepTexts() const
    {
        QStringList texts;
        for (int row = 0; row < steps.count(); ++row)
            texts << steps.item(row)->text();
        return texts;
    }

    // The state of a line of the step list: W waiting, R running, + ok, - failed.
    QChar stepState(int row) const
    {
        const QImage image = imageOf(steps.item(row)->icon());
        // Any picture that matches none of the first three reads as failed.
        return image == imageOf(StepIcon::Waiting) ? 'W'
            : image == imageOf(StepIcon::Running)  ? 'R'
            : image == imageOf(StepIcon::Ok)       ? '+'
                                                   : '-';
    }

    // The states of the step list's lines.
    QString stepStates() const
    {
        QString states;
        for (int row = 0; row < steps.count(); ++row)
            states += stepState(row);
        return states;
    }

    // Owned by the fixture; the constructor hands their addresses to the product.
    QListWidget steps;
    IQProgressBar bar;
    QPushButton button;
};

// The titles of the log frames a step writes when it runs.
QStringList frameTitles(InstallStep step)
{
    // Preparation writes two frames, the others one; runTakesTheListedSteps checks each title
    // appears exactly when its step is listed.
    switch (step) {
    case InstallStep::Preparation:
        return {"Preparation", "Prepare file list"};
    case InstallStep::PreCommand:
        return {"Execute external command(pre)"};
    case InstallStep::InstallFiles:
        return {"Copy files"};
    case InstallStep::Shortcuts:
        return {"Create Shortcuts"};
    case InstallStep::FileExtensions:
        return {"Register file extensions"};
    case InstallStep::UninstallEntry:
        return {"Create uninstallation info in the registry."};
    case InstallStep::PostCommand:
        return {"Execute external command(post)"};
    case InstallStep::CleanUp:
        return {"Clean up"};
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Writes a zip64 archive of small files whose directory declares the given
// unpacked sizes instead of their real ones.
bool writeOverdeclaredArchive(const QString &path, const QList<quint64> &declared)
{
    QList<ZipWriterEntry> entries;
    for (int n = 0; n < declared.size(); ++n)
        entries << ZipWriterEntry::file("big/f" + QByteArray::number(n), "small");
    if (!writeZip64Archive(path, entries))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (int n = 0; n < declared.size(); ++n) {
        const QByteArray name = entries.at(n).name;
        // The directory's record: 46 bytes, the name, then the zip64 field
        // (id, length, unpacked size, ...).
        const qsizetype central = bytes.indexOf(name, bytes.indexOf(name) + 1) - 46;
        // After the name come the extra field's 2-byte id and 2-byte length, skipped as 4 bytes;
        // the next 8 bytes, written least significant first, are the unpacked size.
        for (int i = 0; i < 8; ++i)
            bytes[central + 46 + name.size() + 4 + i] = char((declared.at(n) >> (8 * i)) & 0xff);
    }
    // Writes the changed bytes back in place; the file's length does not change.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// A folder entry with no data, a program file, and a nested file whose folder doc/ has no entry of
// its own.
const QList<ZipEntry> toolEntries{{"bin/", {}}, {"bin/tool", "#!tool\n"}, {"doc/readme.txt", "read me\n"}};

} // namespace

void TestInstallRun::init()
{
    // The clock stays at this moment for the whole test, so every frame ends with 13:24:05.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 24, 5)));
}

void TestInstallRun::cleanup()
{
    Clock::release();
}

void TestInstallRun::stepFrames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");

    // After the title and a space, dashes fill up to 40 minus the title's length: 30 for the 10
    // characters of Copy files, 1 for 39, none from 40 on; a space and the time follow always.
    QTest::newRow("short title") << "Copy files"
                                 << "------------ Copy files " + QString(30, '-') + " 13:24:05\n";
    QTest::newRow("39 characters") << QString(39, 'x')
                                   << "------------ " + QString(39, 'x') + " - 13:24:05\n";
    QTest::newRow("40 characters, no dashes") << QString(40, 'x')
                                              << "------------ " + QString(40, 'x') + "  13:24:05\n";
    QTest::newRow("longer still") << QString(45, 'y') << "------------ " + QString(45, 'y') + "  13:24:05\n";
}

void TestInstallRun::stepFrames()
{
    QFETCH(QString, title);
    QFETCH(QString, header);
    LogCapture log;

    Product::logStepBegin(title);
    QCOMPARE(log.takeNew(), header);
    Product::logStepEnd(true);
    // The closing frame's dashes do not depend on the title; ok and failed use the same count.
    QCOMPARE(log.takeNew(), QString("\n------------ Finished: ok ---------------------------- 13:24:05\n\n"));
    Product::logStepEnd(false);
    QCOMPARE(log.takeNew(), QString("\n------------ Finished: failed ---------------------------- 13:24:05\n\n"));
}

void TestInstallRun::stepStates()
{
    QListWidget list;
    Product product("p1", "Tool");
    product.stepList = &list;
    product.addInstallStep("Prepare installation.");
    product.addInstallStep("Install files.");
    product.addInstallStep("Clean up.");
    QCOMPARE(list.count(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(imageOf(list.item(row)->icon()), imageOf(StepIcon::Waiting));

    // Step numbers count from 1: step 1 is row 0.
    product.setInstallStepState(1, StepState::Running);
    QCOMPARE(imageOf(list.item(0)->icon()), imageOf(StepIcon::Running));
    product.setInstallStepState(1, StepState::Ok);
    QCOMPARE(imageOf(list.item(0)->icon()), imageOf(StepIcon::Ok));
    product.setInstallStepState(3, StepState::Failed);
    // A failed line's picture is drawn on the list's base colour, unlike the other states; its
    // text stays as it was.
    QCOMPARE(imageOf(list.item(2)->icon()), imageOf(StepIcon::Failed, list.palette().color(QPalette::Base)));
    QCOMPARE(list.item(2)->text(), QString("Clean up."));
    product.setInstallStepState(1, StepState::Waiting);
    QCOMPARE(imageOf(list.item(0)->icon()), imageOf(StepIcon::Waiting));

    // A line outside the list changes nothing.
    product.setInstallStepState(0, StepState::Ok);
    product.setInstallStepState(4, StepState::Ok);
    QCOMPARE(imageOf(list.item(1)->icon()), imageOf(StepIcon::Waiting));
    QCOMPARE(list.count(), 3);

    // The four pictures are distinct.
    QVERIFY(imageOf(StepIcon::Waiting) != imageOf(StepIcon::Running));
    QVERIFY(imageOf(StepIcon::Running) != imageOf(StepIcon::Ok));
    QVERIFY(imageOf(StepIcon::Ok) != imageOf(StepIcon::Failed));
}

void TestInstallRun::stepListIsOptional()
{
    // No step list: adding a line and setting its state must not crash, which the test proves by
    // finishing.
    Product product("p1", "Tool");
    product.addInstallStep("Prepare installation.");
    product.setInstallStepState(1, StepState::Running);
}

void TestInstallRun::reportInstallError()
{
    LogCapture log;
    ScriptedBoxes boxes;
    boxes.answer(1);
    ::reportInstallError("Copy files failed!\n");
    QCOMPARE(log.takeNew(), QString("Copy files failed!\n"));
    QCOMPARE(boxes.shown().size(), 1);
    // Icon 3 with a single Ok button: the error box of these tests.
    QCOMPARE(boxes.shown()[0].icon, 3);
    QCOMPARE(boxes.shown()[0].text, QString("Copy files failed!\n"));
    QCOMPARE(boxes.shown()[0].buttons, QStringList{"Ok"});
}

void TestInstallRun::stepListFollowsTheConfiguration()
{
    using Step = InstallStep;
    RunFixture fixture;
    Product &product = fixture.product;
    // No commands, shortcuts, extensions or uninstall entry: only the three steps every run has.
    QCOMPARE(product.installSteps(), (QList<Step>{Step::Preparation, Step::InstallFiles, Step::CleanUp}));

    // Extensions without shortcuts get no line (and are not registered).
    product.extensions << new Extension(".tl", "bin/tool", "0", "Tool.Doc", "Tool document", "1");
    // Extensions alone do not add a line; the shortcuts below do.
    QCOMPARE(product.installSteps().size(), 3);

    product.shortcuts << new Shortcut("Desktop", "1");
    product.externalapp_pre = "pre";
    product.externalapp_post = "post";
    product.uninstallinfoinregistry = "Tool";
    // The full order: commands bracket the work, the registrations follow the file copy, and
    // clean-up is last.
    const QList<Step> all{Step::Preparation, Step::PreCommand,     Step::InstallFiles, Step::Shortcuts,
                          Step::FileExtensions, Step::UninstallEntry, Step::PostCommand, Step::CleanUp};
    QCOMPARE(product.installSteps(), all);
    QCOMPARE(Product::everyInstallStep(), all);

    // The lines the page shows for them.
    ScriptedBoxes boxes;
    // Answering 2 declines the start, so the run builds its step lines and goes no further.
    boxes.answer(2);
    product.slotInitInstallation();
    QCOMPARE(fixture.stepTexts(),
             (QStringList{"Prepare installation.", "Starting external command. (pre)", "Install files.",
                          "Create shortcuts.", "Register file extensions.",
                          "Create uninstallation info in the registry.", "Starting external command. (post)",
                          "Clean up."}));
}

void TestInstallRun::runTakesTheListedSteps_data()
{
    QTest::addColumn<bool>("pre");
    QTest::addColumn<bool>("withShortcuts");
    QTest::addColumn<bool>("withExtensions");
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<bool>("post");

    QTest::newRow("plain") << false << false << false << false << false;
    QTest::newRow("commands") << true << false << false << false << true;
    QTest::newRow("shortcuts") << false << true << false << false << false;
    QTest::newRow("extensions without shortcuts") << false << false << true << false << false;
    QTest::newRow("shortcuts and extensions") << false << true << true << false << false;
    QTest::newRow("uninstall entry") << false << false << false << true << false;
    QTest::newRow("extensions and post command") << false << false << true << false << true;
    QTest::newRow("everything") << true << true << true << true << true;
}

// Whatever the configuration, a whole run takes exactly the steps its list
// shows, in the list's order, and marks each of their lines running, then
// ok; a step the list leaves out does not run at all.
void TestInstallRun::runTakesTheListedSteps()
{
    QFETCH(bool, pre);
    QFETCH(bool, withShortcuts);
    QFETCH(bool, withExtensions);
    QFETCH(bool, uninstall);
    QFETCH(bool, post);
    RunFixture fixture;
    Product &product = fixture.product;
    fixture.addArchive("base.zip", toolEntries);
    if (pre)
        product.externalapp_pre = "/bin/true";
    if (withShortcuts)
        product.shortcuts << new Shortcut("Desktop", "1");
    if (withExtensions)
        product.extensions << new Extension(".tl", "bin/tool", "0", "Tool.Doc", "Tool document", "1");
    if (uninstall)
        product.uninstallinfoinregistry = "uninstall/remove";
    if (post)
        product.externalapp_post = "/bin/true";

    QStringList marks;
    // Each change of a line's data records its number and state, e.g. 2R then 2+; a line marked
    // twice, skipped or out of order shows in the comparison below.
    connect(fixture.steps.model(), &QAbstractItemModel::dataChanged, &product, [&](const QModelIndex &index) {
        marks << QString::number(index.row() + 1) + fixture.stepState(index.row());
    });
    // One answer for the start question, one for the success box.
    fixture.boxes.answer(1).answer(1);
    product.slotInitInstallation();
    QCOMPARE(fixture.boxes.texts(), (QStringList{"Begin installation?", "Successfully installed\nTool\n"}));

    const QList<InstallStep> listed = product.installSteps();
    QStringList texts;
    QStringList expectedMarks;
    for (const InstallStep step : listed) {
        texts << Product::installStepText(step);
        // Two marks per listed step, running then ok, numbered from 1 in the list's order.
        expectedMarks << QString::number(texts.size()) + 'R' << QString::number(texts.size()) + '+';
    }
    QCOMPARE(fixture.stepTexts(), texts);
    QCOMPARE(marks, expectedMarks);

    const QString text = fixture.log.takeNew();
    for (const InstallStep step : Product::everyInstallStep()) {
        for (const QString &title : frameTitles(step))
            QVERIFY2(text.contains("------------ " + title + " ") == listed.contains(step), qPrintable(title));
    }
}

void TestInstallRun::declinedStart()
{
    RunFixture fixture;
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    // Answering 2 declines the start.
    boxes.answer(2);
    fixture.product.slotInitInstallation();

    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("Begin installation?"));
    // Yes, the first button, is the default.
    QCOMPARE(boxes.shown()[0].defaultButton, 1);
    QCOMPARE(boxes.shown()[0].buttons, (QStringList{"Yes", "No"}));
    // No line left waiting: the three lines of the plain configuration were never started.
    QCOMPARE(fixture.stepStates(), QString("WWW"));
    const QString text = log.takeNew();
    QVERIFY(text.startsWith("\n\n********** Product Info"));
    // The product's info block is logged before the question, then the refusal.
    QVERIFY(text.endsWith("\"\n\nUser has not started the installation!\n"));
    QVERIFY(!QFileInfo::exists(fixture.target()));
    QVERIFY(fixture.button.isHidden());
    QCOMPARE(fixture.button.text(), QString("Install"));
}

void TestInstallRun::wholeRun_data()
{
    QTest::addColumn<bool>("withUninstallFolder");
    QTest::newRow("record moved to uninstall/") << true;
    QTest::newRow("record deleted") << false;
}

void TestInstallRun::wholeRun()
{
    QFETCH(bool, withUninstallFolder);
    RunFixture fixture;
    QList<ZipEntry> entries = toolEntries;
    // A uninstall/ folder in the archive is where the record moves at clean-up; without it the
    // record is deleted.
    if (withUninstallFolder)
        entries << ZipEntry{"uninstall/", {}};
    fixture.addArchive("base.zip", entries);
    fixture.addArchive("extra.zip", {{"doc/extra.txt", "extra\n"}});
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    // Two answers: the start question and the success box.
    boxes.answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown()[1].text, QString("Successfully installed\nTool\n"));
    QCOMPARE(fixture.stepStates(), QString("+++"));
    const QString target = fixture.target();
    QCOMPARE(readFile(target + "/bin/tool"), QByteArray("#!tool\n"));
    QCOMPARE(readFile(target + "/doc/extra.txt"), QByteArray("extra\n"));
    // The record no longer stands in the folder's top in either row.
    QVERIFY(!QFileInfo::exists(target + "/product.zri"));
    QCOMPARE(QFileInfo::exists(target + "/uninstall/product.zri"), withUninstallFolder);
    if (withUninstallFolder) {
        const QString record = readTextFile(target + "/uninstall/product.zri");
        QVERIFY(record.contains("[LogInfo]"));
        QVERIFY(record.contains("MustBeAdmin = 0\r\n"));
        QVERIFY(record.contains("DirMain1 = " + target + "/\r\n"));
    }
    // The run lets go of its InstallFile when it ends.
    QVERIFY(fixture.product.installFile == nullptr);
    QVERIFY(fixture.button.isHidden());
    QCOMPARE(fixture.button.text(), QString("Install"));
    // QProgressBar::reset leaves the value one below the minimum.
    QCOMPARE(fixture.bar.value(), fixture.bar.minimum() - 1);  // reset

    const QString text = log.takeNew();
    QVERIFY(text.contains("------------ Preparation "));
    QVERIFY(text.contains("   -user selected: create now\n"));
    QVERIFY(text.contains("------------ Copy files "));
    // An archive line pads the name to a column; each entry follows, indented eight spaces, with
    // its result.
    QVERIFY(text.contains("   base.zip       :\n        bin/   ok.\n        bin/tool   ok.\n"));
    QVERIFY(text.contains("   extra.zip      :\n"));
    QVERIFY(text.contains("------------ Clean up "));
    QVERIFY(text.contains(withUninstallFolder ? " Created uninstall file: " + target + "/uninstall/product.zri\n"
                                              : " Deleted uninstall file:" + target + "/product.zri\n"));
    QVERIFY(text.contains("------------ Prepare file list "));
    // Four ok frames: Preparation, Prepare file list, Copy files and Clean up.
    QCOMPARE(text.count("------------ Finished: ok"), 4);
    QVERIFY(!text.contains("Finished: failed"));
    // A product's log ends with 64 asterisks between blank lines.
    QVERIFY(text.endsWith("\n\n" + QString(64, '*') + "\n\n"));
}

void TestInstallRun::recordReplacesLinksAtItsPlaces()
{
    // An installation folder whose record and uninstall record are links
    // to files elsewhere: the run writes its record in their places.
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString target = fixture.target();
    QVERIFY(QDir().mkpath(target + "/uninstall"));
    const QString outside = fixture.path("outside");
    writeFile(outside + "/first.txt", "first\n");
    writeFile(outside + "/second.txt", "second\n");
    // Links at both places the record will occupy, each to a file the run must not touch.
    QVERIFY(QFile::link(outside + "/first.txt", target + "/product.zri"));
    QVERIFY(QFile::link(outside + "/second.txt", target + "/uninstall/product.zri"));
    fixture.boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.boxes.shown().last().text, QString("Successfully installed\nTool\n"));
    // Neither link's target was written through.
    QCOMPARE(readFile(outside + "/first.txt"), QByteArray("first\n"));
    QCOMPARE(readFile(outside + "/second.txt"), QByteArray("second\n"));
    // The link at product.zri is gone too, not only the file it pointed to.
    QVERIFY(!QFileInfo(target + "/product.zri").exists() && !QFileInfo(target + "/product.zri").isSymLink());
    const QFileInfo record(target + "/uninstall/product.zri");
    QVERIFY(record.isFile() && !record.isSymLink());
    const QString text = readTextFile(record.filePath());
    QVERIFY(text.contains("[LogInfo]\r\n"));
    QVERIFY(text.contains("DirMain1 = " + target + "/\r\n"));
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // uninstall/ holds only the record: no link and no temporary file remain.
    QCOMPARE(QDir(target + "/uninstall").entryList(everything), QStringList{"product.zri"});
}

void TestInstallRun::recordPlacedIsTheRunsOwn_data()
{
    // Run as the post command, just before the clean-up, by whoever may
    // write in the installation folder: %T is the folder, %P a file of the
    // installing user that nobody else may read, %F a forged record of
    // another user's (given to that user only in a root run).
    QTest::addColumn<QString>("swap");
    QTest::addColumn<bool>("earlierRecord");  // an earlier level's record waits in uninstall/
    QTest::addColumn<bool>("anotherUsersForgery");
    QTest::addColumn<QString>("line");  // why the log says the run's own entries land

    const QString replaced = "The install file had been replaced";
    QTest::newRow("link to a private file") << "ln -sf %P %T/product.zri" << false << false << replaced;
    QTest::newRow("forged record of another user") << "mv %F %T/product.zri" << false << true << replaced;
    // Deleted and written anew, the record is left open to everyone.
    QTest::newRow("forged record that others may write")
        << "rm %T/product.zri; printf '[ProductInfo]\\r\\nforged = 1\\r\\n' > %T/product.zri; chmod 666 %T/product.zri"
        << false << false << replaced;
    // A hard link: the record's name now has a second name pointing to the same data.
    QTest::newRow("forged record with a second name")
        << "printf '[ProductInfo]\\r\\nforged = 1\\r\\n' > %T/forged; ln -f %T/forged %T/product.zri" << false
        << false << replaced;
    QTest::newRow("folder opened to others")
        << "chmod 777 %T; sed -i '$a forged = 1\\r' %T/product.zri" << false << false << replaced;
    QTest::newRow("named pipe") << "rm %T/product.zri; mkfifo %T/product.zri" << false << false << replaced;
    QTest::newRow("dangling link over an earlier record") << "ln -sf %T/gone %T/product.zri" << true << false
                                                          << replaced;
    // The only row whose log says the record is gone rather than replaced.
    QTest::newRow("record removed") << "rm %T/product.zri" << false << false
                                    << "The install file is gone";
}

void TestInstallRun::recordPlacedIsTheRunsOwn()
{
    QFETCH(QString, swap);
    QFETCH(bool, earlierRecord);
    QFETCH(bool, anotherUsersForgery);
    QFETCH(QString, line);
    if (anotherUsersForgery && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");

    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString target = fixture.target();
    QVERIFY(QDir().mkpath(target + "/uninstall"));
    if (earlierRecord)
        writeFile(target + "/uninstall/product.zri", "[ProductInfo]\r\nearlier = 1\r\n");
    const QString secret = fixture.path("secret.txt");
    writeFile(secret, "[ProductInfo]\r\nsecret = 1\r\n");
    // Mode 0600: only the installing user may read the secret.
    QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString forgery = fixture.path("forged.zri");
    writeFile(forgery, "[ProductInfo]\r\nforged = 1\r\n");
    if (anotherUsersForgery)
        giveToAnotherUser(forgery, 0644);
    // The swap runs as the post command through /bin/sh, after %T, %P and %F are replaced by the
    // test's paths.
    fixture.product.externalapp_post = "/bin/sh -c \""
        + QString(swap).replace("%T", target).replace("%P", secret).replace("%F", forgery) + "\"";
    // A spare answer beyond the start and success boxes.
    fixture.boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.boxes.shown().last().text, QString("Successfully installed\nTool\n"));
    const QString record = target + "/uninstall/product.zri";
    const QString text = readTextFile(record);
    QVERIFY(text.contains("[LogInfo]\r\n"));
    QVERIFY(text.contains("DirMain1 = " + target + "/\r\n"));
    // Nothing planted reaches the record: neither the secret, the forgery nor the earlier record.
    QVERIFY2(!text.contains("secret") && !text.contains("forged") && !text.contains("earlier"), qPrintable(text));
    // The record's mode is 0644 whatever the planted file's mode was.
    QCOMPARE(permissionsOf(record), 0644u);
    // No entry is left at the record's first place, not even a link.
    QVERIFY(!QFileInfo(target + "/product.zri").exists() && !QFileInfo(target + "/product.zri").isSymLink());
    // The secret was not written through the link.
    QCOMPARE(readFile(secret), QByteArray("[ProductInfo]\r\nsecret = 1\r\n"));
    const QString log = fixture.log.takeNew();
    // The log names the reason, then says the run's own entries are kept.
    QVERIFY2(log.contains(" " + line + "; the entries of this run are kept: " + target + "/product.zri\n"),
             qPrintable(log));
    QVERIFY(log.contains(" Created uninstall file: " + record + "\n"));
}

void TestInstallRun::recordKeepsWhatThePostCommandAdded_data()
{
    QTest::addColumn<QString>("edit");  // what the post command runs on the record %R
    QTest::addColumn<bool>("otherFileSystem");  // uninstall/ is where another file system is mounted
    const QString append = "printf '[Extra]\\r\\nadded = 1\\r\\n' >> %R";
    // sed -i, as an editor, saves through a new file renamed over the record.
    const QString newFile = "sed -i '$a [Extra]\\r\\nadded = 1\\r' %R";
    QTest::newRow("appended, uninstall beside the record") << append << false;
    QTest::newRow("appended, uninstall on another file system") << append << true;
    QTest::newRow("saved through a new file, uninstall beside the record") << newFile << false;
    QTest::newRow("saved through a new file, uninstall on another file system") << newFile << true;
}

void TestInstallRun::recordKeepsWhatThePostCommandAdded()
{
    // The medium's post command may add to the record for the product's
    // uninstaller: the record that lands is the one it saw.
    QFETCH(QString, edit);
    QFETCH(bool, otherFileSystem);
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString target = fixture.target();
    QVERIFY(QDir().mkpath(target + "/uninstall"));
    // Holds a temporary file system mounted at uninstall/, so moving the record there crosses file
    // systems; empty in the rows that do not need it.
    std::optional<ScratchMount> mount;
    if (otherFileSystem) {
        mount.emplace(ScratchMount::TemporaryFileSystem, QString(), target + "/uninstall");
        // Mounting may be refused, for instance without root; the row is skipped with the mount's
        // error.
        if (!mount->isMounted())
            QSKIP(qPrintable(mount->error()));
    }
    // %R becomes the record at the folder's top, where it stands while the post command runs.
    fixture.product.externalapp_post = "/bin/sh -c \"" + QString(edit).replace("%R", target + "/product.zri") + "\"";
    fixture.boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.boxes.shown().last().text, QString("Successfully installed\nTool\n"));
    const QString record = target + "/uninstall/product.zri";
    const QString text = readTextFile(record);
    // The record kept the run's entries and ends with what the post command added.
    QVERIFY2(text.contains("[LogInfo]\r\n") && text.contains("DirMain1 = " + target + "/\r\n")
                 && text.endsWith("[Extra]\r\nadded = 1\r\n"),
             qPrintable(text));
    QVERIFY(!QFileInfo(target + "/product.zri").exists());
    const QString log = fixture.log.takeNew();
    QVERIFY(log.contains(" Created uninstall file: " + record + "\n"));
    // An edit by the post command is not taken for a replacement.
    QVERIFY(!log.contains("had been replaced"));
}

void TestInstallRun::failedRunRemovesWhatTookTheRecordsName()
{
    // In a folder that was there before, a failed run removes only its
    // record: also when a link took its name, which leads nowhere.
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString target = fixture.target();
    QVERIFY(QDir().mkpath(target));
    const QString record = target + "/product.zri";
    // The pre command plants a dangling link at the record's name and fails, so the run goes to
    // clean-up with the link there.
    fixture.product.externalapp_pre = "/bin/sh -c \"ln -sf " + target + "/gone " + record + "; exit 1\"";
    fixture.boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.boxes.shown().last().text, QString("Failure during installation!\nTool\n"));
    // The link itself is removed, not only its missing target.
    QVERIFY(!QFileInfo(record).exists() && !QFileInfo(record).isSymLink());
    // The folder was there before the run, so it stays.
    QVERIFY(QFileInfo(target).isDir());
    // The removal is logged with the record's path, as the run removes only what it made.
    QVERIFY(fixture.log.takeNew().contains("   Removing installation directory!  [" + record + "]\n"));
}

void TestInstallRun::recordOfAnotherUsersFileIsNotOpenToOthers()
{
    // A record planted before the run by another user, open to everyone:
    // the run's record takes its name but not its permissions.
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries + QList<ZipEntry>{{"uninstall/", {}}});
    const QString target = fixture.target();
    // The planted record belongs to another user and may be written by everyone.
    writeFile(target + "/product.zri", "[ProductInfo]\r\nplanted = 1\r\n");
    giveToAnotherUser(target + "/product.zri", 0666);
    const QString seen = fixture.path("mode during the run");
    // The post command writes the mode the record has while the run is under way.
    fixture.product.externalapp_post =
        "/bin/sh -c \"stat -c %a " + target + "/product.zri > '" + seen + "'\"";
    fixture.boxes.answer(1).answer(1).answer(1);
    // umask 022 during the run, so the expected 0644 does not depend on the test process's umask;
    // restored afterwards.
    const mode_t umaskBefore = ::umask(022);
    fixture.product.slotInitInstallation();
    ::umask(umaskBefore);

    QCOMPARE(fixture.boxes.shown().last().text, QString("Successfully installed\nTool\n"));
    // Already 644 during the run, not the planted 666.
    QCOMPARE(readFile(seen), QByteArray("644\n"));
    QCOMPARE(permissionsOf(target + "/uninstall/product.zri"), 0644u);
}

void TestInstallRun::failingPreCommandSkipsToCleanUp()
{
    RunFixture fixture;
    Product &product = fixture.product;
    fixture.addArchive("base.zip", toolEntries);
    product.shortcuts << new Shortcut("Desktop", "1");
    product.extensions << new Extension(".tl", "bin/tool", "0", "Tool.Doc", "Tool document", "1");
    product.uninstallinfoinregistry = "Tool";
    // The pre command exits with 1, failing its step.
    product.externalapp_pre = "/bin/sh -c \"exit 1\"";
    product.externalapp_post = "/bin/sh -c \"exit 0\"";
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1).answer(1).answer(1);
    product.slotInitInstallation();

    // Preparation ok, the pre command failed, the five steps after it never started, and clean-up
    // ran.
    QCOMPARE(fixture.stepStates(), QString("+-WWWWW+"));
    QCOMPARE(boxes.shown().size(), 3);
    // The failed command shows its own box before the run's failure box.
    QCOMPARE(boxes.shown()[1].text, QString("Executing external command failed!\n"));
    QCOMPARE(boxes.shown()[2].text, QString("Failure during installation!\nTool\n"));
    // Nothing was unpacked, and the folder the run made is gone again.
    QVERIFY(!QFileInfo::exists(fixture.target()));
    const QString text = log.takeNew();
    QVERIFY(text.contains(" [1 - 1]   ok (1).\n"));
    QVERIFY(!text.contains("------------ Copy files"));
    // Clean-up removes the folder the run made.
    QVERIFY(text.contains("   Removing installation directory!  [" + fixture.target() + "/]\n"));
    // The button is enabled again after the failed run.
    QVERIFY(fixture.button.isEnabled());
}

void TestInstallRun::cancelDuringUnpacking_data()
{
    QTest::addColumn<QString>("caption");  // the page's button before the run; none: the page has no button
    QTest::newRow("Install") << "Install";
    // What the button does follows from the run, not from its caption.
    QTest::newRow("caption translated elsewhere") << "Installieren";
    QTest::newRow("no button") << QString();
}

void TestInstallRun::cancelDuringUnpacking()
{
    QFETCH(QString, caption);
    RunFixture fixture;
    Product &product = fixture.product;
    if (caption.isNull())
        product.installButton = nullptr;
    else
        fixture.button.setText(caption);
    QList<ZipEntry> many = toolEntries;
    // 300 more entries, the nth holding "data " n times, keep entries in flight when Cancel comes.
    for (int n = 0; n < 300; ++n)
        many << ZipEntry{QString("data/file%1.txt").arg(n), QByteArray("data ").repeated(n)};
    fixture.addArchive("base.zip", many);
    fixture.addArchive("extra.zip", {{"doc/extra.txt", "extra\n"}});
    // The user presses Cancel once the first entry is unpacked, then once
    // more while the run winds down: that asks nothing and starts nothing.
    bool pressed = false;
    int highest = 0;
    connect(&fixture.bar, &QProgressBar::valueChanged, &product, [&](int value) {
        highest = qMax(highest, value);
        // valueChanged fires once per unpacked entry; the first entry gives 1.
        if (value == 1 && !pressed) {
            pressed = true;
            if (product.installButton) {
                QVERIFY(!fixture.button.isHidden());
                QCOMPARE(fixture.button.text(), QString("Cancel"));
            }
            // The first press asks Cancel installation?, which the second scripted answer accepts;
            // the second press, during the wind-down, must show nothing.
            product.slotInitInstallation();
            product.slotInitInstallation();
        }
    });
    // Once the clean-up is marked running, the page is looked at while the
    // folder is removed: it shows the clean-up running and the unpacking
    // failed.
    QString statesDuringRemoval;
    bool targetThereMeanwhile = false;
    connect(&fixture.steps, &QListWidget::itemChanged, &product, [&](QListWidgetItem *item) {
        // Row 2 is the clean-up line of the plain configuration; it turning running is when the
        // page is looked at.
        if (fixture.steps.row(item) != 2 || fixture.stepState(2) != 'R')
            return;
        // A zero-length timer runs at the next pass of the event loop, while clean-up is working,
        // not inside the item change.
        QTimer::singleShot(0, &product, [&] {
            statesDuringRemoval = fixture.stepStates();
            targetThereMeanwhile = QFileInfo::exists(fixture.target());
        });
    });
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1).answer(1);
    product.slotInitInstallation();

    QCOMPARE(statesDuringRemoval, QString("+-R"));
    QVERIFY(targetThereMeanwhile);
    QVERIFY(pressed);
    // Two boxes only: the start question and the cancel question.
    QCOMPARE(boxes.shown().size(), 2);  // no result box
    QCOMPARE(boxes.shown()[1].text, QString("Cancel installation?"));
    QCOMPARE(boxes.shown()[1].defaultButton, 2);
    // The cancel question has mnemonics and defaults to No.
    QCOMPARE(boxes.shown()[1].buttons, (QStringList{"&Yes", "&No"}));
    // After clean-up the unpacking line stays failed and the clean-up line turns ok.
    QCOMPARE(fixture.stepStates(), QString("+-+"));
    QVERIFY(!QFileInfo::exists(fixture.target()));
    const QString text = log.takeNew();
    // The entry under way and the others in flight were completed and
    // logged in the archive's order, one progress step each; the next
    // archive was not touched.
    const QString copied = text.section("   base.zip       :\n", 1).section("------------ Finished", 0, 0);
    QStringList expected;
    for (const ZipEntry &entry : std::as_const(many))
        expected << "        " + entry.name + "   ok.";
    // Entry lines begin with eight spaces and a non-blank character.
    const QStringList lines = copied.split('\n').filter(QRegularExpression("^        \\S"));
    QVERIFY(!lines.isEmpty());
    // The logged entries are a prefix of the archive's order, with none skipped.
    QCOMPARE(lines, expected.mid(0, lines.size()));
    // They were logged before the cancel, nothing after it.
    QVERIFY(text.indexOf("User canceled the installation!") > text.lastIndexOf("   ok.\n"));
    // The bar's highest value equals the number of logged entries: one step per entry.
    QCOMPARE(highest, int(lines.size()));
    QVERIFY(!text.contains("   extra.zip      :\n"));
    QVERIFY(!text.contains("doc/extra.txt"));
    QVERIFY(text.contains("\n\nUser canceled the installation!\n\n"));
    QVERIFY(text.contains("Removing installation directory!"));
    QVERIFY(text.endsWith("\n\nUser canceled the installation!\n\n\n\n" + QString(64, '*') + "\n\n"));
}

void TestInstallRun::missingArchiveFailsTheRun()
{
    RunFixture fixture;
    // Text that is not a zip archive, listed in the packages before base.zip.
    writeFile(fixture.medium.root() + "products/tool/broken.zip", "no zip archive");
    fixture.product.components.first()->keys["base.packages"] += ",broken.zip";
    fixture.addArchive("base.zip", toolEntries);
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    // Four answers: start, invalid archive, step failure and run failure.
    boxes.answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(boxes.shown().size(), 4);
    QCOMPARE(boxes.shown()[1].text, QString("Not a valid zip file!\nbroken.zip"));
    QCOMPARE(boxes.shown()[2].text, QString("Copy files failed!\n"));
    QCOMPARE(boxes.shown()[3].text, QString("Failure during installation!\nTool\n"));
    // Copying failed, clean-up ran.
    QCOMPARE(fixture.stepStates(), QString("+-+"));
    // The other archive was unpacked, and went with the folder the run made.
    const QString text = log.takeNew();
    // The broken archive's line carries failure code 1, yet base.zip after it was unpacked.
    QVERIFY(text.contains("   broken.zip     :\n   failed (1).\n"));
    QVERIFY(text.contains("        bin/tool   ok.\n"));
    QVERIFY(!QFileInfo::exists(fixture.target()));
}

void TestInstallRun::failureBoxNamesTheStepThatOnlyMarkedItsLine_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("an extension without a type") << "no type";
    QTest::newRow("the registry's store is another user's") << "other's store";
}

void TestInstallRun::failureBoxNamesTheStepThatOnlyMarkedItsLine()
{
    // A failed file-extension step shows no box of its own: the failure box
    // after the product's closing note says which step failed, as the log
    // frames it.
    QFETCH(QString, fault);
    if (fault == QLatin1String("other's store") && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    RunFixture fixture;
    Product &product = fixture.product;
    fixture.addArchive("base.zip", toolEntries);
    product.shortcuts << new Shortcut("Desktop", "1");
    product.extensions << new Extension(".tl", "bin/tool", "0", fault == QLatin1String("no type") ? "" : "Tool.Doc",
                                        "Tool document", "1");
    fixture.pages.addExtension(".tl", true);
    product.postinstallmsg = "Read the manual.";
    if (fault == QLatin1String("other's store")) {
        const QString state = fixture.system.path() + QStringLiteral("/system");
        QVERIFY(QDir().mkpath(state));
        giveToAnotherUser(state);
    }
    fixture.boxes.answer(1).answer(1).answer(1);
    product.slotInitInstallation();

    QCOMPARE(fixture.boxes.texts(),
             (QStringList{"Begin installation?", "Tool\n\nRead the manual.",
                          "Failure during installation!\nTool\n\nRegister file extensions failed!\n"}));
    QCOMPARE(fixture.stepStates(), QString("+++-+"));
    QVERIFY(fixture.log.takeNew().contains("------------ Register file extensions "));
}

void TestInstallRun::unreadableDirectoryFailsWithItsReason_data()
{
    QTest::addColumn<int>("record");  // the directory record made unreadable
    QTest::addColumn<QString>("before");  // what the log holds before the failure

    // The end record opens the archive; the directory it points to is none.
    QTest::newRow("the first record") << 0 << QString();
    // The entries after a broken record are never seen: the step must not
    // end well with the archive half unpacked.
    QTest::newRow("a later record") << 1 << QString("        doc/a.txt   ok.\n");
}

void TestInstallRun::unreadableDirectoryFailsWithItsReason()
{
    QFETCH(int, record);
    QFETCH(QString, before);
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString damaged = fixture.medium.root() + "products/tool/damaged.zip";
    QVERIFY(writeZipArchive(damaged, {ZipWriterEntry::file("doc/a.txt", "text"),
                                      ZipWriterEntry::file("doc/b.txt", "text")}));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    qsizetype directory = -1;
    // Finds the occurrence numbered record, counting from 0, of the central directory header's
    // signature; two bytes written over it break that record.
    for (int n = 0; n <= record; ++n)
        directory = bytes.indexOf("PK\x01\x02", directory + 1);
    QVERIFY(directory > 0);
    QVERIFY(file.seek(directory) && file.write("XX") == 2);
    file.close();
    fixture.product.components.first()->keys["base.packages"] += ",damaged.zip";
    LogCapture &log = fixture.log;
    fixture.boxes.answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    // Copying failed, clean-up ran.
    QCOMPARE(fixture.stepStates(), QString("+-+"));
    const QString text = log.takeNew();
    // The failure line carries code 2 and the reason, after any entries unpacked before the broken
    // record.
    QVERIFY2(text.contains("   damaged.zip    :\n" + before
                           + "   failed (2). The archive's directory cannot be read.\n"),
             qPrintable(text));
    // The other archive was still unpacked.
    QVERIFY(text.contains("        bin/tool   ok.\n"));
}

void TestInstallRun::archivesAsTheirWritersCountThem_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("prefix");  // in front of the archive
    QTest::addColumn<QString>("lines");      // of the archive in the log
    QTest::addColumn<QString>("states");

    // 70000 modulo 65536 is 4464: the end record's 16-bit count wraps, yet the run reads the
    // directory for the real count and logs both.
    QTest::newRow("70,000 entries counted modulo 65,536")
        << 70000 << QByteArray()
        << "        many/69999   ok.\n   The archive's end record counts 4464 entries; its directory holds 70000.\n"
        << "+++";
    // 40 repeats of a stub in front: the archive is found behind it but holds no entries, which
    // fails the step without an invalid-archive box.
    QTest::newRow("no entries, behind a stub") << 0 << QByteArray("MZ a self-extracting stub ").repeated(40)
                                               << "   failed (2). The archive has no entries.\n"
                                               << "+-+";
}

void TestInstallRun::archivesAsTheirWritersCountThem()
{
    QFETCH(int, entries);
    QFETCH(QByteArray, prefix);
    QFETCH(QString, lines);
    QFETCH(QString, states);
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    QList<ZipWriterEntry> written;
    for (int n = 0; n < entries; ++n) {
        ZipWriterEntry entry = ZipWriterEntry::file("many/" + QByteArray::number(n), "");
        // Stored, so 70000 entries stay quick to write.
        entry.compressed = false;
        written << entry;
    }
    // No zip64 records, so the 16-bit count must wrap.
    QVERIFY(writeLaidOutZipArchive(fixture.medium.root() + "products/tool/other.zip", written,
                                   ZipLayout{ZipLayout::Zip64::None, prefix}));
    fixture.product.components.first()->keys["base.packages"] += ",other.zip";
    LogCapture &log = fixture.log;
    fixture.boxes.answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.stepStates(), states);
    QVERIFY(fixture.boxes.texts().filter("Not a valid zip file!").isEmpty());
    const QString text = log.takeNew();
    QVERIFY2(text.contains("   other.zip      :\n") && text.contains(lines), qPrintable(text.right(2000)));
    if (entries > 0) {
        QCOMPARE(fixture.boxes.texts().last(), QString("Successfully installed\nTool\n"));
        // count includes . and .., so 2 is taken off.
        QCOMPARE(QDir(fixture.target() + "/many").count() - 2, uint(entries));
    }
}

void TestInstallRun::incompleteRecordFailsTheRun_data()
{
    QTest::addColumn<QString>("folder");  // the installation directory's name
    QTest::addColumn<bool>("replaceRecord");  // a pre-installation command puts a folder in the record's place
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("states");
    QTest::addColumn<bool>("installed");

    const QString failure = QStringLiteral("Failure during installation!\nTool\n");
    // The reader would take the line for a section: nothing is installed.
    QTest::newRow("directory the record cannot hold")
        << "Prod [2]" << false << QStringList{"Begin installation?", "Write install file failed!\n", failure}
        << "+WWW+" << false;
    // The uninstall entry's line cannot be saved (nor can clean-up delete
    // the folder in the record's place); the files stay.
    QTest::newRow("entry whose save fails")
        << "target" << true << QStringList{"Begin installation?", "Failed to write to install file!", failure}
        << "+++--" << true;
}

void TestInstallRun::incompleteRecordFailsTheRun()
{
    QFETCH(QString, folder);
    QFETCH(bool, replaceRecord);
    QFETCH(QStringList, boxes);
    QFETCH(QString, states);
    QFETCH(bool, installed);
    // The uninstall entry goes to the fixture's own registry.
    RunFixture fixture;
    Product &product = fixture.product;
    fixture.addArchive("base.zip", toolEntries);
    const QString target = fixture.path(folder);
    fixture.installDirEdit.setText(target);
    // $0 is the first argument after the sh -c script, the ZRIVAR(INSTALLDIR) placeholder, which
    // the run replaces by the installation folder before running the command.
    product.externalapp_pre = replaceRecord
        ? "/bin/sh -c \"rm $0/product.zri && mkdir $0/product.zri\" ZRIVAR(INSTALLDIR)"
        : "/bin/true";
    // Gives the run an uninstall entry step, whose save fails in the second row.
    product.uninstallinfoinregistry = "uninstall/remove";
    fixture.boxes.answer(1).answer(1).answer(1);
    product.slotInitInstallation();

    const QString text = fixture.log.takeNew();
    QCOMPARE(fixture.boxes.texts(), boxes);
    QCOMPARE(fixture.stepStates(), states);
    QCOMPARE(QFileInfo::exists(target + "/bin/tool"), installed);
    // The cannot-hold line appears only in the bracket row.
    QVERIFY2(text.contains("The install file cannot hold this entry as it is:") != replaceRecord, qPrintable(text));
}

void TestInstallRun::unpackingNeedsRoomForWhatTheArchivesDeclare_data()
{
    QTest::addColumn<int>("names");       // sharing one entry of 1 MiB
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("figures");  // of the box; empty: it fits

    const qint64 mebibyte = 1 << 20;
    // 300000 bytes is under 1 MiB: the needed figure rounds up to 1 MB, the free one down to 0.
    QTest::newRow("one entry, little room") << 1 << 300000LL << "1 MB are needed, 0 MB are free.";
    // 200 names sharing one 1 MiB entry count 200 MB, since each name is unpacked as its own file.
    QTest::newRow("200 names on one entry") << 200 << 50 * mebibyte << "200 MB are needed, 50 MB are free.";
    // 20 names of 1 MiB with 21 MiB free fit.
    QTest::newRow("room enough") << 20 << 21 * mebibyte << QString();
}

void TestInstallRun::unpackingNeedsRoomForWhatTheArchivesDeclare()
{
    QFETCH(int, names);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, figures);

    RunFixture fixture;
    QList<QByteArray> entryNames;
    for (int n = 0; n < names; ++n)
        entryNames << QByteArray("data/f") + QByteArray::number(n).rightJustified(3, '0');
    const QByteArray data(1 << 20, 'z');
    QVERIFY(QDir().mkpath(fixture.medium.root() + "products/tool"));
    QVERIFY(writeSharedEntryArchive(fixture.medium.root() + "products/tool/shared.zip", data, entryNames));
    fixture.product.components.first()->keys["base.packages"] += ",shared.zip";
    // The run takes its free-space figure from ZERN_FREE_SPACE; it is unset right after the run so
    // later tests see the disk again.
    qputenv("ZERN_FREE_SPACE", QByteArray::number(freeBytes));
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();
    qunsetenv("ZERN_FREE_SPACE");

    const QString text = log.takeNew();
    if (figures.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList({"Begin installation?", "Successfully installed\nTool\n"}));
        QCOMPARE(QDir(fixture.target() + "/data").entryList(QDir::Files).size(), names);
        QCOMPARE(readFile(fixture.target() + "/data/f007"), data);
        return;
    }
    // The step fails before anything is unpacked.
    QCOMPARE(boxes.shown().size(), 4);
    const QString box = boxes.shown()[1].text;
    QVERIFY2(box.startsWith("Not enough free space on /") && box.endsWith(" for the files: " + figures + "\n"),
             qPrintable(box));
    // The refusal box carries the error icon 3.
    QCOMPARE(boxes.shown()[1].icon, 3);
    QCOMPARE(boxes.shown()[2].text, QString("Copy files failed!\n"));
    QCOMPARE(fixture.stepStates(), QString("+-+"));
    QVERIFY(text.contains("------------ Copy files "));
    QVERIFY(text.contains(box));
    // No archive line and no entry: the check comes before unpacking starts.
    QVERIFY(!text.contains("shared.zip      :"));
    QVERIFY(!text.contains("data/f000"));
    QVERIFY(!QFileInfo::exists(fixture.target()));
}

void TestInstallRun::declaredSizesCannotFoolTheCheck_data()
{
    QTest::addColumn<QList<quint64>>("declared");
    QTest::addColumn<QString>("figures");

    const quint64 half = quint64(1) << 63;
    // The sum stops at the largest figure: 2^64 bytes, rounded up to MB.
    QTest::newRow("two sizes whose sum wraps to 0") << QList<quint64>{half, half}
                                                    << "17592186044416 MB are needed, 1024 MB are free.";
    // 2^63 + 2^63 + 100 + 5 wraps as well; this sum also stops at 2^64 bytes, 17592186044416 MB.
    QTest::newRow("sizes whose sum wraps to little") << QList<quint64>{half, half + 100, 5}
                                                     << "17592186044416 MB are needed, 1024 MB are free.";
    // 2^50 + 5 bytes is 2^30 MB and a part, rounded up to 1073741825 MB; 2^30 free bytes read 1024
    // MB.
    QTest::newRow("one entry larger than any disk") << QList<quint64>{quint64(1) << 50, 5}
                                                    << "1073741825 MB are needed, 1024 MB are free.";
}

void TestInstallRun::declaredSizesCannotFoolTheCheck()
{
    QFETCH(QList<quint64>, declared);
    QFETCH(QString, figures);

    RunFixture fixture;
    QVERIFY(QDir().mkpath(fixture.medium.root() + "products/tool"));
    QVERIFY(writeOverdeclaredArchive(fixture.medium.root() + "products/tool/big.zip", declared));
    fixture.product.components.first()->keys["base.packages"] += ",big.zip";
    // 1 GiB free, far less than any declared total.
    qputenv("ZERN_FREE_SPACE", QByteArray::number(qint64(1) << 30));
    fixture.boxes.answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();
    qunsetenv("ZERN_FREE_SPACE");

    // Refused before anything is unpacked.
    QCOMPARE(fixture.boxes.shown().size(), 4);
    const QString box = fixture.boxes.shown()[1].text;
    QVERIFY2(box.startsWith("Not enough free space on /") && box.endsWith(" for the files: " + figures + "\n"),
             qPrintable(box));
    QVERIFY(!QFileInfo::exists(fixture.target() + "/big"));
}

void TestInstallRun::reinstallNeedsRoomOnlyForWhatGrows_data()
{
    QTest::addColumn<QString>("installed");  // how each of the files already in the target was made
    QTest::addColumn<int>("installedSize");  // of each of them
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<qint64>("grownBytes");      // what the run adds when it is over; -1: it fits
    QTest::addColumn<qint64>("replacedInFlight");  // what each replacement being written holds on top

    const int kibibyte = 1 << 10;
    // Just less room than the 1,000 files of 16 KiB the archive declares:
    // more files than can be unpacked at once on any machine.
    const qint64 justBelow = 16000LL * kibibyte - 4096;
    // Files of the same size in place: nothing grows, so the run fits though free space is below
    // the archive's total.
    QTest::newRow("the same files once more") << "written" << 16 * kibibyte << justBelow << -1LL << 0LL;
    // Larger files in place shrink: nothing grows.
    QTest::newRow("files in place of larger ones") << "written" << 32 * kibibyte << justBelow << -1LL << 0LL;
    // 12 KiB files replaced by 16 KiB ones grow by 4 KiB each, 4000 KiB in all; each replacement
    // in flight also holds its 12 KiB of old blocks, with 3.5 MiB free.
    QTest::newRow("each file grows by a quarter")
        << "written" << 12 * kibibyte << 7LL * kibibyte * kibibyte / 2 << 4000LL * kibibyte << 12LL * kibibyte;
    // Replacing these gives no blocks back: the first holds none, the
    // second name of the other keeps its blocks.
    QTest::newRow("sparse files of the same size")
        << "sparse" << 16 * kibibyte << justBelow << 16000LL * kibibyte << 0LL;
    QTest::newRow("the same files with a second name")
        << "second name" << 16 * kibibyte << justBelow << 16000LL * kibibyte << 0LL;
}

void TestInstallRun::reinstallNeedsRoomOnlyForWhatGrows()
{
    QFETCH(QString, installed);
    QFETCH(int, installedSize);
    QFETCH(qint64, freeBytes);
    QFETCH(qint64, grownBytes);
    QFETCH(qint64, replacedInFlight);

    RunFixture fixture;
    constexpr int files = 1000;
    QList<ZipEntry> entries;
    const QByteArray data(16 << 10, 'z');
    for (int n = 0; n < files; ++n)
        entries << ZipEntry{"data/f" + QString::number(n), data};
    fixture.addArchive("base.zip", entries);
    // What an earlier installation left.
    const QString target = fixture.target();
    for (int n = 0; n < files; ++n) {
        const QString file = target + "/data/f" + QString::number(n);
        // A sparse file: sized without data, so it holds no blocks to give back.
        writeFile(file, installed == "sparse" ? QByteArray() : QByteArray(installedSize, 'o'));
        if (installed == "sparse")
            QVERIFY(QFile::resize(file, installedSize));
        if (installed == "second name")
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + ".2").constData()), 0);
    }
    const QByteArray before = readFile(target + "/data/f7");
    qputenv("ZERN_FREE_SPACE", QByteArray::number(freeBytes));
    fixture.boxes.answer(1).answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();
    qunsetenv("ZERN_FREE_SPACE");

    const QStringList boxes = fixture.boxes.texts();
    if (grownBytes < 0) {
        QCOMPARE(boxes.last(), QString("Successfully installed\nTool\n"));
        QCOMPARE(readFile(target + "/data/f7"), data);
        return;
    }
    // While the files are unpacked several at once, each replacement being
    // written holds its new blocks beside the old ones.
    const qint64 mebibyte = 1 << 20;
    // The full growth, plus one replacement's old size for each entry unpacked at once, at most
    // all 1000.
    const qint64 needed = grownBytes + qMin(files, UnzipRun::entriesAtOnce()) * replacedInFlight;
    // needed rounds up to whole MB, free rounds down.
    const QString figures = QString("%1 MB are needed, %2 MB are free.")
                                .arg((needed + mebibyte - 1) / mebibyte)
                                .arg(freeBytes / mebibyte);
    QVERIFY2(boxes.filter(" for the files: " + figures + "\n").size() == 1,
             qPrintable(figures + " | " + boxes.join('|')));
    // A refused run leaves the old file as it was.
    QCOMPARE(readFile(target + "/data/f7"), before);
}

void TestInstallRun::unpackingNeedsWholeBlocksAndWholeReplacements_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("installedSize");  // of each file already in the target; 0: none there
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("figures");

    const int mebibyte = 1 << 20;
    // 100 bytes fill one block of 4 KiB: 1,000 of them take almost 4 MiB.
    QTest::newRow("1,000 files of 100 bytes") << 1000 << 100 << 0 << 2LL * mebibyte
                                              << "4 MB are needed, 2 MB are free.";
    // The old file stands until the new one is whole.
    QTest::newRow("a 7 MiB file over a 7 MiB file")
        << 1 << 7 * mebibyte << 7 * mebibyte << 5LL * mebibyte << "7 MB are needed, 5 MB are free.";
}

void TestInstallRun::unpackingNeedsWholeBlocksAndWholeReplacements()
{
    QFETCH(int, files);
    QFETCH(int, fileSize);
    QFETCH(int, installedSize);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, figures);

    RunFixture fixture;
    quint64 realFree = 0;
    quint64 blockBytes = 0;
    QString root;
    // Asks the disk holding the target for its block size.
    QVERIFY(freeDiskBytes(fixture.target(), realFree, root, &blockBytes));
    if (blockBytes != 4096)
        QSKIP("The figures are those of a file system with blocks of 4 KiB.");
    QList<ZipEntry> entries;
    const QByteArray data(fileSize, 'z');
    for (int n = 0; n < files; ++n)
        entries << ZipEntry{"data/f" + QString::number(n), data};
    fixture.addArchive("base.zip", entries);
    const QString target = fixture.target();
    const QByteArray before(installedSize, 'o');
    if (installedSize > 0) {
        for (int n = 0; n < files; ++n)
            writeFile(target + "/data/f" + QString::number(n), before);
    }
    qputenv("ZERN_FREE_SPACE", QByteArray::number(freeBytes));
    fixture.boxes.answer(1).answer(1).answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();
    qunsetenv("ZERN_FREE_SPACE");

    // Refused before anything is unpacked.
    const QStringList boxes = fixture.boxes.texts();
    const QStringList refusals = boxes.filter(" for the files: ");
    QVERIFY2(refusals.size() == 1 && refusals[0].startsWith("Not enough free space on /")
                 && refusals[0].endsWith(" for the files: " + figures + "\n"),
             qPrintable(boxes.join('|')));
    // The refusal is followed directly by the step's failure box.
    QCOMPARE(boxes.value(boxes.indexOf(refusals[0]) + 1), QString("Copy files failed!\n"));
    // Old files stay; with none installed, no file was made.
    QCOMPARE(QFileInfo::exists(target + "/data/f0"), installedSize > 0);
    if (installedSize > 0)
        QCOMPARE(readFile(target + "/data/f0"), before);
}

void TestInstallRun::repairOverUnchangedFilesFitsWhereItsChangesFit()
{
    RunFixture fixture;
    const int mebibyte = 1 << 20;
    const QByteArray data(7 * mebibyte, 'z');
    const QDateTime entryTime(QDate(2009, 4, 5), QTime(6, 7, 8), Qt::LocalTime);
    fixture.addArchive("base.zip", {{"data/big", data, entryTime}});
    // As the last run left it: the entry's data and time.
    const QString file = fixture.target() + "/data/big";
    writeFile(file, data);
    {
        QFile old(file);
        // Same data and modification time as the entry: the run takes the file as unchanged.
        QVERIFY(old.open(QIODevice::ReadWrite) && old.setFileTime(entryTime, QFileDevice::FileModificationTime));
    }
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    // 4 MiB free, less than the 7 MiB file, yet nothing needs room.
    qputenv("ZERN_FREE_SPACE", QByteArray::number(4 * mebibyte));
    fixture.boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();
    qunsetenv("ZERN_FREE_SPACE");

    const QStringList boxes = fixture.boxes.texts();
    QVERIFY2(boxes.filter(" for the files: ").isEmpty(), qPrintable(boxes.join('|')));
    QCOMPARE(boxes.last(), QString("Successfully installed\nTool\n"));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);  // kept, not written again
    QCOMPARE(readFile(file), data);
}

void TestInstallRun::entryLinesTellWhyAnEntryFailed()
{
    RunFixture fixture;
    // Names with a newline, a ".." part, and a file below another file, between two good entries.
    fixture.addArchive("base.zip", {{"bin/tool", "#!tool\n"},
                                    {"evil\n        forged.txt   ok.", "a newline in a name"},
                                    {"../escape.txt", "out"},
                                    {"bin/tool/inner.txt", "below a file"},
                                    {"doc/readme.txt", "read me\n"}});
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1).answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(boxes.texts(), QStringList({"Begin installation?", "Copy files failed!\n",
                                         "Failure during installation!\nTool\n"}));
    const QString text = log.takeNew();
    // The newline shows as \x0A, so the name stays on its own line, and the real result follows
    // its forged one.
    QVERIFY2(text.contains("   base.zip       :\n"
                           "        bin/tool   ok.\n"
                           "        evil\\x0A        forged.txt   ok.   ok.\n"
                           "        ../escape.txt   failed (3). The name is refused: it is absolute, has a drive letter"
                           " or a \"..\" part.\n"
                           "        bin/tool/inner.txt   failed (3). A file is in the way of the folder \"bin/tool\".\n"
                           "        doc/readme.txt   ok.\n"),
             qPrintable(text));
    // No name can write a line of its own.
    QVERIFY(!text.contains("\n        forged.txt"));
}

void TestInstallRun::archiveLineShowsTheNameAsItIs()
{
    RunFixture fixture;
    fixture.addArchive("base.zip", {{"bin/tool", "#!tool\n"}});
    // U+202E turns text direction around; the log shows it and the newline escaped.
    fixture.addArchive("a\u202Epiz.exe\n   forged.zip", {{"doc/readme.txt", "read me\n"}});
    fixture.boxes.answer(1).answer(1);
    fixture.product.slotInitInstallation();

    QCOMPARE(fixture.boxes.texts(), QStringList({"Begin installation?", "Successfully installed\nTool\n"}));
    const QString text = fixture.log.takeNew();
    // The archive's name is shown in full even past its column.
    QVERIFY2(text.contains("\n   a\\u202Epiz.exe\\x0A   forged.zip:\n        doc/readme.txt   ok.\n"),
             qPrintable(text));
    QVERIFY(!text.contains("\n   forged.zip"));
}

void TestInstallRun::fieldWithoutFullPathInstallsNothing_data()
{
    QTest::addColumn<QString>("field");  // no text: the product has no field
    QTest::addColumn<QString>("logged");

    QTest::newRow("empty") << "" << " Installation dir.:\n";
    QTest::newRow("blanks only") << "   " << " Installation dir.:   \n";
    QTest::newRow("relative") << "apps/Tool" << " Installation dir.:apps/Tool\n";
    QTest::newRow("no field") << QString() << " Installation dir.:\n";
}

// Whatever the page let through, the run never unpacks into the working
// directory.
void TestInstallRun::fieldWithoutFullPathInstallsNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, logged);
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    fixture.product.show_overwritedirmsg = "0";
    if (field.isNull())
        fixture.product.setInstallDirEdit(nullptr);
    else
        fixture.installDirEdit.setText(field);
    QTemporaryDir work;
    const QString started = QDir::currentPath();
    // Runs from an empty temporary folder, so anything written relative to the working directory
    // shows up there.
    QVERIFY(QDir::setCurrent(work.path()));
    fixture.boxes.answer(1).answer(1);
    fixture.product.slotInitInstallation();
    // The working directory is restored before any check can end the test.
    QVERIFY(QDir::setCurrent(started));

    QCOMPARE(fixture.boxes.texts(), QStringList({"Begin installation?", "Failure during installation!\nTool\n"}));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Preparation failed; neither copying nor clean-up started.
    QCOMPARE(fixture.stepStates(), QString("-WW"));
    const QString text = fixture.log.takeNew();
    // Preparation's frame has 29 dashes for its 11-letter title, 40 minus 11; the logged field is
    // followed by the reason.
    QVERIFY2(text.contains("------------ Preparation " + QString(29, '-') + " 13:24:05\n" + logged
                           + "   -is not a full path\n\n------------ Finished: failed"),
             qPrintable(text));
    QVERIFY(!text.contains("------------ Copy files "));
}

void TestInstallRun::rootRunWorksInTheFoldersItJudged_data()
{
    // "shared" is root's sticky folder open to all, as /tmp; the product
    // goes to "shared/newdir/target", or to the fixture's target.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("why"); // the end of the reason in the log and a box

    QTest::newRow("a parent made by another user after the check")
        << "parent made" << "/shared/newdir\" belongs to another user (nobody)";
    QTest::newRow("the made folder swapped for a link before the copy")
        << "swapped" << "/target/\" is no longer the folder that was prepared";
    QTest::newRow("another user's folder inside") << "other's bin" << "/target/bin\" belongs to another user (nobody)";
    QTest::newRow("root's folder inside writable by others") << "open bin" << "/target/bin\" is writable by other users";
}

void TestInstallRun::rootRunWorksInTheFoldersItJudged()
{
    QFETCH(QString, layout);
    QFETCH(QString, why);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    RunFixture fixture;
    fixture.addArchive("base.zip", toolEntries);
    const QString shared = fixture.path("shared");
    const QString outside = fixture.path("outside");
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(outside));
    // Mode 01777: sticky and writable by everyone, as /tmp.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    QString target = fixture.target();
    if (layout == "parent made")
        target = shared + "/newdir/target";
    // Both bin rows make the folder inside the target before the run.
    if (layout.endsWith("bin")) {
        QVERIFY(QDir().mkpath(target + "/bin"));
        if (layout == "other's bin")
            giveToAnotherUser(target + "/bin", 0755);
        else
            QVERIFY(::chmod(QFile::encodeName(target + "/bin").constData(), 0777) == 0);
    }
    fixture.installDirEdit.setText(target);
    fixture.product.show_overwritedirmsg = "0";
    fixture.product.nofileinusecheck = "1";
    // Another user acts at the moment the run has judged the path and is
    // about to use it: as the folder is found missing, or as the copy begins.
    bool acted = false;
    // logLines hands over each log text as it is written; the handler acts once, at the first text
    // that marks the chosen moment.
    const auto connection = QObject::connect(logLines(), &LogLines::handedOver, [&](const QString &text) {
        if (acted)
            return;
        if (layout == "parent made" && text.contains("does not exist")) {
            acted = true;
            QVERIFY(QDir().mkpath(shared + "/newdir"));
            giveToAnotherUser(shared + "/newdir", 0777);
        } else if (layout == "swapped" && text.contains("Copy files")) {
            acted = true;
            // The prepared target is renamed away and a link to outside put at its name.
            QVERIFY(QDir(fixture.path(".")).rename("target", "moved"));
            QVERIFY(QFile::link(outside, target));
        }
    });
    ScriptedBoxes &boxes = fixture.boxes;
    // Five OK answers, enough for any boxes on the way to the failure box.
    for (int box = 0; box < 5; ++box)
        boxes.answer(1);
    fixture.product.slotInitInstallation();
    // Disconnected so the handler, which captures locals, cannot run after the test returns.
    QObject::disconnect(connection);

    if (layout == "parent made" || layout == "swapped")
        QVERIFY(acted);
    const QString text = fixture.log.takeNew();
    QVERIFY2(text.contains(why), qPrintable(text));
    const QStringList shown = boxes.texts();
    // Folders inside fail their entries, with the reason in their lines.
    if (!layout.endsWith("bin"))
        QVERIFY2(shown.join("|").contains(why), qPrintable(shown.join("|")));
    QVERIFY(!shown.contains("Successfully installed\nTool\n"));
    QVERIFY(shown.contains("Failure during installation!\nTool\n"));
    // Nothing of root's landed where another user could change it, or
    // outside the folder that was judged.
    QVERIFY(QDir(outside).isEmpty());
    // Nothing was made in the folder another user created.
    QVERIFY(!QFileInfo::exists(shared + "/newdir/target"));
    // The program file was not written into a folder another user owns or can write.
    QVERIFY(!QFileInfo::exists(target + "/bin/tool"));
}

QTEST_MAIN(TestInstallRun)
#include "tst_installrun.moc"
