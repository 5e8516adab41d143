/*
 * Exercises single steps of an installation run through Product methods and checks what each step
 * returns, logs, asks and leaves on disk. ProductFixture supplies a product tied to an
 * install-directory edit, a LogCapture and ScriptedBoxes that answer message boxes from a queue.
 * ConfiguredCommand instead writes a medium and loads it through ConfigLoader, so commands go
 * through the same expansion of ZRI expressions as a real run. An argument recorder program writes
 * the arguments it received to a file for comparison. Tests that need root or a bind mount skip
 * themselves when the system refuses.
 */
#include "engine/configloader.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "engine/zri.h"
#include "foundation/installerglobals.h"
#include "foundation/commandoutputlog.h"
#include "foundation/logfile.h"
#include "inifile/cconfigfile.h"
#include "platform/registry.h"
#include "tests/support/logcapture.h"
#include "tests/support/productfixture.h"
#include "tests/support/scratchmount.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/systemroot.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/logviewer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The run's steps one at a time: external commands, preparation, clean-up
// and the product information block.
class TestInstallSteps : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot that has a matching _data slot once per row that slot adds, fetching
    // the row's columns with QFETCH.
    void externalCommand_data();
    void externalCommand();
    void commandArgumentsStayWhole();
    void configuredCommandRunsAsWritten_data();
    void configuredCommandRunsAsWritten();
    void emptyValueAddsNoArgument_data();
    void emptyValueAddsNoArgument();
    void expandedProgramIsOnePath();
    void emptyProgramStartsNothing();
    void lineEndSplitBetweenReads_data();
    void lineEndSplitBetweenReads();
    void commandOutputIsBounded_data();
    void commandOutputIsBounded();
    void commandAlreadyRunning();
    void unstartableCommand();
    void privilegedRunStartsOnlyTrustedPrograms_data();
    void privilegedRunStartsOnlyTrustedPrograms();

    void preparation_data();
    void preparation();
    void privilegedRunInstallsOnlyIntoTrustedFolders_data();
    void privilegedRunInstallsOnlyIntoTrustedFolders();
    void cleanUpKeepsWhatWasThere();
    void cleanUpLeavesMountedFileSystemAlone();
    void productInfo_data();
    void productInfo();
};

namespace {

// A medium whose one product "Tool" (installdir "Tool") has the
// pre-installation command `command`, as written in its configuration, and
// the definitions `definitions`; `load` reads it into `products`. The
// registry, the definitions file and the environment are this object's own
// while it lives.
struct ConfiguredCommand
{
    // The configuration gives the product no post-installation command, so only
    // slotExecuteExternalAppPre reaches the recorder.
    ConfiguredCommand(const QString &command, const QString &definitions)
    {
        // The configuration below writes the command only under the win32 key, and this variable
        // names that platform.
        qputenv("ZERN_PLATFORM", "win32");
        // The recorder writes its arguments to the file named here; recordedArguments reads them
        // back from the same path.
        qputenv("ZERN_ARGV_FILE", QFile::encodeName(argvFile()));
        // Lines end in CR LF, and the include entry pulls in defs.ini, where the constructor
        // writes the definitions.
        medium.writeConfig("[header]\r\nversion = 0.14\r\ninclude = defs.ini\r\nskintype = 0\r\n"
                           "[products]\r\np1 = Tool\r\n[p1.win]\r\ninstalldir = Tool\r\n"
                           "externalapp.pre.win32 = " + command + "\r\n");
        medium.writeInstallFile("defs.ini", "[defines]\r\n" + definitions);
    }
    // Loads the configuration as the installer does; the registry values a
    // command reads must be there before, as on a real machine.
    bool load()
    {
        // mediaRoot must point at this medium before the loader runs.
        mediaRoot = medium.root();
        // Fails unless the configuration yields exactly the one product "Tool".
        if (!ConfigLoader().load(products) || products.size() != 1)
            return false;
        // The product reads the typed installation directory from this edit, so tests set `edit`'s
        // text after load and before the run.
        products.first()->setInstallDirEdit(&edit);
        return true;
    }
    // Writes the registry value `name` of the key `key` below
    // HKEY_LOCAL_MACHINE.
    static bool setMachineValue(const QString &key, const QString &name, const QString &value)
    {
        using platform::registry::Root;
        // Both registry calls report success as 0; the key is created first so that setValue has
        // somewhere to write.
        return platform::registry::createKey(Root::LocalMachine, key) == 0
               && platform::registry::setValue(Root::LocalMachine, key, name, value) == 0;
    }
    // Deletes the products load created, since the list holds raw pointers, and removes both
    // environment variables so later tests start without them.
    ~ConfiguredCommand()
    {
        qDeleteAll(products);
        definitionsFile.clear();
        definitionsFile.setFileName(QString());
        qunsetenv("ZERN_ARGV_FILE");
        qunsetenv("ZERN_PLATFORM");
    }
    // The arguments the recorder was started with, its own path first; none
    // when it did not run.
    QStringList recordedArguments() const
    {
        // The recorder ends each argument with a zero byte. For example, "a\0b\0" splits into "a",
        // "b" and an empty last part, which is then dropped. When the recorder never ran, the
        // split yields one empty string, and removing it leaves an empty list.
        QStringList arguments = QString::fromLocal8Bit(readFile(argvFile())).split(QChar(0));
        arguments.removeLast();  // after the last zero
        return arguments;
    }
    QString argvFile() const { return system.path() + "/argv"; }

    // Gives the folder that holds the recorder's argv file.
    TestSystemRoot system;
    TestMedium medium;
    QLineEdit edit;
    // Owned here and freed in the destructor.
    QList<Product *> products;
};

} // namespace

// Each row sets the product's special-check kind, runs the command as the post-installation step,
// and gives the overall result and the judgement line logged after the command's output.
void TestInstallSteps::externalCommand_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("logged");  // the judgement after the output

    // The judgement line shows the exit code twice, as in " [55 - 1]   ok (55)."; only the step's
    // overall result depends on the kind.
    QTest::newRow("exit 0") << "" << "/bin/sh -c \"exit 0\"" << true << " [0 - 1]   ok (0).\n";
    QTest::newRow("55 for an independent add-in")
        << "merix_addin_independent" << "/bin/sh -c \"exit 55\"" << true << " [55 - 1]   ok (55).\n";
    QTest::newRow("55 for a lite add-in") << "merix_addin_lite" << "/bin/sh -c \"exit 55\"" << true
                                          << " [55 - 1]   ok (55).\n";
    // Without a kind, exit code 55 still logs "ok (55)" on the command's line, but the step
    // finishes failed.
    QTest::newRow("55 for no kind") << "" << "/bin/sh -c \"exit 55\"" << false << " [55 - 1]   ok (55).\n";
    QTest::newRow("any exit for skiv") << "skiv" << "/bin/sh -c \"exit 3\"" << true << " [3 - 1]   ok (3).\n";
    // A process killed by a signal has no normal exit code, so only the start of the failure line,
    // up to the return-code text, is fixed.
    QTest::newRow("crash") << "skiv" << "/bin/sh -c \"kill -9 $$\"" << false
                           << " - 0]   failed!  [Process return code: ";
    // Rows with an empty judgement fail during expansion, before any process starts.
    QTest::newRow("failed expansion") << "" << "/bin/echo ZRIVAR(NOSUCHTHING)" << false << "";
    QTest::newRow("expression never closed") << "" << "/bin/echo ZRIENVVAR(HOME -x" << false << "";
    // The loader leaves product variables to the run, so only the run finds this one open.
    QTest::newRow("product variable never closed") << "" << "/bin/echo ZRIVAR(INSTALLDIR -x" << false << "";
}

void TestInstallSteps::externalCommand()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(bool, succeeds);
    QFETCH(QString, logged);
    ProductFixture fixture;
    // An empty kind gives an empty check setting; otherwise the kind becomes the first
    // comma-separated field of the setting.
    fixture.product.setPerformSpecialCheck(kind.isEmpty() ? QString() : kind + ",check.exe,8,1");
    fixture.product.externalapp_post = command;
    LogCapture &log = fixture.log;

    QCOMPARE(fixture.product.slotExecuteExternalAppPost(), succeeds);
    // The process object is gone after every outcome, including a crash and a failed expansion.
    QVERIFY(fixture.product.process == nullptr);
    const QString text = log.takeNew();
    QVERIFY(text.startsWith("------------ Execute external command(post) "));
    QVERIFY(text.contains(succeeds ? "Finished: ok" : "Finished: failed"));
    if (logged.isEmpty())
        QVERIFY(!text.contains("Executing external app."));  // nothing started
    else
        QVERIFY2(text.contains("Executing external app.:\n" + logCommandLine(QProcess::splitCommand(command)) + "\n")
                     && text.contains(logged),
                 qPrintable(text));
    // No message box appears on any row, not even a failing one.
    QVERIFY(fixture.boxes.shown().isEmpty());
}

void TestInstallSteps::commandArgumentsStayWhole()
{
    // A typed directory with blanks, quotes and a semicolon is one argument
    // and runs nothing of its own.
    ProductFixture fixture;
    // The typed path holds double quotes, a blank and a semicolon, so a shell would split it and
    // run touch.
    const QString typed = fixture.path("my \"dir\"; touch evil");
    fixture.installDirEdit.setText(typed);
    // printf prints each argument in angle brackets on its own line, which shows exactly where
    // each argument begins and ends.
    fixture.product.externalapp_pre = "/usr/bin/printf \"<%s>\\n\" ZRIVAR(INSTALLDIR) second";
    LogCapture &log = fixture.log;

    QVERIFY(fixture.product.slotExecuteExternalAppPre());
    const QString text = log.takeNew();
    QVERIFY2(text.contains("<" + typed + ">\n<second>\n"), qPrintable(text));
    // If a shell had interpreted the typed text, touch would have created this file in the working
    // directory.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath("evil")));

    // Both streams reach the log, standard error marked, their control
    // characters made visible.
    fixture.product.externalapp_pre = "/bin/sh -c \"echo out; printf 'pro\\033[2Jblem\\n' >&2\"";
    // The shell writes "out" to standard output and a line with an ESC character to standard
    // error.
    QVERIFY(fixture.product.slotExecuteExternalAppPre());
    const QString streams = log.takeNew();
    QVERIFY(streams.contains("out\n"));
    // Standard-error lines carry the prefix "Err: ", and the ESC byte appears as the four
    // characters \x1B instead of the raw control code.
    QVERIFY2(streams.contains("Err: pro\\x1B[2Jblem\n"), qPrintable(streams));
}

void TestInstallSteps::configuredCommandRunsAsWritten_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");

    // Every value is tried with every expression type: blanks, quotes, shell separators, command
    // substitution, a pipe, and empty.
    const QStringList values{"two  words", "say \"hi\" 'there'", "x; touch evil", "$(touch evil)", "`touch evil`",
                             "a | touch evil", ""};
    const QList<std::pair<const char *, QString>> expressions{
        {"ZRIDEF", "ZRIDEF(VALUE)"},
        {"ZRIENVVAR", "ZRIENVVAR(ZERN_TEST_COMMAND_VALUE)"},
        {"ZRIREGKEY", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERNCommandTest\\Value)"},
        // The last folder of the typed directory, after "_"; nothing when it
        // is the configured one.
        {"ZRIVAR", "ZRIVAR(INSTALLDIRUSERINPUT)"}};
    // Each type gets one row per value, plus the empty and blank values inside double quotes.
    for (const auto &[type, expression] : expressions) {
        for (const QString &value : values)
            QTest::addRow("%s, %s", type, value.isEmpty() ? "empty" : qPrintable(value)) << type << expression << value;
        // In quotes, an empty value is an empty argument.
        for (const QString &value : {QString(), QStringLiteral("two  words")}) {
            QTest::addRow("%s in quotes, %s", type, value.isEmpty() ? "empty" : qPrintable(value))
                << type << "\"" + expression + "\"" << value;
        }
    }
    // A blank inside an expression belongs to it, wherever the expression
    // stands in its argument.
    const QList<std::pair<const char *, QString>> withBlanks{
        {"ZRIDEF", "ZRIDEF(MY VALUE)"},
        {"ZRIENVVAR", "ZRIENVVAR(ZERN TEST COMMAND VALUE)"},
        {"ZRIREGKEY", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERN Command Test\\Value)"},
        {"ZRIREGKEY", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRIDEF(COMPANY KEY)\\Value)"},
        {"ZRIVAR", "ZRIVAR(ZRIDEF(VARIABLE NAME))"}};
    // Every nested or blank-holding expression also appears inside "--value=…/", so text around it
    // must join the expansion into a single argument.
    for (const auto &[type, expression] : withBlanks) {
        QTest::addRow("blank inside %s", qPrintable(expression)) << type << expression << "two  words";
        QTest::addRow("blank inside %s, with text around", qPrintable(expression))
            << type << "--value=" + expression + "/" << "two  words";
    }
}

void TestInstallSteps::configuredCommandRunsAsWritten()
{
    // Whatever a value holds, it is exactly the one argument its expression
    // stands for; an empty one is no argument unless written in quotes.
    QFETCH(QString, type);
    QFETCH(QString, expression);
    QFETCH(QString, value);
    // The recorder gets the fixed words "before" and "after" around the expression, so a lost or
    // extra argument shifts them visibly.
    ConfiguredCommand fixture(QStringLiteral(ZERN_ARGV_RECORDER " before ") + expression + " after",
                              "VALUE = " + value + "\r\nMY VALUE = " + value
                                  + "\r\nCOMPANY KEY = ZERN Command Test\r\nVARIABLE NAME = INSTALLDIRUSERINPUT\r\n");
    // Both spellings are set, because the blank-holding rows read the name that contains blanks.
    qputenv("ZERN_TEST_COMMAND_VALUE", value.toLocal8Bit());
    qputenv("ZERN TEST COMMAND VALUE", value.toLocal8Bit());
    // Both keys hold the same value, so the plain path and the path with blanks resolve alike.
    for (const char *key : {"SOFTWARE\\ZERNCommandTest", "SOFTWARE\\ZERN Command Test"})
        QVERIFY(fixture.setMachineValue(key, "Value", value));
    QVERIFY(fixture.load());
    QTemporaryDir target;
    // With an empty value, the typed folder is "Tool", the configured installdir, so
    // INSTALLDIRUSERINPUT expands to nothing. Otherwise the folder is the value itself.
    fixture.edit.setText(target.filePath(value.isEmpty() ? QStringLiteral("Tool") : value));
    // Traces the expected argument. For example, for ZRIVAR with "two  words", expanded is "_two
    // words"; in the "--value=" form it becomes "--value=_two  words/".
    QString expanded = value;
    if (type == "ZRIVAR" && !value.isEmpty())
        expanded = "_" + value;
    if (expression.startsWith("--value="))
        expanded = "--value=" + expanded + "/";
    Product *tool = fixture.products.first();
    LogCapture log;

    QVERIFY(tool->slotExecuteExternalAppPre());
    qunsetenv("ZERN_TEST_COMMAND_VALUE");
    qunsetenv("ZERN TEST COMMAND VALUE");

    QStringList expected{ZERN_ARGV_RECORDER, "before", expanded, "after"};
    // An unquoted empty expansion drops the argument: {recorder, before, "", after} becomes
    // {recorder, before, after}. In quotes, the empty string stays.
    if (expanded.isEmpty() && !expression.startsWith('"'))
        expected.removeAt(2);
    QCOMPARE(fixture.recordedArguments(), expected);
    // The configuration keeps the command as written.
    QVERIFY(tool->externalapp_pre.contains(expression));
    // Checks both the working directory and the target folder for the file that the shell-like
    // values would create.
    QVERIFY(!QFileInfo::exists("evil"));
    QVERIFY(!QFileInfo::exists(target.filePath("evil")));
    const QString text = log.takeNew();
    // The logged command line must match the arguments actually received, not the unexpanded text.
    QVERIFY2(text.contains("Executing external app.:\n" + logCommandLine(expected) + "\n"), qPrintable(text));
}

void TestInstallSteps::emptyValueAddsNoArgument_data()
{
    // Text that follows the recorder's path in the configured command.
    QTest::addColumn<QString>("arguments");  // as written after the program
    QTest::addColumn<QStringList>("received");

    const QString unset = QStringLiteral("ZRIENVVAR(ZERN_TEST_UNSET)");
    QTest::newRow("unset variable first") << unset + " -y" << QStringList{"-y"};
    QTest::newRow("unset variable in the middle") << "-x " + unset + " -y" << QStringList{"-x", "-y"};
    QTest::newRow("unset variable at the end") << "-x " + unset << QStringList{"-x"};
    QTest::newRow("unset variable the only argument") << unset << QStringList{};
    // An empty definition glued to an unset variable is still nothing, so no argument results.
    QTest::newRow("empty definition beside an unset variable") << "-x ZRIDEF(EMPTY)" + unset + " -y"
                                                               << QStringList{"-x", "-y"};
    // Text before an empty expansion keeps its argument, so "--options=" stays.
    QTest::newRow("unset variable after text") << "--options=" + unset + " -y" << QStringList{"--options=", "-y"};
    QTest::newRow("empty quotes") << "-x \"\" -y" << QStringList{"-x", "", "-y"};
    QTest::newRow("unset variable in quotes") << "-x \"" + unset + "\" -y" << QStringList{"-x", "", "-y"};
    // A path with a blank from a definition stays one argument.
    QTest::newRow("definition of a path with a blank")
        << "ZRIDEF(TOOL_DIR) -y" << QStringList{"C:\\Program Files\\Tool", "-y"};
    QTest::newRow("environment value with a blank")
        << "ZRIENVVAR(ZERN_TEST_BLANK) -y" << QStringList{"two words", "-y"};
}

void TestInstallSteps::emptyValueAddsNoArgument()
{
    // An optional value left unset adds nothing, as the same command typed
    // without it would; only quotes make an empty argument.
    QFETCH(QString, arguments);
    QFETCH(QStringList, received);
    // EMPTY is defined with no value; TOOL_DIR is a Windows-style path with a blank.
    ConfiguredCommand fixture(QStringLiteral(ZERN_ARGV_RECORDER " ") + arguments,
                              "EMPTY =\r\nTOOL_DIR = C:\\Program Files\\Tool\r\n");
    // The variable is removed so that ZRIENVVAR(ZERN_TEST_UNSET) surely has no value.
    qunsetenv("ZERN_TEST_UNSET");
    qputenv("ZERN_TEST_BLANK", "two words");
    QVERIFY(fixture.load());
    QTemporaryDir target;
    fixture.edit.setText(target.filePath("Tool"));
    LogCapture log;

    QVERIFY(fixture.products.first()->slotExecuteExternalAppPre());
    qunsetenv("ZERN_TEST_BLANK");
    // The recorder's own path always comes first, then exactly the expected arguments.
    QCOMPARE(fixture.recordedArguments(), QStringList{ZERN_ARGV_RECORDER} + received);
}

void TestInstallSteps::expandedProgramIsOnePath()
{
    // A registry value in the program's place is the program's whole path:
    // its blanks start no other program with arguments.
    QTemporaryDir target;
    const QString touched = target.filePath("X");
    // The registry value in the program's place holds a path, blanks and more words; expanded as a
    // whole, it names no existing program.
    ConfiguredCommand fixture("ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Tool) --setup", "");
    QVERIFY(fixture.setMachineValue("SOFTWARE\\Vendor", "Tool", "/usr/bin/touch " + touched + " /opt/vendor"));
    QVERIFY(fixture.load());
    fixture.edit.setText(target.filePath("Tool"));
    LogCapture log;
    ScriptedBoxes boxes;
    // One queued answer for the "unable to start" box, which the run is expected to show.
    boxes.answer(1);

    QVERIFY(!fixture.products.first()->slotExecuteExternalAppPre());
    QCOMPARE(boxes.texts(), QStringList{"Unable to start external command!"});
    // Had the value been split at its blanks, touch would have run and created this file.
    QVERIFY(!QFileInfo::exists(touched));
    // The log shows the whole registry value as one quoted program name, followed by "--setup".
    QVERIFY(log.takeNew().contains("Executing external app.:\n\"/usr/bin/touch " + touched
                                   + " /opt/vendor\" \"--setup\"\n"));
}

void TestInstallSteps::emptyProgramStartsNothing()
{
    // A program that expands to nothing leaves its place empty: the first
    // argument never takes it.
    ConfiguredCommand fixture(QStringLiteral("ZRIENVVAR(ZERN_TEST_UNSET) " ZERN_ARGV_RECORDER " -y"), "");
    qunsetenv("ZERN_TEST_UNSET");
    QVERIFY(fixture.load());
    QTemporaryDir target;
    fixture.edit.setText(target.filePath("Tool"));
    LogCapture log;
    ScriptedBoxes boxes;
    boxes.answer(1);

    // An empty program name cannot start, so the step fails and shows the box.
    QVERIFY(!fixture.products.first()->slotExecuteExternalAppPre());
    QCOMPARE(boxes.texts(), QStringList{"Unable to start external command!"});
    // The recorder never ran, so no argv file exists and no arguments come back.
    QCOMPARE(fixture.recordedArguments(), QStringList());
    QVERIFY(log.takeNew().contains("Executing external app.:\n\"\" \"" ZERN_ARGV_RECORDER "\" \"-y\"\n"));
}

void TestInstallSteps::lineEndSplitBetweenReads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("logged");

    // The pause makes the log take the output in two reads.
    QTest::newRow("CR LF on standard output") << "printf 'one\\r'; sleep 0.3; printf '\\ntwo\\n'"
                                              << "one\r\ntwo\n";
    QTest::newRow("CR LF on standard error") << "printf 'one\\r' >&2; sleep 0.3; printf '\\ntwo\\n' >&2"
                                             << "Err: oneErr: \r\ntwo\n";
    QTest::newRow("lone CR before a later read") << "printf 'one\\r'; sleep 0.3; printf 'forged\\n'"
                                                 << "one\\x0Dforged\n";
    // A CR still held when the output ends is flushed as \x0D before the judgement line.
    QTest::newRow("lone CR at the end") << "printf 'end\\r'" << "end\\x0D [0 - 1]";
}

void TestInstallSteps::lineEndSplitBetweenReads()
{
    QFETCH(QString, script);
    QFETCH(QString, logged);
    ProductFixture fixture;
    fixture.product.externalapp_pre = "/bin/sh -c \"" + script + "\"";
    LogCapture &log = fixture.log;

    QVERIFY(fixture.product.slotExecuteExternalAppPre());
    const QString text = log.takeNew();
    QVERIFY2(text.contains(logged), qPrintable(text));
}

void TestInstallSteps::commandOutputIsBounded_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    // Bytes each command prints: 200,000,000, about 190.7 MiB.
    const qint64 size = 200000000;
    QTest::newRow("200 MB without a line feed")
        << QString("yes x | tr -d '[:space:]' | head -c %1").arg(size) << 0;
    QTest::newRow("200 MB of lines")
        << QString("yes %1 | head -c %2; exit 3").arg(QString(99, 'y')).arg(size) << 3;
}

void TestInstallSteps::commandOutputIsBounded()
{
    // A command that prints far more than it could mean costs the run
    // little memory and the log its bound, and ends as it would have.
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    const qint64 size = 200000000;
    ProductFixture fixture;
    fixture.product.externalapp_pre = "/bin/sh -c \"" + script + "\"";
    // The mirror widget is shown, so the output also passes through it and its memory counts in
    // the peak.
    QPlainTextEdit mirror;
    mirror.show();
    attachLogMirror(&mirror);
    LogCapture &log = fixture.log;
    // Drops text logged while the fixture was set up, so the later indexOf starts at this run.
    log.takeNew();

    // The peak from here on: the kernel counts it again from now.
    QFile clear("/proc/self/clear_refs");
    // After this write, the peak read below covers only the command's run, not the fixture set-up.
    QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
    clear.close();
    QCOMPARE(fixture.product.slotExecuteExternalAppPre(), exitCode == 0);
    // Runs pending events before the peak is read, so work they trigger is counted.
    QCoreApplication::processEvents();
    QFile status("/proc/self/status");
    QVERIFY(status.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch peak = QRegularExpression("VmHWM:\\s*(\\d+) kB").match(status.readAll());
    QVERIFY(peak.hasMatch());
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed memory aside and adds its own.
    QVERIFY2(peak.captured(1).toLongLong() < 150 * 1024, qPrintable(peak.captured(0)));
#endif
    // Detaches the mirror while the local widget still exists.
    attachLogMirror(nullptr);

    const QString text = log.takeNew();
    const QString started = "Executing external app.:\n" + logCommandLine(QProcess::splitCommand(fixture.product.externalapp_pre)) + "\n";
    const qsizetype from = text.indexOf(started);
    QVERIFY(from >= 0);
    // The notice counts the bytes left out of the log: for a limit L, it reports 200,000,000 − L.
    const QString counted = QString("\n   %1 more bytes of the command's output are not in the log.\n")
                                .arg(size - commandOutputLogLimit);
    const qsizetype to = text.indexOf(counted, from);
    QVERIFY2(to >= 0, qPrintable(text.right(300)));
    // The output is plain ASCII, so exactly commandOutputLogLimit characters sit between the
    // command line and the notice.
    QCOMPARE(to - from - started.size(), commandOutputLogLimit);
    // The judgement line follows directly after the notice and keeps the command's real exit code.
    QVERIFY(text.mid(to + counted.size()).startsWith(QString(" [%1 - 1]   ok (%1).\n").arg(exitCode)));
}

void TestInstallSteps::commandAlreadyRunning()
{
    ProductFixture fixture;
    LogCapture &log = fixture.log;
    bool second = true;
    // The timer fires at 100 ms, while the first command is still sleeping, so runExternalCommand
    // must process events as it waits.
    QTimer::singleShot(100, &fixture.product, [&] {
        second = fixture.product.runExternalCommand("/bin/echo again");
    });
    QVERIFY(fixture.product.runExternalCommand("/bin/sleep 0.5"));
    // The second call is refused while the first runs, and the first still finishes ok.
    QVERIFY(!second);
    const QString text = log.takeNew();
    QVERIFY(text.contains("Executing external app.:\n\"/bin/echo\" \"again\"\n   Process is already running!\n"));
    QVERIFY(text.contains(" [0 - 1]   ok (0).\n"));
}

void TestInstallSteps::unstartableCommand()
{
    ProductFixture fixture;
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    // Queues one answer for the single box the failed start shows.
    boxes.answer(1);
    QVERIFY(!fixture.product.runExternalCommand(fixture.path("no-such-program") + " -x"));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("Unable to start external command!"));
    // The box text is repeated in the failure line that closes the log entry.
    QVERIFY(log.takeNew().endsWith("   failed!  [Unable to start external command!]\n"));
    QVERIFY(fixture.product.process == nullptr);
}

void TestInstallSteps::privilegedRunStartsOnlyTrustedPrograms_data()
{
    QTest::addColumn<QString>("layout");  // of the folder "commands" that holds the program
    QTest::addColumn<QString>("entry");   // the one at fault; empty: the program runs
    QTest::addColumn<QString>("why");

    // Refusal texts follow a quoted path, as in "\"…/commands\" is writable by other users".
    const QString writable = " is writable by other users";
    const QString others = " belongs to another user (nobody)";
    QTest::newRow("root's own folder") << "own" << "" << "";
    QTest::newRow("a folder writable by others") << "writable" << "commands" << writable;
    QTest::newRow("a folder of another user") << "other's" << "commands" << others;
    QTest::newRow("the program another user's") << "other's program" << "commands/post.sh" << others;
    // The link lies outside "commands", but the reason names "commands", so the check follows the
    // link to its target's folder.
    QTest::newRow("a link to a program in a shared folder") << "link" << "commands" << writable;
}

void TestInstallSteps::privilegedRunStartsOnlyTrustedPrograms()
{
    QFETCH(QString, layout);
    QFETCH(QString, entry);
    QFETCH(QString, why);
    // Only root can hand files to another user or run the privileged path.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    ProductFixture fixture;
    // Rows with an entry expect a refusal naming that entry's quoted full path, followed by why.
    const QString reason = entry.isEmpty() ? QString() : "\"" + fixture.path(entry) + "\"" + why;
    const QString marker = fixture.path("started");
    const QString program = fixture.path("commands/post.sh");
    // The script creates the marker, so its existence shows whether the program ran.
    writeFile(program, "#!/bin/sh\ntouch " + QFile::encodeName(marker) + "\n");
    QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
    QString command = program;
    // Mode 0777 lets every user write the folder.
    if (layout == "writable" || layout == "link")
        QVERIFY(::chmod(QFile::encodeName(fixture.path("commands")).constData(), 0777) == 0);
    if (layout == "other's")
        giveToAnotherUser(fixture.path("commands"));
    if (layout == "other's program")
        giveToAnotherUser(program);
    if (layout == "link") {
        command = fixture.path("post-link");
        QVERIFY(QFile::link(program, command));
    }
    LogCapture &log = fixture.log;

    // A refusal is neither a started process nor a box: it only returns false and logs.
    QCOMPARE(fixture.product.runExternalCommand(command), reason.isEmpty());
    QCOMPARE(QFileInfo::exists(marker), reason.isEmpty());
    const QString text = log.takeNew();
    if (!reason.isEmpty())
        QVERIFY2(text.endsWith("   failed!  [" + reason + "]\n"), qPrintable(text));
    QVERIFY(fixture.boxes.shown().isEmpty());
    QVERIFY(fixture.product.process == nullptr);
}

void TestInstallSteps::preparation_data()
{
    // "missing" means the directory is absent, "empty" means it exists with nothing in it, "full"
    // means it holds a file, and "file" means a plain file stands where a parent folder should be.
    QTest::addColumn<QString>("layout");  // missing, empty, full, file
    QTest::addColumn<QString>("askSetting");
    QTest::addColumn<int>("answer");      // -1: no box expected
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("logged");

    QTest::newRow("missing nested directory") << "missing" << "1" << -1 << true << false
                                              << "   -user selected: create now\n   -created\n";
    QTest::newRow("empty directory") << "empty" << "1" << -1 << true << false
                                     << "   -is empty: Yes\n   -is writable\n";
    QTest::newRow("full, overwrite") << "full" << "1" << 1 << true << false
                                     << "   -is empty: No\n   -user selected: overwrite installation\n";
    QTest::newRow("full, declined") << "full" << "1" << 2 << false << true
                                    << "   -user selected: cancel installation\n";
    // Answer 0, a closed box, cancels the same way as declining.
    QTest::newRow("full, closed box") << "full" << "1" << 0 << false << true << "cancel installation\n";
    // With the setting "0", a full directory is overwritten without asking.
    QTest::newRow("full, no question") << "full" << "0" << -1 << true << false << "overwrite installation\n";
    // Creation fails, but the run is not marked as cancelled.
    QTest::newRow("a file in its place") << "file" << "1" << 1 << false << false << "Failed to create directory!\n";
}

void TestInstallSteps::preparation()
{
    QFETCH(QString, layout);
    QFETCH(QString, askSetting);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, cancelled);
    QFETCH(QString, logged);
    ProductFixture fixture;
    QString dir = fixture.target();
    if (layout == "missing") {
        // Two missing levels, a and b, test that parents are created too.
        dir = fixture.path("a/b/target");
    } else if (layout == "empty") {
        QVERIFY(QDir().mkdir(dir));
    } else if (layout == "full") {
        writeFile(dir + "/old.txt", "earlier");
    } else if (layout == "file") {
        writeFile(fixture.path("plain"), "a file");
        // "plain" is a file, so no directory can be made below it.
        dir = fixture.path("plain/target");
    }
    fixture.installDirEdit.setText(dir);
    fixture.product.show_overwritedirmsg = askSetting;
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    // -1 queues nothing, so any box would find no answer; pending() == 0 below checks that each
    // queued answer was used.
    if (answer >= 0)
        boxes.answer(answer);

    QCOMPARE(fixture.product.prepareInstallation(), result);
    QCOMPARE(fixture.product.cancelled, cancelled);
    QCOMPARE(boxes.pending(), 0);
    const QString text = log.takeNew();
    QVERIFY2(text.contains(logged), qPrintable(text));
    // Preparation alone must not reach the file check.
    QVERIFY(!text.contains("File check"));
    // createdInstallDir is set only when this step made the directory, so clean-up knows whether
    // it may remove it.
    QCOMPARE(!fixture.product.createdInstallDir.isEmpty(), layout == "missing");
    if (layout == "full")
        QCOMPARE(readFile(dir + "/old.txt"), QByteArray("earlier"));
    if (answer >= 1 && layout == "full")
        QVERIFY(boxes.shown()[0].text.startsWith("Selected installation directory already exists!\n"));
    // The busy cursor is restored on every path, including a failure and a cancel.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestInstallSteps::privilegedRunInstallsOnlyIntoTrustedFolders_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("entry");  // the one at fault; empty: the folder is taken
    QTest::addColumn<QString>("why");

    const QString writable = " is writable by other users";
    QTest::newRow("root's own folder below /tmp") << "own" << "" << "";
    // The reason names shared/target itself when the target is at fault, and "shared" when only
    // its parent is writable.
    QTest::newRow("a folder of another user") << "other's" << "shared/target" << " belongs to another user (nobody)";
    QTest::newRow("a folder writable by others") << "writable" << "shared/target" << writable;
    QTest::newRow("below a folder writable by others") << "below writable" << "shared" << writable;
    QTest::newRow("new, below a folder writable by others") << "new below writable" << "shared" << writable;
}

void TestInstallSteps::privilegedRunInstallsOnlyIntoTrustedFolders()
{
    QFETCH(QString, layout);
    QFETCH(QString, entry);
    QFETCH(QString, why);
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    ProductFixture fixture;
    const QString reason = entry.isEmpty() ? QString() : "\"" + fixture.path(entry) + "\"" + why;
    const QString dir = fixture.path("shared/target");
    // In the last layout only the parent exists, so the check must judge a folder that is not yet
    // made.
    if (layout != "new below writable")
        writeFile(dir + "/old.txt", "earlier");
    else
        QVERIFY(QDir().mkpath(fixture.path("shared")));
    if (layout == "other's")
        giveToAnotherUser(dir);
    if (layout == "writable")
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0777) == 0);
    // Applies to both "below writable" and "new below writable".
    if (layout.endsWith("below writable"))
        QVERIFY(::chmod(QFile::encodeName(fixture.path("shared")).constData(), 0777) == 0);
    fixture.installDirEdit.setText(dir);
    // No overwrite question, so the only box left is the refusal, answered by the single queued
    // answer.
    fixture.product.show_overwritedirmsg = "0";
    if (!reason.isEmpty())
        fixture.boxes.answer(1);

    // Preparation succeeds exactly when no reason is expected.
    QCOMPARE(fixture.product.prepareInstallation(), reason.isEmpty());
    const QString text = fixture.log.takeNew();
    QCOMPARE(fixture.boxes.pending(), 0);
    if (!reason.isEmpty()) {
        QVERIFY2(text.contains("   -can be changed by another user: " + reason + "\n"), qPrintable(text));
        QCOMPARE(fixture.boxes.shown().size(), 1);
        QCOMPARE(fixture.boxes.shown()[0].text,
                 "The installation directory can be changed by another user:\n" + reason
                     + "\nChoose a directory that only the administrator can change.\n");
        QVERIFY(text.contains("Finished: failed"));
    }
    // Nothing was removed, nothing made.
    QCOMPARE(readFile(dir + "/old.txt"), layout == "new below writable" ? QByteArray() : QByteArray("earlier"));
    QCOMPARE(QFileInfo::exists(dir), layout != "new below writable");
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestInstallSteps::cleanUpKeepsWhatWasThere()
{
    // A failed run over an existing directory takes away only its record.
    ProductFixture fixture;
    const QString dir = fixture.target();
    writeFile(dir + "/mine.txt", "the user's");
    // The record file with a LogInfo section, which clean-up removes.
    writeFile(dir + "/product.zri", "[LogInfo]\r\n");
    // createdInstallDir is still empty, so the directory counts as pre-existing and only the
    // record goes.
    QVERIFY(fixture.product.cleanUp(true));
    QVERIFY(QFileInfo::exists(dir + "/mine.txt"));
    QVERIFY(!QFileInfo::exists(dir + "/product.zri"));

    // A created directory that has gone already: nothing to remove.
    fixture.product.createdInstallDir = fixture.path("gone");
    fixture.installDirEdit.setText(fixture.path("gone"));
    QVERIFY(fixture.product.cleanUp(true));
    QVERIFY(!fixture.log.takeNew().contains("Finished: failed"));
}

void TestInstallSteps::cleanUpLeavesMountedFileSystemAlone()
{
    // A stick mounted into the directory a failed run made: it is not
    // emptied, so the directory stays and clean-up fails.
    ProductFixture fixture;
    const QString dir = fixture.target();
    writeFile(dir + "/bin/tool", "unpacked");
    writeFile(fixture.path("stick/photo.jpg"), "the user's");
    // Bind-mounts the "stick" folder onto media inside the target, as another file system.
    ScratchMount mount(ScratchMount::BindMount, fixture.path("stick"), dir + "/media");
    if (!mount.isMounted())
        QSKIP(qPrintable("mounting refused: " + mount.error()));
    fixture.product.createdInstallDir = dir;
    LogCapture &log = fixture.log;
    ScriptedBoxes &boxes = fixture.boxes;
    boxes.answer(1);

    // Clean-up reports failure because the directory cannot be removed while the mount stays
    // inside it.
    QVERIFY(!fixture.product.cleanUp(true));
    QCOMPARE(readFile(fixture.path("stick/photo.jpg")), QByteArray("the user's"));
    // Everything outside the mount is still removed.
    QVERIFY(!QFileInfo::exists(dir + "/bin"));
    QCOMPARE(boxes.shown().value(0).text, QString("Failed to remove installation directory!"));
    const QString text = log.takeNew();
    QVERIFY2(text.contains("\nNot removed, another file system: " + dir + "/media\n"), qPrintable(text));
}

void TestInstallSteps::productInfo_data()
{
    QTest::addColumn<bool>("withShortcuts");
    QTest::addColumn<QString>("lines");  // what stands between the languages and the platforms
    // With no shortcut or extension items in the views, neither line appears, even though two
    // extensions are configured.
    QTest::newRow("no shortcuts") << false << QString();
    // The details page's headings are no choices; the page may show the
    // choices in another language.
    QTest::newRow("shortcuts") << true
                               << "Shortcuts        : Desktop,Start menu -> Start menu\n"
                                  "File Extensions  : .tl,.tx -> .tl\n";
}

void TestInstallSteps::productInfo()
{
    QFETCH(bool, withShortcuts);
    QFETCH(QString, lines);
    ProductFixture fixture;
    Product &product = fixture.product;
    // Languages are listed in configuration order before "->" and in a different order after it.
    product.languages << new Language("German", "0", "de") << new Language("English", "1", "en");
    fixture.pages.addLanguage("German", true);
    fixture.pages.addLanguage("English", true);
    fixture.pages.addPlatform("win32", true);
    product.platforms = "win32,win64";
    product.mustbeadmin = "1";
    product.needsmediachange = "0";
    // An expression that fails to expand is logged as empty quotes.
    product.checkforfileonmedia = "ZRIVAR(NOSUCHTHING)";
    product.extensions << new Extension(".tl", "bin/tool", "0", "Tool.Doc", "Tool document", "1")
                       << new Extension(".tx", "bin/tool", "0", "Tool.Text", "Tool text", "1");
    if (withShortcuts) {
        product.shortcuts << new Shortcut("Desktop", "0") << new Shortcut("Start menu", "1");
        // Item texts are German while values are English; the log uses the values.
        auto *create = new IQCheckListItem(product.shortcutView, "Verknüpfungen erstellen");
        create->setChecked(true);
        const QList<QPair<const char *, const char *>> locations{{"Startmenü", "Start menu"}, {"Desktop", "Desktop"}};
        for (const auto &[text, location] : locations) {
            auto *item = new IQCheckListItem(create, QString::fromUtf8(text));
            item->setValue(QString::fromLatin1(location));
            // Only "Start menu" is checked, so it alone follows "->".
            item->setChecked(item->value() == QLatin1String("Start menu"));
        }
        auto *registerItem = new IQCheckListItem(product.extensionView, "Dateiendungen registrieren");
        registerItem->setChecked(true);
        // Items are added in the order .tx, .tl; the log lists the configuration's order ".tl,.tx"
        // before "->".
        for (const char *extension : {".tx", ".tl"}) {
            auto *item = new IQCheckListItem(registerItem, extension);
            item->setValue(extension);
            item->setChecked(item->value() == QLatin1String(".tl"));
        }
    }
    product.logProductInfo();
    const QString text = fixture.log.takeNew();
    // Compared with endsWith, since the block follows whatever the fixture logged earlier.
    const QString expected = "\n\n********** Product Info **********************************\n"
                             "Product dir.     : tool\n"
                             "Installation dir.: " + fixture.target() + "/\n"
                             "Append dir.      : \n"
                             "Languages        : German,English -> English[en] German[de] \n"
                             + lines
                             + "Platforms        : win32,win64 -> win32\n"
                             "MustBeAdmin      : 1\n"
                             "NeedsMediaChange : 0\n"
                             "CheckForFileMedia: \"\"\n"
                             "CheckForFileInst : \"\"\n"
                             "perfSpecialCheck : \"\"\n\n";
    QVERIFY2(text.endsWith(expected), qPrintable(text));
}

// With QtWidgets in use, QTEST_MAIN creates the QApplication that the widgets and overrideCursor
// need.
QTEST_MAIN(TestInstallSteps)
#include "tst_installsteps.moc"
