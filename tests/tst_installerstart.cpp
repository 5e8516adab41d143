/*
 * Runs the installer as a subprocess through runProgram and judges it only from outside: its exit
 * code, the text it writes to standard error, and the log files left in the temporary folder. init
 * gives each test function its own TMPDIR under m_base and fresh ProgramOptions, so logFiles
 * counts only the logs of the current test. makeMedium builds a minimal installation medium,
 * optionally with the German catalogues of the installer and the toolkit. The tests cover refused
 * starts, the log's name, header and permissions when other entries already take its names, where
 * translations are looked for, and how a root run treats folders owned by another user. Tests that
 * need root skip themselves otherwise.
 */
#include "tests/support/programrun.h"
#include "tests/support/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The installer's start as a user meets it: the program run as a subprocess
// with every box answered at once.
class TestInstallerStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void refusesUncStart();
    void refusesRootWithoutProducts();
    void normalRunWritesItsLog();
    void quitsOnceTheFirstPageIsShown();
    void missingTemporaryDirectoryEndsNormally();
    void logThatCannotBeCreatedEndsNormally();
    void takenLogNameGivesTheNextFreeOne_data();
    void takenLogNameGivesTheNextFreeOne();
    void everyNumberedLogNameTakenGivesAnUnforeseeableOne();
    void translationsFromMediumAndWorkingDirectory();
    void privilegedRunTakesNoSharedTranslation();
    void privilegedRunLogsOutsideAnotherUsersTemporaryFolder();
    void damagedCatalogueIsRefused_data();
    void damagedCatalogueIsRefused();

private:
    QString makeMedium(bool withTranslations);
    QStringList logFiles() const;
    // Parent of every folder the tests make; it lives as long as the test object, so the folders
    // of all test functions sit side by side under it and go when it is destroyed.
    QTemporaryDir m_base;
    // The folder handed to the program as TMPDIR and listed by logFiles; init sets it from the
    // current test function's name, and takenLogNameGivesTheNextFreeOne narrows it per data row.
    QString m_tmp;
    // Environment, arguments, working directory and program path for the next runProgram call;
    // init resets it so nothing one test sets reaches the next.
    ProgramOptions m_options;
};

void TestInstallerStart::init()
{
    // Named after the test function, e.g. tmp-normalRunWritesItsLog, so a log left by an earlier
    // test is never counted by a later one; data rows of one function share this folder.
    m_tmp = m_base.filePath(QStringLiteral("tmp-%1").arg(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_tmp));
    m_options = ProgramOptions();
    // Only TMPDIR is set for every test; each test adds the arguments and other variables it needs
    // before calling runProgram.
    m_options.environment.insert(QStringLiteral("TMPDIR"), m_tmp);
}

QString TestInstallerStart::makeMedium(bool withTranslations)
{
    // Named after the test function, so a second call in the same function, as in the two rows of
    // damagedCatalogueIsRefused, returns the same folder; the root is returned without a trailing
    // slash.
    const QString root = m_base.filePath(QStringLiteral("medium-%1").arg(QTest::currentTestFunction()));
    // products/ is what a root needs to be accepted; refusesRootWithoutProducts makes only
    // install/ to see the refusal.
    QDir().mkpath(root + QStringLiteral("/products"));
    QDir().mkpath(root + QStringLiteral("/install"));
    // The configuration holds only a header section with a version, written with CRLF line ends.
    QFile config(root + QStringLiteral("/install/zerninstaller.ini"));
    if (config.open(QIODevice::WriteOnly))
        config.write("[header]\r\nversion = 0.14\r\n");
    if (withTranslations) {
        // Copies the installer's and the toolkit's German catalogues from the build's test folder;
        // QFile::copy does not overwrite an existing file, so a repeated call leaves the
        // catalogues already there.
        for (const char *name : {"zerninstaller_de.qm", "qt_de.qm"})
            QFile::copy(QStringLiteral(ZERN_TEST_QM_DIR "/") + QLatin1String(name),
                        root + QStringLiteral("/install/") + QLatin1String(name));
    }
    return root;
}

QStringList TestInstallerStart::logFiles() const
{
    // Names only, relative to m_tmp; tests that plant pipes, folders or links list the folder with
    // their own filters instead.
    return QDir(m_tmp).entryList(QDir::Files);
}

void TestInstallerStart::refusesUncStart()
{
    // With one more slash in front of programFile's absolute path, the program's own path begins
    // with two slashes, which the test expects the program to refuse as a UNC start.
    m_options.programPath = QStringLiteral("/") + programFile(QStringLiteral("ZERNInstaller"));
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    // 255 is the exit code of both refusals in this file; they happen before a log is made, so
    // TMPDIR stays empty.
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.standardError.contains(
                 QLatin1String("Starting the ZERN Installer from a\nUNC path is not allowed!\n\nExit ...\n")),
             qPrintable(run.standardError));
    QVERIFY(logFiles().isEmpty());
}

void TestInstallerStart::refusesRootWithoutProducts()
{
    const QString root = m_base.filePath(QStringLiteral("no-products"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/install")));
    m_options.arguments = QStringList{QStringLiteral("-r"), root};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 255);
    // The message shows the root with a slash the arguments did not give, followed by a line break
    // before the exit notice.
    QVERIFY2(run.standardError.contains(QStringLiteral("This is not a valid installation directory\n'%1/'!\n\nExit")
                                            .arg(root)),
             qPrintable(run.standardError));
    QVERIFY(logFiles().isEmpty());
}

void TestInstallerStart::normalRunWritesItsLog()
{
    // -r names the medium's root; ZERN_DEMO_MEDIUM is the demo medium the build provides.
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // The wizard drove itself through the demo medium's default products.
    QVERIFY2(!run.standardError.contains(QLatin1String("Exit ...")), qPrintable(run.standardError));

    const QStringList logs = logFiles();
    // Exactly one log: the run writes a single file and no numbered or extra names when the plain
    // name is free.
    QCOMPARE(logs.size(), 1);
    // The plain name: the prefix, the start time as year-month-day_hour.minute.second, and .log,
    // with no counter or suffix.
    QVERIFY2(QRegularExpression(QStringLiteral("^ZERNInstaller__\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.log$"))
                 .match(logs.first())
                 .hasMatch(),
             qPrintable(logs.first()));
    QFile log(m_tmp + QLatin1Char('/') + logs.first());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    // The header opens with a line of exactly 74 asterisks; the App. lines that follow pad their
    // field names to one colon column.
    QVERIFY(text.startsWith(QString(74, QLatin1Char('*')) + QLatin1Char('\n')));
    QVERIFY(text.contains(QStringLiteral("App.             : ") + programFile(QStringLiteral("ZERNInstaller"))));
    // The build stamp is fixed text in the header and is compared as it stands.
    QVERIFY(text.contains(QLatin1String("App. Build       : 20.09.2011 13:24\n")));
}

void TestInstallerStart::quitsOnceTheFirstPageIsShown()
{
    // The benchmark's aid: the wizard, left to itself, ends once its first
    // page has been painted, before anything was chosen or installed.
    const QString system = m_base.filePath(QStringLiteral("system-quit"));
    // ZERN_QUIT_AFTER_FIRST_PAGE asks for the early end; ZERN_SYSTEM_ROOT sends the installation's
    // system folders under m_base, where programs/ must not appear if nothing was installed.
    m_options.environment.insert(QStringLiteral("ZERN_QUIT_AFTER_FIRST_PAGE"), QStringLiteral("1"));
    m_options.environment.insert(QStringLiteral("ZERN_AUTO_WIZARD"), QString());
    m_options.environment.insert(QStringLiteral("ZERN_SYSTEM_ROOT"), system);
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.contains(QLatin1String("first page shown\n")), qPrintable(run.standardError));
    // No quit question was asked: the early end is not taken for a user's cancel.
    QVERIFY(!run.standardError.contains(QLatin1String("Really quit?")));
    QVERIFY(!QFileInfo::exists(system + QStringLiteral("/programs")));
    // A run that stops on its first page has still written its log.
    QCOMPARE(logFiles().size(), 1);
}

void TestInstallerStart::missingTemporaryDirectoryEndsNormally()
{
    // A file where the temporary folder's parent must be: it cannot be made.
    const QString blocker = m_base.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // TMPDIR names a folder below a regular file, so neither the program nor mkpath can create it.
    m_options.environment.insert(QStringLiteral("TMPDIR"), blocker + QStringLiteral("/tmp"));
    // -ul german asks for German, and the medium from makeMedium(true) carries both catalogues.
    m_options.arguments = QStringList{QStringLiteral("-r"), makeMedium(true), QStringLiteral("-ul"),
                                      QStringLiteral("german")};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    // Exit code 0 although the run cannot go on: the missing temporary folder ends the program
    // normally after its box.
    QCOMPARE(run.exitCode, 0);
    // The text comes translated: the medium's translations were installed.
    QVERIFY2(run.standardError.contains(QStringLiteral("Ein temporäres Verzeichnis wird benötigt!\nBitte \"%1/tmp/\" anlegen")
                                            .arg(blocker)),
             qPrintable(run.standardError));
    // Neither catalogue failed to load, so the German message above came from the medium.
    QVERIFY(!run.standardError.contains(QLatin1String("Could not load translation")));
}

void TestInstallerStart::logThatCannotBeCreatedEndsNormally()
{
    // A folder that exists but in which no file can be made, even by root.
    m_options.environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/proc/"));
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    // Again a normal end: the box is shown and the program exits with 0 instead of a refusal code.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.contains(QLatin1String("Cannot create log file!\nExit ...\n")),
             qPrintable(run.standardError));
}

void TestInstallerStart::takenLogNameGivesTheNextFreeOne_data()
{
    QTest::addColumn<QString>("planted");
    // Each row plants a different kind of entry at every name the run could pick for its start
    // second.
    QTest::newRow("a link") << "link";
    QTest::newRow("a file") << "file";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a folder") << "folder";
}

void TestInstallerStart::takenLogNameGivesTheNextFreeOne()
{
    // Another user may take the names of the coming seconds in a shared
    // temporary folder: the run takes the next free name and goes on.
    QFETCH(QString, planted);
    // Rows of this function share init's folder, so each row works in a subfolder named after what
    // it plants.
    m_tmp += QLatin1Char('/') + planted;
    QVERIFY(QDir().mkpath(m_tmp));
    m_options.environment.insert(QStringLiteral("TMPDIR"), m_tmp);
    // The file every planted link points to; after the run it must still hold its nine bytes.
    const QString victim = m_base.filePath(QStringLiteral("victim-") + planted);
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("someone's");
    victimFile.close();
    QStringList names;
    const QDateTime now = QDateTime::currentDateTime();
    // From two seconds before now to 119 after: 122 names, so whatever second the run starts in
    // during the next two minutes, its plain name is taken.
    for (int second = -2; second < 120; ++second) {
        const QString name = QStringLiteral("ZERNInstaller__")
                             + now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"))
                             + QStringLiteral(".log");
        const QString path = m_tmp + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(path);
        // The same name is planted as a link to the victim, an empty file, a pipe or a folder,
        // depending on the row.
        if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(victim, path));
        else if (planted == QLatin1String("file"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        else if (planted == QLatin1String("pipe"))
            QVERIFY(::mkfifo(encoded.constData(), 0666) == 0);
        else
            QVERIFY(QDir().mkdir(path));
        // Kept so the planted names can be struck off the listing below.
        names << name;
    }
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.standardError.contains(QLatin1String("Cannot create log file!")), qPrintable(run.standardError));

    // AllEntries with System also lists pipes and dangling links, so every planted entry is seen
    // and struck off, leaving only what the run made.
    QStringList logs = QDir(m_tmp).entryList(QStringList{QStringLiteral("ZERNInstaller__*")},
                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : std::as_const(names))
        logs.removeOne(name);
    // One entry besides the planted ones: the run made exactly one log.
    QVERIFY2(logs.size() == 1, qPrintable(logs.join(QLatin1Char(' '))));
    const QRegularExpression nextName(
        QStringLiteral("^ZERNInstaller__\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d-1\\.log$"));
    QVERIFY2(nextName.match(logs.first()).hasMatch(), qPrintable(logs.first()));
    const QFileInfo log(m_tmp + QLatin1Char('/') + logs.first());
    // A regular file of the run's own, not a planted link it followed.
    QVERIFY(log.isFile() && !log.isSymLink());
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(log.filePath()).constData(), &info) == 0);
    // Permission bits masked with 07777 must be exactly 0600: owner read and write, nothing for
    // group or others.
    QCOMPARE(int(info.st_mode & 07777), 0600);
    QFile text(log.filePath());
    QVERIFY(text.open(QIODevice::ReadOnly));
    // The log holds the header's 74 asterisks, so the run wrote into the file it made.
    QVERIFY(text.readAll().startsWith(QByteArray(74, '*') + '\n'));
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Nothing was written through the planted links.
    QCOMPARE(kept.readAll(), QByteArray("someone's"));
}

void TestInstallerStart::everyNumberedLogNameTakenGivesAnUnforeseeableOne()
{
    // Another user who takes every numbered name of the coming seconds does
    // not keep the run from its log, nor the log from the run.
    const QString victim = m_base.filePath(QStringLiteral("victim"));
    writeFile(victim, "someone's");
    // Plants the numbered log names with 60 passed as the count and returns the names taken, so
    // the listing below can leave them out.
    const QStringList taken = takeNumberedLogNames(m_tmp, QStringLiteral("ZERNInstaller"), 60, victim);
    const QString system = m_base.filePath(QStringLiteral("system-taken-names"));
    // demoMediumRun sets up a whole installation of the demo medium into system; the run must
    // succeed despite the taken names.
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), demoMediumRun(system, m_tmp));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.contains(QLatin1String("Successfully installed\nZERN Demo Application\n")),
             qPrintable(run.standardError));
    // The program file really landed below the system folder.
    QVERIFY(QFileInfo::exists(system + QStringLiteral("/programs/ZERN Demo/Demo Application/bin/demoapp")));

    QStringList logs = QDir(m_tmp).entryList(QStringList{QStringLiteral("ZERNInstaller__*")},
                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : taken)
        logs.removeOne(name);
    QVERIFY2(logs.size() == 1, qPrintable(logs.join(QLatin1Char(' '))));
    const QRegularExpression ownName(
        QStringLiteral("^ZERNInstaller__\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d-[A-Za-z0-9]{6}\\.log$"));
    QVERIFY2(ownName.match(logs.first()).hasMatch(), qPrintable(logs.first()));
    const QString log = m_tmp + QLatin1Char('/') + logs.first();
    QVERIFY(QFileInfo(log).isFile() && !QFileInfo(log).isSymLink());
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(log).constData(), &info) == 0);
    // The same 0600 permissions as a log with a numbered name.
    QCOMPARE(int(info.st_mode & 07777), 0600);
    QVERIFY(readTextFile(log).startsWith(QString(74, QLatin1Char('*')) + QLatin1Char('\n')));
    // The victim, target of the planted links, is unchanged.
    QCOMPARE(readFile(victim), QByteArray("someone's"));
}

void TestInstallerStart::translationsFromMediumAndWorkingDirectory()
{
    // The working directory's installer translation is preferred; the
    // toolkit's translation is missing there and on the medium.
    const QString root = makeMedium(false);
    const QString work = m_base.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QFile::copy(QStringLiteral(ZERN_TEST_QM_DIR "/zerninstaller_de.qm"),
                        work + QStringLiteral("/zerninstaller_de.qm")));
    // The working directory holds only the installer's catalogue; the medium from
    // makeMedium(false) holds none.
    m_options.workingDirectory = work;
    // -ul g selects German by its short form.
    m_options.arguments = QStringList{QStringLiteral("-r"), root, QStringLiteral("-ul"), QStringLiteral("g")};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // No failure marked (1): the installer's catalogue was found, here in the working directory.
    QVERIFY2(!run.standardError.contains(QLatin1String("! (1)")), qPrintable(run.standardError));
    // The toolkit's catalogue, marked (2), is looked for in the medium's install folder and
    // reported missing there.
    QVERIFY2(run.standardError.contains(QStringLiteral("Could not load translation (%1/install/qt_de.qm)! (2)").arg(root)),
             qPrintable(run.standardError));
    // The box's "Ok" is the installer's own translation now.
    QVERIFY(run.standardError.contains(QLatin1String("[answer 1]")));
    QCOMPARE(logFiles().size(), 1);
}

void TestInstallerStart::privilegedRunTakesNoSharedTranslation()
{
    // Giving a folder to another user needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give a folder to another user");
    // Another user's working directory with a catalogue of their own: the
    // medium's (here missing) is looked for instead.
    const QString root = makeMedium(false);
    const QString work = m_base.filePath(QStringLiteral("shared-work"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QFile::copy(QStringLiteral(ZERN_TEST_QM_DIR "/zerninstaller_de.qm"),
                        work + QStringLiteral("/zerninstaller_de.qm")));
    // The working directory and its catalogue now belong to another user.
    giveToAnotherUser(work);
    m_options.workingDirectory = work;
    m_options.arguments = QStringList{QStringLiteral("-r"), root, QStringLiteral("-ul"), QStringLiteral("g")};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // The root run ignores the other user's catalogue and reports the medium's own, which
    // makeMedium(false) left out, as failure (1).
    QVERIFY2(run.standardError.contains(
                 QStringLiteral("Could not load translation (%1/install/zerninstaller_de.qm)! (1)").arg(root)),
             qPrintable(run.standardError));
}

void TestInstallerStart::privilegedRunLogsOutsideAnotherUsersTemporaryFolder()
{
    // sudo may keep the user's TMPDIR: whoever owns it could swap the log
    // for a link or a pipe between two writes.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the temporary folder to another user");
    // Mode 0755: everyone may read the temporary folder, but only its new owner may write there.
    giveToAnotherUser(m_tmp, 0755);
    m_options.environment.insert(QStringLiteral("ZERN_QUIT_AFTER_FIRST_PAGE"), QStringLiteral("1"));
    m_options.environment.insert(QStringLiteral("ZERN_AUTO_WIZARD"), QString());
    // Keeps any installation folders of this run under m_base.
    m_options.environment.insert(QStringLiteral("ZERN_SYSTEM_ROOT"), m_base.filePath(QStringLiteral("system-tmp")));
    m_options.arguments = QStringList{QStringLiteral("-r"), QStringLiteral(ZERN_DEMO_MEDIUM)};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardError.contains(QLatin1String("first page shown\n")), qPrintable(run.standardError));
    // Nothing landed in the other user's folder.
    QVERIFY(logFiles().isEmpty());
    const QString notice = QStringLiteral("\nTemporary directory \"%1/\" not used: \"%1\" belongs to another user").arg(m_tmp);
    // Takes the run's log from the system temporary folder by its prefix and the notice it must
    // contain.
    const QString log = takeSystemTemporaryLog(QStringLiteral("ZERNInstaller__"), notice);
    // The notice is followed, on the same line, by a reason in parentheses and the folder used
    // instead.
    QVERIFY2(log.contains(QRegularExpression(QRegularExpression::escape(notice) + QStringLiteral(" \\([^\n]*\\); using \"/tmp/\" instead\n"))),
             qPrintable(log));
}

void TestInstallerStart::damagedCatalogueIsRefused_data()
{
    QTest::addColumn<bool>("damaged");
    // The catalogue exactly as built, which must load without a box.
    QTest::newRow("unchanged") << false;
    QTest::newRow("a context's length past its block") << true;
}

void TestInstallerStart::damagedCatalogueIsRefused()
{
    // One byte changed in the medium's catalogue: a context's length inside
    // the messages block, 7, made 0xff000007. A lookup that reached it would
    // read far past the catalogue.
    QFETCH(bool, damaged);
    const QString root = makeMedium(true);
    // The data tag tells the rows' working folders apart, e.g. work-unchanged, so neither row
    // finds the other's files.
    const QString work = m_base.filePath(QStringLiteral("work-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(work));
    m_options.workingDirectory = work;
    const QString catalogue = root + QStringLiteral("/install/zerninstaller_de.qm");
    // The build's own catalogue of the installer's texts.
    QByteArray bytes = readFile(QStringLiteral(ZERN_DEMO_MEDIUM "/install/zerninstaller_de.qm"));
    if (damaged) {
        // The pattern holds zero bytes, so its length, 12, must be given; built from a plain char
        // pointer it would end at the first zero.
        const qsizetype context = bytes.indexOf(QByteArray("\x07\x00\x00\x00\x07Product", 12));
        // A position above 0 also keeps the write at context + 1 inside the array.
        QVERIFY(context > 0);
        bytes[context + 1] = '\xff';
    }
    // Both rows share the medium, so the catalogue makeMedium copied is removed before the row's
    // bytes are written.
    QVERIFY(QFile::remove(catalogue));
    writeFile(catalogue, bytes);
    // German is requested, so the installer's catalogue is loaded and judged.
    m_options.arguments = QStringList{QStringLiteral("-r"), root, QStringLiteral("-ul"), QStringLiteral("g")};
    const ProgramRun run = runProgram(QStringLiteral("ZERNInstaller"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QString box = QStringLiteral("Could not load translation (%1)! (1)").arg(catalogue);
    // The box appears exactly when the catalogue was damaged: the equality fails either way round.
    QVERIFY2(run.standardError.contains(box) == damaged, qPrintable(run.standardError));
    // The toolkit's catalogue is whole and is used either way.
    QVERIFY2(!run.standardError.contains(QLatin1String("! (2)")), qPrintable(run.standardError));
}

QTEST_GUILESS_MAIN(TestInstallerStart)
#include "tst_installerstart.moc"
