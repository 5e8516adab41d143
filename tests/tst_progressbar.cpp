/*
 * Exercises IQProgressBar through Qt Test: advancing by steps against the maximum while an
 * attached label shows "value/maximum", resetting, switching into a busy animation driven by a
 * child timer named "t1" and back, and limiting repaints during long runs. Each slot builds its
 * own bar and label, so no state is shared between tests; the label is attached with setLabel
 * before the values the test checks are set.
 */
#include "widgets/iqprogressbar.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

class TestProgressBar : public QObject
{
    Q_OBJECT
private slots:
    void advance_data();
    void advance();
    void advanceWithoutLabel();
    void resetEmptiesLabel();
    void stopWithoutAnimationChangesNothing();
    void animation();
    void secondStartKeepsOneTimer();
    void stepsRepaintOnlyWhatChanges();
};

// Each row sets the value to progress and then advances by steps. For example, 10 + 7 gives 17 and
// the label "17/40". In the "past the total" row, 250 + 1 would pass the total of 250, so the
// value stays at 250 and the label keeps its "before" text.
void TestProgressBar::advance_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expectedProgress");
    QTest::addColumn<QString>("expectedLabel");
    QTest::newRow("first entry") << 250 << 0 << 1 << 1 << "1/250";
    QTest::newRow("reaches the total") << 250 << 249 << 1 << 250 << "250/250";
    QTest::newRow("past the total: ignored") << 250 << 250 << 1 << 250 << "before";
    QTest::newRow("several at once") << 40 << 10 << 7 << 17 << "17/40";
}

void TestProgressBar::advance()
{
    QFETCH(int, total);
    QFETCH(int, progress);
    QFETCH(int, steps);
    QFETCH(int, expectedProgress);
    QFETCH(QString, expectedLabel);

    IQProgressBar bar(nullptr, "PBAR_PRO_Tool");
    QLabel label("before");
    bar.setLabel(&label);
    bar.setMaximum(total);
    bar.setValue(progress);
    bar.advance(steps);
    QCOMPARE(bar.value(), expectedProgress);
    QCOMPARE(label.text(), expectedLabel);
}

// Without setLabel the bar has no label to update, and advance must still move the value.
void TestProgressBar::advanceWithoutLabel()
{
    IQProgressBar bar;
    bar.setMaximum(10);
    bar.setValue(0);
    bar.advance(1);
    QCOMPARE(bar.value(), 1);
}

void TestProgressBar::resetEmptiesLabel()
{
    IQProgressBar bar;
    QLabel label;
    bar.setLabel(&label);
    bar.setMaximum(5);
    bar.setValue(0);
    bar.advance(2);
    QCOMPARE(label.text(), QString("2/5"));
    bar.reset();
    // reset leaves the value at -1 and empties the label, so the label shows nothing rather than
    // the old "2/5".
    QCOMPARE(bar.value(), -1);
    QCOMPARE(label.text(), QString());
}

void TestProgressBar::stopWithoutAnimationChangesNothing()
{
    IQProgressBar bar;
    QLabel label;
    bar.setLabel(&label);
    bar.setMaximum(250);
    bar.setValue(0);
    bar.advance(17);
    bar.stopAnimation();
    QCOMPARE(bar.value(), 17);
    QCOMPARE(bar.maximum(), 250);
    QCOMPARE(label.text(), QString("17/250"));
}

void TestProgressBar::animation()
{
    IQProgressBar bar;
    QLabel label;
    bar.setLabel(&label);
    bar.setMaximum(250);
    bar.setValue(0);
    bar.advance(5);

    // startAnimation turns the bar busy, with maximum 0, value -1 and an empty label, whatever
    // progress it had before.
    bar.startAnimation();
    QCOMPARE(bar.maximum(), 0);
    QCOMPARE(bar.value(), -1);
    QCOMPARE(label.text(), QString());
    QTimer *timer = bar.findChild<QTimer *>("t1");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 33);
    QVERIFY(!timer->isSingleShot());

    // Each tick moves the busy indicator by 3 from the reset value -1.
    QList<int> seen;
    // This records the value at each tick. QTRY_VERIFY below spins the event loop until three
    // ticks have arrived, which takes about 100 ms at 33 ms apart.
    connect(timer, &QTimer::timeout, this, [&] { seen << bar.value(); });
    QTRY_VERIFY(seen.size() >= 3);
    QCOMPARE(seen.mid(0, 3), (QList<int>{2, 5, 8}));

    bar.stopAnimation();
    // stopAnimation deletes the timer rather than only stopping it, so no QTimer child of any name
    // remains.
    QVERIFY(!bar.findChild<QTimer *>());
    QCOMPARE(bar.value(), -1);
    QCOMPARE(bar.maximum(), 0);
    QCOMPARE(label.text(), QString());
}

void TestProgressBar::secondStartKeepsOneTimer()
{
    IQProgressBar bar;
    bar.startAnimation();
    // A second startAnimation while the bar is already running must not add a timer beside the
    // first one.
    bar.startAnimation();
    QCOMPARE(bar.findChildren<QTimer *>().size(), 1);
    bar.stopAnimation();
    QVERIFY(bar.findChildren<QTimer *>().isEmpty());
}

namespace {

// Counts paint events reaching the watched widget. Returning false passes every event on, so the
// bar still paints normally while being counted.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

void TestProgressBar::stepsRepaintOnlyWhatChanges()
{
    // A run advances the bar once for every unpacked entry; the bar must
    // not paint itself at once for each of them, only when what it shows
    // has changed noticeably.
    IQProgressBar bar;
    bar.resize(400, 20);
    bar.setMaximum(20000);
    bar.setValue(0);
    bar.show();
    // Paints made before the window is exposed are not counted, because the filter is installed
    // only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    PaintCounter counter;
    bar.installEventFilter(&counter);
    for (int entry = 0; entry < 2000; ++entry)
        bar.advance(1);
    QCOMPARE(bar.value(), 2000);
    // 400 pixels over a maximum of 20000 is one pixel per 50 steps, so 2000 steps grow the bar by
    // 40 pixels. Painting at most once per visible pixel of growth gives the bound of 40.
    QVERIFY2(counter.paints <= 40, qPrintable(QString::number(counter.paints)));
}

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
