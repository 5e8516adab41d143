/*
 * Tests how shell entries are made without Windows: a ".lnk" link becomes a Desktop Entry written
 * beside it, file types and uninstall entries go into a registry store kept as a JSON file under
 * the system root, and association changes are counted in a notices record in the state folder.
 * init points the system root at a folder named after the test function and opens a fresh log, so
 * logText returns only what the step under test logged. Locks set through the registry helpers
 * make a chosen key or value refuse writes, so each failure test can see which writes went in
 * before the refused one.
 */
#include "foundation/logfile.h"
#include "foundation/shellentries.h"
#include "foundation/winhelpers.h"
#include "platform/filereading.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/systemstate.h"
#include "tests/support/testfiles.h"
#include "tests/support/unsafefiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

using platform::registry::Root;

namespace {

// Registry path of the uninstall entry, below the parent key that uninstallEntryKeyRefused locks.
const QString uninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZERN Demo App 1.0");

// Reads a value from the store; an empty name means the key's default value.
QString readValue(Root root, const QString &key, const QString &name = QString())
{
    QString data;
    // Any nonzero result gives "<missing>", so an absent value fails a comparison with an empty
    // string instead of passing it.
    if (platform::registry::queryValue(root, key, name, data) != 0)
        return QStringLiteral("<missing>");
    return data;
}

} // namespace

class TestShellEntries : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linkFileName_data();
    void linkFileName();
    void linkFile_data();
    void linkFile();
    void linkInMissingFolderFails();
    void linksStayInTheirFolder_data();
    void linksStayInTheirFolder();
    void linkBelowTheNearestSpecialFolder();
    void fileExtensionKeys();
    void fileExtensionStopsAtFailedStep();
    void fileExtensionLastStepFailureStillNotifies();
    void unsafeNoticesAreNotRead_data();
    void unsafeNoticesAreNotRead();
    void noticesOfTheOlderKindAreCounted();
    void uninstallEntry();
    void uninstallEntryStopsAtFailedValue();
    void uninstallEntryKeyRefused();
    void largeStoreTakesANewEntry();

private:
    // Returns the log from m_logHeader on, or an empty string when the log cannot be opened.
    QString logText() const;

    // One folder for the whole test object, so every test function and every data row share it;
    // names built on it must not clash.
    QTemporaryDir m_dir;
    QString m_logPath;
    // Size of the log right after it was opened; rows of one data test reuse the same log path, so
    // this also skips what earlier rows logged.
    qint64 m_logHeader = 0;
};

void TestShellEntries::init()
{
    QVERIFY(m_dir.isValid());
    // A fresh system for every test: the store, its locks and the notices.
    const QString root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    qputenv("ZERN_SYSTEM_ROOT", QFile::encodeName(root));
    m_logPath = root + QStringLiteral(".log");
    // logFile is global, and the code under test writes its errors there.
    logFile = new LogFile(m_logPath);
    m_logHeader = QFileInfo(m_logPath).size();
}

void TestShellEntries::cleanup()
{
    // The pointer is cleared so nothing logs into the deleted object between tests.
    delete logFile;
    logFile = nullptr;
}

QString TestShellEntries::logText() const
{
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    file.seek(m_logHeader);
    return QString::fromLocal8Bit(file.readAll());
}

void TestShellEntries::linkFileName_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file");
    // The ending ".lnk" is replaced in any case, so "Tool.LNK" gives "Tool.desktop"; other endings
    // stay and get ".desktop" after them, and a name already ending in ".desktop" is kept as it
    // is.
    QTest::newRow("link") << "/desk/Tool.lnk" << "/desk/Tool.desktop";
    QTest::newRow("any case") << "/desk/Tool.LNK" << "/desk/Tool.desktop";
    QTest::newRow("taken name") << "/desk/Tool__.lnk" << "/desk/Tool__.desktop";
    QTest::newRow("empty name") << "/desk/.lnk" << "/desk/.desktop";
    QTest::newRow("other ending") << "/desk/Tool.exe" << "/desk/Tool.exe.desktop";
    QTest::newRow("already an entry") << "/desk/Tool.desktop" << "/desk/Tool.desktop";
}

void TestShellEntries::linkFileName()
{
    QFETCH(QString, link);
    // QTEST compares the result with the row's "file" column.
    QTEST(::shellLinkFile(link), "file");
}

void TestShellEntries::linkFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("expected");

    // Name comes from the link's file name without its ending; an empty argument list, working
    // directory, description or icon leaves out its part of Exec or its Path, Comment or Icon
    // line, as the next row shows.
    QTest::newRow("with icon")
        << "/opt/ZERN/bin/demoapp" << "-v" << "/opt/ZERN" << "The demo" << "/opt/ZERN/demo.ico"
        << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo App\nComment=The demo\n"
           "Exec=/opt/ZERN/bin/demoapp -v\nPath=/opt/ZERN\nIcon=/opt/ZERN/demo.ico\n";
    QTest::newRow("without icon")
        << "/opt/ZERN/bin/demoapp" << "" << "" << "" << ""
        << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo App\n"
           "Exec=/opt/ZERN/bin/demoapp\n";
    // Exec puts the target in quotes because of its blank, keeps the quoted argument, doubles % to
    // %%, and quotes $HOME with a backslash before the dollar, which the entry's string escaping
    // doubles; the description's line break is written as \n.
    QTest::newRow("quoting")
        << "/opt/Program Files/demo app" << "\"a file.txt\" 100% $HOME" << "/opt/Program Files" << "two\nlines"
        << ""
        << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo App\nComment=two\\nlines\n"
           "Exec=\"/opt/Program Files/demo app\" \"a file.txt\" 100%% \"\\\\$HOME\"\n"
           "Path=/opt/Program Files\n";
    // Windows environment references in the working directory are resolved
    // (a Desktop Entry's Path is taken as it stands); none left: no Path.
    QTest::newRow("environment reference")
        << "/opt/ZERN/bin/demoapp" << "" << "%HOME%/work" << "" << ""
        << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo App\n"
           "Exec=/opt/ZERN/bin/demoapp\nPath=" + qEnvironmentVariable("HOME") + "/work\n";
    // Both references are unset, so the working directory resolves to nothing and no Path line is
    // written.
    QTest::newRow("unset references")
        << "/opt/ZERN/bin/demoapp" << "" << "%ZERN_UNSET_DRIVE%%ZERN_UNSET_PATH%" << "" << ""
        << "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Demo App\n"
           "Exec=/opt/ZERN/bin/demoapp\n";
}

void TestShellEntries::linkFile()
{
    QFETCH(QString, target);
    QFETCH(QString, arguments);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    QFETCH(QString, expected);

    // A link named with ".lnk" is a Desktop Entry named with ".desktop",
    // executable as desktops expect of launchers.
    const QString link = m_dir.filePath(QStringLiteral("Demo App.lnk"));
    const QString entry = m_dir.filePath(QStringLiteral("Demo App.desktop"));
    // Every row writes the same entry in the shared folder, so the previous row's file is removed
    // first and what is read below comes from this row.
    QFile::remove(entry);
    QCOMPARE(::shellLinkFile(link), entry);
    QString saved;
    QVERIFY(::createShellLink(target, link, arguments, workingDirectory, description, icon, &saved));
    QCOMPARE(saved, entry);
    // Only the entry is written; no file stands at the ".lnk" name.
    QVERIFY(!QFileInfo::exists(link));
    QCOMPARE(QString::fromUtf8(readFile(entry)), expected);
    // Mode 0755; the "user" flags say what the running user may do.
    const QFileDevice::Permissions mode = QFileInfo(entry).permissions()
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Complaints are checked only when a value comes back; any text in it fails the test and is
    // printed.
    if (const std::optional<QString> complaints = desktopEntryComplaints(entry))
        QVERIFY2(complaints->isEmpty(), qPrintable(*complaints));
}

void TestShellEntries::linkInMissingFolderFails()
{
    const QString link = m_dir.filePath(QStringLiteral("missing/Demo.lnk"));
    // The out parameter keeps its value when saving fails, and no folder is created for the link.
    QString saved = QStringLiteral("untouched");
    QVERIFY(!::createShellLink(QStringLiteral("/bin/true"), link, QString(), QString(), QString(), QString(), &saved));
    QCOMPARE(saved, QStringLiteral("untouched"));
    QVERIFY(!QFileInfo::exists(::shellLinkFile(link)));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
}

void TestShellEntries::linksStayInTheirFolder_data()
{
    QTest::addColumn<QString>("planted");   // below the programs folder, a link into the folder "outside"
    QTest::addColumn<QString>("linkName");  // the link saved, below the programs folder
    QTest::addColumn<bool>("saved");

    // In the first row the planted link stands at the entry's own name and is replaced by a plain
    // file; in the second the group folder is a link to outside, and saving through it is refused.
    QTest::newRow("link at the entry's name") << "Demo.desktop" << "Demo.lnk" << true;
    QTest::newRow("program folder leading elsewhere") << "Group" << "Group/Demo.lnk" << false;
}

void TestShellEntries::linksStayInTheirFolder()
{
    QFETCH(QString, planted);
    QFETCH(QString, linkName);
    QFETCH(bool, saved);

    QString programs;
    QVERIFY(::programsFolder(false, programs));
    // The data tag keeps each row's outside folder apart, since rows share m_dir.
    const QString outside = m_dir.filePath(QStringLiteral("outside ") + QString::fromLatin1(QTest::currentDataTag()));
    writeFile(outside + QStringLiteral("/Demo.desktop"), "keep me");
    // A ".desktop" name is planted as a link to the outside file, any other name as a link to the
    // outside folder.
    const QString linkTarget = planted.endsWith(QStringLiteral(".desktop")) ? outside + QStringLiteral("/") + planted
                                                                             : outside;
    QVERIFY(QFile::link(linkTarget, programs + QStringLiteral("/") + planted));

    QCOMPARE(::createShellLink(QStringLiteral("/bin/true"), programs + QStringLiteral("/") + linkName, QString(),
                               QString(), QString(), QString()),
             saved);
    // In both rows the outside file keeps its bytes and the outside folder gains no new or
    // temporary entry.
    QCOMPARE(readFile(outside + QStringLiteral("/Demo.desktop")), QByteArray("keep me"));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Demo.desktop")});
    if (saved) {
        const QFileInfo entry(programs + QStringLiteral("/Demo.desktop"));
        // The saved entry took the place of the planted link rather than being written through it.
        QVERIFY(entry.isFile() && !entry.isSymLink());
        QVERIFY(readFile(entry.filePath()).contains("Exec=/bin/true\n"));
    }
}

void TestShellEntries::linkBelowTheNearestSpecialFolder()
{
    // A desktop folder that is the home folder (what the desktop's user
    // folder list falls back to), and the user's data folder a link from the
    // home to another disk: the programs folder, not the desktop, is the
    // folder a start menu link is saved below.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString otherDisk = m_dir.filePath(QStringLiteral("other disk"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/config")));
    QVERIFY(QDir().mkpath(otherDisk + QStringLiteral("/applications/Group")));
    QVERIFY(QFile::link(otherDisk, home + QStringLiteral("/data")));
    writeFile(home + QStringLiteral("/config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME\"\n");
    const QByteArray previousHome = qgetenv("HOME");
    // With the system root unset, programsFolder takes its folder from the XDG variables set
    // below.
    qunsetenv("ZERN_SYSTEM_ROOT");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    // Restores HOME and clears the XDG variables even when a check fails; init sets the system
    // root again before the next test.
    const auto restore = qScopeGuard([&previousHome] {
        qputenv("HOME", previousHome);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    });

    QString programs;
    QVERIFY(::programsFolder(false, programs));
    // The folder is given as reached through the data link, not as the link's target on the other
    // disk.
    QCOMPARE(programs, home + QStringLiteral("/data/applications"));
    QVERIFY(::createShellLink(QStringLiteral("/bin/true"), programs + QStringLiteral("/Group/Demo.lnk"), QString(),
                              QString(), QString(), QString()));
    // The entry lands on the other disk: following the data link, which lies above the programs
    // folder, is allowed.
    QVERIFY(readFile(otherDisk + QStringLiteral("/applications/Group/Demo.desktop")).contains("Exec=/bin/true\n"));
}

void TestShellEntries::fileExtensionKeys()
{
    const QString type = QStringLiteral("ZERN.Model");
    const QString name = QStringLiteral("ZERN Model File");
    QVERIFY(::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("/opt/ZERN Apps/zfm.ico,2"),
                                    QStringLiteral("/opt/ZERN Apps/bin/zfm"), type, name));

    // Both verbs get the same command: the program in quotes, then "%1" in quotes.
    const QString command = QStringLiteral("\"/opt/ZERN Apps/bin/zfm\" \"%1\"");
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral(".zfm")), type);
    QCOMPARE(readValue(Root::ClassesRoot, type), name);
    QCOMPARE(readValue(Root::ClassesRoot, type + QStringLiteral("\\DefaultIcon")),
             QStringLiteral("/opt/ZERN Apps/zfm.ico,2"));
    QCOMPARE(readValue(Root::ClassesRoot, type + QStringLiteral("\\shell\\open\\command")), command);
    // The second verb is named "Open with" followed by the type's display name.
    QCOMPARE(readValue(Root::ClassesRoot, type + QStringLiteral("\\shell\\Open with ZERN Model File\\command")),
             command);
    // One registration gives one change notice and no log text.
    QCOMPARE(platform::shell::associationChangeNotices(), 1);
    QCOMPARE(logText(), QString());

    // Again: the keys are overwritten, and the shell hears of it again.
    QVERIFY(::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("other.ico,0"),
                                    QStringLiteral("/opt/zfm"), type, name));
    QCOMPARE(readValue(Root::ClassesRoot, type + QStringLiteral("\\DefaultIcon")), QStringLiteral("other.ico,0"));
    QCOMPARE(platform::shell::associationChangeNotices(), 2);
}

void TestShellEntries::fileExtensionStopsAtFailedStep()
{
    // Locking the type's key lets the first write, the extension's value, succeed and makes the
    // second fail.
    QCOMPARE(platform::registry::lockKey(Root::ClassesRoot, QStringLiteral("ZERN.Model")), 0);
    QVERIFY(!::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("zfm.ico,0"),
                                     QStringLiteral("/opt/zfm"), QStringLiteral("ZERN.Model"),
                                     QStringLiteral("Model")));
    // Only the first step is kept; the later steps are not tried and the shell gets no notice.
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral(".zfm")), QStringLiteral("ZERN.Model"));
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral("ZERN.Model")), QStringLiteral("<missing>"));
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral("ZERN.Model\\DefaultIcon")), QStringLiteral("<missing>"));
    QCOMPARE(platform::shell::associationChangeNotices(), 0);
    // The log names the call and the step that failed, here 2, then the error number in hex and
    // its text.
    QCOMPARE(logText(), QStringLiteral("\n\nsysErrMsg:    RegSetValue 2\n   (0xD)\n   Permission denied\n\n\n"));
}

void TestShellEntries::fileExtensionLastStepFailureStillNotifies()
{
    const QString verb = QStringLiteral("ZERN.Model\\shell\\Open with Model\\command");
    // Locks only the fifth and last value written, the second verb's command.
    QCOMPARE(platform::registry::lockValue(Root::ClassesRoot, verb, QString()), 0);
    QVERIFY(!::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("zfm.ico,0"),
                                     QStringLiteral("/opt/zfm"), QStringLiteral("ZERN.Model"),
                                     QStringLiteral("Model")));
    // The steps before the last one went in.
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral("ZERN.Model\\shell\\open\\command")),
             QStringLiteral("\"/opt/zfm\" \"%1\""));
    QCOMPARE(readValue(Root::ClassesRoot, verb), QStringLiteral("<missing>"));
    // A failure in the last step still sends the notice, though the call returns false.
    QCOMPARE(platform::shell::associationChangeNotices(), 1);
    QVERIFY(logText().contains(QLatin1String("sysErrMsg:    RegSetValue 5\n")));
}

void TestShellEntries::unsafeNoticesAreNotRead_data()
{
    QTest::addColumn<std::optional<UnsafeFile>>("kind");  // none: a full record of the older kind
    QTest::addColumn<QString>("reason");
    // Each reason is the error number in hex and its text as the log shows them for the kind of
    // file planted at the record's name.
    QTest::newRow("link to a private file") << std::optional(UnsafeFile::LinkToPrivateFile)
                                            << "(0x28)\n   Too many levels of symbolic links";
    QTest::newRow("named pipe") << std::optional(UnsafeFile::Pipe) << "(0x16)\n   Invalid argument";
    QTest::newRow("device") << std::optional(UnsafeFile::Device) << "(0x16)\n   Invalid argument";
    QTest::newRow("oversized sparse file") << std::optional(UnsafeFile::Oversized) << "(0x1B)\n   File too large";
    // Nothing is planted here: the record is written in the older line format and too large to
    // read.
    QTest::newRow("record past the bound") << std::optional<UnsafeFile>() << "(0x1B)\n   File too large";
}

void TestShellEntries::unsafeNoticesAreNotRead()
{
    // The record of notices lies in the state folder: nothing is read or
    // written through what stands at its name unless it is a plain file of
    // a sane size, and nothing waits. The notice has no result of its own:
    // the log gives the reason, and the step succeeds.
    QFETCH(std::optional<UnsafeFile>, kind);
    QFETCH(QString, reason);
    // The record lives in the state folder below the test's system root; mkpath makes that folder
    // before anything is planted.
    const QString notices = platform::systemStateDirectory() + QStringLiteral("/association-notices");
    QVERIFY(QDir().mkpath(QFileInfo(notices).absolutePath()));
    // A file only its owner may read, which a planted link can aim at.
    const QString secret = m_dir.filePath(QStringLiteral("private.txt"));
    writeFile(secret, "private\n");
    QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString whyNot;
    // A kind this system cannot make skips the row with the reason given.
    if (kind && !plantUnsafeFile(*kind, notices, secret, whyNot))
        QSKIP(qPrintable(whyNot));
    // As the record of a line per notice stood when no further line fitted.
    const QByteArray line = "associations changed\n";
    if (!kind)
        writeFile(notices, line.repeated(int(platform::noticesReadLimit / line.size()) + 1));
    const PipeUnblocker unblocker(notices);
    const QFileInfo before(notices);

    // The registration succeeds even though the notice could not be recorded.
    QVERIFY(::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("zfm.ico,0"), QStringLiteral("/opt/zfm"),
                                    QStringLiteral("ZERN.Model"), QStringLiteral("Model")));
    QCOMPARE(readValue(Root::ClassesRoot, QStringLiteral("ZERN.Model\\shell\\open\\command")),
             QStringLiteral("\"/opt/zfm\" \"%1\""));
    QVERIFY2(logText().contains(QStringLiteral("sysErrMsg:    SHChangeNotify\n   ") + reason + QLatin1Char('\n')),
             qPrintable(logText()));
    // The record was not read, so the count reads 0.
    QCOMPARE(platform::shell::associationChangeNotices(), 0);
    const QFileInfo after(notices);
    // The record's kind, size and modification time are unchanged and the private file keeps its
    // bytes, so nothing was written through the name.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(readFile(secret), QByteArray("private\n"));
    // Rows share the test's system root, so the planted record is removed before the next row
    // plants its own.
    QVERIFY(::unlink(QFile::encodeName(notices).constData()) == 0);
}

void TestShellEntries::noticesOfTheOlderKindAreCounted()
{
    // A record of a line per notice goes on as a count of them.
    const QString notices = platform::systemStateDirectory() + QStringLiteral("/association-notices");
    // Two lines in the older format count as two notices.
    writeFile(notices, "associations changed\nassociations changed\n");
    QCOMPARE(platform::shell::associationChangeNotices(), 2);
    QVERIFY(::registerFileExtension(QStringLiteral(".zfm"), QStringLiteral("zfm.ico,0"), QStringLiteral("/opt/zfm"),
                                    QStringLiteral("ZERN.Model"), QStringLiteral("Model")));
    QCOMPARE(platform::shell::associationChangeNotices(), 3);
    // After the next notice the record is written back as the count alone, 3.
    QCOMPARE(readFile(notices), QByteArray("3\n"));
}

void TestShellEntries::uninstallEntry()
{
    // Written twice; the second call overwrites the display name and the uninstall string.
    QVERIFY(::writeUninstallEntry(uninstallKey, QStringLiteral("ZERN Demo App"),
                                  QStringLiteral("\"/opt/ZERN/uninstall/uninstall\"")));
    QVERIFY(::writeUninstallEntry(uninstallKey, QStringLiteral("ZERN Demo App 1.0"),
                                  QStringLiteral("\"/opt/ZERN 2/uninstall/uninstall\"")));
    // Publisher and the three link values are fixed; neither call passed them in.
    const QMap<QString, QString> expected{
        {"Publisher", "ZERN Torvanic"},
        {"UninstallString", "\"/opt/ZERN 2/uninstall/uninstall\""},
        {"HelpLink", uninstallHelpLink},
        {"URLAboutInfo", uninstallInfoUrl},
        {"URLUpdateInfo", uninstallInfoUrl},
        {"DisplayName", "ZERN Demo App 1.0"},
    };
    // Each expected value is read back by its name and compared.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(readValue(Root::LocalMachine, uninstallKey, it.key()), it.value());
    // The two link constants are checked to use the reserved host for examples.
    QVERIFY(uninstallHelpLink.endsWith(QLatin1String("example.invalid")));
    QVERIFY(uninstallInfoUrl.contains(QLatin1String("example.invalid")));
    QCOMPARE(logText(), QString());
}

void TestShellEntries::uninstallEntryStopsAtFailedValue()
{
    // Locks the third value written, HelpLink, so Publisher and UninstallString go in before it.
    QCOMPARE(platform::registry::lockValue(Root::LocalMachine, uninstallKey, QStringLiteral("HelpLink")), 0);
    QVERIFY(!::writeUninstallEntry(uninstallKey, QStringLiteral("ZERN Demo App"), QStringLiteral("uninstall")));
    QCOMPARE(readValue(Root::LocalMachine, uninstallKey, QStringLiteral("Publisher")), QStringLiteral("ZERN Torvanic"));
    QCOMPARE(readValue(Root::LocalMachine, uninstallKey, QStringLiteral("UninstallString")),
             QStringLiteral("uninstall"));
    // No value after the refused one is written.
    for (const char *later : {"HelpLink", "URLAboutInfo", "URLUpdateInfo", "DisplayName"})
        QCOMPARE(readValue(Root::LocalMachine, uninstallKey, QString::fromLatin1(later)), QStringLiteral("<missing>"));
    // The step number in the log is 3, the HelpLink write.
    QCOMPARE(logText(), QStringLiteral("\n\nsysErrMsg:    RegSetValueEx 3\n   (0xD)\n   Permission denied\n\n\n"));
}

void TestShellEntries::uninstallEntryKeyRefused()
{
    const QString parent = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    // Locking the parent key makes creating the entry's key fail, before any value is written.
    QCOMPARE(platform::registry::lockKey(Root::LocalMachine, parent), 0);
    QVERIFY(!::writeUninstallEntry(uninstallKey, QStringLiteral("ZERN Demo App"), QStringLiteral("uninstall")));
    QCOMPARE(readValue(Root::LocalMachine, uninstallKey, QStringLiteral("Publisher")), QStringLiteral("<missing>"));
    // A refused key is logged by its call alone, with no step number.
    QCOMPARE(logText(), QStringLiteral("\n\nsysErrMsg:    RegCreateKeyEx\n   (0xD)\n   Permission denied\n\n\n"));
}

void TestShellEntries::largeStoreTakesANewEntry()
{
    // The store grows by every installation; one of 16 MB is still a store.
    QCOMPARE(platform::registry::createKey(Root::LocalMachine, QStringLiteral("Software\\Filler")), 0);
    // A value of 16 << 20 = 16777216 characters makes the store file larger than that.
    QCOMPARE(platform::registry::setValue(Root::LocalMachine, QStringLiteral("Software\\Filler"),
                                          QStringLiteral("filler"), QString(16 << 20, QLatin1Char('x'))),
             0);
    QVERIFY(QFileInfo(platform::systemStateDirectory() + QStringLiteral("/registry.json")).size() > 16 << 20);
    // The store is still read and rewritten at that size, and the new entry can be read back.
    QVERIFY(::writeUninstallEntry(uninstallKey, QStringLiteral("ZERN Demo App"), QStringLiteral("uninstall")));
    QCOMPARE(readValue(Root::LocalMachine, uninstallKey, QStringLiteral("DisplayName")), QStringLiteral("ZERN Demo App"));
    QCOMPARE(logText(), QString());
}

QTEST_MAIN(TestShellEntries)
#include "tst_shellentries.moc"
