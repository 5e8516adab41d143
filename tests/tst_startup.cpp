/*
 * Tests start-up: readCommandLine setting the media root, interface language and check switches
 * held in globals; localeNameFromLang reducing a locale name; loadTranslations choosing a
 * language, reporting each missing file in a message box and creating the translators; and
 * catalogueRecordsFit judging whether a binary translation catalogue's records lie inside their
 * block. Message boxes come from ScriptedBoxes, which gives the answers queued on it and records
 * each box shown. The catalogue rows are built by hand from tagged parts, then changed so one
 * length, offset or end goes wrong.
 */
#include "foundation/installerglobals.h"
#include "foundation/pathhelpers.h"
#include "tests/support/scriptedboxes.h"
#include "wizard/cataloguecheck.h"
#include "wizard/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtEndian>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void localeName_data();
    void localeName();
    void languageRule_data();
    void languageRule();
    void missingTranslationsWarnPerFile();
    void catalogueRecords_data();
    void catalogueRecords();
};

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("ignoreCheck");
    QTest::addColumn<bool>("noAdmin");

    // Without arguments the defaults set in commandLine stand; -r takes the next argument as the
    // root, which normalizePath ends with a slash, dropping the blank before it: "/my cd /" gives
    // "/my cd/".
    QTest::newRow("none") << QStringList{} << "../../" << "sys" << false << false;
    QTest::newRow("root") << QStringList{"-r", "/media/cd"} << "/media/cd/" << "sys" << false << false;
    QTest::newRow("root with blank") << QStringList{"-r", "/my cd /"} << "/my cd/" << "sys" << false << false;
    QTest::newRow("root in windows form") << QStringList{"-r", "D:\\cd"} << "D:/cd/" << "sys" << false << false;
    // Any argument beginning with -r is read as -r.
    QTest::newRow("prefix counts") << QStringList{"-rfoo", "/x"} << "/x/" << "sys" << false << false;
    // A -r without a value leaves the root empty.
    QTest::newRow("root last") << QStringList{"-r"} << "" << "sys" << false << false;
    // The value after -r is checked as a switch too, so here it is the root and also sets
    // noAdminCheck.
    QTest::newRow("value is tested too") << QStringList{"-r", "-noAdminCheck"} << "-noAdminCheck/" << "sys"
                                         << false << true;
    // A known language name, or its first letter in lower case, gives a language code; other
    // values, as "German" or "DE", are kept as given.
    QTest::newRow("german") << QStringList{"-ul", "german"} << "../../" << "de" << false << false;
    QTest::newRow("g") << QStringList{"-ul", "g"} << "../../" << "de" << false << false;
    QTest::newRow("english") << QStringList{"-ul", "english"} << "../../" << "en" << false << false;
    QTest::newRow("french") << QStringList{"-ul", "french"} << "../../" << "fr" << false << false;
    QTest::newRow("case-sensitive first letter") << QStringList{"-ul", "German"} << "../../" << "German"
                                                 << false << false;
    QTest::newRow("DE stays") << QStringList{"-ul", "DE"} << "../../" << "DE" << false << false;
    // A -ul without a value gives an empty language.
    QTest::newRow("language last") << QStringList{"-ul"} << "../../" << "" << false << false;
    // -nobg changes none of the values checked, -noAdminCheckX counts as -noAdminCheck by its
    // beginning, and an unknown argument is skipped.
    QTest::newRow("switches") << QStringList{"-nobg", "-ignoreSpecialCheckResult", "-noAdminCheckX", "junk"}
                              << "../../" << "sys" << true << true;
    QTest::newRow("switch is case-sensitive") << QStringList{"-noadmincheck"} << "../../" << "sys" << false
                                              << false;
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, root);
    QFETCH(QString, language);
    QFETCH(bool, ignoreCheck);
    QFETCH(bool, noAdmin);

    // The globals outlive each row, so they are reset to the defaults before parsing.
    mediaRoot = QStringLiteral("../..");
    uiLanguage = QStringLiteral("sys");
    ignoreSpecialCheckResult = false;
    noAdminCheck = false;
    // The first argument stands for the program's name and is not read as an option.
    readCommandLine(QStringList{QStringLiteral("ZERNInstaller")} + arguments);
    QCOMPARE(normalizePath(mediaRoot, false), root);
    QCOMPARE(uiLanguage, language);
    QCOMPARE(ignoreSpecialCheckResult, ignoreCheck);
    QCOMPARE(noAdminCheck, noAdmin);
}

void TestStartup::localeName_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    // The encoding and any "@" modifier are dropped, and the region too when it is the language in
    // capitals: "de_DE.UTF-8" gives "de", while "de_CH.UTF-8" and "en_US.UTF-8" keep theirs.
    QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << "de";
    QTest::newRow("de_CH.UTF-8") << "de_CH.UTF-8" << "de_CH";
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << "en_US";
    QTest::newRow("fr_FR@euro") << "fr_FR@euro" << "fr";
    QTest::newRow("fr.UTF-8") << "fr.UTF-8" << "fr";
    QTest::newRow("C") << "C" << "C";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << "C";
}

void TestStartup::localeName()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QCOMPARE(localeNameFromLang(lang), expected);
}

void TestStartup::languageRule_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    // Each of these falls back to "en", with no translator created.
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("en_us") << "en_us" << "en";
    QTest::newRow("de_ch") << "de_ch" << "en";
    QTest::newRow("xx") << "xx" << "en";
    QTest::newRow("German") << "German" << "en";
    QTest::newRow("c") << "c" << "en";
}

void TestStartup::languageRule()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    ScriptedBoxes boxes;  // none may come: no translation is loaded for these
    uiLanguage = language;
    loadTranslations(uiLanguage);
    QCOMPARE(uiLanguage, expected);
    QVERIFY(!installerTranslator);
    QVERIFY(!qtTranslator);
}

void TestStartup::missingTranslationsWarnPerFile()
{
    QTemporaryDir medium;
    // Translation files in the working directory would be preferred.
    const QString savedDirectory = QDir::currentPath();
    // The working directory is the empty medium, so no translation file can be found there.
    QVERIFY(QDir::setCurrent(medium.path()));
    // The medium has no install folder, so both translation files are missing.
    mediaRoot = medium.path() + QLatin1Char('/');
    uiLanguage = QStringLiteral("DE");
    ScriptedBoxes boxes;
    // Each of the two boxes gets the answer 1.
    boxes.answer(1).answer(1);
    loadTranslations(uiLanguage);
    // Restored before the checks, so a failing check does not leave the directory changed.
    QDir::setCurrent(savedDirectory);
    // The language stays as given though nothing loaded; the file names use it in lower case.
    QCOMPARE(uiLanguage, QStringLiteral("DE"));
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().at(0).text,
             QStringLiteral("Could not load translation (%1install/zerninstaller_de.qm)! (1)").arg(mediaRoot));
    QCOMPARE(boxes.shown().at(1).text,
             QStringLiteral("Could not load translation (%1install/qt_de.qm)! (2)").arg(mediaRoot));
    QCOMPARE(boxes.shown().at(0).icon, 2);
    QVERIFY(installerTranslator);
    // The installer's translator belongs to the application object; the Qt one has no parent, so
    // the test deletes it and clears the global for later tests.
    QCOMPARE(installerTranslator->parent(), QCoreApplication::instance());
    QVERIFY(qtTranslator);
    QVERIFY(!qtTranslator->parent());
    delete qtTranslator;
    qtTranslator = nullptr;
}

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    // Writes the value as four bytes, most significant first.
    qToBigEndian(value, bytes.data());
    return bytes;
}

// One part of a message: its tag, its length and its data.
QByteArray part(char tag, const QByteArray &data)
{
    return tag + bigEndian32(quint32(data.size())) + data;
}

// A message as the release tool writes it: the translation (UTF-16), the
// source text and the context, and its end.
QByteArray message(const QString &translation, const QByteArray &source, const QByteArray &context)
{
    // Copies the UTF-16 units as raw bytes and swaps the two bytes of each, so on a little-endian
    // machine they come out big-endian.
    QByteArray utf16(reinterpret_cast<const char *>(translation.utf16()), translation.size() * 2);
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
        std::swap(utf16[i], utf16[i + 1]);
    // Byte 1 closes the message.
    return part(3, utf16) + part(6, source) + part(7, context) + '\x01';
}

// A catalogue with a hashes block pointing at `offsets` and the messages
// block `messages`.
QByteArray catalogue(const QByteArray &messages, const QList<quint32> &offsets)
{
    static const char magic[] = "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd";
    QByteArray hashes;
    for (const quint32 offset : offsets)
        hashes += bigEndian32(0x1234) + bigEndian32(offset);
    // Each block is a tag byte, its length as 32 bits big-endian, then its bytes: the hashes block
    // first, then the messages.
    return QByteArray(magic, 16) + '\x42' + bigEndian32(quint32(hashes.size())) + hashes + '\x69'
           + bigEndian32(quint32(messages.size())) + messages;
}

} // namespace

void TestStartup::catalogueRecords_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<bool>("fits");

    const QByteArray first = message(QStringLiteral("Weiter"), "Next", "Product");
    const QByteArray second = message(QStringLiteral("Zurück"), "Back", "Product");
    // "Weiter" is 12 bytes of UTF-16, so the first message is 17 + 9 + 12 + 1 = 39 bytes and the
    // second starts at offset 39.
    const quint32 secondAt = quint32(first.size());
    QTest::newRow("two messages") << catalogue(first + second, {0, secondAt}) << true;
    // The empty translation's length is set to 0xffffffff, taken as a translation with no bytes
    // following.
    QTest::newRow("a null translation") << catalogue(part(3, {}).replace(1, 4, "\xff\xff\xff\xff") + part(6, "x") + '\x01', {0})
                                        << true;
    // Tag 5 followed by four bytes, here the value 7, and no data after them.
    QTest::newRow("an obsolete part") << catalogue("\x05" + bigEndian32(7) + part(6, "x") + '\x01', {0}) << true;

    // The context's length of the first message, 7, made 0xff000007.
    QByteArray context = first + second;
    // Finds the context part: tag 7, length 7, "Product"; the byte after the tag is the length's
    // highest.
    const qsizetype contextAt = context.indexOf(QByteArray("\x07\x00\x00\x00\x07Product", 12));
    context[contextAt + 1] = '\xff';
    QTest::newRow("a context's length past the block") << catalogue(context, {0, secondAt}) << false;
    QTest::newRow("a translation's length past the block")
        << catalogue(part(3, "ab").replace(1, 4, bigEndian32(4)) + '\x01', {0}) << false;
    QTest::newRow("a source text's length past the block")
        << catalogue(first + part(6, "Back").left(7), {0, secondAt}) << false;
    // A tag followed by only three of its four length bytes.
    QTest::newRow("a length cut off at the block's end") << catalogue(first + QByteArray("\x07\x00\x00", 3), {0}) << false;
    QTest::newRow("an obsolete part cut off") << catalogue(first + QByteArray("\x05\x00\x00", 3), {0}) << false;
    QTest::newRow("the last message without its end") << catalogue(first + second.chopped(1), {0, secondAt}) << false;
    // Tag 0x0b is none the records use; the hashes point only at the first message.
    QTest::newRow("an unknown tag") << catalogue(first + "\x0b" + second, {0}) << false;
    // Offset 42 lands inside the second message rather than at its start.
    QTest::newRow("a hash pointing inside a message") << catalogue(first + second, {0, secondAt + 3}) << false;
    QTest::newRow("a hash pointing past the block") << catalogue(first, {0, secondAt + 100}) << false;
    // Cutting the last byte leaves the messages block declared one byte longer than the file.
    QTest::newRow("a block longer than the file") << catalogue(first, {0}).chopped(1) << false;
    // A Qt Linguist source file rather than a binary catalogue.
    QTest::newRow("no catalogue") << QByteArray("<TS version=\"2.1\"></TS>") << false;
}

void TestStartup::catalogueRecords()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(bool, fits);
    QCOMPARE(catalogueRecordsFit(catalogue), fits);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
