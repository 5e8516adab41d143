/*
 * Exercises IQListView and IQCheckListItem as a check list in which a press toggles an item,
 * carries over to children and parent, and announces each changed item through selectionChangedLV.
 * Tree builds one fixed two-level list whose four states are written as a string, and texts turns
 * a spy into item names, so each data row states before, press, after and announcement order.
 * Presses come through setSelected, mouse clicks and keys. Two more tests cover IQScrollView
 * placing children in its contents and IQCheckBox drawing its indicator on a dark palette.
 */
#include "widgets/iqcheckbox.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/iqscrollview.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// A list with one top-level item "P" that has the children c1, c2, c3 (in
// display order) and a second top-level item "Q". `states` gives the shown
// states of P, c1, c2, c3 ("1" on); the items get them through setChecked,
// except those named in `setByParent`, which get them through setOn as when
// a parent or the attach list set them last.
struct Tree
{
    IQListView view;
    QHash<QString, IQCheckListItem *> items;

    // Children are made in reverse because new items go first, so they show as c1, c2, c3;
    // likewise Q, made first, shows below P.
    Tree(const QString &states, const QStringList &setByParent = {})
    {
        view.setColumnCount(1);
        items["Q"] = new IQCheckListItem(&view, "Q");
        IQCheckListItem *p = new IQCheckListItem(&view, "P");
        items["P"] = p;
        for (const char *name : {"c3", "c2", "c1"})
            items[name] = new IQCheckListItem(p, name);
        const QStringList order{"P", "c1", "c2", "c3"};
        for (int i = 0; i < order.size(); ++i) {
            // Read by position: index 0 is P, then c1, c2, c3, so "1010" means P and c2 on.
            const bool on = states.at(i) == '1';
            if (setByParent.contains(order[i]))
                items[order[i]]->setOn(on);
            else
                items[order[i]]->setChecked(on);
        }
        // Expanded so the children have visible rows for clicks and key moves.
        view.expandAll();
    }

    QString states() const
    {
        QString s;
        // Same order as the constructor's string, so the result compares directly with a row's
        // after column.
        for (const char *name : {"P", "c1", "c2", "c3"})
            s += items[name]->isOn() ? '1' : '0';
        return s;
    }
};

QStringList texts(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &call : spy)
        result << call.at(0).value<QTreeWidgetItem *>()->text(0);
    return result;
}

} // namespace

class TestCheckListWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newItemsGoFirst();
    void press_data();
    void press();
    void plainItemIsOnlyAnnounced();
    void checkedItems_data();
    void checkedItems();
    void realClicks();
    void spaceTogglesCurrentItem();
    void scrollViewPlacesChildren();
    void uncheckedBoxShowsOnDarkSkin();
};

void TestCheckListWidgets::initTestCase()
{
    // Fusion gives the same indicator geometry and drawing on every platform, which the click and
    // pixel checks depend on.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

void TestCheckListWidgets::newItemsGoFirst()
{
    IQListView view;
    new IQCheckListItem(&view, "first");
    IQCheckListItem *second = new IQCheckListItem(&view, "second");
    new IQCheckListItem(second, "child 1");
    new IQCheckListItem(second, "child 2");
    // Each new top-level item and each new child goes before its siblings.
    QCOMPARE(view.topLevelItem(0)->text(0), QString("second"));
    QCOMPARE(view.topLevelItem(1)->text(0), QString("first"));
    QCOMPARE(second->child(0)->text(0), QString("child 2"));
    QCOMPARE(second->child(1)->text(0), QString("child 1"));
}

void TestCheckListWidgets::press_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("setByParent");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("parent on with its children: all go off")
        << "1111" << QStringList{} << "P" << "0000" << QStringList{"c1", "c2", "c3", "P"};
    QTest::newRow("parent off: it and its children go on")
        << "0000" << QStringList{} << "P" << "1111" << QStringList{"c1", "c2", "c3", "P"};
    // P and c2 start on; pressing P turns all off, but only c2 and P changed, so only they are
    // announced, children before the parent.
    QTest::newRow("partial: only the changed children are announced")
        << "1010" << QStringList{} << "P" << "0000" << QStringList{"c2", "P"};
    QTest::newRow("a child going on switches the parent on")
        << "0000" << QStringList{} << "c2" << "1010" << QStringList{"c2"};
    QTest::newRow("the last child going off switches the parent off")
        << "1001" << QStringList{} << "c3" << "0000" << QStringList{"c3"};
    QTest::newRow("a child going off while a sibling is on: parent stays on")
        << "1011" << QStringList{} << "c2" << "1001" << QStringList{"c2"};
    // setOn sets only the shown state, and the row expects the first press to toggle from what is
    // shown.
    QTest::newRow("a child set by its parent toggles on the first press")
        << "1111" << QStringList{"c1", "c2", "c3"} << "c1" << "1011" << QStringList{"c1"};
    QTest::newRow("an attach entry switched on by setOn goes off on the first press")
        << "1000" << QStringList{"P"} << "P" << "0000" << QStringList{"P"};
}

void TestCheckListWidgets::press()
{
    QFETCH(QString, before);
    QFETCH(QStringList, setByParent);
    QFETCH(QString, pressed);
    QFETCH(QString, after);
    QFETCH(QStringList, announced);

    Tree tree(before, setByParent);
    QSignalSpy spy(&tree.view, &IQListView::selectionChangedLV);
    // setSelected stands for a press: the view turns it into a toggle and leaves nothing selected,
    // as checked below.
    tree.view.setSelected(tree.items[pressed], true);

    QCOMPARE(tree.states(), after);
    QCOMPARE(texts(spy), announced);
    // What the list shows is the item's own record after a press, and the
    // other top-level item is untouched.
    QCOMPARE(tree.items[pressed]->isChecked(), tree.items[pressed]->isOn());
    QVERIFY(!tree.items["Q"]->isOn());
    QVERIFY(tree.view.selectedItems().isEmpty());
}

void TestCheckListWidgets::plainItemIsOnlyAnnounced()
{
    IQListView view;
    // A plain item with no check state: a press on it is announced but gives it no check state and
    // leaves the checked item alone.
    QTreeWidgetItem *line = new QTreeWidgetItem(QStringList{"Only for members of the Administrator group!"});
    view.insertTopLevelItem(0, line);
    IQCheckListItem *ext = new IQCheckListItem(&view, ".abc");
    ext->setChecked(true);
    QSignalSpy spy(&view, &IQListView::selectionChangedLV);

    view.setSelected(line, true);

    QCOMPARE(texts(spy), QStringList{line->text(0)});
    QVERIFY(!line->data(0, Qt::CheckStateRole).isValid());
    QVERIFY(ext->isOn());
    QCOMPARE(view.checkedItems(), QStringList{".abc"});
}

void TestCheckListWidgets::checkedItems_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << "0000" << QStringList{};
    QTest::newRow("all, each parent before its children") << "1111" << QStringList{"P", "c1", "c2", "c3"};
    // "0010" means only c2 on, so the parent's being off keeps it out while its child is listed.
    QTest::newRow("parent off, one child on") << "0010" << QStringList{"c2"};
}

void TestCheckListWidgets::checkedItems()
{
    QFETCH(QString, states);
    QFETCH(QStringList, expected);
    Tree tree(states);
    QCOMPARE(tree.view.checkedItems(), expected);

    // The item created first comes last.
    tree.items["Q"]->setChecked(true);
    QCOMPARE(tree.view.checkedItems(), expected + QStringList{"Q"});
}

void TestCheckListWidgets::realClicks()
{
    Tree tree("1111");
    tree.view.resize(300, 200);
    tree.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    QSignalSpy spy(&tree.view, &IQListView::selectionChangedLV);
    QWidget *viewport = tree.view.viewport();

    // In the parent's box: everything goes off.
    const QRect box = tree.view.checkBoxRect(tree.items["P"]);
    QVERIFY(!box.isEmpty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, box.center());
    QCOMPARE(tree.states(), QString("0000"));
    QCOMPARE(texts(spy), (QStringList{"c1", "c2", "c3", "P"}));

    // On a child's text: the child and its parent go on, once per click.
    spy.clear();
    const QRect text = tree.view.visualItemRect(tree.items["c2"]);
    // A point 40 pixels right of the box column on c2's row lands on its text; the click makes c2
    // current without selecting it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(box.right() + 40, text.center().y()));
    QCOMPARE(tree.states(), QString("1010"));
    QCOMPARE(texts(spy), QStringList{"c2"});
    QCOMPARE(tree.view.currentItem(), tree.items["c2"]);
    QVERIFY(tree.view.selectedItems().isEmpty());

    // On the open/close mark: the branch closes, no state changes.
    spy.clear();
    const QRect parentRow = tree.view.visualItemRect(tree.items["P"]);
    // Half an indentation left of the row's start is the column of the branch mark.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(parentRow.left() - tree.view.indentation() / 2,
                                                            parentRow.center().y()));
    QVERIFY(!tree.items["P"]->isExpanded());
    QCOMPARE(tree.states(), QString("1010"));
    QCOMPARE(spy.count(), 0);

    // A disabled item ignores presses.
    tree.items["Q"]->setDisabled(true);
    const QRect qRow = tree.view.visualItemRect(tree.items["Q"]);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, qRow.center());
    QVERIFY(!tree.items["Q"]->isOn());
    QCOMPARE(spy.count(), 0);
}

void TestCheckListWidgets::spaceTogglesCurrentItem()
{
    Tree tree("0000");
    tree.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    tree.view.setCurrentItem(tree.items["c1"]);
    QTest::keyClick(&tree.view, Qt::Key_Down);
    QCOMPARE(tree.view.currentItem(), tree.items["c2"]);
    QCOMPARE(tree.states(), QString("0000"));
    // Down only moved the current item; Space toggles c2, and its parent goes on with it.
    QTest::keyClick(&tree.view, Qt::Key_Space);
    QCOMPARE(tree.states(), QString("1010"));
}

void TestCheckListWidgets::scrollViewPlacesChildren()
{
    IQScrollView view(nullptr, "page0");
    view.resize(436, 140);
    view.show();
    QCheckBox *box = new QCheckBox("Tool");
    // Positions are in contents coordinates: y 255 lies below the 140-pixel view, and contents 295
    // tall make it scroll.
    view.addChild(box, 15, 255);
    view.resizeContents(400, 295);
    QApplication::processEvents();
    QCOMPARE(box->parentWidget(), view.contents());
    QCOMPARE(box->pos(), QPoint(15, 255));
    QVERIFY(view.verticalScrollBar()->maximum() > 0);
    QCOMPARE(view.frameShadow(), QFrame::Plain);
}

void TestCheckListWidgets::uncheckedBoxShowsOnDarkSkin()
{
    // White text on the dark skins' near-black background.
    IQCheckBox box(nullptr, "Tool21");
    box.setText("Tool 2.1");
    QPalette palette = box.palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, QColor(6, 8, 8));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    box.setPalette(palette);
    box.setAutoFillBackground(true);
    box.resize(200, 25);

    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    const QImage image = box.grab().toImage();
    int light = 0;
    // Counts indicator pixels with lightness above 100 on the 0-255 scale; at least one indicator
    // width of them, about one frame edge, must stand out from the near-black background.
    for (int x = indicator.left(); x <= indicator.right(); ++x)
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            light += QColor(image.pixel(x, y)).lightness() > 100;
    QVERIFY2(light >= indicator.width(), "the box's frame is not visible");
}

QTEST_MAIN(TestCheckListWidgets)
#include "tst_checklistwidgets.moc"
