/*
 * Checks the expansion of ZRI expressions in configuration values: ZRIDEF from a definitions file,
 * ZRIENVVAR from the environment, ZRIREGKEY from a registry store, and ZRIVAR from a product. It
 * also checks the command-line split that keeps expressions whole, and the product variables one
 * by one. initTestCase writes the definitions file and sets the environment and the registry once.
 * init reloads the definitions before every slot, because definitionsMissing clears them. The
 * expansion slots capture the log and compare it exactly, so the wording of each message is part
 * of what they check.
 */
#include "engine/product.h"
#include "engine/zri.h"
#include "foundation/clock.h"
#include "foundation/installerglobals.h"
#include "inifile/cconfigfile.h"
#include "platform/registry.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The expansion of ZRI expressions in configuration values: every kind,
// nesting, failures, with and without a product.
class TestZri : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void definitionsMissing();
    void definitionsUnreadable();

    void expandValue_data();
    void expandValue();
    void expandConfigValueLeavesTheCallersText();
    void splitCommandLine_data();
    void splitCommandLine();

    void productVariables_data();
    void productVariables();
    void platformDirOfTheFirstCheckedPlatform();
    void directoryFieldNamingItsOwnVariable();
    void attachTarget();

private:
    // Holds the definitions file and the registry store for the whole run.
    QTemporaryDir m_dir;
    // Path that init reloads before each slot.
    QString m_definitions;
};

void TestZri::initTestCase()
{
    m_definitions = m_dir.filePath(QStringLiteral("defs.ini"));
    QFile file(m_definitions);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // SELF, PING and PONG form loops, ONE refers legitimately to TWO, and TAIL supplies the DEF
    // that completes an opening across a replacement.
    file.write("[defines]\r\n"
               "BASE = ZRIENVVAR(ZRI_TEST_TEMP)/tools\r\n"
               "TARGET = ZRIVAR(INSTALLDIR)/data\r\n"
               "SELF = xZRIDEF(SELF)\r\n"
               "PING = ZRIDEF(PONG)\r\n"
               "PONG = ZRIDEF(PING)\r\n"
               "ONE = ZRIDEF(TWO)\r\n"
               "TWO = 2\r\n"
               "EMPTY =\r\n"
               "KEYPATH = SOFTWARE\\ZERN Test\r\n"
               "TAIL = DEF\r\n");
    // Chains that end only at the pass's bounds: one that doubles its text
    // at every step, and one longer than a pass may follow.
    for (int i = 0; i < 30; ++i)
        file.write(QStringLiteral("DOUBLE%1 = ZRIDEF(DOUBLE%2)ZRIDEF(DOUBLE%2)\r\n").arg(i).arg(i + 1).toLatin1());
    // The 5000 links exceed the 4096 replacements a pass allows, so this chain never reaches its
    // end.
    for (int i = 0; i < 5000; ++i)
        file.write(QStringLiteral("CHAIN%1 = ZRIDEF(CHAIN%2)\r\n").arg(i).arg(i + 1).toLatin1());
    file.write("[other]\r\n"
               "NOTHERE = other section\r\n");
    file.close();
    qputenv("ZRI_TEST_TEMP", "/tmp/t");
    // The value contains its own expression, for the self-reference check.
    qputenv("ZRI_TEST_SELFREF", "aZRIENVVAR(ZRI_TEST_SELFREF)");
    // The value carries a newline and a fake log message, to check that the log escapes values.
    qputenv("ZRI_TEST_LINES", "ZRIENVVAR(\nreadRegKey failed! forged");
    // Fixed so that the rows about program folders do not depend on the machine.
    qputenv("PROGRAMFILES", "C:\\Program Files (x86)");
    // Kept unset for the rows about unset variables.
    qunsetenv("ZRI_TEST_UNSET");

    // A registry store of this test's own.
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("system"))));
    using platform::registry::Root;
    const QString key = QStringLiteral("SOFTWARE\\ZERN Test");
    // The key's default value, which a ZRIREGKEY path ending in a backslash reads.
    QCOMPARE(platform::registry::setDefaultValue(Root::LocalMachine, key, QStringLiteral("default")), 0);
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, key, QStringLiteral("Path"), QStringLiteral("/opt/zern")), 0);
    // A stored value that itself holds an expression, which must be expanded after it is read.
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, key, QStringLiteral("Tools"),
                                          QStringLiteral("ZRIENVVAR(ZRI_TEST_TEMP)/x")),
             0);
}

void TestZri::init()
{
    // Reloaded before every slot, since definitionsMissing clears the definitions.
    QVERIFY(loadDefinitionsFile(m_definitions));
    // Base for PRODUCTDIR, INSTALLERPLATFORMDIR and MEDIAROOTDIR; the last one comes out without
    // the final slash.
    mediaRoot = QStringLiteral("/media/cd/");
}

void TestZri::definitionsMissing()
{
    // Both the contents and the file name are cleared, so expansion finds no definitions at all.
    definitionsFile.clear();
    definitionsFile.setFileName(QString());
    LogCapture log;
    QString value = QStringLiteral("ZRIDEF(BASE)/ZRIENVVAR(ZRI_TEST_TEMP)");
    // A ZRIDEF without definitions fails the whole call: the result is empty, and value keeps even
    // its ZRIENVVAR part unexpanded.
    QCOMPARE(::expandValue(value, nullptr), QString());
    QCOMPARE(value, QStringLiteral("ZRIDEF(BASE)/ZRIENVVAR(ZRI_TEST_TEMP)"));
    QCOMPARE(log.takeNew(), QStringLiteral("ZRIDEF deffile is missing!\n"));
}

void TestZri::definitionsUnreadable()
{
    ScriptedBoxes boxes;
    boxes.answer(1);
    const QString path = m_dir.filePath(QStringLiteral("missing/defs.ini"));
    // An absent file is reported in a message box rather than the log, and loading returns false.
    QVERIFY(!loadDefinitionsFile(path));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().text, QStringLiteral("Can't find '%1'!\n\nExit ...\n").arg(path));
    QCOMPARE(boxes.shown().first().icon, 3);
    QCOMPARE(boxes.shown().first().buttons, QStringList{QStringLiteral("Ok")});
}

void TestZri::expandValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<QString>("expanded");  // what the value holds afterwards
    QTest::addColumn<bool>("succeeds");     // else the result is empty
    QTest::addColumn<QString>("log");

    // Round brackets without a type are plain text, so value passes unchanged and succeeds.
    QTest::newRow("no expression") << "a (b) c" << true << "a (b) c" << true << "";
    // An unknown type after ZRI stays as text and is not an error.
    QTest::newRow("unknown type") << "ZRIFOO(x)" << true << "ZRIFOO(x)" << true << "";
    // BASE gives ZRIENVVAR(ZRI_TEST_TEMP)/tools, which gives /tmp/t/tools, and /bin follows.
    QTest::newRow("definition holding a variable")
        << "ZRIDEF(BASE)/bin" << false << "/tmp/t/tools/bin" << true << "";
    // An unknown name, or one that exists only in another section, becomes empty without a log
    // line.
    QTest::newRow("undefined name") << "[ZRIDEF(NOPE)]" << false << "[]" << true << "";
    QTest::newRow("name of another section") << "[ZRIDEF(NOTHERE)]" << false << "[]" << true << "";
    QTest::newRow("64-bit programs folder")
        << "ZRIENVVAR(PROGRAMFILES64)" << false << "C:\\Program Files" << true << "";
    // The variable name matches in any case.
    QTest::newRow("64-bit programs folder, lower case")
        << "ZRIENVVAR(programfiles64)" << false << "C:\\Program Files" << true << "";
    // An unset variable is replaced by empty text and logged, yet the value still succeeds.
    QTest::newRow("unset variable")
        << "ZRIENVVAR(ZRI_TEST_UNSET)x" << false << "x" << true << "varvalue isEmpty()! ZRI_TEST_UNSET\n";
    // Both occurrences are replaced from one lookup, hence the single log line.
    QTest::newRow("same expression twice, computed once")
        << "ZRIENVVAR(ZRI_TEST_UNSET)-ZRIENVVAR(ZRI_TEST_UNSET)" << false << "-" << true
        << "varvalue isEmpty()! ZRI_TEST_UNSET\n";
    // Without a product, ZRIVAR stays in place and counts as success.
    QTest::newRow("variable kept without a product")
        << "ZRIVAR(INSTALLDIR)/bin" << false << "ZRIVAR(INSTALLDIR)/bin" << true << "";
    QTest::newRow("variable with a product") << "ZRIVAR(INSTALLDIR)/bin" << true << "/apps/My Tool/bin" << true << "";
    // ZRIDEF is replaced first, and the ZRIVAR it brings in is then expanded with the product.
    QTest::newRow("definition holding a product variable")
        << "ZRIDEF(TARGET)" << true << "/apps/My Tool/data" << true << "";
    QTest::newRow("definition holding a product variable, no product")
        << "ZRIDEF(TARGET)" << false << "ZRIVAR(INSTALLDIR)/data" << true << "";
    // An unknown product variable becomes empty in value but fails the call, so the result is
    // empty.
    QTest::newRow("unknown product variable")
        << "ZRIVAR(NOSUCHNAME)" << true << "" << false
        << "Unknown ZRIVAR!: NOSUCHNAME\nvarvalue.isNull()! NOSUCHNAME\n";
    // The last ZRIVAR expanded decides success: a later success overrides an earlier failure, and
    // a later failure overrides an earlier success.
    QTest::newRow("a later variable decides")
        << "ZRIVAR(NOSUCHNAME)-ZRIVAR(PRODUCTNAME)" << true << "-Tool 2.1" << true
        << "Unknown ZRIVAR!: NOSUCHNAME\nvarvalue.isNull()! NOSUCHNAME\n";
    QTest::newRow("the last variable fails")
        << "ZRIVAR(PRODUCTNAME)-ZRIVAR(NOSUCHNAME)" << true << "Tool 2.1-" << false
        << "Unknown ZRIVAR!: NOSUCHNAME\nvarvalue.isNull()! NOSUCHNAME\n";
    // Meeting a name again is not a loop: ZRIDEF(ONE) yields ZRIDEF(TWO), which gives 2 a second
    // time, so the result is 22.
    QTest::newRow("expression brought back legitimately")
        << "ZRIDEF(TWO)ZRIDEF(ONE)" << false << "22" << true << "";
    // TAIL gives DEF, which turns ZRIZRIDEF(TAIL)(TWO) into ZRIDEF(TWO), and that is then expanded
    // to 2.
    QTest::newRow("an opening formed across the replaced expression")
        << "ZRIZRIDEF(TAIL)(TWO)" << false << "2" << true << "";
    // Each step doubles the text: after 12 steps it holds 4096 copies of the 16-character
    // ZRIDEF(DOUBLE12), 65536 characters in all. The next step would pass the limit, so the pass
    // stops and fails.
    QTest::newRow("definitions doubling at each step")
        << "ZRIDEF(DOUBLE0)" << false << QStringLiteral("ZRIDEF(DOUBLE12)").repeated(4096) << false
        << "ZRIDEF expansion longer than 65536 characters! ZRIDEF(DOUBLE12)\n";
    // Each link costs one replacement, so after 4096 of them value holds ZRIDEF(CHAIN4096) and the
    // pass gives up.
    QTest::newRow("a chain longer than a pass follows")
        << "ZRIDEF(CHAIN0)" << false << "ZRIDEF(CHAIN4096)" << false
        << "ZRIDEF expansion needs more than 4096 replacements! ZRIDEF(CHAIN4096)\n";
    // One replacement brings back ZRIDEF(SELF), so the pass stops with the text that step
    // produced.
    QTest::newRow("definition referring to itself")
        << "ZRIDEF(SELF)" << false << "xZRIDEF(SELF)" << false
        << "ZRIDEF expression refers to itself! ZRIDEF(SELF)\n";
    // PING gives PONG, which gives PING again, so value returns to its starting text.
    QTest::newRow("definitions referring to each other")
        << "<ZRIDEF(PING)>" << false << "<ZRIDEF(PING)>" << false
        << "ZRIDEF expression refers to itself! ZRIDEF(PING)\n";
    QTest::newRow("environment value holding its own expression")
        << "ZRIENVVAR(ZRI_TEST_SELFREF)" << false << "aZRIENVVAR(ZRI_TEST_SELFREF)" << false
        << "ZRIENVVAR expression refers to itself! ZRIENVVAR(ZRI_TEST_SELFREF)\n";
    // An opening without a closing bracket fails the call and is logged from the opening onward.
    QTest::newRow("no closing bracket")
        << "x ZRIDEF(BASE" << false << "x ZRIDEF(BASE" << false
        << "ZRIDEF expression without closing bracket! ZRIDEF(BASE\n";
    // The earlier replacement stays in value even though the later failure empties the result.
    QTest::newRow("no closing bracket after a replacement")
        << "ZRIDEF(TWO) ZRIENVVAR(ZRI_TEST_TEMP" << false << "2 ZRIENVVAR(ZRI_TEST_TEMP" << false
        << "ZRIENVVAR expression without closing bracket! ZRIENVVAR(ZRI_TEST_TEMP\n";
    // The newline is logged as \x0A, so the text after it cannot appear as a log line of its own.
    QTest::newRow("an environment value cannot forge a log line")
        << "ZRIENVVAR(ZRI_TEST_LINES)" << false << "ZRIENVVAR(\nreadRegKey failed! forged" << false
        << "ZRIENVVAR expression without closing bracket! ZRIENVVAR(\\x0AreadRegKey failed! forged\n";
    // The failure log for the missing key shows the path split into root, key and value name.
    QTest::newRow("registry value")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERN Test\\Path)/bin" << false << "/opt/zern/bin" << true << "";
    // An empty value name after the last backslash reads the key's default value.
    QTest::newRow("registry default value")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERN Test\\)" << false << "default" << true << "";
    // The ZRIDEF inside the path is expanded before the key is read.
    QTest::newRow("definition inside a registry path")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\ZRIDEF(KEYPATH)\\Path)" << false << "/opt/zern" << true << "";
    // The expression inside the read value is expanded in turn.
    QTest::newRow("registry value holding an environment variable")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\ZERN Test\\Tools)" << false << "/tmp/t/x" << true << "";
    QTest::newRow("missing registry key")
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\Nope\\Path)" << false
        << "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\Nope\\Path)" << false
        << "readRegKey failed! HKEY_LOCAL_MACHINE  SOFTWARE\\Nope  Path\n";
    // A failed registry read stops the later passes, so the ZRIENVVAR stays unexpanded even though
    // it could be.
    QTest::newRow("unreadable registry value skips the later passes")
        << "ZRIREGKEY(HKEY_NOWHERE\\SOFTWARE\\ZERN\\Path)ZRIENVVAR(ZRI_TEST_TEMP)" << true
        << "ZRIREGKEY(HKEY_NOWHERE\\SOFTWARE\\ZERN\\Path)ZRIENVVAR(ZRI_TEST_TEMP)" << false
        << "readRegKey failed! HKEY_NOWHERE  SOFTWARE\\ZERN  Path\n";
}

void TestZri::expandValue()
{
    QFETCH(QString, value);
    QFETCH(bool, withProduct);
    QFETCH(QString, expanded);
    QFETCH(bool, succeeds);
    QFETCH(QString, log);

    // PRODUCTNAME drops the & and yields Tool 2.1.
    Product product(QStringLiteral("p1"), QStringLiteral("&Tool 2.1"));
    product.installdir = QStringLiteral("Tool");
    // INSTALLDIR gives the field's text without its final slash, so ZRIVAR(INSTALLDIR)/bin becomes
    // /apps/My Tool/bin.
    QLineEdit edit(QStringLiteral("/apps/My Tool/"));
    product.setInstallDirEdit(&edit);

    LogCapture capture;
    // value changes in place, and the result equals it on success and is empty on failure.
    const QString result = ::expandValue(value, withProduct ? &product : nullptr);
    QCOMPARE(value, expanded);
    QCOMPARE(result, succeeds ? expanded : QString());
    QCOMPARE(capture.takeNew(), log);
}

void TestZri::expandConfigValueLeavesTheCallersText()
{
    // Since value is const, the expansion works on a copy and the caller's text stays as written.
    const QString value = QStringLiteral("ZRIDEF(BASE)");
    QCOMPARE(expandConfigValue(value), QStringLiteral("/tmp/t/tools"));
    QCOMPARE(value, QStringLiteral("ZRIDEF(BASE)"));
}

void TestZri::splitCommandLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QList<int>>("quoted");  // the parts written with a quote

    using Quoted = QList<int>;
    // Without expressions: the parts QProcess::splitCommand gives, and the
    // empty ones it drops.
    QTest::newRow("blanks and tabs") << " tool  -a\tb \t" << QStringList{"tool", "-a", "b"} << Quoted{};
    // Quotes only switch off splitting at blanks; the quote characters vanish, and the part is
    // marked as quoted.
    QTest::newRow("quoted blank") << "tool \"a b\" c" << QStringList{"tool", "a b", "c"} << Quoted{1};
    QTest::newRow("quotes inside a word") << "tool a\"b c\"d" << QStringList{"tool", "ab cd"} << Quoted{1};
    // Empty quotes yield an empty part, which QProcess::splitCommand drops.
    QTest::newRow("empty quotes") << "tool \"\" x" << QStringList{"tool", "", "x"} << Quoted{1};
    QTest::newRow("empty quotes at the end") << "tool x \"\"" << QStringList{"tool", "x", ""} << Quoted{2};
    QTest::newRow("empty quotes for the program") << "\"\" x" << QStringList{"", "x"} << Quoted{0};
    // Three quotes in a row give one literal quote, as QProcess::splitCommand does.
    QTest::newRow("three quotes are one") << "tool \"\"\"a b\"\"\"" << QStringList{"tool", "\"a", "b\""}
                                          << Quoted{1, 2};
    QTest::newRow("three quotes inside quotes") << "tool \"a \"\"\" b\"" << QStringList{"tool", "a \" b"}
                                                << Quoted{1};
    // An unclosed quote runs to the end of the line.
    QTest::newRow("quote left open") << "tool \"a b" << QStringList{"tool", "a b"} << Quoted{1};
    // Brackets that no known type opens do not join words.
    QTest::newRow("brackets alone") << "tool (a b) c)" << QStringList{"tool", "(a", "b)", "c)"} << Quoted{};
    // Only the exact upper-case type with its bracket directly after it opens an expression.
    QTest::newRow("unknown type") << "tool ZRIFOO(a b)" << QStringList{"tool", "ZRIFOO(a", "b)"} << Quoted{};
    QTest::newRow("type in lower case") << "tool zridef(a b)" << QStringList{"tool", "zridef(a", "b)"} << Quoted{};
    QTest::newRow("type without its bracket") << "tool ZRIDEF (a b)" << QStringList{"tool", "ZRIDEF", "(a", "b)"}
                                              << Quoted{};

    // A blank inside an expression does not end the part.
    QTest::newRow("definition") << "tool ZRIDEF(MY NAME) -x" << QStringList{"tool", "ZRIDEF(MY NAME)", "-x"}
                                << Quoted{};
    QTest::newRow("registry value")
        << "tool ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\My Company\\Path) -x"
        << QStringList{"tool", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\SOFTWARE\\My Company\\Path)", "-x"} << Quoted{};
    QTest::newRow("environment variable") << "tool ZRIENVVAR(A\tB)" << QStringList{"tool", "ZRIENVVAR(A\tB)"}
                                          << Quoted{};
    QTest::newRow("product variable") << "ZRIVAR(A B) x" << QStringList{"ZRIVAR(A B)", "x"} << Quoted{};
    // Text directly before and after an expression belongs to the same part.
    QTest::newRow("text around") << "tool --key=ZRIDEF(A  B)/bin x"
                                 << QStringList{"tool", "--key=ZRIDEF(A  B)/bin", "x"} << Quoted{};
    QTest::newRow("two in one part") << "tool ZRIDEF(A B)-ZRIENVVAR(C D) e"
                                     << QStringList{"tool", "ZRIDEF(A B)-ZRIENVVAR(C D)", "e"} << Quoted{};
    QTest::newRow("definition inside a registry path")
        << "tool ZRIREGKEY(HKEY_LOCAL_MACHINE\\ZRIDEF(KEY PATH)\\My Value) -x"
        << QStringList{"tool", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\ZRIDEF(KEY PATH)\\My Value)", "-x"} << Quoted{};
    // An expression opened inside another nests, so the outer one ends only at its own closing
    // bracket.
    QTest::newRow("definition naming a variable")
        << "tool ZRIVAR(ZRIDEF(VAR NAME)) -x" << QStringList{"tool", "ZRIVAR(ZRIDEF(VAR NAME))", "-x"} << Quoted{};
    QTest::newRow("quoted expression") << "tool \"ZRIDEF(A B)\" x" << QStringList{"tool", "ZRIDEF(A B)", "x"}
                                       << Quoted{1};
    // Quotes inside an expression are removed as elsewhere and mark the part as quoted.
    QTest::newRow("quotes inside an expression")
        << "tool ZRIDEF(\"A B\") x" << QStringList{"tool", "ZRIDEF(A B)", "x"} << Quoted{1};
    // The opening is recognised after quote removal, so ZRI"DEF"( reads as ZRIDEF(.
    QTest::newRow("opening made of quoted pieces")
        << "tool ZRI\"DEF\"(A B) x" << QStringList{"tool", "ZRIDEF(A B)", "x"} << Quoted{1};
    // The expansion ends the argument at the first ")", and so does the split.
    QTest::newRow("a plain bracket inside an expression")
        << "tool ZRIREGKEY(HKEY_LOCAL_MACHINE\\A (x86) B\\V) c"
        << QStringList{"tool", "ZRIREGKEY(HKEY_LOCAL_MACHINE\\A (x86)", "B\\V)", "c"} << Quoted{};
    // Left for the expansion to report.
    QTest::newRow("never closed") << "tool ZRIENVVAR(HOME -x  y" << QStringList{"tool", "ZRIENVVAR(HOME -x  y"}
                                  << Quoted{};
}

void TestZri::splitCommandLine()
{
    QFETCH(QString, command);
    QFETCH(QStringList, parts);
    QFETCH(QList<int>, quoted);
    QStringList texts;
    QList<int> quotedAt;
    for (const CommandPart &part : ::splitCommandLine(command)) {
        if (part.quoted)
            quotedAt << texts.size();
        texts << part.text;
    }
    QCOMPARE(texts, parts);
    QCOMPARE(quotedAt, quoted);
    // The comparison with QProcess is possible only for commands without expressions, and only
    // after the empty parts it omits are dropped.
    if (!command.contains(QStringLiteral("ZRI"))) {
        texts.removeAll(QString());
        QCOMPARE(QProcess::splitCommand(command), texts);
    }
}

void TestZri::productVariables_data()
{
    QTest::addColumn<QString>("editText");  // no text: the product has no field
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("hasValue");

    // A null string, unlike an empty one, makes the product have no field at all.
    const QString noEdit;
    // The field's text loses its final slash, and appendinstalldir is added.
    QTest::newRow("installation target") << "/apps/Tool/" << "INSTALLDIR" << "/apps/Tool/bin" << true;
    // Neither the case of the name nor the final slash of the field matters.
    QTest::newRow("name in any case") << "/apps/Tool" << "installDir" << "/apps/Tool/bin" << true;
    // Without a field, INSTALLDIR is empty but still counts as a value.
    QTest::newRow("installation target without field") << noEdit << "INSTALLDIR" << "" << true;
    // The field's folder differs from installdir Tool, so it is given with a leading underscore.
    QTest::newRow("user's own folder") << "/apps/My Tool/" << "INSTALLDIRUSERINPUT" << "_My Tool" << true;
    QTest::newRow("user's own folder, blanks replaced")
        << "/apps/My Tool/" << "INSTALLDIRUSERINPUTREPLACEBLANKS" << "_My_Tool" << true;
    // The folder matches installdir Tool apart from case, so no user folder is given.
    QTest::newRow("configured folder in another case") << "/apps/tool/" << "INSTALLDIRUSERINPUT" << "" << true;
    QTest::newRow("configured folder, blanks replaced")
        << "/apps/tool/" << "INSTALLDIRUSERINPUTREPLACEBLANKS" << "" << true;
    // PRODUCTDIR is mediaRoot followed by products/ and productdir.
    QTest::newRow("product folder") << noEdit << "PRODUCTDIR" << "/media/cd/products/tool" << true;
    QTest::newRow("installer platform folder")
        << noEdit << "INSTALLERPLATFORMDIR" << "/media/cd/install/win32" << true;
    QTest::newRow("medium") << noEdit << "MEDIAROOTDIR" << "/media/cd" << true;
    QTest::newRow("product name") << noEdit << "PRODUCTNAME" << "Tool 2.1" << true;
    // TIME1 gives the fixed clock as year, month, day, hour and minute, without the seconds.
    QTest::newRow("time") << noEdit << "TIME1" << "201109201324" << true;
    QTest::newRow("64-bit programs folder") << noEdit << "PROGRAMFILES64" << "C:\\Program Files" << true;
    // Without their fields these variables have no value, and the log records that.
    QTest::newRow("MERIX folder without field") << noEdit << "MERIXINSTALLDIR" << "" << false;
    QTest::newRow("administrator folder without field") << noEdit << "DEFAULTDIR1" << "" << false;
    QTest::newRow("designer folder without field") << noEdit << "DEFAULTDIR2" << "" << false;
    QTest::newRow("attach folder never set") << noEdit << "ATTACHABLEPRODUCTDIR" << "" << false;
    // Unlike the directory, the marker name is empty but counts as a value.
    QTest::newRow("attach marker never set") << noEdit << "ATTACHABLEPRODUCTENV" << "" << true;
    // ZFMPLATFORMDIR needs a platform list.
    QTest::newRow("platform folder without platform list") << noEdit << "ZFMPLATFORMDIR" << "" << false;
}

void TestZri::productVariables()
{
    QFETCH(QString, editText);
    QFETCH(QString, variable);
    QFETCH(QString, expected);
    QFETCH(bool, hasValue);

    // The fixed clock makes TIME1 predictable and is released right after the expansion.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 24, 59)));
    Product product(QStringLiteral("p1"), QStringLiteral("&Tool 2.1"));
    product.installdir = QStringLiteral("Tool");
    product.appendinstalldir = QStringLiteral("bin");
    product.productdir = QStringLiteral("tool");
    QLineEdit edit(editText);
    if (!editText.isNull())
        product.setInstallDirEdit(&edit);

    LogCapture capture;
    QString value = QStringLiteral("ZRIVAR(%1)").arg(variable);
    // expandZRIVars reports whether a value was found, and the varvalue.isNull() log line appears
    // exactly when none was.
    QVERIFY(product.expandZRIVars(value) == hasValue);
    Clock::release();
    QCOMPARE(value, expected);
    QCOMPARE(capture.takeNew().contains(QStringLiteral("varvalue.isNull()! ")), !hasValue);
}

void TestZri::platformDirOfTheFirstCheckedPlatform()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    IQListView platforms;
    product.platformView = &platforms;
    auto *win32 = new IQCheckListItem(&platforms, QStringLiteral("win32"));
    auto *win64 = new IQCheckListItem(&platforms, QStringLiteral("win64"));  // shown first

    QString value = QStringLiteral("ZRIVAR(ZFMPLATFORMDIR)");
    // With no platform checked, there is no value.
    QVERIFY(!product.expandZRIVars(value));  // nothing checked

    win32->setChecked(true);
    value = QStringLiteral("ZRIVAR(ZFMPLATFORMDIR)");
    QVERIFY(product.expandZRIVars(value));
    // With only win32 checked, the value is intel_a.
    QCOMPARE(value, QStringLiteral("intel_a"));

    win64->setChecked(true);
    value = QStringLiteral("ZRIVAR(ZFMPLATFORMDIR)");
    QVERIFY(product.expandZRIVars(value));
    // With both checked, win64 wins because it is shown first, giving win_b64.
    QCOMPARE(value, QStringLiteral("win_b64"));
}

void TestZri::directoryFieldNamingItsOwnVariable()
{
    Product product(QStringLiteral("p1"), QStringLiteral("Tool"));
    // This field names its own variable.
    QLineEdit admin(QStringLiteral("/plenk/ZRIVAR(DEFAULTDIR1)/adm"));
    product.setDefaultDir1Edit(&admin);
    QLineEdit designer(QStringLiteral("ZRIVAR(PRODUCTNAME)/des"));
    product.setDefaultDir2Edit(&designer);

    LogCapture capture;
    // The field's text is taken as its expansion leaves it, failed or not.
    QString value = QStringLiteral("ZRIVAR(DEFAULTDIR1)");
    QVERIFY(product.expandZRIVars(value));
    // The inner ZRIVAR(DEFAULTDIR1) becomes empty and is logged as a self-reference, leaving
    // /plenk//adm, and the call still succeeds.
    QCOMPARE(value, QStringLiteral("/plenk//adm"));
    QVERIFY(capture.takeNew().contains(QStringLiteral("ZRIVAR refers to itself! DEFAULTDIR1\n")));

    // A field's own variables are expanded with the product.
    QCOMPARE(product.defaultDir2(true), QStringLiteral("Tool/des/"));
    value = QStringLiteral("ZRIVAR(DEFAULTDIR2)");
    QVERIFY(product.expandZRIVars(value));
    QCOMPARE(value, QStringLiteral("Tool/des"));
}

void TestZri::attachTarget()
{
    QTemporaryDir apps;
    const QString base = apps.path();
    QVERIFY(QDir(base).mkpath(QStringLiteral("Doc")));
    QVERIFY(QDir(base).mkpath(QStringLiteral("ZFM 1")));
    // Two modeler markers and an unrelated file: the marker given is the one sorting first by
    // name, although b is made first.
    for (const char *name : {"ZERN_Form_Modeler_b.1.2.txt", "ZERN_Form_Modeler_a.1.2.txt", "readme.txt"}) {
        QFile marker(base + QStringLiteral("/ZFM 1/") + QLatin1String(name));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    Product product(QStringLiteral("p1"), QStringLiteral("Doc"));
    // The entry is looked for beside the install folder, in its parent, which holds ZFM 1.
    QLineEdit edit(base + QStringLiteral("/Doc"));
    product.setInstallDirEdit(&edit);

    product.attachEntry = QString();
    QString value = QStringLiteral("ZRIVAR(ATTACHABLEPRODUCTDIR)|ZRIVAR(ATTACHABLEPRODUCTENV)");
    QVERIFY(product.expandZRIVars(value));
    // With no entry chosen, both variables are empty and the call succeeds.
    QCOMPARE(value, QStringLiteral("|"));

    product.attachEntry = QStringLiteral("ZFM 1");
    value = QStringLiteral("ZRIVAR(ATTACHABLEPRODUCTDIR)|ZRIVAR(ATTACHABLEPRODUCTENV)");
    QVERIFY(product.expandZRIVars(value));
    // The directory is the field's parent joined with the entry, and the marker is its first
    // modeler file by name.
    QCOMPARE(value, base + QStringLiteral("/ZFM 1|ZERN_Form_Modeler_a.1.2.txt"));
}

QTEST_MAIN(TestZri)
#include "tst_zri.moc"
