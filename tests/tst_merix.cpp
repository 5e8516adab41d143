/*
 * Runs MERIX's version and hotfix checks against a check command written onto a temporary test
 * medium. Each test then compares the returned pass flag, the level passed back by reference and
 * the text the check wrote to the log. A test writes the command's body with writeCheckCommand,
 * captures the log with LogCapture, calls one of the two checks and reads what was logged with
 * takeNew. init and cleanup create and delete a medium for each test and keep the shared mediaRoot
 * set to its root while it exists. Several tests also require that the check leaves no override
 * cursor behind, and two of them act from a timer while a check is still waiting on its command.
 */
#include "engine/merix.h"
#include "engine/specialcheck.h"
#include "foundation/installerglobals.h"
#include "tests/support/addintrees.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testmedium.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

// The product's "performspecialcheck": release 18, service pack 2.
static const SpecialCheck specialCheck = SpecialCheck::parse(QStringLiteral("merix_addin_lite,check.exe,18,2,3,0,0"));

class TestMERIX : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void levels_data();
    void levels();
    void missingCommand();
    void commandThatCannotStart();
    void privilegedRunStartsNoSharedCommand();
    void platformDirectories_data();
    void platformDirectories();
    void directoryWithBlankIsOneArgument();
    void lineEndSplitBetweenReads();
    void secondCheckWhileOneRuns();
    void checkEndedByAnotherObject();

private:
    // The command is always looked for under the medium's install/win32 folder. Every expected log
    // line is built from this path, even for other platforms, as platformDirectories shows.
    QString commandPath() const { return medium->root() + QStringLiteral("install/win32/check.exe"); }

    TestMedium *medium = nullptr;
    // Passed to the checks as their directory; the logged command line shows it with a platform
    // folder such as intel_a appended.
    QTemporaryDir host;
};

void TestMERIX::init()
{
    // mediaRoot is a global that would outlive the medium, so cleanup clears it after deleting the
    // medium.
    medium = new TestMedium;
    mediaRoot = medium->root();
}

void TestMERIX::cleanup()
{
    delete medium;
    medium = nullptr;
    mediaRoot.clear();
}

// Each row holds the option, the last line of the command's script, the expected pass flag, the
// level passed back and the expected end of the log.
void TestMERIX::levels_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("commandEnd");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("logEnd");

    // The log's closing line for a run that exited with code N, with N written twice; for example,
    // exit 19 gives " [19 - 1]   ok (19).".
    const QString ok = QStringLiteral(" [%1 - 1]   ok (%1).\n");
    QTest::newRow("release reached") << "-ga" << "exit 18" << true << 18 << ok.arg(18);
    QTest::newRow("release above") << "-ga" << "exit 19" << true << 19 << ok.arg(19);
    // 17 is below release 18, so the check fails, yet 17 is still passed back through level.
    QTest::newRow("release below") << "-ga" << "exit 17" << false << 17 << ok.arg(17);
    QTest::newRow("service pack equal") << "-spk" << "exit 2" << true << 2 << ok.arg(2);
    // For -spk, 2 passes and 3 fails, so unlike -ga a higher code is not accepted here.
    QTest::newRow("service pack above") << "-spk" << "exit 3" << false << 3 << ok.arg(3);
    // Code 100 is logged as an ok run but is never taken as a level: the result is false and level
    // is -1.
    QTest::newRow("code 100 is no level") << "-ga" << "exit 100" << false << -1 << ok.arg(100);
    // An option with no rule fails, even though exit 18 is still read back as the level.
    QTest::newRow("another option") << "-xyz" << "exit 18" << false << 18 << ok.arg(18);
    // kill -9 $$ kills the command's own shell, so there is no exit code; the log reports failure
    // with 9 and no level is read.
    QTest::newRow("crash") << "-ga" << "kill -9 $$" << false << -1
                           << " [9 - 0]   failed!  [Process return code: 9]\n";
    QTest::newRow("hotfix 0") << "-hfx" << "exit 0" << true << 0 << ok.arg(0);
    QTest::newRow("hotfix 99") << "-hfx" << "exit 99" << true << 99 << ok.arg(99);
    // For -hfx, codes 0 through 99 pass and are returned, while 100 is refused as it is with -ga.
    QTest::newRow("hotfix 100") << "-hfx" << "exit 100" << false << -1 << ok.arg(100);
    QTest::newRow("hotfix crash") << "-hfx" << "kill -9 $$" << false << -1
                                  << " [9 - 0]   failed!  [Process return code: 9]\n";
}

void TestMERIX::levels()
{
    QFETCH(QString, option);
    QFETCH(QString, commandEnd);
    QFETCH(bool, result);
    QFETCH(int, level);
    QFETCH(QString, logEnd);

    // The script prints its third argument, which is the option, once to stdout and once to
    // stderr, then ends as the row says.
    writeCheckCommand(*medium, QStringLiteral("check.exe"),
                      QStringLiteral("echo \"out $3\"\necho \"err $3\" >&2\n") + commandEnd + QStringLiteral("\n"));
    LogCapture log;
    MERIX merix(QStringLiteral("win32"));
    // Starting from 42 shows whether the check wrote level at all; every row expects it to be
    // overwritten.
    int read = 42;
    // -hfx rows go to MERIXHotfixCheck, which takes no option argument, yet the logged command
    // line still ends in -hfx.
    const bool passed = option == QLatin1String("-hfx") ? merix.MERIXHotfixCheck(specialCheck, host.path(), read)
                                                       : merix.MERIXVersionCheck(option, specialCheck, host.path(), read);
    QCOMPARE(passed, result);
    QCOMPARE(read, level);

    // The win32 MERIX appends intel_a, so a directory /tmp/x is logged as /tmp/x/intel_a.
    const QString directory = host.path() + QStringLiteral("/intel_a");
    // The first log line names the check and the command followed by ok. The version check also
    // puts the option before the command, followed by two blanks.
    const QString checkLine = option == QLatin1String("-hfx")
                                  ? QStringLiteral("MERIXHotfixCheck: ") + commandPath() + QStringLiteral(" ok.\n")
                                  : QStringLiteral("MERIXVersionCheck: ") + option + QStringLiteral("  ")
                                        + commandPath() + QStringLiteral(" ok.\n");
    const QString text = log.takeNew();
    // The second log line, indented by three blanks, is the full command line as it was run.
    QVERIFY2(text.startsWith(checkLine + QStringLiteral("   ") + commandPath() + QStringLiteral(" -path ") + directory
                             + QStringLiteral(" ") + option + QStringLiteral("\n")),
             qPrintable(text));
    // The command's output is in the log as it came, whichever stream it
    // used.
    QVERIFY2(text.contains(QStringLiteral("out ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("err ")), qPrintable(text));
    QVERIFY2(text.endsWith(logEnd), qPrintable(text));
    // Whether the command passed, failed or crashed, the check must leave no override cursor of
    // its own behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// With no command written, both checks fail, set level to -1 and log exactly one line that ends in
// ko.
void TestMERIX::missingCommand()
{
    LogCapture log;
    MERIX merix(QStringLiteral("win32"));
    int level = 42;
    QVERIFY(!merix.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), level));
    QCOMPARE(level, -1);
    QCOMPARE(log.takeNew(), QStringLiteral("MERIXVersionCheck: -ga  ") + commandPath() + QStringLiteral(" ko.\n"));

    level = 42;
    QVERIFY(!merix.MERIXHotfixCheck(specialCheck, host.path(), level));
    QCOMPARE(level, -1);
    QCOMPARE(log.takeNew(), QStringLiteral("MERIXHotfixCheck: ") + commandPath() + QStringLiteral(" ko.\n"));
}

// Run as root, a check must refuse a command in a folder that others can write. The marker shows
// whether the command ever started, and the log names the folder.
void TestMERIX::privilegedRunStartsNoSharedCommand()
{
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    // A medium folder that others may write: its command could be anyone's.
    const QString marker = host.filePath(QStringLiteral("started"));
    writeCheckCommand(*medium, QStringLiteral("check.exe"), QStringLiteral("touch '%1'; exit 2").arg(marker));
    const QString folder = QFileInfo(commandPath()).path();
    // 0777 makes the command's folder writable by every user.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    LogCapture log;

    MERIX merix(QStringLiteral("win32"));
    int level = 42;
    QVERIFY(!merix.MERIXVersionCheck(QStringLiteral("-spk"), specialCheck, host.path(), level));
    QCOMPARE(level, -1);
    // Had the command run, touch would have created the marker.
    QVERIFY(!QFileInfo::exists(marker));
    const QString text = log.takeNew();
    QVERIFY2(text.endsWith(QStringLiteral("   failed!  [\"%1\" is writable by other users]\n").arg(folder)),
             qPrintable(text));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestMERIX::commandThatCannotStart()
{
    // A folder where the command should be: it exists, but nothing runs.
    QVERIFY(QDir().mkpath(commandPath()));
    LogCapture log;
    // ScriptedBoxes records each box and answers it from its queue, here with 1, so no click is
    // needed.
    ScriptedBoxes boxes;
    boxes.answer(1);
    // The caller's own wait cursor must outlive the check and its box.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    MERIX merix(QStringLiteral("win32"));
    int level = 42;
    QVERIFY(!merix.MERIXVersionCheck(QStringLiteral("-spk"), specialCheck, host.path(), level));
    QCOMPARE(level, -1);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, QStringLiteral("Unable to start command!"));
    // 3 is the same icon value that scriptedAnswers finds recorded for critical boxes.
    QCOMPARE(boxes.shown().first().icon, 3);
    QVERIFY(log.takeNew().endsWith(QStringLiteral("   failed!  [Unable to start command!]\n")));

    // The box took the check's wait cursor away; the caller's stays.
    const bool callerCursorKept = QGuiApplication::overrideCursor();
    // A single restore must empty the cursor stack, so nothing the check pushed is left on it.
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(callerCursorKept);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Matching ignores case: Win32 here and win32 elsewhere both give intel_a. An unknown platform
// yields its error text as the directory name.
void TestMERIX::platformDirectories_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("directory");
    QTest::newRow("Win32") << "Win32" << "intel_a";
    QTest::newRow("win64") << "win64" << "win_b64";
    QTest::newRow("hpux") << "hpux" << "hpux_b";
    QTest::newRow("AIX") << "AIX" << "aix_a";
    QTest::newRow("unknown") << "solaris" << "ZFM: unknown OS";
}

void TestMERIX::platformDirectories()
{
    QFETCH(QString, platform);
    QFETCH(QString, directory);
    QCOMPARE(MERIX(platform).platformDir(), directory);

    // Whatever the platform, the command comes from the medium's "win32".
    writeCheckCommand(*medium, QStringLiteral("check.exe"), QStringLiteral("exit 18\n"));
    LogCapture log;
    int level = -1;
    // The directory ends in a separator, yet the logged path has a single slash before the
    // platform folder; for example, /tmp/x/ gives /tmp/x/intel_a.
    QVERIFY(MERIX(platform).MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path() + "/", level));
    QVERIFY(log.takeNew().contains(QStringLiteral(" -path ") + host.path() + QStringLiteral("/") + directory
                                   + QStringLiteral(" -ga\n")));
}

void TestMERIX::directoryWithBlankIsOneArgument()
{
    // The output's control characters cannot rewrite the log's lines.
    writeCheckCommand(*medium, QStringLiteral("check.exe"),
                      QStringLiteral("echo \"argc=$# path=[$2]\"\nprintf 'red\\033[31m\\rforged\\n' >&2\nexit 18\n"));
    // The name holds a blank, quotes, a semicolon, a command substitution and a trailing blank;
    // passed through a shell, it would split or run touch.
    const QString merixDir = host.path() + QStringLiteral("/My \"Host\";$(touch x) ");
    LogCapture log;
    int level = -1;
    QVERIFY(MERIX(QStringLiteral("win32")).MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, merixDir, level));
    // The blank in front of the separator goes, as in every cleaned path.
    const QString expected = host.path() + QStringLiteral("/My \"Host\";$(touch x)/intel_a");
    const QString text = log.takeNew();
    // argc=3 shows that the command got -path, the directory and -ga as three arguments, and the
    // brackets show that $2 arrived whole.
    QVERIFY2(text.contains(QStringLiteral("argc=3 path=[") + expected + QStringLiteral("]\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("check.exe -path ") + expected + QStringLiteral(" -ga\n")),
             qPrintable(text));
    // The escape character and the carriage return are logged as the text \x1B and \x0D, while the
    // final newline still ends the line.
    QVERIFY2(text.contains(QStringLiteral("red\\x1B[31m\\x0Dforged\n")), qPrintable(text));
}

void TestMERIX::lineEndSplitBetweenReads()
{
    // The pauses make the log take each line end of both streams in two
    // reads.
    writeCheckCommand(*medium, QStringLiteral("check.exe"),
                      QStringLiteral("printf 'one\\r'; sleep 0.3; printf '\\ntwo\\n'\n"
                                     "printf 'err\\r' >&2; sleep 0.3; printf '\\nmore\\n' >&2\nexit 18\n"));
    LogCapture log;
    int level = -1;
    QVERIFY(MERIX(QStringLiteral("win32")).MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), level));
    const QString text = log.takeNew();
    // A \r whose \n arrives in the next read is kept as a line end rather than escaped, so the log
    // shows one\r\ntwo instead of \x0D.
    QVERIFY2(text.contains(QStringLiteral("one\r\ntwo\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("err\r\nmore\n")), qPrintable(text));
}

void TestMERIX::secondCheckWhileOneRuns()
{
    // The command sleeps for one second, so the timer's second check at 200 ms comes while the
    // first is still waiting. It can only fire if that wait keeps the event loop running.
    writeCheckCommand(*medium, QStringLiteral("check.exe"), QStringLiteral("sleep 1\nexit 18\n"));
    LogCapture log;
    MERIX second(QStringLiteral("win32"));
    bool secondResult = true;
    int secondLevel = 42;
    // The lambda captures by reference and runs inside the first check's wait.
    QTimer::singleShot(200, [&] {
        secondResult = second.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), secondLevel);
    });
    MERIX first(QStringLiteral("win32"));
    int level = -1;
    QVERIFY(first.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), level));
    QCOMPARE(level, 18);
    // The refused second check returns false and leaves its level at 42, unlike a failed run,
    // which sets -1.
    QVERIFY(!secondResult);
    QCOMPARE(secondLevel, 42);
    QVERIFY(log.takeNew().contains(QStringLiteral("   Check process is already running!\n")));
}

void TestMERIX::checkEndedByAnotherObject()
{
    // exec makes sleep the command's process itself, so ending the process ends the 5 s wait and
    // not only a shell.
    writeCheckCommand(*medium, QStringLiteral("check.exe"), QStringLiteral("exec sleep 5\n"));
    LogCapture log;
    // At 200 ms another MERIX is created and at once destroyed; its going away must end the
    // running check.
    QTimer::singleShot(200, [] { MERIX passing(QStringLiteral("win32")); });
    QElapsedTimer clock;
    clock.start();
    MERIX merix(QStringLiteral("win32"));
    int level = 42;
    QVERIFY(!merix.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), level));
    QCOMPARE(level, -1);
    // Well under the 5 s sleep, so the wait was cut short rather than run out.
    QVERIFY(clock.elapsed() < 4000);
    QVERIFY(log.takeNew().endsWith(QStringLiteral("   failed!  [unknown]\n")));
    QVERIFY(!QGuiApplication::overrideCursor());

    // The next check runs as usual.
    writeCheckCommand(*medium, QStringLiteral("check.exe"), QStringLiteral("exit 18\n"));
    // The same object checks again afterwards, so the ended run left nothing that blocks a new
    // one.
    QVERIFY(merix.MERIXVersionCheck(QStringLiteral("-ga"), specialCheck, host.path(), level));
}

QTEST_MAIN(TestMERIX)
#include "tst_merix.moc"
