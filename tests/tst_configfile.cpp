/*
 * Exercises CConfigFile, an INI-style reader and writer, only through its public interface. Most
 * tests either write raw bytes into one QTemporaryDir and compare the sections CConfigFile
 * reports, or fill an object with entries, write it and compare the exact bytes on disk. Each
 * _data slot declares columns and rows, and QtTest runs the same-named slot once per row, which
 * fetches them with QFETCH. The path, writeBytes and readBytes helpers all share that folder, so
 * tests that reuse a name such as kept.zri or numbers.ini find what earlier tests left there.
 * Besides parsing and writing, the tests cover number conversion, regex and wildcard key filters
 * with their compiled-expression cache, and how write treats failures, symbolic links and
 * permission bits.
 */
#include "inifile/cconfigfile.h"
#include "inifile/expressioncache.h"
#include "inifile/wildcard.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Entries = QMap<QString, QString>;
using Sections = QMap<QString, Entries>;

// Each private slot is one test, and every slot ending in _data supplies rows to the slot of the
// same name without the suffix.
class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsFile_data();
    void readsFile();
    void longLinesAreSplit_data();
    void longLinesAreSplit();
    void readMerges();
    void readFailsWithoutFile();
    void writesBytes_data();
    void writesBytes();
    void roundTrip();
    void keptEntriesReadBackAsWritten_data();
    void keptEntriesReadBackAsWritten();
    void writeKeepsEarlierFileOnFailure();
    void writeReplacesALinkWithoutFollowingIt_data();
    void writeReplacesALinkWithoutFollowingIt();
    void writeKeepsThePermissionsTheUserChose_data();
    void writeKeepsThePermissionsTheUserChose();
    void numbers_data();
    void numbers();
    void writesNumbers();
    void patterns_data();
    void patterns();
    void patternsKeptWithTheirOptions();
    void noCurrentSection();

private:
    // Resolves a bare file name inside the temporary folder, which lives as long as the test
    // object and is removed with it.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A QVERIFY or QCOMPARE failure inside this void helper returns only from the helper, so the
    // calling test records the failure and then keeps running.
    void writeBytes(const QString &name, const QByteArray &bytes) const;
    // Gives the marker text when the file cannot be opened, so a missing file never equals an
    // expected empty byte array such as the "only empty sections" row.
    QByteArray readBytes(const QString &name) const;

    QTemporaryDir m_dir;
};

// Every section the object offers, read through its own interface.
static Sections sectionsOf(CConfigFile &file, const QStringList &names)
{
    // Names the object lacks are skipped, so listing a name that must not exist (like "abc" in the
    // unclosed row) checks that it is absent. As a side effect, the last listed section present
    // stays current.
    Sections result;
    for (const QString &name : names) {
        if (!file.hasSection(name))
            continue;
        file.setSection(name);
        // ".*" as a regular expression (not a wildcard) matches every key in the section.
        result.insert(name, file.readEntries(QStringLiteral(".*"), false));
    }
    return result;
}

void TestConfigFile::writeBytes(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    // Truncate makes sure a shorter new content leaves no tail of an earlier test's bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestConfigFile::readBytes(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void TestConfigFile::initTestCase()
{
    // Every later test writes into this folder, so a failure here explains all the failures that
    // follow.
    QVERIFY(m_dir.isValid());
    // The number rows must give the same results under a German locale
    // (the second run of this test sets one).
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("de")))
        QCOMPARE(QLocale::system().language(), QLocale::German);
}

void TestConfigFile::readsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Sections>("expected");

    // Even a file with no bytes yields a "Default" section that hasSection reports, though it has
    // no entries.
    QTest::newRow("empty file") << QByteArray() << QStringList{"Default"} << Sections{{"Default", {}}};
    // Blanks around keys and values are trimmed and the CR LF is not part of the value: "  spaced
    // =   out  " reads as spaced = out.
    QTest::newRow("plain")
        << QByteArray("[A]\r\nkey = value\r\n  spaced   =   out  \r\n")
        << QStringList{"A"} << Sections{{"A", {{"key", "value"}, {"spaced", "out"}}}};
    QTest::newRow("LF line ends")
        << QByteArray("[A]\nk=v\n") << QStringList{"A"} << Sections{{"A", {{"k", "v"}}}};
    // Any line holding '[' is taken as a section line, even after a value, so "key = value ; see
    // [1]" opens section "1", key is lost and A stays empty.
    QTest::newRow("bracket anywhere makes a section line")
        << QByteArray("[A]\r\nkey = value ; see [1]\r\nafter = x\r\n")
        << QStringList{"A", "1"} << Sections{{"A", {}}, {"1", {{"after", "x"}}}};
    // The name runs from the first '[' to the last ']', so "[a]b]" gives "a]b".
    QTest::newRow("name up to the last bracket")
        << QByteArray("[a]b]\r\nk=v\r\n") << QStringList{"a]b"} << Sections{{"a]b", {{"k", "v"}}}};
    QTest::newRow("text around the brackets")
        << QByteArray("x[name] trailing\r\nk=v\r\n") << QStringList{"name"} << Sections{{"name", {{"k", "v"}}}};
    QTest::newRow("empty name") << QByteArray("[]\r\nk=v\r\n") << QStringList{""} << Sections{{"", {{"k", "v"}}}};
    // Without a closing bracket the name runs to the end of the line, line end included, so the
    // section is "abc\r\n" and plain "abc" does not exist.
    QTest::newRow("unclosed keeps the line end")
        << QByteArray("[abc\r\nk=v\r\n") << QStringList{"abc\r\n", "abc"}
        << Sections{{"abc\r\n", {{"k", "v"}}}};
    // A ']' that comes before the '[' does not close the name, so it again runs to the line feed.
    QTest::newRow("closing bracket before the opening one")
        << QByteArray("x]y[abc\nk=v\n") << QStringList{"abc\n"} << Sections{{"abc\n", {{"k", "v"}}}};
    QTest::newRow("name is not trimmed")
        << QByteArray("[ A ]\nk=v\n") << QStringList{" A ", "A"} << Sections{{" A ", {{"k", "v"}}}};
    // Neither an empty value nor an empty key makes the line be dropped.
    QTest::newRow("empty value and empty key")
        << QByteArray("[A]\r\nkey=\r\n= value\r\n")
        << QStringList{"A"} << Sections{{"A", {{"key", ""}, {"", "value"}}}};
    QTest::newRow("further equals belong to the value")
        << QByteArray("[A]\r\na = b = c\r\n") << QStringList{"A"} << Sections{{"A", {{"a", "b = c"}}}};
    QTest::newRow("lines without equals are comments")
        << QByteArray("; comment\r\n\r\n[A]\r\n# another\r\nk=v\r\n   \r\n")
        << QStringList{"A"} << Sections{{"A", {{"k", "v"}}}};
    QTest::newRow("keys before the first section go to Default")
        << QByteArray("top = 1\r\n[A]\r\nk = v\r\n")
        << QStringList{"Default", "A"} << Sections{{"Default", {{"top", "1"}}}, {"A", {{"k", "v"}}}};
    // A repeated header reopens the same section: k takes its last value 3, and x from the first
    // block stays.
    QTest::newRow("a section twice is one section, later keys win")
        << QByteArray("[A]\nk=1\nx=1\n[B]\nk=2\n[A]\nk=3\n")
        << QStringList{"A", "B"} << Sections{{"A", {{"k", "3"}, {"x", "1"}}}, {"B", {{"k", "2"}}}};
    QTest::newRow("case-sensitive names")
        << QByteArray("[Default]\nk=1\n[default]\nk=2\n")
        << QStringList{"Default", "default"} << Sections{{"Default", {{"k", "1"}}}, {"default", {{"k", "2"}}}};
    // Each byte becomes the character with the same code, so these bytes must read back as the
    // strings QString::fromLatin1 makes from them.
    QTest::newRow("Latin-1 bytes")
        << QByteArray("[Gr\xfc\xdf" "e]\nK\xe4se = \xe9t\xe9\n")
        << QStringList{QString::fromLatin1("Gr\xfc\xdf" "e")}
        << Sections{{QString::fromLatin1("Gr\xfc\xdf" "e"),
                     {{QString::fromLatin1("K\xe4se"), QString::fromLatin1("\xe9t\xe9")}}}};
}

void TestConfigFile::readsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(Sections, expected);

    writeBytes(QStringLiteral("read.ini"), content);
    CConfigFile file(path(QStringLiteral("read.ini")));
    // The file exists in every row, so read must succeed even for the empty one.
    QVERIFY(file.read());
    QCOMPARE(sectionsOf(file, names), expected);
}

void TestConfigFile::longLinesAreSplit_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("ended by a line feed") << QByteArray("\n");
    QTest::newRow("the last, without a line feed") << QByteArray();
}

void TestConfigFile::longLinesAreSplit()
{
    QFETCH(QByteArray, lineEnd);
    // 3000 bytes: 1499 of them, 1499 more (read as a key line of their own)
    // and the rest.
    const QByteArray first(1490, 'a');
    // Each of the first two pieces is 1490 + 1 + 8 = 1499 bytes, and "e=" adds 2, giving 3000. The
    // expected entries show that the reader takes at most 1499 bytes as one line and reads the
    // rest as further lines.
    const QByteArray line = first + "=" + QByteArray(8, 'b')   // 1499 bytes
                            + QByteArray(1490, 'c') + "=" + QByteArray(8, 'd')  // 1499 bytes
                            + "e=";  // 2 bytes, then the line end
    // Guards the arithmetic above: if the pieces no longer add to 3000, the split points the
    // expected map assumes are wrong.
    QCOMPARE(line.size(), 3000);
    // The row without a line feed checks that the last piece is still read when the file ends in
    // the middle of a line.
    writeBytes(QStringLiteral("long.ini"), "[A]\n" + line + lineEnd);

    CConfigFile file(path(QStringLiteral("long.ini")));
    QVERIFY(file.read());
    file.setSection(QStringLiteral("A"));
    const Entries expected{{QString(first), QString(8, 'b')},
                           {QString(1490, 'c'), QString(8, 'd')},
                           {QStringLiteral("e"), QString()}};
    QCOMPARE(file.readEntries(QStringLiteral(".*"), false), expected);
}

void TestConfigFile::readMerges()
{
    writeBytes(QStringLiteral("merge.ini"), "[A]\nk = new\nadded = 1\n[Other]\nz=1\n");
    CConfigFile file(path(QStringLiteral("merge.ini")));
    // Entries set before the read show how read merges the file into content already held in
    // memory.
    file.setSection(QStringLiteral("A"));
    file.writeEntry(QStringLiteral("k"), QStringLiteral("old"));
    file.writeEntry(QStringLiteral("kept"), QStringLiteral("yes"));
    file.setSection(QStringLiteral("Mine"));
    file.writeEntry(QStringLiteral("m"), QStringLiteral("1"));

    // Key k is both in memory ("old") and in the file ("new"). The expected result keeps the
    // file's value, while keys only in memory (kept, and section Mine) survive.
    QVERIFY(file.read());
    // "Default" is current after the read, whatever the file selected.
    QCOMPARE(file.readEntry(QStringLiteral("z"), QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(sectionsOf(file, {"A", "Mine", "Other"}),
             (Sections{{"A", {{"k", "new"}, {"kept", "yes"}, {"added", "1"}}},
                       {"Mine", {{"m", "1"}}},
                       {"Other", {{"z", "1"}}}}));

    // Clear drops sections that only ever lived in memory as well as the ones read, so a second
    // read yields just the file's content.
    file.clear();
    QVERIFY(!file.hasSection(QStringLiteral("Mine")));
    QVERIFY(file.read());
    // Read recreates "Default" even though the file has no such section.
    QVERIFY(file.hasSection(QStringLiteral("Default")));
    QCOMPARE(sectionsOf(file, {"A", "Mine"}),
             (Sections{{"A", {{"k", "new"}, {"added", "1"}}}}));
}

void TestConfigFile::readFailsWithoutFile()
{
    // Without a file name, read and write both fail, and there is not even a "Default" section.
    CConfigFile unnamed;
    QVERIFY(!unnamed.read());
    QVERIFY(!unnamed.write());
    QVERIFY(!unnamed.hasSection(QStringLiteral("Default")));

    CConfigFile missing(path(QStringLiteral("does-not-exist.ini")));
    // No setSection was called, yet the entry is stored, so an object built with a file name
    // already has a current section, unlike the unnamed one in noCurrentSection.
    missing.writeEntry(QStringLiteral("k"), QStringLiteral("v"));
    // A failed read leaves the entries already in memory untouched.
    QVERIFY(!missing.read());
    QCOMPARE(missing.readEntry(QStringLiteral("k")), QStringLiteral("v"));

    // A folder path exists but is not a readable file, so read must fail.
    CConfigFile folder(m_dir.path());
    QVERIFY(!folder.read());
}

void TestConfigFile::writesBytes_data()
{
    QTest::addColumn<Sections>("content");
    QTest::addColumn<QByteArray>("expected");

    // The output uses CR LF line ends and "key = value", with keys sorted. Sections without
    // entries, such as Default here, are not written at all.
    QTest::newRow("example")
        << Sections{{"LogInfo", {{"skintype", "1"}, {"Version", "0.14"}}}, {"Default", {}}}
        << QByteArray("[LogInfo]\r\nVersion = 0.14\r\nskintype = 1\r\n");
    // Nothing to write gives zero bytes, and the old content put in by writesBytes must still be
    // gone.
    QTest::newRow("only empty sections") << Sections{{"Default", {}}, {"A", {}}} << QByteArray();
    // Keys sort by character code, not by number or ignoring case: '1' < '2' puts Desktop10 before
    // Desktop2, '2' (0x32) < '_' (0x5F), and 'D' (0x44) < 'd' (0x64).
    QTest::newRow("text order, not number order")
        << Sections{{"S", {{"Shortcut_Desktop2", "b"}, {"Shortcut_Desktop10", "a"}, {"Shortcut_desktop", "c"},
                           {"Shortcut_Desktop_", "d"}}}}
        << QByteArray("[S]\r\nShortcut_Desktop10 = a\r\nShortcut_Desktop2 = b\r\n"
                      "Shortcut_Desktop_ = d\r\nShortcut_desktop = c\r\n");
    // Section names follow the same code order: "B" < "a" < "b".
    QTest::newRow("sections in order, upper case first")
        << Sections{{"b", {{"k", "1"}}}, {"B", {{"k", "2"}}}, {"a", {{"k", "3"}}}}
        << QByteArray("[B]\r\nk = 2\r\n[a]\r\nk = 3\r\n[b]\r\nk = 1\r\n");
    // Characters below 256 are written as one byte each, the reverse of the Latin-1 read row.
    QTest::newRow("Latin-1 bytes")
        << Sections{{"A", {{QString::fromLatin1("K\xe4se"), QString::fromLatin1("\xe9t\xe9")}}}}
        << QByteArray("[A]\r\nK\xe4se = \xe9t\xe9\r\n");
}

void TestConfigFile::writesBytes()
{
    QFETCH(Sections, content);
    QFETCH(QByteArray, expected);

    // Stale content that does not look like any expected output, so a write that failed to replace
    // the file would show up in the comparison.
    writeBytes(QStringLiteral("write.ini"), "old content that must go\r\n");
    CConfigFile file(path(QStringLiteral("write.ini")));
    for (auto section = content.cbegin(); section != content.cend(); ++section) {
        file.setSection(section.key());
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            file.writeEntry(entry.key(), entry.value());
    }
    QVERIFY(file.write());
    QCOMPARE(readBytes(QStringLiteral("write.ini")), expected);
}

void TestConfigFile::roundTrip()
{
    CConfigFile out(path(QStringLiteral("round.zri")));
    out.setSection(QStringLiteral("LogInfo"));
    // Numbers are stored as text, in the formats that writesNumbers pins down.
    out.writeEntry(QStringLiteral("Version"), 0.14);
    out.writeEntry(QStringLiteral("skintype"), 1);
    out.writeEntry(QStringLiteral("DirMain1"), QStringLiteral("/opt/ZERN Products/"));
    // Quotes, blanks and an '=' inside the value must all survive a write and a read.
    out.writeEntry(QStringLiteral("Command"), QStringLiteral("\"/opt/a b/x\" -y=1"));
    out.writeEntry(QStringLiteral("Name"), QString::fromLatin1("Caf\xe9"));
    out.setSection(QStringLiteral("Files"));
    out.writeEntry(QStringLiteral("File1"), QStringLiteral("bin/demoapp"));
    QVERIFY(out.write());

    CConfigFile in(path(QStringLiteral("round.zri")));
    QVERIFY(in.read());
    const QStringList names{"Default", "Files", "LogInfo"};
    // Compares what was read against what the writer still holds in memory, Default included,
    // rather than against a hand-written list.
    QCOMPARE(sectionsOf(in, names), sectionsOf(out, names));
}

void TestConfigFile::keptEntriesReadBackAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("character");  // the first unwritable one of the value
    QTest::addColumn<bool>("readsBack");     // as this reader reads the file

    // The longest line read at once: key, " = ", value.
    const QString longest(1499 - 11, QLatin1Char('x'));
    QTest::newRow("plain directory") << "DirMain1" << "/opt/Prod 2/" << true << "" << true;
    QTest::newRow("Latin-1 letters") << "DirMain1" << QString::fromLatin1("/opt/Caf\xe9/") << true << "" << true;
    QTest::newRow("equals signs in the value") << "Key" << "a = b = c" << true << "" << true;
    // '[' is the first character reported as unwritable, and as readsFile shows, it turns the
    // whole line into a section line.
    QTest::newRow("bracket") << "DirMain1" << "/opt/Prod [2]/" << false << "[" << false;
    // A lone ']' without a '[' does not make a section line, so the entry is kept.
    QTest::newRow("closing bracket only") << "DirMain1" << "/opt/Prod 2]/" << true << "" << true;
    // Characters above Latin-1 cannot be stored as single bytes and are reported by themselves.
    QTest::newRow("beyond Latin-1") << "DirMain1" << QStringLiteral("/opt/Проект/") << false << "П" << false;
    // The whole code point is reported, not half of its UTF-16 surrogate pair.
    QTest::newRow("beyond the 16-bit plane") << "Name" << QStringLiteral("a\U0001F600") << false
                                             << QStringLiteral("\U0001F600") << false;
    // The line feed splits the entry, so "b = c" would read back as an entry of its own.
    QTest::newRow("line feed") << "Name" << "a\nb = c" << false << "\n" << false;
    // This reader takes a lone CR as it is; one that ends lines at CR (as the
    // uninstaller may) would not.
    QTest::newRow("carriage return") << "Name" << "a\rb" << false << "\r" << true;
    // The reader trims blanks, so the value would come back shortened. The character column is
    // empty because a blank is not itself reported.
    QTest::newRow("blank at the end") << "Name" << "folder " << false << "" << false;
    QTest::newRow("tab at the start") << "Name" << "\tfolder" << false << "" << false;
    // The key is checked by keepsEntry only, so no character is reported. '[' or '=' in a key
    // would break the line on reading.
    QTest::newRow("bracket in the key") << "Key[1]" << "v" << false << "" << false;
    QTest::newRow("equals sign in the key") << "a=b" << "v" << false << "" << false;
    QTest::newRow("longest line") << "DirMain1" << longest << true << "" << true;
    // One byte past the 1499 limit, so the reader would split the line.
    QTest::newRow("one byte longer") << "DirMain1" << longest + "x" << false << "" << false;
}

void TestConfigFile::keptEntriesReadBackAsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    QFETCH(QString, character);
    QFETCH(bool, readsBack);

    // Returns the first character that cannot be written, or nothing. It is turned into a
    // one-character string, or an empty one, to match the column.
    const std::optional<char32_t> found = CConfigFile::unwritableCharacter(value);
    QCOMPARE(found ? QString::fromUcs4(&*found, 1) : QString(), character);
    QCOMPARE(CConfigFile::keepsEntry(key, value), kept);

    // What the test promises is what the reader does: the entry comes back
    // as written, and the next one stays in its section.
    CConfigFile out(path(QStringLiteral("kept.zri")));
    out.setSection(QStringLiteral("ProductInfo"));
    out.writeEntry(key, value);
    // '~' sorts after every ASCII letter and digit, so this entry is written on the line after the
    // tested one and shows whether that line broke into its neighbour.
    out.writeEntry(QStringLiteral("~Last"), QStringLiteral("end"));
    QVERIFY(out.write());
    CConfigFile in(path(QStringLiteral("kept.zri")));
    QVERIFY(in.read());
    in.setSection(QStringLiteral("ProductInfo"));
    const QMap<QString, QString> entries = in.readEntries(QStringLiteral(".*"), false);
    // Both must hold: the tested value comes back unchanged, and the sentinel is still in
    // ProductInfo.
    const bool readBack = entries.value(key) == value && entries.value(QStringLiteral("~Last")) == QLatin1String("end");
    QCOMPARE(readBack, readsBack);
}

void TestConfigFile::writeKeepsEarlierFileOnFailure()
{
    // A folder where the file's folder must be: the write cannot happen.
    writeBytes(QStringLiteral("plain-file"), "x");
    // The parent "plain-file" is a regular file, so the record's folder can never be there.
    CConfigFile file(path(QStringLiteral("plain-file/record.zri")));
    file.writeEntry(QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(!file.write());

    // A folder at the file's path: refused, and the folder stays.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("a-folder")));
    // The record path names an existing folder rather than a file.
    CConfigFile onFolder(path(QStringLiteral("a-folder")));
    onFolder.writeEntry(QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(!onFolder.write());
    // The failed write must neither remove nor replace the folder.
    QVERIFY(QFileInfo(path(QStringLiteral("a-folder"))).isDir());
}

void TestConfigFile::writeReplacesALinkWithoutFollowingIt_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file elsewhere") << true;
    QTest::newRow("link to nothing") << false;
}

void TestConfigFile::writeReplacesALinkWithoutFollowingIt()
{
    QFETCH(bool, targetExists);

    // A folder of its own, so the final listing of install sees no file from other tests.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("install")));
    const QString outside = dir.filePath(QStringLiteral("elsewhere/precious.txt"));
    if (targetExists) {
        QFile precious(outside);
        QVERIFY(precious.open(QIODevice::WriteOnly) && precious.write("keep me") == 7);
    }
    const QString record = dir.filePath(QStringLiteral("install/product.zri"));
    // On Unix QFile::link makes a symbolic link, so the record starts as a link pointing out of
    // install.
    QVERIFY(QFile::link(outside, record));

    CConfigFile file(record);
    file.setSection(QStringLiteral("LogInfo"));
    file.writeEntry(QStringLiteral("Name"), QString::fromLatin1("Caf\xe9"));
    // Write must succeed even for a dangling link.
    QVERIFY(file.write());

    // The link itself is replaced by a regular file rather than written through.
    QVERIFY(!QFileInfo(record).isSymLink());
    QFile written(record);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[LogInfo]\r\nName = Caf\xe9\r\n"));
    // A missing target must not be created by the write, and an existing one must keep its bytes.
    QCOMPARE(QFileInfo::exists(outside), targetExists);
    QFile precious(outside);
    if (targetExists) {
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("keep me"));
    }
    // Nothing is left beside the record.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("install")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("product.zri")});
}

void TestConfigFile::writeKeepsThePermissionsTheUserChose_data()
{
    QTest::addColumn<int>("existing");  // the bits of the file there before; -1: none
    QTest::addColumn<bool>("ofAnotherUser");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("expected");

    // For a new file the expected bits equal 0666 with the umask's bits cleared: 0666 & ~022 =
    // 0644 and 0666 & ~077 = 0600.
    QTest::newRow("new file") << -1 << false << 022 << 0644;
    QTest::newRow("new file, private umask") << -1 << false << 077 << 0600;
    // The existing 0600 is kept although the umask alone would give 0644.
    QTest::newRow("file kept private") << 0600 << false << 022 << 0600;
    // The existing 0640 is kept although the umask 077 alone would give 0600.
    QTest::newRow("file shared with the group") << 0640 << false << 077 << 0640;
    // Bits that somebody else chose are no choice of this user's.
    QTest::newRow("another user's file open to everyone") << 0666 << true << 022 << 0644;
}

void TestConfigFile::writeKeepsThePermissionsTheUserChose()
{
    QFETCH(int, existing);
    QFETCH(bool, ofAnotherUser);
    QFETCH(int, umask);
    QFETCH(int, expected);

    // Handing a file to another user needs root, so this row can run only with that privilege.
    if (ofAnotherUser && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString record = path(QStringLiteral("kept.zri"));
    // keptEntriesReadBackAsWritten and earlier rows use the same name, so the file is removed
    // first to make the "new file" rows really new.
    QFile::remove(record);
    if (existing >= 0) {
        writeBytes(QStringLiteral("kept.zri"), "[Old]\r\nk = v\r\n");
        // chmod sets exact bits, regardless of the umask that applied when writeBytes created the
        // file.
        QVERIFY(::chmod(QFile::encodeName(record).constData(), mode_t(existing)) == 0);
        if (ofAnotherUser)
            giveToAnotherUser(record);
    }
    CConfigFile file(record);
    file.writeEntry(QStringLiteral("k"), QStringLiteral("new"));
    // The umask is process-wide, so it is set only around write and restored at once, leaving
    // other tests and the temporary folder unaffected.
    const mode_t umaskBefore = ::umask(mode_t(umask));
    const bool written = file.write();
    ::umask(umaskBefore);

    QVERIFY(written);
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(record).constData(), &info) == 0);
    // Masking with 07777 drops the file-type bits but keeps the permission, setuid, setgid and
    // sticky bits. Octal strings make a mismatch read as, for example, "644" against "600".
    QCOMPARE(QString::number(info.st_mode & 07777, 8), QString::number(expected, 8));
}

void TestConfigFile::numbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("germanNumber");

    // The defaults are 7 and 7.5.
    QTest::newRow("empty gives the default") << "" << 7 << 7.5 << 7.5;
    QTest::newRow("plain") << "42" << 42 << 42.0 << 42.0;
    // Blanks around the digits are accepted.
    QTest::newRow("blanks around") << "  42 " << 42 << 42.0 << 42.0;
    QTest::newRow("signs") << "-17" << -17 << -17.0 << -17.0;
    QTest::newRow("plus sign") << "+5" << 5 << 5.0 << 5.0;
    // Any text left after the number makes the whole conversion fail, giving 0 rather than the
    // default.
    QTest::newRow("trailing letter") << "42x" << 0 << 0.0 << 0.0;
    QTest::newRow("blank after sign") << "- 4" << 0 << 0.0 << 0.0;
    // Hexadecimal is not accepted, so the result is 0.
    QTest::newRow("hexadecimal") << "0x10" << 0 << 0.0 << 0.0;
    // Not an integer, so readNumEntry gives 0, while readDoubleEntry reads 0.14.
    QTest::newRow("version") << "0.14" << 0 << 0.14 << 0.14;
    QTest::newRow("version with trailing zero") << "0.140" << 0 << 0.14 << 0.14;
    QTest::newRow("version with letter") << "0.14x" << 0 << 0.0 << 0.0;
    // Under a German locale ',' is the decimal mark, so "1,000" is 1.0; the C locale rejects it.
    QTest::newRow("comma: decimal in German, nothing in C") << "1,000" << 0 << 0.0 << 1.0;
    // Group marks are rejected in both locales, so the result is 0.
    QTest::newRow("grouped thousands") << "1.000.000" << 0 << 0.0 << 0.0;
    QTest::newRow("decimal comma") << "1,5" << 0 << 0.0 << 1.5;
    QTest::newRow("exponent") << "1e-07" << 0 << 1e-07 << 1e-07;
    QTest::newRow("largest int") << "2147483647" << 2147483647 << 2147483647.0 << 2147483647.0;
    QTest::newRow("smallest int") << "-2147483648" << int(-2147483647 - 1) << -2147483648.0 << -2147483648.0;
    // One more than the largest int gives 0 as an integer, but converts fully as a double.
    QTest::newRow("beyond the range") << "2147483648" << 0 << 2147483648.0 << 2147483648.0;
}

void TestConfigFile::numbers()
{
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(double, number);
    QFETCH(double, germanNumber);

    // Only in-memory entries are used; no file is read or written.
    CConfigFile file(path(QStringLiteral("numbers.ini")));
    file.writeEntry(QStringLiteral("n"), value);
    QCOMPARE(file.readNumEntry(QStringLiteral("n"), 7), integer);
    // The system locale decides which column applies; initTestCase ensures a "de" LC_ALL really
    // yields German.
    const bool german = QLocale::system().language() == QLocale::German;
    QCOMPARE(file.readDoubleEntry(QStringLiteral("n"), 7.5), german ? germanNumber : number);
    // A missing key gives the default, like the empty value.
    QCOMPARE(file.readNumEntry(QStringLiteral("missing"), 7), 7);
}

void TestConfigFile::writesNumbers()
{
    CConfigFile file(path(QStringLiteral("numbers.ini")));
    const QList<std::pair<double, QString>> doubles{
        {0.14, "0.14"}, {1.0, "1"}, {0.0000001, "1e-07"}, {-2.5, "-2.5"}, {1234567.0, "1.23457e+06"}};
    for (const auto &[value, text] : doubles) {
        file.writeEntry(QStringLiteral("d"), value);
        QCOMPARE(file.readEntry(QStringLiteral("d")), text);
    }
    file.writeEntry(QStringLiteral("i"), -120);
    QCOMPARE(file.readEntry(QStringLiteral("i")), QStringLiteral("-120"));
    // Writing an existing key replaces its value.
    file.writeEntry(QStringLiteral("i"), 7);
    QCOMPARE(file.readEntry(QStringLiteral("i")), QStringLiteral("7"));
    file.removeEntry(QStringLiteral("i"));
    // Removing a key that was never there does nothing visible and must not disturb the next
    // check.
    file.removeEntry(QStringLiteral("never there"));
    QCOMPARE(file.readEntry(QStringLiteral("i"), QStringLiteral("gone")), QStringLiteral("gone"));
}

void TestConfigFile::patterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("wildcard");
    QTest::addColumn<QStringList>("expected");

    // "\D" requires a non-digit after "component1.", so component1.2 fails on its digit and
    // component10.packages fails for lacking the dot after "1".
    QTest::newRow("component keys") << "^component1\\.\\D" << false << QStringList{"component1.packages"};
    // A regular expression may match anywhere: "ack" is inside "packages".
    QTest::newRow("unanchored expression") << "ack" << false
                                           << QStringList{"component1.packages", "component10.packages"};
    // Matching is case-sensitive, so "^Main" misses "main.shortcut.win64".
    QTest::newRow("case-sensitive") << "^Main" << false << QStringList{"Main.shortcut.win32"};
    // In readEntries a wildcard without '*' still matches part of a key.
    QTest::newRow("wildcard anywhere") << "shortcut" << true
                                       << QStringList{"Main.shortcut.win32", "main.shortcut.win64"};
    // '?' stands for exactly one character: win32 fits "win?2", but win64 has "4" where "2" is
    // needed.
    QTest::newRow("wildcard star and question mark") << "*.shortcut.win?2" << true
                                                     << QStringList{"Main.shortcut.win32"};
    // '*' also matches the '/' characters between a and c.
    QTest::newRow("wildcard star crosses slashes") << "a*/c" << true << QStringList{"a/b/c"};
    QTest::newRow("wildcard set") << "component1[0-9]" << true << QStringList{"component10.packages"};
    // "[!...]" is a negated set. After "component1" every key has either a digit or a dot, so
    // nothing matches.
    QTest::newRow("wildcard negated set") << "component1[!0-9.]" << true << QStringList();
}

void TestConfigFile::patterns()
{
    QFETCH(QString, pattern);
    QFETCH(bool, wildcard);
    QFETCH(QStringList, expected);

    // The entries are kept in memory only; the file is never written.
    CConfigFile file(path(QStringLiteral("patterns.ini")));
    const QStringList keys{"component1.packages", "component1.2", "component10.packages",
                           "Main.shortcut.win32", "main.shortcut.win64", "a/b/c"};
    for (const QString &key : keys)
        file.writeEntry(key, key + QStringLiteral(" value"));
    const QMap<QString, QString> entries = file.readEntries(pattern, wildcard);
    // QMap returns the keys sorted, which is the order the expected lists are written in.
    QCOMPARE(entries.keys(), expected);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        QCOMPARE(it.value(), it.key() + QStringLiteral(" value"));
}

void TestConfigFile::patternsKeptWithTheirOptions()
{
    // A pattern is compiled once, but each set of options is its own
    // expression.
    const QString key = QStringLiteral("Main.shortcut.win32");
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    // First compile without options, so the next call has to produce a different, case-insensitive
    // expression rather than reuse this one.
    QVERIFY(!compiledExpression(QStringLiteral("^main")).match(key).hasMatch());
    QVERIFY(compiledExpression(QStringLiteral("^main"), anyCase).match(key).hasMatch());
    // Asking again without options after the case-insensitive call checks that the cache did not
    // replace the plain expression.
    QVERIFY(!compiledExpression(QStringLiteral("^main")).match(key).hasMatch());
    QVERIFY(wildcardExpression(QStringLiteral("main*"), true, Qt::CaseInsensitive).match(key).hasMatch());
    QVERIFY(!wildcardExpression(QStringLiteral("main*"), true).match(key).hasMatch());
    // In these calls a second argument of false lets the pattern match part of a key, while true
    // requires it to cover the whole key: "main*" covers it, "shortcut" does not.
    QVERIFY(wildcardExpression(QStringLiteral("shortcut"), false).match(key).hasMatch());
    QVERIFY(!wildcardExpression(QStringLiteral("shortcut"), true).match(key).hasMatch());
}

void TestConfigFile::noCurrentSection()
{
    // "orphan" comes before any section line.
    writeBytes(QStringLiteral("orphans.ini"), "orphan = 1\n[A]\nk = v\n");
    // An object built without a file name has no current section, so this write is dropped and the
    // reads below give their defaults or an empty map.
    CConfigFile file;
    file.writeEntry(QStringLiteral("k"), QStringLiteral("v"));
    QCOMPARE(file.readEntry(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(file.readNumEntry(QStringLiteral("k"), 3), 3);
    QCOMPARE(file.readEntries(QStringLiteral(".*"), false), Entries());

    file.setFileName(path(QStringLiteral("orphans.ini")));
    QVERIFY(file.read());
    // Default exists after the read but is empty: unlike the "keys before the first section go to
    // Default" row in readsFile, the orphan key is not kept here.
    QCOMPARE(sectionsOf(file, {"Default", "A"}), (Sections{{"Default", {}}, {"A", {{"k", "v"}}}}));

    // Clear leaves the object again without a current section, so the following write is dropped,
    // but the file name is kept.
    file.clear();
    QVERIFY(!file.hasSection(QStringLiteral("A")));
    file.writeEntry(QStringLiteral("k"), QStringLiteral("v"));
    QCOMPARE(file.readEntry(QStringLiteral("k")), QString());
    QCOMPARE(file.fileName(), path(QStringLiteral("orphans.ini")));
}

// Builds main with a QCoreApplication and no GUI, then runs every private slot.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
