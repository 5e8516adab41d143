/*
 * Checks the search for ZFM installations and the attach list that a documentation product fills
 * from it. initTestCase lays out one temporary tree of sibling folders, and the slots search it
 * either directly through ZFM::findInstallations or through a Product whose directory field points
 * into it. The documentation helper builds such products with their widgets parented to the shared
 * page, and each slot deletes its own product. The privileged slot builds a tree of its own, since
 * it needs an owner other than the running user.
 */
#include "engine/product.h"
#include "engine/zfm.h"
#include "tests/support/addintrees.h"
#include "tests/support/logcapture.h"
#include "tests/support/testfiles.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Installations side by side: only A and Doc qualify; B lacks the marker,
// C the version-control file, C/D lies too deep, .E is hidden and F is a
// link to A.
static const QStringList parentLayout = {
    "A/ZFM_VersionControl.txt=x",   "A/ZERN_Form_Modeler_A.1.0.txt=x", "A/ZERN_Form_Modeler_0.1.0.txt=x",
    "B/ZFM_VersionControl.txt=x",   "C/ZERN_Form_Modeler_C.1.0.txt=x", "C/D/ZFM_VersionControl.txt=x",
    "C/D/ZERN_Form_Modeler_D.1.0.txt=x", ".E/ZFM_VersionControl.txt=x", ".E/ZERN_Form_Modeler_E.1.0.txt=x",
    "F->A",                         "Doc/ZFM_VersionControl.txt=x",    "Doc/ZERN_Form_Modeler_Doc.2.0.txt=x",
    "loose.txt=x"};

// All slots share one tree built once in initTestCase. No slot changes it, so their order does not
// matter.
class TestZFMSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findsInstallationsOneLevelDown();
    void rootFindsNothing();
    void attachList_data();
    void attachList();
    void attachableProductEnv();
    void privilegedRunOffersOnlyTrustedInstallations();

private:
    // A documentation product with its attach list and directory field.
    Product *documentation(const QString &kind, const QString &dir);

    // Lives as long as the test object, so the tree stays in place for every slot.
    QTemporaryDir parent;
    // Qt parent of the views and fields that documentation creates.
    QWidget page;
};

void TestZFMSearch::initTestCase()
{
    // In the layout, an entry path=text makes a file and F->A makes the link described beside
    // parentLayout.
    layOutTree(parent.path(), parentLayout);
}

Product *TestZFMSearch::documentation(const QString &kind, const QString &dir)
{
    auto *product = new Product(QStringLiteral("p1"), QStringLiteral("Doc"));
    // Only the first comma-separated field changes between calls, so the kind alone decides how
    // fillAttachList behaves.
    product->setPerformSpecialCheck(kind + QStringLiteral(",,18,2,3,0,0"));
    product->attachView = new IQListView(&page);
    product->installDirEdit = new QLineEdit(dir, &page);
    // A prior entry shows whether fillAttachList replaces the list, as it does for zfm_docu, or
    // leaves it, as it does for another kind.
    new IQCheckListItem(product->attachView, QStringLiteral("earlier entry"));
    return product;
}

void TestZFMSearch::findsInstallationsOneLevelDown()
{
    // The seeded entry shows that findInstallations appends to the list instead of clearing it.
    QStringList found{QStringLiteral("kept")};
    ZFM(QStringLiteral("win32")).findInstallations(parent.path(), found);
    // Appended to what the list held, in the file system's order.
    QCOMPARE(found.first(), QStringLiteral("kept"));
    found.removeFirst();
    // Sorting removes the dependence on directory order.
    found.sort();
    // Only A and Doc hold both marker files at their top level, and the link F to A adds no second
    // A.
    QCOMPARE(found, QStringList({QStringLiteral("A"), QStringLiteral("Doc")}));
}

void TestZFMSearch::rootFindsNothing()
{
    QStringList found;
    ZFM zfm(QStringLiteral("win32"));
    // A path that merely resolves to the root, like /tmp/.., is refused just as / is, so found
    // stays empty.
    zfm.findInstallations(QStringLiteral("/"), found);
    zfm.findInstallations(QStringLiteral("/tmp/.."), found);
    QVERIFY(found.isEmpty());
}

void TestZFMSearch::attachList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<QStringList>("items");
    // The search looks in the parent of the install directory, here the shared tree.
    QTest::newRow("beside the documentation") << "zfm_docu" << parent.path() + "/Doc/" << QStringList{"A", "Doc"};
    QTest::newRow("without final separator") << "zfm_docu" << parent.path() + "/Doc" << QStringList{"A", "Doc"};
    // The search still runs in the parent even when the install folder itself does not exist.
    QTest::newRow("first installation: the folder does not exist yet")
        << "zfm_docu" << parent.path() + "/New Doc/" << QStringList{"A", "Doc"};
    // The parent here is the root, which the search refuses, so the list is emptied and nothing is
    // added.
    QTest::newRow("directly below the root") << "zfm_docu" << "/Doc/" << QStringList();
    // This is not a documentation kind, so the list keeps what documentation put there.
    QTest::newRow("another kind") << "merix_addin_lite" << parent.path() + "/Doc/"
                                  << QStringList{"earlier entry"};
}

void TestZFMSearch::attachList()
{
    QFETCH(QString, kind);
    QFETCH(QString, installDir);
    QFETCH(QStringList, items);
    Product *product = documentation(kind, installDir);
    product->fillAttachList();

    QStringList texts;
    for (int i = 0; i < product->attachView->topLevelItemCount(); ++i) {
        auto *item = IQCheckListItem::fromItem(product->attachView->topLevelItem(i));
        QVERIFY(item);
        texts << item->text(0);
        // Only the entries that fillAttachList created are checked for their state.
        if (kind == QLatin1String("zfm_docu")) {
            // Shown as checked, without the item's own record of it.
            QVERIFY(item->isOn());
            QVERIFY(!item->isChecked());
        }
    }
    texts.sort();
    QCOMPARE(texts, items);
    delete product;
}

void TestZFMSearch::attachableProductEnv()
{
    Product *product = documentation(QStringLiteral("zfm_docu"), parent.path() + QStringLiteral("/Doc/"));
    // With no attach entry chosen, there is no marker name.
    QCOMPARE(product->attachableProductEnv(), QString());
    product->attachEntry = QStringLiteral("A");
    // A holds two modeler markers, and the one that comes back is the one that sorts first by
    // name.
    QCOMPARE(product->attachableProductEnv(), QStringLiteral("ZERN_Form_Modeler_0.1.0.txt"));
    product->attachEntry = QStringLiteral("B");
    // B has the version-control file but no modeler marker, so it yields nothing.
    QCOMPARE(product->attachableProductEnv(), QString());
    delete product;
}

void TestZFMSearch::privilegedRunOffersOnlyTrustedInstallations()
{
    // Giving a folder to another user needs root, so the slot skips without it.
    if (::geteuid() != 0)
        QSKIP("Needs root, to give folders to another user");
    // In a shared parent, another user's fake installation beside root's
    // real one and the documentation's folder.
    QTemporaryDir shared;
    layOutTree(shared.path(), {"Real/ZFM_VersionControl.txt=x", "Real/ZERN_Form_Modeler_Real.1.0.txt=x",
                               "Fake/ZFM_VersionControl.txt=x", "Fake/ZERN_Form_Modeler_Fake.1.0.txt=x", "Doc/"});
    // Mode 01777 makes the parent world-writable with the sticky bit, so a folder in it may belong
    // to anyone.
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    giveToAnotherUser(shared.path() + "/Fake");
    LogCapture log;
    Product *product = documentation(QStringLiteral("zfm_docu"), shared.path() + QStringLiteral("/Doc/"));
    product->fillAttachList();

    // Fake holds both markers like Real, yet it is left out because another user owns it. Doc
    // holds no markers.
    QCOMPARE(product->attachView->topLevelItemCount(), 1);
    QCOMPARE(product->attachView->topLevelItem(0)->text(0), QStringLiteral("Real"));
    // The omission is logged with the folder's full path and the owner's name.
    QCOMPARE(log.takeNew(), "Installation left out: Fake (\"" + shared.path()
                                + "/Fake\" belongs to another user (nobody))\n");
    delete product;
}

QTEST_MAIN(TestZFMSearch)
#include "tst_zfmsearch.moc"
