/*
 * Runs the remover program as a separate process, then checks what it leaves on disk, in its log
 * and on standard error, where each box it would show prints its caption, text and answer. init
 * gives every test, and every data row, its own working folder with a tmp folder under it. It
 * points TMPDIR there and sets the delay variable to 0 so runs do not wait; tests then add
 * arguments or environment to m_options before runProgram. The log is looked for in that tmp
 * folder unless a test names one with -l. Tests that must hand files to another user skip unless
 * run as root.
 */
#include "tests/support/programrun.h"
#include "tests/support/scratchmount.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The remover as its uninstaller starts it: a subprocess whose boxes answer
// themselves and print their caption and text.
class TestRemoverProgram : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void removesTreeAfterTheDelay();
    void keepsWhatItCannotRemove();
    void leavesMountedFileSystemAlone();
    void earlyErrors_data();
    void earlyErrors();
    void waitsThreeSecondsByDefault();
    void explicitLogWithAnotherNameIsRefused();
    void anotherUsersParentIsRefused_data();
    void anotherUsersParentIsRefused();
    void logThroughAnotherUsersLinkIsRefused();
    void anotherUsersTemporaryFolderIsNotUsed();
    void everyNumberedLogNameTakenStopsNothing();

private:
    QStringList logFiles() const;
    QString onlyLog() const;

    QTemporaryDir m_base;
    QString m_work;
    QString m_tmp;
    ProgramOptions m_options;
};

void TestRemoverProgram::init()
{
    m_work = m_base.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    // Data rows get a suffix, with spaces turned into underscores, so rows of one function never
    // share a folder.
    if (QTest::currentDataTag())
        m_work += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    m_tmp = m_work + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(m_tmp));
    m_options = ProgramOptions();
    // By default every run logs into this test's own tmp folder.
    m_options.environment.insert(QStringLiteral("TMPDIR"), m_tmp);
    m_options.environment.insert(QStringLiteral("ZERN_REMOVER_DELAY_MS"), QStringLiteral("0"));
    // Relative -d and -l values resolve against the work folder.
    m_options.workingDirectory = m_work;
}

QStringList TestRemoverProgram::logFiles() const
{
    // Only regular files ending in .log count here, not folders or other entries.
    return QDir(m_tmp).entryList(QStringList{QStringLiteral("*.log")}, QDir::Files);
}

QString TestRemoverProgram::onlyLog() const
{
    const QStringList logs = logFiles();
    // Returns an empty string unless exactly one log exists, so finding no log or two makes the
    // content checks fail.
    return logs.size() == 1 ? readTextFile(m_tmp + QLatin1Char('/') + logs.at(0)) : QString();
}

void TestRemoverProgram::removesTreeAfterTheDelay()
{
    writeFile(m_work + QStringLiteral("/app/bin/tool"), "t");
    writeFile(m_work + QStringLiteral("/app/.hidden/state"), "s");
    writeFile(m_work + QStringLiteral("/outside/keep.txt"), "keep");
    // The relative link climbs two levels from app/bin to reach outside. Removing the tree must
    // delete the link and leave keep.txt in place.
    QVERIFY(QFile::link(QStringLiteral("../../outside"), m_work + QStringLiteral("/app/bin/outside")));
    // A temporary folder that is missing is made first.
    m_tmp += QStringLiteral("/new/deeper");
    // TMPDIR is set again because init stored the old path in m_options. Both new and deeper are
    // absent at this point.
    m_options.environment.insert(QStringLiteral("TMPDIR"), m_tmp);
    m_options.arguments = QStringList{QStringLiteral("-dir"), QStringLiteral("app"), QStringLiteral("-s"),
                                      QStringLiteral("1")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("/app")));
    QCOMPARE(readTextFile(m_work + QStringLiteral("/outside/keep.txt")), QStringLiteral("keep"));
    QVERIFY2(run.standardError.contains(
                 QStringLiteral("[box ZERN Uninstaller] Successfully removed ZERN Application.\n[answer 1]")),
             qPrintable(run.standardError));

    QCOMPARE(logFiles().size(), 1);
    QVERIFY(logFiles().at(0).startsWith(QStringLiteral("ZERNUninstallerRemover__")));
    const QString log = onlyLog();
    // The log records the program's file after its label.
    QVERIFY(log.contains(QStringLiteral("App.             : ") + programFile(QStringLiteral("ZERNUninstallerRemover"))));
    QVERIFY2(log.endsWith(QStringLiteral("\nSuccessfully removed ZERN Application: app\n")), qPrintable(log));
}

void TestRemoverProgram::keepsWhatItCannotRemove()
{
    writeFile(m_work + QStringLiteral("/product"), "a file, not a folder");
    const QString log = m_work + QStringLiteral("/own.log");
    writeFile(log, "earlier run\n");
    // The existing log named with -l is appended to, after a line beginning with ****, and no
    // default log is made in tmp.
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("product"), QStringLiteral("-l"), log};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readTextFile(m_work + QStringLiteral("/product")), QStringLiteral("a file, not a folder"));
    QVERIFY(logFiles().isEmpty());
    const QString text = readTextFile(log);
    QVERIFY(text.startsWith(QStringLiteral("earlier run\n****")));
    QCOMPARE(text.count(QStringLiteral("\nFailed to remove: product\n")), 11);  // ten attempts, then the result
    QVERIFY(run.standardError.contains(QStringLiteral("[box ZERN Uninstaller] Failed to remove directory\n'product'!\n\n"
                                                      "See %1\n for further information.\n[answer 1]")
                                           .arg(log)));
}

void TestRemoverProgram::leavesMountedFileSystemAlone()
{
    writeFile(m_work + QStringLiteral("/app/bin/tool"), "t");
    writeFile(m_work + QStringLiteral("/scratch/backup/data"), "the user's");
    const QString stick = m_work + QStringLiteral("/app/stick");
    // The test skips when the mount is refused, since everything after it depends on the mount.
    ScratchMount mount(ScratchMount::BindMount, m_work + QStringLiteral("/scratch"), stick);
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("mounting refused: ") + mount.error()));
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("app")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readTextFile(m_work + QStringLiteral("/scratch/backup/data")), QStringLiteral("the user's"));
    // Everything but the mount point goes. stick stays because the remover does not cross into
    // another file system.
    QCOMPARE(QDir(m_work + QStringLiteral("/app")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("stick")});
    const QString log = onlyLog();
    // Each of the ten attempts logs the mount point once.
    QCOMPARE(log.count(QStringLiteral("\nNot removed, another file system: ") + stick + QStringLiteral("\n")), 10);
    QVERIFY2(log.endsWith(QStringLiteral("\nFailed to remove: app\n")), qPrintable(log));
    QVERIFY2(run.standardError.contains(QStringLiteral("[box ZERN Uninstaller] Failed to remove directory\n'app'!")),
             qPrintable(run.standardError));
}

void TestRemoverProgram::earlyErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tmpUnder");  // a folder below a file: no temporary folder
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("logs");
    // Without a usable -d, the box with the Helper caption says No input!, yet a log file is still
    // written, hence a count of 1.
    QTest::newRow("no -d") << QStringList{QStringLiteral("-s"), QStringLiteral("1")} << QString()
                           << QStringLiteral("[box ZERN Uninstaller Helper] No input!\n") << 1;
    QTest::newRow("-d without value") << QStringList{QStringLiteral("-d")} << QString()
                                      << QStringLiteral("[box ZERN Uninstaller Helper] No input!\n") << 1;
    // -l names the app folder, which cannot be opened as a log, so no log appears in tmp.
    QTest::newRow("log is a folder") << QStringList{QStringLiteral("-d"), QStringLiteral("app"),
                                                    QStringLiteral("-l"), QStringLiteral("app")}
                                     << QString() << QStringLiteral("[box ZERN Installer] Cannot open log file!\nExit ...\n")
                                     << 0;
    // blocker/tmp can never be made because blocker is a file. The box names that folder, and
    // earlyErrors fills in %1.
    QTest::newRow("no temporary folder")
        << QStringList{QStringLiteral("-d"), QStringLiteral("app")} << QStringLiteral("blocker/tmp")
        << QStringLiteral("[box ZERN Installer] A temporary directory is needed for uninstallation!\n"
                          "Please create \"%1/blocker/tmp/\"\nand restart the ZERN Uninstaller.\nExit ...\n")
        << 0;
}

void TestRemoverProgram::earlyErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, tmpUnder);
    QFETCH(QString, box);
    QFETCH(int, logs);
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    if (!tmpUnder.isEmpty()) {
        // blocker is created as a file, so the TMPDIR below it cannot exist.
        writeFile(m_work + QStringLiteral("/blocker"), "a file where a folder must be");
        m_options.environment.insert(QStringLiteral("TMPDIR"), m_work + QLatin1Char('/') + tmpUnder);
        box = box.arg(m_work);
    }
    m_options.arguments = arguments;

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    // Every early error exits with status 255 and leaves app/file in place.
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.standardError.contains(box), qPrintable(run.standardError));
    QCOMPARE(logFiles().size(), logs);
    QVERIFY(QFileInfo::exists(m_work + QStringLiteral("/app/file")));
}

void TestRemoverProgram::waitsThreeSecondsByDefault()
{
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    m_options.environment.insert(QStringLiteral("ZERN_REMOVER_DELAY_MS"), QString());  // unset
    // An absolute -d works just as well from the work folder.
    m_options.arguments = QStringList{QStringLiteral("-d"), m_work + QStringLiteral("/app")};

    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // With the delay variable empty, the run takes at least 3000 ms.
    QVERIFY2(elapsed >= 3000, qPrintable(QString::number(elapsed)));
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("/app")));
}

void TestRemoverProgram::explicitLogWithAnotherNameIsRefused()
{
    // A hard link at the log's name would have the log land in another
    // file, with that file's bits.
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    const QString other = m_work + QStringLiteral("/other.txt");
    writeFile(other, "another file");
    const QString log = m_tmp + QStringLiteral("/given.log");
    // ::link makes a hard link, so given.log and other.txt are one file with two names. The
    // remover must refuse it rather than append to it.
    QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(log).constData()) == 0);
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("app"), QStringLiteral("-l"), log};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 255);
    QVERIFY2(run.standardError.contains(QStringLiteral("[box ZERN Installer] Cannot open log file!\nExit ...\n")),
             qPrintable(run.standardError));
    // other.txt keeps its text, so nothing was written through the second name.
    QCOMPARE(readTextFile(other), QStringLiteral("another file"));
    QVERIFY(QFileInfo::exists(m_work + QStringLiteral("/app/file")));
}

void TestRemoverProgram::anotherUsersParentIsRefused_data()
{
    QTest::addColumn<bool>("swapped");  // the parent moved away and a link to root's folder put in its place
    QTest::newRow("the parent another user's") << false;
    QTest::newRow("the parent swapped for another user's link") << true;
}

void TestRemoverProgram::anotherUsersParentIsRefused()
{
    // Whoever may change the folder above the tree could point the removal
    // at any folder of root's of the same name, during the wait or before.
    QFETCH(bool, swapped);
    // geteuid gives the effective user; without root, the ownership change cannot be made.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the parent to another user");
    const QString parent = m_work + QStringLiteral("/products");
    const QString victim = m_work + QStringLiteral("/victims/app/bin/tool");
    writeFile(parent + QStringLiteral("/app/file"), "f");
    writeFile(victim, "root's");
    // The parent is given to another user with mode 0755.
    giveToAnotherUser(parent, 0755);
    if (swapped) {
        QVERIFY(QDir().rename(parent, m_work + QStringLiteral("/products.old")));
        // A relative link target resolves from the link's own folder, so products points at the
        // victims folder beside it, which holds app/bin/tool.
        QVERIFY(QFile::link(QStringLiteral("victims"), parent));
        // The link itself is then given to another user too.
        giveToAnotherUser(parent);
    }
    m_options.arguments = QStringList{QStringLiteral("-d"), parent + QStringLiteral("/app")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    // The exit status is 0 even though nothing was removed; the refusal shows only in the log and
    // the box.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readTextFile(victim), QStringLiteral("root's"));
    QVERIFY(QFileInfo::exists(m_work + (swapped ? QStringLiteral("/products.old") : QStringLiteral("/products"))
                              + QStringLiteral("/app/file")));
    const QString reason = QStringLiteral("\"%1\" belongs to another user").arg(parent);
    const QString log = onlyLog();
    QVERIFY2(log.contains(QStringLiteral("\nNot removed: ") + reason), qPrintable(log));
    // The last log line is the failure, carrying the full app path.
    QVERIFY2(log.endsWith(QStringLiteral("\nFailed to remove: ") + parent + QStringLiteral("/app\n")), qPrintable(log));
    QVERIFY2(run.standardError.contains(QStringLiteral("[box ZERN Uninstaller] Failed to remove directory\n'%1/app'!\n\n")
                                            .arg(parent)
                                        + reason),
             qPrintable(run.standardError));
}

void TestRemoverProgram::logThroughAnotherUsersLinkIsRefused()
{
    // A link of another user's above the log would have root write it into
    // a folder of root's that this user names.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the link to another user");
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    const QString privateFolder = m_work + QStringLiteral("/private");
    QVERIFY(QDir().mkpath(privateFolder));
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/shared")));
    const QString link = m_work + QStringLiteral("/shared/logs");
    // shared/logs is a link to private and is given to another user, and -l names a file through
    // it.
    QVERIFY(QFile::link(privateFolder, link));
    giveToAnotherUser(link);
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("app"), QStringLiteral("-l"),
                                      link + QStringLiteral("/remover.log")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // private stays empty, so no log was written through the link. app/file still existing shows
    // the removal did not run either.
    QVERIFY(QDir(privateFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(QFileInfo::exists(m_work + QStringLiteral("/app/file")));
    // The reason lands in the default log instead.
    const QString reason = QStringLiteral("The log file's folder \"%1\" is not used: \"%1\" belongs to another user")
                               .arg(link);
    const QString log = onlyLog();
    QVERIFY2(log.contains(QStringLiteral("\nNot removed: ") + reason), qPrintable(log));
    QVERIFY2(run.standardError.contains(QStringLiteral("[box ZERN Uninstaller] Failed to remove directory\n'app'!\n\n")
                                        + reason),
             qPrintable(run.standardError));
}

void TestRemoverProgram::anotherUsersTemporaryFolderIsNotUsed()
{
    // A root run started with another user's TMPDIR (sudo can keep it)
    // logs to the system's own temporary folder, and says so.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give the temporary folder to another user");
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    // The test's tmp folder is given to another user, so the run must not log there.
    giveToAnotherUser(m_tmp, 0755);
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("app")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // No log appears in the refused folder.
    QVERIFY(logFiles().isEmpty());
    const QString notice = QStringLiteral("\nTemporary directory \"%1/\" not used: \"%1\" belongs to another user").arg(m_tmp);
    // The log is expected in the system's temporary folder, found by the program's prefix and by
    // this notice.
    const QString log = takeSystemTemporaryLog(QStringLiteral("ZERNUninstallerRemover__"), notice);
    QVERIFY2(log.contains(QStringLiteral("; using \"/tmp/\" instead\n")), qPrintable(log));
    QVERIFY2(log.endsWith(QStringLiteral("\nSuccessfully removed ZERN Application: app\n")), qPrintable(log));
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("/app")));
}

void TestRemoverProgram::everyNumberedLogNameTakenStopsNothing()
{
    // Another user who takes every numbered log name of the coming seconds
    // in the shared temporary folder: the remover logs to a name of its own
    // and removes the tree all the same.
    writeFile(m_work + QStringLiteral("/app/file"), "f");
    const QString victim = m_work + QStringLiteral("/victim");
    writeFile(victim, "someone's");
    // Takes 60 numbered names in tmp, handing victim to takeNumberedLogNames. The remover must not
    // write into victim.
    const QStringList taken = takeNumberedLogNames(m_tmp, QStringLiteral("ZERNUninstallerRemover"), 60, victim);
    m_options.arguments = QStringList{QStringLiteral("-d"), QStringLiteral("app")};

    const ProgramRun run = runProgram(QStringLiteral("ZERNUninstallerRemover"), m_options);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFileInfo::exists(m_work + QStringLiteral("/app")));
    // QDir::System also lists entries that are not plain files or folders, so every taken name
    // shows up and can be removed from the list by name.
    QStringList logs = QDir(m_tmp).entryList(QStringList{QStringLiteral("ZERNUninstallerRemover__*")},
                                             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : taken)
        logs.removeOne(name);
    // Once the taken names are dropped, exactly one log of the remover's own remains.
    QVERIFY2(logs.size() == 1, qPrintable(logs.join(QLatin1Char(' '))));
    QVERIFY2(QRegularExpression(QStringLiteral("^ZERNUninstallerRemover__\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d-"
                                               "[A-Za-z0-9]{6}\\.log$"))
                 .match(logs.first())
                 .hasMatch(),
             qPrintable(logs.first()));
    const QString log = readTextFile(m_tmp + QLatin1Char('/') + logs.first());
    QVERIFY2(log.endsWith(QStringLiteral("\nSuccessfully removed ZERN Application: app\n")), qPrintable(log));
    // victim still holds its text, so none of the taken names was written through.
    QCOMPARE(readTextFile(victim), QStringLiteral("someone's"));
}

QTEST_GUILESS_MAIN(TestRemoverProgram)
#include "tst_removerprogram.moc"
