/*
 * Tests the two registry steps of Product, registerFileExtensions and createUninstallInfo, by
 * reading back what they wrote through platform::registry and by checking the install log and the
 * install record text. Each test builds a ProductFixture, starts its record, adds extension
 * records or an uninstall path, and ticks entries on the fixture's pages. init fixes Clock before
 * every test and cleanup releases it, so the time-derived uninstall key name is known in advance.
 * lockKey and lockValue make a single later write fail, which drives the failure paths. The
 * privileged test runs only as root.
 */
#include "engine/product.h"
#include "engine/productrecords.h"
#include "foundation/clock.h"
#include "platform/registry.h"
#include "tests/support/productfixture.h"
#include "tests/support/testfiles.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using platform::registry::Root;

namespace {

// Any nonzero result from queryValue, whether from a missing key, a missing value or another
// error, comes back as the same "<missing>" marker, so the tests compare against that text and
// cannot tell the causes apart.
QString readValue(Root root, const QString &key, const QString &name = QString())
{
    QString data;
    if (platform::registry::queryValue(root, key, name, data) != 0)
        return QStringLiteral("<missing>");
    return data;
}

// Parent key under Root::LocalMachine; the tests append a backslash and the entry name to it.
const QString uninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

} // namespace

// The steps that register file extensions and the uninstall entry, on the
// stand-in registry.
class TestProductRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registersOnlyCheckedExtensions();
    void failedExtensionDoesNotStopTheOthers();
    void emptyExtensionOrTypeIsRefused();
    void noExtensionChecked();
    void uninstallEntry();
    void failedUninstallEntryIsNotRecorded();
    void privilegedRunKeepsNoRegistryInASharedFolder_data();
    void privilegedRunKeepsNoRegistryInASharedFolder();
};

// The uninstall entry's key name ends in digits taken from this fixed time, to the minute, so the
// expected names below can be written out in full.
void TestProductRegistry::init()
{
    Clock::fix(QDateTime(QDate(2026, 3, 4), QTime(17, 5, 33)));
}

// Without the release, the fixed time would carry into whatever runs after this test.
void TestProductRegistry::cleanup()
{
    Clock::release();
}

void TestProductRegistry::registersOnlyCheckedExtensions()
{
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    // The first record writes its program path with a backslash, yet the expected Exec and Icon
    // values use target + "/bin/tool", so the separator comes out as a slash.
    product.extensions << new Extension(".tdoc", "bin\\tool", "2", "Tool.Document", "Tool document", "1")
                       << new Extension(".tpic", "bin/tool", "0", "Tool.Picture", "Tool picture", "1")
                       << new Extension(".other", "bin/tool", "0", "Tool.Other", "Other", "1");
    fixture.pages.addExtension(QStringLiteral(".tdoc"), true);
    fixture.pages.addExtension(QStringLiteral(".tpic"), false);
    fixture.pages.addExtension(QStringLiteral(".Other"), true);  // a text no record carries

    QVERIFY(product.registerFileExtensions());
    // The icon value is this path plus "," plus the record's icon field, giving exe + ",2" for
    // .tdoc.
    const QString exe = fixture.target() + QStringLiteral("/bin/tool");
    QCOMPARE(readValue(Root::ClassesRoot, ".tdoc"), QStringLiteral("Tool.Document"));
    QCOMPARE(readValue(Root::ClassesRoot, "Tool.Document\\DefaultIcon"), exe + ",2");
    // The open command quotes the program and the document.
    QCOMPARE(readValue(Root::ClassesRoot, "Tool.Document\\shell\\open\\command"), "\"" + exe + "\" \"%1\"");
    // .tpic's box is unchecked, and ".Other" never matches the record ".other", so neither gets a
    // key: the match is case-sensitive.
    QCOMPARE(readValue(Root::ClassesRoot, ".tpic"), QStringLiteral("<missing>"));
    QCOMPARE(readValue(Root::ClassesRoot, ".other"), QStringLiteral("<missing>"));

    const QString log = fixture.log.takeNew();
    // Each registered extension logs one block with its icon, program, type and name, closed by
    // "ok".
    QVERIFY(log.contains("  File extension [.tdoc]:\n     Icon : " + exe + ",2\n     Exec.: " + exe
                         + "\n     Type : Tool.Document\n     Name : Tool document\n  ok\n"));
    QVERIFY(!log.contains(".tpic"));
    QVERIFY(log.contains("Register file extensions"));
}

void TestProductRegistry::failedExtensionDoesNotStopTheOthers()
{
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    // The pages list .b before .a, but the log has .a first, so the work follows the product's
    // record order and not the order on the pages.
    product.extensions << new Extension(".a", "a", "0", "Tool.A", "A", "1")
                       << new Extension(".b", "b", "0", "Tool.B", "B", "1");
    fixture.pages.addExtension(QStringLiteral(".b"), true);
    fixture.pages.addExtension(QStringLiteral(".a"), true);
    // Locking Tool.A makes only .a's write fail; 0 means the lock was taken.
    QCOMPARE(platform::registry::lockKey(Root::ClassesRoot, QStringLiteral("Tool.A")), 0);

    // One failure makes the step return false, but .b is still registered after it.
    QVERIFY(!product.registerFileExtensions());
    QCOMPARE(readValue(Root::ClassesRoot, ".b"), QStringLiteral("Tool.B"));
    const QString log = fixture.log.takeNew();
    const qsizetype first = log.indexOf("[.a]");
    const qsizetype second = log.indexOf("[.b]");
    QVERIFY(first >= 0 && second > first);
    // The "failed" line falls between .a's header and .b's header, so it belongs to .a.
    QVERIFY(log.mid(first, second - first).contains("\n  failed\n"));
    QVERIFY(log.mid(second).contains("\n  ok\n"));
}

void TestProductRegistry::emptyExtensionOrTypeIsRefused()
{
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    // One record has an empty type and the other an empty extension; each is refused on its own,
    // giving the two log lines counted below.
    product.extensions << new Extension(".a", "a", "0", "", "No type", "1")
                       << new Extension("", "b", "0", "Tool.B", "B", "1");
    fixture.pages.addExtension(QStringLiteral(".a"), true);
    fixture.pages.addExtension(QString(), true);

    QVERIFY(!product.registerFileExtensions());
    QCOMPARE(readValue(Root::ClassesRoot, QString()), QStringLiteral("<missing>"));
    QCOMPARE(readValue(Root::ClassesRoot, ".a"), QStringLiteral("<missing>"));
    QCOMPARE(fixture.log.takeNew().count("An empty extension or type is not registered."), 2);
}

// With nothing ticked, the step still succeeds and logs its heading, but no per-extension block.
void TestProductRegistry::noExtensionChecked()
{
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    product.extensions << new Extension(".a", "a", "0", "Tool.A", "A", "1");
    fixture.pages.addExtension(QStringLiteral(".a"), false);
    QVERIFY(product.registerFileExtensions());
    const QString log = fixture.log.takeNew();
    QVERIFY(log.contains("Register file extensions"));
    QVERIFY(!log.contains("File extension"));
}

void TestProductRegistry::uninstallEntry()
{
    // The fixture's name "&Tool 2" comes out as "Tool 2" in the key name: the ampersand is dropped
    // and " - " plus the fixed time's digits to the minute follow.
    ProductFixture fixture(QStringLiteral("&Tool 2"));
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    // The backslash form again becomes a slash under the target, and UninstallString quotes the
    // whole path.
    product.uninstallinfoinregistry = QStringLiteral("uninstall\\run.bat");

    QVERIFY(product.createUninstallInfo());
    const QString keyName = QStringLiteral("Tool 2 - 202603041705");
    const QString key = uninstallKey + "\\" + keyName;
    const QString command = "\"" + fixture.target() + QStringLiteral("/uninstall/run.bat") + "\"";
    QCOMPARE(readValue(Root::LocalMachine, key, "DisplayName"), keyName);
    QCOMPARE(readValue(Root::LocalMachine, key, "UninstallString"), command);

    const QString record = fixture.record();
    // The record stores the parent key and the entry name, joined by a comma, on a CRLF-ended
    // line.
    QVERIFY(record.contains("uninstallInfoInRegistry = " + uninstallKey + "," + keyName + "\r\n"));
    const QString log = fixture.log.takeNew();
    QVERIFY(log.contains("\n Registry path : HKEY_LOCAL_MACHINE\\" + key + "\n"));
    QVERIFY(log.contains(" Uninstallation: " + command + "\n\n"));
}

// The default fixture gives the key name "Tool - " plus the time digits; locking its HelpLink
// value fails one of the entry's writes, and then nothing is recorded.
void TestProductRegistry::failedUninstallEntryIsNotRecorded()
{
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    Product &product = fixture.product;
    product.uninstallinfoinregistry = QStringLiteral("uninstall/run.bat");
    QCOMPARE(platform::registry::lockValue(Root::LocalMachine, uninstallKey + "\\Tool - 202603041705",
                                           QStringLiteral("HelpLink")),
             0);

    QVERIFY(!product.createUninstallInfo());
    const QString record = fixture.record();
    QVERIFY(!record.contains("uninstallInfoInRegistry"));
}

// In "other's", the store folder "/system" is given to another user. In "writable", the fixture's
// system root is made mode 0777. The entry column is added to the root path in the expected
// message, so it is empty when the root itself is at fault.
void TestProductRegistry::privilegedRunKeepsNoRegistryInASharedFolder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("entry");  // the one at fault, below the system root
    QTest::addColumn<QString>("why");
    QTest::newRow("another user's state folder") << "other's" << "/system" << " belongs to another user (nobody)";
    QTest::newRow("a system root writable by others") << "writable" << "" << " is writable by other users";
}

void TestProductRegistry::privilegedRunKeepsNoRegistryInASharedFolder()
{
    QFETCH(QString, layout);
    QFETCH(QString, entry);
    QFETCH(QString, why);
    // Handing a folder to another user needs effective uid 0, so other users skip the test.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    ProductFixture fixture;
    QVERIFY(fixture.startRecord());
    const QString system = fixture.system.path() + QStringLiteral("/system");
    QVERIFY(QDir().mkpath(system));
    if (layout == QLatin1String("other's"))
        giveToAnotherUser(system);
    else
        QVERIFY(::chmod(QFile::encodeName(fixture.system.path()).constData(), 0777) == 0);
    Product &product = fixture.product;
    product.extensions << new Extension(".tdoc", "bin/tool", "0", "Tool.Document", "Tool document", "1");
    fixture.pages.addExtension(QStringLiteral(".tdoc"), true);
    product.uninstallinfoinregistry = QStringLiteral("uninstall/run.sh");
    // Both steps check the store, so this exact line must appear twice in the log, once per step.
    const QString reason = "  The registry's store can be changed by another user: \"" + fixture.system.path() + entry
                           + "\"" + why + "\n";

    QVERIFY(!product.registerFileExtensions());
    QVERIFY(!product.createUninstallInfo());
    const QString log = fixture.log.takeNew();
    QCOMPARE(log.count(reason), 2);
    // Neither step writes anything: no extension block is logged, no registry.json is made, and
    // nothing is recorded.
    QVERIFY(!log.contains("File extension"));
    QVERIFY(!QFileInfo::exists(system + QStringLiteral("/registry.json")));
    QVERIFY(!fixture.record().contains(QStringLiteral("uninstallInfoInRegistry")));
}

QTEST_MAIN(TestProductRegistry)
#include "tst_productregistry.moc"
