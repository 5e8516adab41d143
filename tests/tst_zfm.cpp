/*
 * Exercises ZFM against real directory trees: classifying a target (lite, standalone), reading
 * installed levels, logging a version check, finding marker files, preparing installs and
 * hotfixes, and committing the version-control file. Each test lays out a tree under the install
 * directory with layOutTree; going by the rows, a trailing slash makes a folder, "=" gives a file
 * its content and "->" makes a symbolic link. It then runs a ZFM built for a platform name and
 * compares the return value, the resulting tree, the version-control file's text, the scripted
 * boxes and the captured log. init and cleanup bracket every test function and every data row, so
 * no state carries over.
 */
#include "engine/addin.h"
#include "engine/specialcheck.h"
#include "engine/versioncontrolfile.h"
#include "engine/zfm.h"
#include "foundation/clock.h"
#include "foundation/installerglobals.h"
#include "tests/support/addintrees.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"

#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// Release 18, service pack 2, no hotfix given.
static const QString specialCheckText = QStringLiteral("merix_addin_lite,check.exe,18,2,3,,0");
// Parsed once and shared by most tests; its sixth comma field (index 5) is the hotfix, which is
// empty here.
static const SpecialCheck specialCheck = SpecialCheck::parse(specialCheckText);
// The fixed clock's time (see init) in the form ZFM writes into version-control entries, so the
// expected file texts can contain it.
static const QString now = QStringLiteral("2011-September-20 (Tuesday) * 13:04:05");
// Layout entry that creates the version-control file with an [inst] section; rows append "name =
// GA,SP,HF,stamp,stamp|" entries to it.
static const QString vcf = QStringLiteral("ZFM_VersionControl.txt=[inst]|");

// Each data row gets a fresh medium, an emptied install directory and a fixed clock from init.
class TestZFM : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void installationKinds_data();
    void installationKinds();
    void installedLevels_data();
    void installedLevels();
    void versionCheckLog_data();
    void versionCheckLog();
    void platforms();
    void markerFile_data();
    void markerFile();

    void prepareInstall_data();
    void prepareInstall();
    void prepareInstallStaysInside_data();
    void prepareInstallStaysInside();
    void prepareHotfix_data();
    void prepareHotfix();
    void commitWithoutNewLevel();

private:
    // Ends in a slash, so relative paths and file names are appended directly, as in installDir()
    // + "setup".
    QString installDir() const { return root.path() + QStringLiteral("/inst/"); }
    QString fileText() const { return QString::fromLatin1(readFile(installDir() + versionControlFileName)); }
    // Turns "%D" in expected log lines into the install directory, e.g. "  Successfully removed:
    // %Dsetup/intel_a_SP0\n" becomes the full path under root.
    QString expanded(QString text) const { return text.replace(QStringLiteral("%D"), installDir()); }
    void checkTree(const QStringList &present, const QStringList &absent) const;

    // Owned here: created in init, deleted and reset in cleanup.
    TestMedium *medium = nullptr;
    // One temporary directory for the whole test object; init empties it before every row.
    QTemporaryDir root;
};

void TestZFM::init()
{
    medium = new TestMedium;
    mediaRoot = medium->root();
    // Installs the medium's check.exe; going by the rows, the levels it reports follow the tree's
    // media/intel_a/levels file, e.g. "ga=19|spk=3|" gives GA 19 and SP 3.
    writeCheckCommand(*medium, QStringLiteral("check.exe"), levelsFileCheckBody());
    // removeRecursively deletes root itself too; the mkpath below recreates both root and inst/,
    // so each row starts from an empty tree.
    QVERIFY(QDir(root.path()).removeRecursively());
    QVERIFY(QDir().mkpath(installDir()));
    // Makes every stamp ZFM writes equal `now`, and names derived from the time predictable, such
    // as the renamed folder "intel_a-13-04-05" in the hotfix rows.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 4, 5)));
}

// Undoes init in reverse: the clock is released, the medium deleted and the global mediaRoot
// cleared so no later test sees a dangling medium.
void TestZFM::cleanup()
{
    Clock::release();
    delete medium;
    medium = nullptr;
    mediaRoot.clear();
}

// QFileInfo::exists follows links, so a link whose target is gone would count as missing; the
// isSymLink test makes such a link count as present, and for an absent path both tests must fail.
// Paths may reach outside with "../".
void TestZFM::checkTree(const QStringList &present, const QStringList &absent) const
{
    for (const QString &path : present)
        QVERIFY2(QFileInfo::exists(installDir() + path) || QFileInfo(installDir() + path).isSymLink(),
                 qPrintable(path + " is missing"));
    for (const QString &path : absent)
        QVERIFY2(!QFileInfo::exists(installDir() + path) && !QFileInfo(installDir() + path).isSymLink(),
                 qPrintable(path + " is still there"));
}

// Lite means the platform directory exists without media; standalone needs the platform directory,
// media and the marker, whose name is matched in any case; without intel_a neither holds.
void TestZFM::installationKinds_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<bool>("lite");
    QTest::addColumn<bool>("standalone");
    const QString marker = QStringLiteral("ZERN_Form_Modeler_Standalone.1.0.txt=x");
    QTest::newRow("empty") << QStringList() << false << false;
    QTest::newRow("platform directory") << QStringList{"intel_a/"} << true << false;
    QTest::newRow("with media") << QStringList{"intel_a/", "media/"} << false << false;
    QTest::newRow("standalone") << QStringList{"intel_a/", "media/", marker} << false << true;
    QTest::newRow("marker in any case") << QStringList{"intel_a/", "media/", "zern_form_modeler_standalone.1.0.TXT=x"}
                                        << false << true;
    QTest::newRow("no platform directory") << QStringList{"media/", marker} << false << false;
}

void TestZFM::installationKinds()
{
    QFETCH(QStringList, layout);
    QFETCH(bool, lite);
    QFETCH(bool, standalone);
    layOutTree(installDir(), layout);
    LogCapture log;
    // "win32" uses intel_a as its platform directory, as the expected log lines show.
    ZFM zfm(QStringLiteral("win32"));
    QCOMPARE(zfm.TargetIsAddInLite(installDir()), lite);
    QCOMPARE(zfm.HotfixTargetIsStandAlone(installDir()), standalone);
    // Without intel_a both calls log exactly these two lines, in call order; takeNew returns
    // everything logged since the capture started.
    if (!layout.contains(QStringLiteral("intel_a/")))
        QCOMPARE(log.takeNew(), QStringLiteral("[TargetIsAddInLite] ZFMPlatformDir does not exist! intel_a\n"
                                               "[HotfixTargetIsStandAlone] ZFMPlatformDir does not exist! intel_a\n"));
}

// Covers the string form (readInstalledVersion) and the integer form (installedVersion) of the
// same lookup. Without a version-control file the string form still succeeds with "0" levels and
// the platform directory's modification time, while the integer form fails with -1 levels.
void TestZFM::installedLevels_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("texts");  // GA, SP, HF, time of readInstalledVersion
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QList<int>>("levels");  // GA, SP, HF of installedVersion
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("logPart");

    QTest::newRow("no version-control file")
        << QStringList{"intel_a/"} << true << QStringList{"0", "0", "0", "<mtime>"} << false << QList<int>{-1, -1, -1}
        << "" << "  No ZFM VersionControlFile found.\n";
    QTest::newRow("levels of the file")
        << QStringList{"intel_a/", vcf + "intel_a = 18,2,1,s1,s2|"} << true << QStringList{"18", "2", "1", "s1"}
        << true << QList<int>{18, 2, 1} << "s1"
        << "\nPreviously installed ZFM version:  GA: 18  SP: 2  HF: 1\n  ZFM Version: ok  (18, 2, 1).\n";
    QTest::newRow("standalone asks its check command")
        << QStringList{"intel_a/", "media/intel_a/levels=ga=19|spk=3|", vcf + "intel_a = 18,2,1,s1,s2|"} << true
        << QStringList{"19", "3", "1", "s1"} << true << QList<int>{19, 3, 1} << "s1"
        << "  ZFM Version: ok  (19, 3, 1).\n";
    QTest::newRow("standalone whose command reads nothing")
        << QStringList{"intel_a/", "media/intel_a/levels=exit 100|", vcf + "intel_a = 18,2,1,s1,s2|"} << true
        << QStringList{"-1", "-1", "1", "s1"} << true << QList<int>{-1, -1, 1} << "s1" << "ok (100)";
    QTest::newRow("empty entry")
        << QStringList{"intel_a/", vcf + "win_b64 = 18,2,1,s1,s2|"} << false << QStringList{"0", "0", "0", ""} << false
        << QList<int>{0, 0, 0} << "" << "\nActive product entry is empty!\n";
    QTest::newRow("no platform directory")
        << QStringList{vcf + "intel_a = 18,2,1,s1,s2|"} << false << QStringList{"0", "0", "0", ""} << false
        << QList<int>{0, 0, 0} << "" << "ZFMPlatformDir does not exist! intel_a\n";
}

void TestZFM::installedLevels()
{
    QFETCH(QStringList, layout);
    QFETCH(bool, read);
    QFETCH(QStringList, texts);
    QFETCH(bool, installed);
    QFETCH(QList<int>, levels);
    QFETCH(QString, time);
    QFETCH(QString, logPart);
    layOutTree(installDir(), layout);
    // The modification time can only be known once the tree exists, so "<mtime>" in the row is
    // filled in here.
    if (texts.at(3) == QLatin1String("<mtime>"))
        texts[3] = formatTimestamp(QFileInfo(installDir() + QStringLiteral("intel_a")).lastModified());

    LogCapture log;
    ZFM zfm(QStringLiteral("win32"));
    // load() is expected to succeed even when the tree has no version-control file, as in the
    // first row.
    CVersionControlFile file(installDir());
    QVERIFY(file.load());
    QString ga, sp, hf, stamp;
    QCOMPARE(zfm.readInstalledVersion(installDir(), &file, specialCheck, ga, sp, hf, stamp), read);
    QCOMPARE(QStringList({ga, sp, hf, stamp}), texts);

    int GA = 0, SP = 0, HF = 0;
    // Preset to a value no row expects, so the comparison proves installedVersion writes it, even
    // to an empty string in the failing rows.
    QString installedTime = QStringLiteral("before");
    QCOMPARE(zfm.installedVersion(installDir(), specialCheck, GA, SP, HF, installedTime), installed);
    QCOMPARE(QList<int>({GA, SP, HF}), levels);
    QCOMPARE(installedTime, time);
    const QString text = log.takeNew();
    QVERIFY2(text.contains(logPart), qPrintable(text));
}

// The installed entry is always 18,2,0; the first check's empty hotfix field counts as 0 and so
// matches, the second's hotfix 1 does not.
void TestZFM::versionCheckLog_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("same");
    QTest::newRow("same level, empty hotfix field") << "18,2,0,s1,s2" << specialCheckText << true;
    QTest::newRow("newer hotfix") << "18,2,0,s1,s2" << "zfm_hotfix,check.exe,18,2,3,1,0" << false;
}


void TestZFM::versionCheckLog()
{
    QFETCH(QString, entry);
    QFETCH(QString, check);
    QFETCH(bool, same);
    layOutTree(installDir(), {"intel_a/", vcf + "intel_a = " + entry + "|"});
    LogCapture log;
    int GA = 0, SP = 0, HF = 0;
    QString time;
    // The outputs are the installed levels (18, 2, 0), not those of the check.
    QVERIFY(ZFM(QStringLiteral("win32")).versionCheck(SpecialCheck::parse(check), installDir(), GA, SP, HF, time));
    QCOMPARE(QList<int>({GA, SP, HF}), QList<int>({18, 2, 0}));
    const QString text = log.takeNew();
    QVERIFY(text.startsWith(QStringLiteral("  ZFM Version Check in: ") + installDir() + QStringLiteral("\n")));
    QVERIFY(text.contains(QStringLiteral("  Current ZFM version:   GA: 18   SP: 2  HF: 0\n")));
    // Worked example: specialCheckText has an empty field 5, so the expected line ends "HF: 0";
    // "zfm_hotfix,check.exe,18,2,3,1,0" gives "HF: 1".
    const QString hotfix = valueField(check, 5).isEmpty() ? QStringLiteral("0") : valueField(check, 5);
    QVERIFY2(text.contains(QStringLiteral("  About to install ZFM:   GA: 18   SP: 2  HF: ") + hotfix + "\n"),
             qPrintable(text));
    // The "same installation level" line is the last one logged only when the levels match.
    QCOMPARE(text.endsWith(QStringLiteral("  Found the same installation level. \"intel_a\"\n")), same);

    // Nothing installed there: the check says so.
    int level = 0;
    // A directory that does not exist; the same variable takes all three outputs since only the
    // result and the log are checked.
    QVERIFY(!ZFM(QStringLiteral("win32"))
                 .versionCheck(SpecialCheck::parse(check), root.path() + "/none/", level, level, level, time));
    QVERIFY(log.takeNew().endsWith(QStringLiteral("  No previously installed ZFM found.\n")));
}

// "hpux" reads the hpux_b entry; a name the class does not know fails both lookups and logs
// "unknown OS" instead of a directory.
void TestZFM::platforms()
{
    layOutTree(installDir(), {"hpux_b/", vcf + "hpux_b = 18,2,1,s1,s2|"});
    LogCapture log;
    int GA = 0, SP = 0, HF = 0;
    QString time;
    QVERIFY(ZFM(QStringLiteral("hpux")).installedVersion(installDir(), specialCheck, GA, SP, HF, time));
    QCOMPARE(QList<int>({GA, SP, HF}), QList<int>({18, 2, 1}));
    // Drops the hpux run's log so the checks below see only the unknown platform's lines.
    log.takeNew();

    ZFM unknown(QStringLiteral("solaris"));
    QVERIFY(!unknown.TargetIsAddInLite(installDir()));
    QVERIFY(!unknown.installedVersion(installDir(), specialCheck, GA, SP, HF, time));
    const QString text = log.takeNew();
    QVERIFY(text.contains(QStringLiteral("[TargetIsAddInLite] ZFMPlatformDir does not exist! ZFM: unknown OS\n")));
    QVERIFY(text.contains(QStringLiteral("ZFMPlatformDir does not exist! ZFM: unknown OS\n")));
}

// "readme.txt" and "ZERN_Form_Modeler_1.txt" must not count as markers; a folder with a marker's
// name must not either.
void TestZFM::markerFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("marker");
    QTest::newRow("none") << QStringList{"readme.txt=x", "ZERN_Form_Modeler_1.txt=x"} << "";
    // In case-sensitive order "B" sorts before "a", so the B file is the first match in that
    // order; a case-insensitive sort would put the a file first.
    QTest::newRow("case-sensitive order")
        << QStringList{"ZERN_Form_Modeler_a.1.2.txt=x", "ZERN_Form_Modeler_B.1.2.txt=x"}
        << "ZERN_Form_Modeler_B.1.2.txt";
    QTest::newRow("pattern in any case") << QStringList{"ZERN_FORM_MODELER_x.1.2.TXT=x"} << "ZERN_FORM_MODELER_x.1.2.TXT";
    QTest::newRow("folders are no markers") << QStringList{"ZERN_Form_Modeler_a.1.2.txt/"} << "";
}

void TestZFM::markerFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, marker);
    layOutTree(installDir(), files);
    // Preset so the first row proves that finding no marker clears the name.
    QString name = QStringLiteral("before");
    ZFM::markerFile(installDir(), name);
    QCOMPARE(name, marker);
    // The same variable, now holding the row's marker, must come back empty for a directory that
    // does not exist.
    ZFM::markerFile(root.path() + QStringLiteral("/missing"), name);
    QCOMPARE(name, QString());
}

void TestZFM::prepareInstall_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("file");  // empty: as it was
    QTest::addColumn<QStringList>("logParts");

    // The installed level is SP 1, plus an older hotfix entry; the check parsed from
    // specialCheckText asks for 18,2.
    const QString installed = vcf + QStringLiteral("intel_a = 18,1,0,old,older|intel_a_R18_SP0_HF0 = 18,0,0,a,b|");
    // After an update the old intel_a entry becomes intel_a_SP1 with its stamps shifted (first
    // stamp `now`, second the old first), the new intel_a entry carries `now` twice, and the
    // R18_SP0_HF0 entry is gone.
    const QString updated = QStringLiteral("[inst]\r\nintel_a = 18,2,0,%1,%1\r\nintel_a_SP1 = 18,1,0,%1,old\r\n").arg(now);

    // intel_a and media move into setup/ as _SP1 backups, replacing the stale contents of the old
    // intel_a_SP1; the row expects SP0, SP19 and media_SP7 backups removed while intel_a_SP20
    // stays.
    QTest::newRow("update with media")
        << QStringList{"intel_a/bin.dll=x", "media/intel_a/levels=ga=18|spk=1|", installed, "setup/intel_a_SP0/f=x",
                       "setup/intel_a_SP1/stale=x", "setup/intel_a_SP19/", "setup/intel_a_SP20/", "setup/media_SP0/",
                       "setup/media_SP7/f=x"}
        << true
        << QStringList{"setup/intel_a_SP1/bin.dll", "setup/media_SP1/intel_a/levels", "setup/intel_a_SP20"}
        << QStringList{"intel_a", "media", "setup/intel_a_SP0", "setup/intel_a_SP19", "setup/intel_a_SP1/stale",
                       "setup/media_SP0", "setup/media_SP7"}
        << updated
        << QStringList{"  Successfully removed: %Dsetup/intel_a_SP0\n", "  Successfully removed: %Dsetup/media_SP7\n",
                       "  Backup created: %Dsetup/intel_a_SP1\n", "  Backup created: %Dsetup/media_SP1\n"};
    // media_SP1 is a link that cannot be removed, so it is renamed to the first free ".bakN"
    // (.bak1 is taken, hence .bak2) and the run goes on; the linked files outside stay.
    QTest::newRow("media backup that resists is put aside")
        << QStringList{"intel_a/", "media/intel_a/levels=ga=18|spk=1|", installed, "../elsewhere/keep=x",
                       "setup/media_SP1->../elsewhere", "setup/media_SP1.bak1/"}
        << true << QStringList{"setup/media_SP1.bak2/keep", "setup/media_SP1/intel_a/levels", "../elsewhere/keep"}
        << QStringList{"media"} << updated
        << QStringList{"  Remove directory failed! %Dsetup/media_SP1\n  Directory in use? (3b)\n",
                       "  Successfully renamed backup directory to: media_SP1.bak2\n"};
    // A platform backup that cannot be removed stops the run: nothing moves and the file keeps its
    // text.
    QTest::newRow("platform backup that resists")
        << QStringList{"intel_a/", "media/intel_a/levels=ga=18|spk=1|", installed, "../elsewhere/keep=x",
                       "setup/intel_a_SP0->../elsewhere", "setup/media_SP0/"}
        << false << QStringList{"intel_a", "media", "setup/intel_a_SP0", "setup/media_SP0"} << QStringList() << ""
        << QStringList{"  Remove directory failed! %Dsetup/intel_a_SP0\n  Directory in use? (3a)\n"};
    // An empty tree: no setup/ is made and the file gets only the new intel_a entry.
    QTest::newRow("first installation")
        << QStringList() << true << QStringList() << QStringList{"setup"}
        << QStringLiteral("[inst]\r\nintel_a = 18,2,0,%1,%1\r\n").arg(now) << QStringList();
    QTest::newRow("without media")
        << QStringList{"intel_a/", installed} << true << QStringList{"setup/intel_a_SP1"} << QStringList{"intel_a"}
        << updated << QStringList{"  media does not exist.\n"};
    // With spk=25 in media's levels the backup is named intel_a_SP25, so a plain file at that name
    // blocks the move.
    QTest::newRow("platform directory cannot be moved")
        << QStringList{"intel_a/", "media/intel_a/levels=ga=18|spk=25|", installed, "setup/intel_a_SP25=file"} << false
        << QStringList{"intel_a", "media"} << QStringList() << ""
        << QStringList{"  Create backup failed! intel_a\n  Directory in use? (4)\n"};
    // intel_a has already moved to its backup when the media move fails; the row expects it left
    // there.
    QTest::newRow("media cannot be moved")
        << QStringList{"intel_a/", "media/intel_a/levels=ga=18|spk=25|", installed, "setup/media_SP25=file"} << false
        << QStringList{"setup/intel_a_SP25", "media"} << QStringList{"intel_a"} << ""
        << QStringList{"  Create backup failed! media\n  Directory in use? (5)\n"};
}

void TestZFM::prepareInstall()
{
    QFETCH(QStringList, layout);
    QFETCH(bool, result);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, file);
    QFETCH(QStringList, logParts);
    layOutTree(installDir(), layout);
    const QString before = fileText();

    LogCapture log;
    QCOMPARE(ZFM(QStringLiteral("win32")).prepareInstall(specialCheck, installDir()), result);
    checkTree(present, absent);
    // An empty expected text means the file must be unchanged.
    QCOMPARE(fileText(), file.isEmpty() ? before : file);
    const QString text = log.takeNew();
    for (const QString &part : logParts)
        QVERIFY2(text.contains(expanded(part)), qPrintable(text));
}

void TestZFM::prepareInstallStaysInside_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("file");  // empty: as it was
    QTest::addColumn<QString>("box");   // empty: none

    // Shared version-control text for the first two rows: installed intel_a at 18,1,0.
    const QString levels = QStringLiteral("[inst]|intel_a = 18,1,0,old,older|");
    QTest::newRow("backup folder leading elsewhere")
        << QStringList{"intel_a/bin.dll=x", "ZFM_VersionControl.txt=" + levels, "../elsewhere/keep=x",
                       "setup->../elsewhere"}
        << false << QStringList{"intel_a/bin.dll"} << "" << "";
    // Another installation's backups, which the link would have this run
    // remove.
    QTest::newRow("backup folder leading to other backups")
        << QStringList{"intel_a/bin.dll=x", "ZFM_VersionControl.txt=" + levels, "../elsewhere/keep=x",
                       "../elsewhere/intel_a_SP0/f=x", "../elsewhere/media_SP0/f=x", "../elsewhere/intel_a_SP1/f=x",
                       "setup->../elsewhere"}
        << false << QStringList{"intel_a/bin.dll"} << "" << "";
    // Not read through the link: no level counts as installed, and the
    // new file takes the link's place.
    QTest::newRow("version-control file leading elsewhere")
        << QStringList{"intel_a/bin.dll=x", "../elsewhere/keep=" + levels,
                       "ZFM_VersionControl.txt->../elsewhere/keep"}
        << true << QStringList{"intel_a/bin.dll"} << QStringLiteral("[inst]\r\nintel_a = 18,2,0,%1,%1\r\n").arg(now)
        << "Cannot read '%1ZFM_VersionControl.txt'!\n\nIt is a symbolic link.\n\nExit ...\n";
}

void TestZFM::prepareInstallStaysInside()
{
    QFETCH(QStringList, layout);
    QFETCH(bool, result);
    QFETCH(QStringList, present);
    QFETCH(QString, file);
    QFETCH(QString, box);
    layOutTree(installDir(), layout);
    const QString fileBefore = fileText();
    // Everything the links point to lives here, outside the install directory.
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    const auto contents = [&elsewhere] {
        QMap<QString, QByteArray> files;
        QDirIterator it(elsewhere, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, readFile(path));
        }
        return files;
    };
    // Snapshot of every entry outside the installation, compared after the run so any move into
    // it, removal or change fails the test.
    const QMap<QString, QByteArray> before = contents();
    QVERIFY(before.contains(elsewhere + QStringLiteral("/keep")));

    LogCapture log;
    ScriptedBoxes boxes;
    // Answers 1 to the only box a row expects; rows that expect no box script no answer.
    if (!box.isEmpty())
        boxes.answer(1);
    QCOMPARE(ZFM(QStringLiteral("win32")).prepareInstall(specialCheck, installDir()), result);
    // The expected box text holds "%1" for the install directory.
    QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box.arg(installDir())});
    checkTree(present, QStringList());
    // Nothing outside the installation is moved there, removed or changed.
    QCOMPARE(contents(), before);
    const QString text = log.takeNew();
    QVERIFY(!text.contains(QStringLiteral("Successfully removed")));
    // Only the rows whose setup/ is a link expect the log line refusing to remove backups.
    if (QFileInfo(installDir() + QStringLiteral("setup")).isSymLink())
        QVERIFY2(text.contains(QStringLiteral("  ") + installDir()
                               + QStringLiteral("setup leads out of the installation: no backup is removed.\n")),
                 qPrintable(text));
    // Where a new file text is expected, the link must have been replaced by a real file.
    QVERIFY(!QFileInfo(installDir() + versionControlFileName).isSymLink() || file.isEmpty());
    QCOMPARE(fileText(), file.isEmpty() ? fileBefore : file);
}

void TestZFM::prepareHotfix_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("hotfix");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("prepared");   // the file afterwards; empty: as it was
    QTest::addColumn<QString>("committed");  // after the commit; empty: no commit
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("logPart");

    // Installed 18,2 with no hotfix, and below the same with hotfix 1; each row asks for the
    // hotfix in its "hotfix" column.
    const QString noHotfix = vcf + QStringLiteral("intel_a = 18,2,0,s1,s2|");
    const QString oldHotfix = vcf + QStringLiteral("intel_a = 18,2,1,s1,s2|");
    // While preparing, the new level and the backup of the current one are kept as temporary
    // entries beside the unchanged intel_a entry.
    const QString firstPrepared =
        QStringLiteral("[inst]\r\n_inst_temp_new_ = intel_a,18,2,1,%1,%1\r\n"
                       "_inst_temp_pre_ = intel_a_R18_SP2_HF0,18,2,0,s1,%1\r\nintel_a = 18,2,0,s1,s2\r\n")
            .arg(now);
    // Committing turns the temporary entries into intel_a and an intel_a_R18_SP2_HF0 entry.
    const QString firstCommitted =
        QStringLiteral("[inst]\r\nintel_a = 18,2,1,%1,%1\r\nintel_a_R18_SP2_HF0 = 18,2,0,s1,%1\r\n").arg(now);
    const QString question = QStringLiteral("There is currently an older Hotfix installed.\nBefore you can successfully "
                                            "install this Hotfix,\nthe older Hotfix requires de-installing.\nUninstall now?");
    const QString replacedPrepared = QStringLiteral("[inst]\r\n_inst_temp_new_ = intel_a,18,2,2,%1,%1\r\n").arg(now);
    const QString replacedCommitted = QStringLiteral("[inst]\r\nintel_a = 18,2,2,%1,%1\r\n").arg(now);
    const QString removalFailed = QStringLiteral("Remove Hotfix directory failed!\nDirectory in use?");

    // The backup name joins release, SP and the installed hotfix: 18, 2 and 0 give
    // intel_a_R18_SP2_HF0.
    QTest::newRow("first hotfix")
        << QStringList{"intel_a/bin.dll=x", noHotfix} << "1" << QList<int>() << true << false
        << QStringList{"setup/intel_a_R18_SP2_HF0/bin.dll"} << QStringList{"intel_a"} << firstPrepared << firstCommitted
        << QStringList() << "Create Hotfix: intel_a_R18_SP2_HF0\n\n";
    // "18,2," counts as hotfix 0, giving the same backup name as the first row; with an empty
    // "prepared" and a true result the file is not compared.
    QTest::newRow("an empty hotfix field is no hotfix")
        << QStringList{"intel_a/", vcf + "intel_a = 18,2,,s1,s2|"} << "1" << QList<int>() << true << false
        << QStringList{"setup/intel_a_R18_SP2_HF0"} << QStringList{"intel_a"} << "" << "" << QStringList()
        << "Create Hotfix: intel_a_R18_SP2_HF0\n\n";
    // An entry named intel_a_R18_SP2_HF10 begins with intel_a_R18_SP2_HF1 but must not count as
    // hotfix 1 installed before (compare "installed before").
    QTest::newRow("a longer level was installed before")
        << QStringList{"intel_a/", noHotfix + "intel_a_R18_SP2_HF10 = 18,2,10,a,b|"} << "1" << QList<int>() << true
        << false << QStringList{"setup/intel_a_R18_SP2_HF0"} << QStringList{"intel_a"} << "" << "" << QStringList()
        << "Create Hotfix: intel_a_R18_SP2_HF0\n\n";
    // Answer 1 goes ahead with removal (see "older hotfix removed"); answers 2 and 0 both cancel
    // and set the cancelled flag.
    QTest::newRow("older hotfix kept")
        << QStringList{"intel_a/", oldHotfix} << "2" << QList<int>{2} << false << true << QStringList{"intel_a"}
        << QStringList() << "" << "" << QStringList{question}
        << "User canceled installation because Hotfix 1 is installed.\n";
    QTest::newRow("question closed")
        << QStringList{"intel_a/", oldHotfix} << "2" << QList<int>{0} << false << true << QStringList{"intel_a"}
        << QStringList() << "" << "" << QStringList{question}
        << "User canceled installation because Hotfix 1 is installed.\n";
    // intel_a is renamed to intel_a-13-04-05 (the fixed clock's time) and removed; no backup is
    // made, so the prepared file has only the new-level entry.
    QTest::newRow("older hotfix removed")
        << QStringList{"intel_a/bin.dll=x", oldHotfix} << "2" << QList<int>{1} << true << false << QStringList()
        << QStringList{"intel_a", "intel_a-13-04-05", "setup"} << replacedPrepared << replacedCommitted
        << QStringList{question} << "User wants to remove ZFM Hotfix 1.\nSuccessfully removed! [1]\n";
    // intel_a is a link whose renamed copy cannot be removed; answering 1 to the second box lets
    // the run succeed, leaving the renamed link and the files it points to.
    QTest::newRow("older hotfix that resists removal")
        << QStringList{"../elsewhere/bin.dll=x", "intel_a->../elsewhere", oldHotfix} << "2" << QList<int>{1, 1} << true
        << false << QStringList{"intel_a-13-04-05", "../elsewhere/bin.dll"} << QStringList{"intel_a"}
        << replacedPrepared << "" << QStringList{question, removalFailed + " (2)"} << removalFailed + " (2)";
    // A file already named intel_a-13-04-05 blocks the rename, and the run fails.
    QTest::newRow("older hotfix that cannot be renamed")
        << QStringList{"intel_a/", "intel_a-13-04-05=in the way", oldHotfix} << "2" << QList<int>{1, 1} << false
        << false << QStringList{"intel_a"} << QStringList() << "" << "" << QStringList{question, removalFailed + " (1)"}
        << removalFailed + " (1)";
    QTest::newRow("same level")
        << QStringList{"intel_a/", oldHotfix} << "1" << QList<int>{1} << false << false << QStringList{"intel_a"}
        << QStringList() << "" << "" << QStringList{"Hotfix already installed in \"intel_a\""}
        << "Hotfix already installed in \"intel_a\"";
    // "18,02,01" must count as the same level as hotfix 1.
    QTest::newRow("same level written differently")
        << QStringList{"intel_a/", vcf + "intel_a = 18,02,01,s1,s2|"} << "1" << QList<int>{1} << false << false
        << QStringList{"intel_a"} << QStringList() << "" << "" << QStringList{"Hotfix already installed in \"intel_a\""}
        << "Hotfix already installed in";
    const QString before =
        QStringLiteral("Hotfix was installed before!\nPlease use the ZFM Software Management\nto rollback the Hotfix.");
    QTest::newRow("installed before")
        << QStringList{"intel_a/", noHotfix + "intel_a_R18_SP2_HF1 = 18,2,1,a,b|"} << "1" << QList<int>{1} << false
        << false << QStringList{"intel_a"} << QStringList() << "" << "" << QStringList{before} << before;
    QTest::newRow("backup directory exists")
        << QStringList{"intel_a/", "setup/intel_a_R18_SP2_HF0/", noHotfix} << "1" << QList<int>() << false << false
        << QStringList{"intel_a", "setup/intel_a_R18_SP2_HF0"} << QStringList() << "" << "" << QStringList()
        << "\nBackup directory already exists!\n";
    // Without intel_a nothing is done and no setup/ appears.
    QTest::newRow("no platform directory")
        << QStringList{noHotfix} << "1" << QList<int>() << false << false << QStringList() << QStringList{"setup"} << ""
        << "" << QStringList() << "ZFMPlatformDir does not exist! intel_a\n";
}

void TestZFM::prepareHotfix()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, hotfix);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(bool, cancelled);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, prepared);
    QFETCH(QString, committed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, logPart);
    layOutTree(installDir(), layout);
    const QString before = fileText();

    LogCapture log;
    ScriptedBoxes scripted;
    for (int answer : answers)
        scripted.answer(answer);
    ZFM zfm(QStringLiteral("win32"));
    // Preset to the opposite of the expected value, so the comparison proves prepareHotfix writes
    // the flag.
    bool userCancelled = !cancelled;
    // The special check carries the requested hotfix in field 5, e.g.
    // "zfm_hotfix,check.exe,18,2,3,2,0" for hotfix 2.
    QCOMPARE(zfm.prepareHotfix(installDir(), QStringLiteral("intel_a"), QStringLiteral("18"), QStringLiteral("2"),
                               hotfix,
                               SpecialCheck::parse(QStringLiteral("zfm_hotfix,check.exe,18,2,3,") + hotfix
                                                   + QStringLiteral(",0")),
                               userCancelled),
             result);
    QCOMPARE(userCancelled, cancelled);
    checkTree(present, absent);
    // Failed runs must leave the file as it was; successful rows with no prepared text skip the
    // check.
    if (!prepared.isEmpty() || !result)
        QCOMPARE(fileText(), prepared.isEmpty() ? before : prepared);
    QCOMPARE(scripted.texts(), boxes);
    // Only the uninstall question is checked for its Yes and No buttons.
    if (!boxes.isEmpty() && boxes.first().startsWith(QLatin1String("There is")))
        QCOMPARE(scripted.shown().first().buttons, QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
    const QString text = log.takeNew();
    QVERIFY2(text.contains(logPart), qPrintable(text));

    // Commits on the same ZFM object right after preparing, turning the temporary entries into
    // real ones.
    if (!committed.isEmpty()) {
        QVERIFY(zfm.commitVersionControl(installDir()));
        QCOMPARE(fileText(), committed);
    }
}

// Only the backup's temporary entry is present, without a new-level entry, so the commit fails,
// leaves the file unchanged and logs exactly one line.
void TestZFM::commitWithoutNewLevel()
{
    layOutTree(installDir(), {"intel_a/", vcf + "_inst_temp_pre_ = intel_a_R18_SP2_HF0,18,2,0,s1,s2|intel_a = 1,2,3|"});
    const QString before = fileText();
    LogCapture log;
    QVERIFY(!ZFM(QStringLiteral("win32")).commitVersionControl(installDir()));
    QCOMPARE(fileText(), before);
    QCOMPARE(log.takeNew(), QStringLiteral("\nTemp. new product entry is empty!\n"));
}

QTEST_MAIN(TestZFM)
#include "tst_zfm.moc"
