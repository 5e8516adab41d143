#include "engine/installfile.h"
#include "engine/product.h"
#include "foundation/installerglobals.h"
#include "tests/support/addintrees.h"
#include "tests/support/logcapture.h"
#include "tests/support/productpages.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The closing stage of a run: Plenk directories, the add-in's uninstaller
// entries and the product's post-installation message.
class TestProductNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void plenkDirectories();
    void noPlenkArchiveNoDirectories();
    void uninstallerEntries_data();
    void uninstallerEntries();
    void postInstallationMessage();
    void levelReport_data();
    void levelReport();
    void hotfixNotice();

private:
    Product *makeProduct(const QString &specialCheck);
    QString record() const { return QString::fromLatin1(readFile(m_target + QStringLiteral("/product.zri"))); }

    QTemporaryDir m_dir;
    QString m_target;
    Product *m_product = nullptr;
    ProductPages *m_pages = nullptr;
    QLineEdit *m_edit = nullptr;
    LogCapture *m_log = nullptr;
};

void TestProductNotices::init()
{
    m_target = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/')
                              + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("/target"));
    QVERIFY(QDir().mkpath(m_target));
    m_log = new LogCapture;
    ignoreSpecialCheckResult = true;  // the level report needs the host's check command
}

void TestProductNotices::cleanup()
{
    delete m_pages;
    m_pages = nullptr;
    delete m_product;
    m_product = nullptr;
    delete m_edit;
    m_edit = nullptr;
    delete m_log;
    m_log = nullptr;
    ignoreSpecialCheckResult = false;
}

Product *TestProductNotices::makeProduct(const QString &specialCheck)
{
    m_product = new Product(QStringLiteral("p1"), QStringLiteral("&Tool"));
    m_product->setPerformSpecialCheck(specialCheck);
    m_edit = new QLineEdit(m_target);
    m_product->setInstallDirEdit(m_edit);
    m_pages = new ProductPages(*m_product);
    m_product->installFile = new InstallFile(m_target, QStringLiteral("product.zri"));
    [&] { QVERIFY(m_product->installFile->createHeader(1.0, 1)); }();
    return m_product;
}

void TestProductNotices::plenkDirectories()
{
    Product *product = makeProduct(QStringLiteral("qln"));
    const QString admin = m_dir.filePath(QStringLiteral("plenk/admin"));
    const QString designer = m_dir.filePath(QStringLiteral("plenk/designer"));
    auto *adminEdit = new QLineEdit(admin, &m_pages->page);
    auto *designerEdit = new QLineEdit(designer, &m_pages->page);
    product->setDefaultDir1Edit(adminEdit);
    product->setDefaultDir2Edit(designerEdit);
    m_pages->addComponent(QStringLiteral("QLN plenk ARCHIVE"), true);
    m_pages->addComponent(QStringLiteral("Base"), true);

    QVERIFY(product->showClosingNotices());
    QVERIFY(QFileInfo(admin).isDir());
    QVERIFY(QFileInfo(designer).isDir());
    QCOMPARE(m_log->takeNew(), QStringLiteral("Creating Plenk directories ...\n"));
}

void TestProductNotices::noPlenkArchiveNoDirectories()
{
    Product *product = makeProduct(QStringLiteral("qln"));
    const QString admin = m_dir.filePath(QStringLiteral("none/admin"));
    auto *adminEdit = new QLineEdit(admin, &m_pages->page);
    product->setDefaultDir1Edit(adminEdit);
    m_pages->addComponent(QStringLiteral("Plenk Archive"), false);
    m_pages->addComponent(QStringLiteral("Base"), true);
    QVERIFY(product->showClosingNotices());
    QVERIFY(!QFileInfo::exists(admin));
    QCOMPARE(m_log->takeNew(), QString());
}

void TestProductNotices::uninstallerEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("uninstallerExt");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");

    QTest::newRow("standalone") << "merix_standalone" << "ZRIVAR(PRODUCTNAME)-remove" << true << true;
    QTest::newRow("independent") << "merix_addin_independent" << "x" << true << true;
    QTest::newRow("lite") << "merix_addin_lite" << "x" << true << false;
    QTest::newRow("standalone without setting") << "merix_standalone" << "" << false << true;
    QTest::newRow("other kind") << "zfm_docu" << "x" << false << false;
    QTest::newRow("no kind") << "" << "x" << false << false;
}

void TestProductNotices::uninstallerEntries()
{
    QFETCH(QString, kind);
    QFETCH(QString, uninstallerExt);
    QFETCH(bool, first);
    QFETCH(bool, second);

    Product *product = makeProduct(kind + QStringLiteral(",check.exe,18,2,5,0,0"));
    product->uninstaller_ext = uninstallerExt;
    const ScriptedBoxes noBoxes;  // no level report either
    QVERIFY(product->showClosingNotices());
    const QString text = record();
    QCOMPARE(text.contains(QStringLiteral("Ext_uninst1 = ")), first);
    if (kind == QLatin1String("merix_standalone") && first)
        QVERIFY(text.contains(QStringLiteral("Ext_uninst1 = Tool-remove\r\n")));
    QCOMPARE(text.contains("Ext_uninst21 = " + m_target + "/media/tvuninstall.bat\r\n"), second);
}

void TestProductNotices::postInstallationMessage()
{
    Product *product = makeProduct(QString());
    product->postinstallmsg = QStringLiteral("Restart now.\\nThen enjoy.");
    ScriptedBoxes boxes;
    boxes.answer(1);
    QVERIFY(product->showClosingNotices());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Tool\n\nRestart now.\nThen enjoy."));
    QCOMPARE(boxes.shown().at(0).buttons, QStringList{QStringLiteral("Ok")});
    QCOMPARE(boxes.shown().at(0).icon, 1);
}

void TestProductNotices::levelReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("hostLevels");
    QTest::addColumn<QString>("mediaLevels");
    QTest::addColumn<QString>("expected");  // the box's text, none for no box

    const QString head = QStringLiteral("You have successfully installed ZERN Form Modeler.\n\n");
    const QString caution
        = QStringLiteral("CAUTION\nZFM R18 requires the prerequisite MERIX R18 Service Pack 2 to be installed.\n");
    QTest::newRow("lite, service pack reached, release lower") << "merix_addin_lite" << "ga=17|spk=2" << "" << "";
    QTest::newRow("lite, service pack lower")
        << "merix_addin_lite" << "ga=18|spk=1" << ""
        << head + caution
               + "MERIX R18 Service Pack 1 is currently installed in the MERIX installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2.\n\n";
    QTest::newRow("independent, media lower")
        << "merix_addin_independent" << "ga=18|spk=3" << "ga=18|spk=1"
        << head + caution
               + "MERIX R18 Service Pack 3 is currently installed in the MERIX installation directory.\n"
                 "MERIX R18 Service Pack 1 is currently installed in the ZFM installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2\n"
                 "in both MERIX and ZFM installation directories.\n\n";
    QTest::newRow("independent, both reached") << "merix_addin_independent" << "ga=18|spk=2" << "ga=19|spk=4" << "";
    QTest::newRow("standalone, media lower")
        << "merix_standalone" << "ga=18|spk=2" << "ga=18|spk=0"
        << head + caution
               + "MERIX R18 Service Pack 0 is currently installed in the ZFM installation directory.\n\n"
                 "Please install at least MERIX R18 Service Pack 2.\n\n";
}

void TestProductNotices::levelReport()
{
    QFETCH(QString, kind);
    QFETCH(QString, hostLevels);
    QFETCH(QString, mediaLevels);
    QFETCH(QString, expected);

    TestMedium medium;
    mediaRoot = medium.root();
    writeCheckCommand(medium, QStringLiteral("check.exe"), levelsFileCheckBody());
    const QString host = m_target + QStringLiteral("/../host");
    layOutTree(host, {QStringLiteral("intel_a/levels=") + hostLevels});
    if (!mediaLevels.isEmpty())
        layOutTree(m_target, {QStringLiteral("media/intel_a/levels=") + mediaLevels});

    Product *product = makeProduct(kind + QStringLiteral(",check.exe,18,2,5,0,0"));
    m_pages->addPlatform(QStringLiteral("win32"), true);
    product->setMERIXDirEdit(new QLineEdit(host, &m_pages->page));
    ignoreSpecialCheckResult = false;

    ScriptedBoxes boxes;
    if (!expected.isEmpty())
        boxes.answer(1);
    QVERIFY(product->showClosingNotices());
    if (expected.isEmpty()) {
        QCOMPARE(boxes.shown().size(), 0);
    } else {
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().at(0).text, expected);
    }
}

void TestProductNotices::hotfixNotice()
{
    Product *product = makeProduct(QStringLiteral("zfm_hotfix,check.exe,18,2,5,3,1"));
    m_pages->addPlatform(QStringLiteral("win32"), true);
    ScriptedBoxes boxes;
    boxes.answer(1);
    QVERIFY(product->showClosingNotices());
    QCOMPARE(boxes.shown().size(), 1);
    const QString text = boxes.shown().at(0).text;
    QVERIFY2(text.startsWith(QStringLiteral(
                 "CAUTION\nZFM R18 Hotfix version 3 requires the prerequisite MERIX R18 Service Pack 2\n"
                 "and MERIX R18 Service Pack 2 Hotfix 1 to be installed.\n"
                 "Please make sure that the referenced MERIX installation has at least Service Pack 2\n"
                 "and Service Pack 2 Hotfix 1 installed. \n")),
             qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral(".\n")));
    QCOMPARE(boxes.shown().at(0).buttons, QStringList{QStringLiteral("Ok")});
}

QTEST_MAIN(TestProductNotices)
#include "tst_productnotices.moc"
