#include "foundation/installerglobals.h"
#include "foundation/pathhelpers.h"
#include "tests/support/scriptedboxes.h"
#include "wizard/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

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
};

void TestStartup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("ignoreCheck");
    QTest::addColumn<bool>("noAdmin");

    QTest::newRow("none") << QStringList{} << "../../" << "sys" << false << false;
    QTest::newRow("root") << QStringList{"-r", "/media/cd"} << "/media/cd/" << "sys" << false << false;
    QTest::newRow("root with blank") << QStringList{"-r", "/my cd /"} << "/my cd/" << "sys" << false << false;
    QTest::newRow("root in windows form") << QStringList{"-r", "D:\\cd"} << "D:/cd/" << "sys" << false << false;
    QTest::newRow("prefix counts") << QStringList{"-rfoo", "/x"} << "/x/" << "sys" << false << false;
    QTest::newRow("root last") << QStringList{"-r"} << "" << "sys" << false << false;
    QTest::newRow("value is tested too") << QStringList{"-r", "-noAdminCheck"} << "-noAdminCheck/" << "sys"
                                         << false << true;
    QTest::newRow("german") << QStringList{"-ul", "german"} << "../../" << "de" << false << false;
    QTest::newRow("g") << QStringList{"-ul", "g"} << "../../" << "de" << false << false;
    QTest::newRow("english") << QStringList{"-ul", "english"} << "../../" << "en" << false << false;
    QTest::newRow("french") << QStringList{"-ul", "french"} << "../../" << "fr" << false << false;
    QTest::newRow("case-sensitive first letter") << QStringList{"-ul", "German"} << "../../" << "German"
                                                 << false << false;
    QTest::newRow("DE stays") << QStringList{"-ul", "DE"} << "../../" << "DE" << false << false;
    QTest::newRow("language last") << QStringList{"-ul"} << "../../" << "" << false << false;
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

    mediaRoot = QStringLiteral("../..");
    uiLanguage = QStringLiteral("sys");
    ignoreSpecialCheckResult = false;
    noAdminCheck = false;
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
    QVERIFY(QDir::setCurrent(medium.path()));
    mediaRoot = medium.path() + QLatin1Char('/');
    uiLanguage = QStringLiteral("DE");
    ScriptedBoxes boxes;
    boxes.answer(1).answer(1);
    loadTranslations(uiLanguage);
    QDir::setCurrent(savedDirectory);
    QCOMPARE(uiLanguage, QStringLiteral("DE"));
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().at(0).text,
             QStringLiteral("Could not load translation (%1install/zerninstaller_de.qm)! (1)").arg(mediaRoot));
    QCOMPARE(boxes.shown().at(1).text,
             QStringLiteral("Could not load translation (%1install/qt_de.qm)! (2)").arg(mediaRoot));
    QCOMPARE(boxes.shown().at(0).icon, 2);
    QVERIFY(installerTranslator);
    QCOMPARE(installerTranslator->parent(), QCoreApplication::instance());
    QVERIFY(qtTranslator);
    QVERIFY(!qtTranslator->parent());
    delete qtTranslator;
    qtTranslator = nullptr;
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
