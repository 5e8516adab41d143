#include "engine/installlog.h"
#include "engine/product.h"
#include "foundation/clock.h"
#include "images/stepicons.h"
#include "tests/support/logcapture.h"
#include "tests/support/scriptedboxes.h"

#include <QListWidget>
#include <QtTest>

// The installation run: its step list, the log frames of its steps and the
// failure report.
class TestInstallRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stepFrames_data();
    void stepFrames();
    void stepStates();
    void stepListIsOptional();
    void reportInstallError();
};

namespace {

QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(StepIcon icon)
{
    return stepIcon(icon).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestInstallRun::init()
{
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 24, 5)));
}

void TestInstallRun::cleanup()
{
    Clock::release();
}

void TestInstallRun::stepFrames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");

    QTest::newRow("short title") << "Copy files"
                                 << "------------ Copy files " + QString(30, '-') + " 13:24:05\n";
    QTest::newRow("39 characters") << QString(39, 'x')
                                   << "------------ " + QString(39, 'x') + " - 13:24:05\n";
    QTest::newRow("40 characters, no dashes") << QString(40, 'x')
                                              << "------------ " + QString(40, 'x') + "  13:24:05\n";
    QTest::newRow("longer still") << QString(45, 'y') << "------------ " + QString(45, 'y') + "  13:24:05\n";
}

void TestInstallRun::stepFrames()
{
    QFETCH(QString, title);
    QFETCH(QString, header);
    LogCapture log;

    Product::logStepBegin(title);
    QCOMPARE(log.takeNew(), header);
    Product::logStepEnd(true);
    QCOMPARE(log.takeNew(), QString("\n------------ Finished: ok ---------------------------- 13:24:05\n\n"));
    Product::logStepEnd(false);
    QCOMPARE(log.takeNew(), QString("\n------------ Finished: failed ---------------------------- 13:24:05\n\n"));
}

void TestInstallRun::stepStates()
{
    QListWidget list;
    Product product("p1", "Tool");
    product.stepList = &list;
    product.addInstallStep("Prepare installation.");
    product.addInstallStep("Install files.");
    product.addInstallStep("Clean up.");
    QCOMPARE(list.count(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(imageOf(list.item(row)->icon()), imageOf(StepIcon::Waiting));

    product.setInstallStepState(1, 2);
    QCOMPARE(imageOf(list.item(0)->icon()), imageOf(StepIcon::Running));
    product.setInstallStepState(1, 1);
    QCOMPARE(imageOf(list.item(0)->icon()), imageOf(StepIcon::Ok));
    product.setInstallStepState(3, 0);
    QCOMPARE(imageOf(list.item(2)->icon()), imageOf(StepIcon::Failed));
    QCOMPARE(list.item(2)->text(), QString("Clean up."));

    // Neither an unknown state nor a line outside the list changes anything.
    product.setInstallStepState(2, 3);
    product.setInstallStepState(2, -1);
    product.setInstallStepState(0, 1);
    product.setInstallStepState(4, 1);
    QCOMPARE(imageOf(list.item(1)->icon()), imageOf(StepIcon::Waiting));
    QCOMPARE(list.count(), 3);

    // The four pictures are distinct.
    QVERIFY(imageOf(StepIcon::Waiting) != imageOf(StepIcon::Running));
    QVERIFY(imageOf(StepIcon::Running) != imageOf(StepIcon::Ok));
    QVERIFY(imageOf(StepIcon::Ok) != imageOf(StepIcon::Failed));
}

void TestInstallRun::stepListIsOptional()
{
    Product product("p1", "Tool");
    product.addInstallStep("Prepare installation.");
    product.setInstallStepState(1, 2);
}

void TestInstallRun::reportInstallError()
{
    LogCapture log;
    ScriptedBoxes boxes;
    boxes.answer(1);
    ::reportInstallError("Copy files failed!\n");
    QCOMPARE(log.takeNew(), QString("Copy files failed!\n"));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].icon, 3);
    QCOMPARE(boxes.shown()[0].text, QString("Copy files failed!\n"));
    QCOMPARE(boxes.shown()[0].buttons, QStringList{"Ok"});
}

QTEST_MAIN(TestInstallRun)
#include "tst_installrun.moc"
