/*
 * Tests the remover's application object inside this process: its command line parsing, the name
 * of its default log, the frameless wait window with its animation frames, and the removal itself
 * with the log lines and message boxes it produces. Each test works in its own folder under one
 * temporary directory. init points the global log at a fresh file there and shows the shared wait
 * window with animation off; cleanup deletes the log and releases the clock. ScriptedBoxes
 * supplies the box answers and records each box shown. The removal cases swap folders for links
 * before or during slotStartRemoval, and check that anything which was not the installation stays.
 */
#include "foundation/clock.h"
#include "foundation/logfile.h"
#include "remover/myapplication.h"
#include "remover/removeroptions.h"
#include "remover/waitdialog.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/testfiles.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// main constructs the application as a MyApplication, which is what makes this downcast of the
// instance hold.
MyApplication *remover()
{
    return static_cast<MyApplication *>(QCoreApplication::instance());
}

// The frame the wait window shows now, as its index among the frames.
int shownFrame()
{
    // The wait window paints its frame as the texture of its Window brush. Matching that pixmap's
    // cache key against each frame finds the one shown, and -1 means none matches.
    const qint64 key = remover()->waitDialog()->palette().brush(QPalette::Window).texture().cacheKey();
    const QList<QPixmap> &frames = remover()->frames();
    for (int i = 0; i < frames.size(); ++i) {
        if (frames.at(i).cacheKey() == key)
            return i;
    }
    return -1;
}

} // namespace

// The remover's parts inside this process, which is itself the remover
// application (see main below).
class TestRemover : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void defaultLogName();

    void waitWindowAtStart();
    void framesAreDistinctAndShaped();
    void animationOnlyWhenAsked();
    void mousePressMinimises();

    void removesTreeAndReportsSuccess();
    void failureAfterTenAttemptsNamesLog();
    void namesCannotForgeLogLines();
    void removedOnSecondAttempt();
    void folderSwappedForLinkLeavesItsTargetAlone();
    void parentSwappedDuringTheWaitLeavesItsTargetAlone();

private:
    QString logText() const;
    int count(const QString &line) const;

    // One temporary directory serves the whole run, and init gives each test function a subfolder
    // named after it.
    QTemporaryDir m_dir;
    QString m_logPath;
    QString m_work;
};

void TestRemover::init()
{
    QVERIFY(m_dir.isValid());
    m_work = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_work));
    m_logPath = m_work + QStringLiteral("/remover.log");
    // Replaces the global log for this test. The test expects logDevice to be open afterwards, so
    // a failed open stops the test here.
    logFile = new LogFile(m_logPath);
    QVERIFY(logDevice.isOpen());
    // Animation starts off in every test, so the shown frame moves only when a test turns it on.
    remover()->setAnimate(false);
    remover()->waitDialog()->show();
}

void TestRemover::cleanup()
{
    delete logFile;
    logFile = nullptr;
    // Paired with Clock::fix in defaultLogName, so a fixed time does not carry over into later
    // tests.
    Clock::release();
}

QString TestRemover::logText() const
{
    QFile file(m_logPath);
    // A missing or unreadable log reads as an empty string, so the checks on its content fail
    // instead of the test crashing.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

int TestRemover::count(const QString &line) const
{
    // Counts whole lines equal to the given text. A longer line that merely contains it is not
    // counted, such as the final line carrying the full path.
    return int(logText().split(QLatin1Char('\n')).count(line));
}

void TestRemover::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("targetDir");
    QTest::addColumn<QString>("logPath");
    QTest::addColumn<bool>("animate");
    const QString fallback = QStringLiteral("/tmp/default.log");
    QTest::newRow("nothing") << QStringList{} << QString() << fallback << false;
    QTest::newRow("-d only") << QStringList{"-d", "/opt/app"} << "/opt/app" << fallback << false;
    // The parser reads -dir the same way as -d.
    QTest::newRow("-d with more characters") << QStringList{"-dir", "/opt/app"} << "/opt/app" << fallback << false;
    QTest::newRow("-d last: empty") << QStringList{"-d"} << QString() << fallback << false;
    QTest::newRow("all three") << QStringList{"-s", "1", "-l", "/var/r.log", "-d", "x"} << "x"
                               << "/var/r.log" << true;
    // Only the value 1 turns animation on. The values 0 and 11 leave it off, and so does -s given
    // with no value after it.
    QTest::newRow("-s 0") << QStringList{"-d", "x", "-s", "0"} << "x" << fallback << false;
    QTest::newRow("-s 11") << QStringList{"-d", "x", "-s", "11"} << "x" << fallback << false;
    QTest::newRow("-s last") << QStringList{"-d", "x", "-s"} << "x" << fallback << false;
    QTest::newRow("empty -l keeps the default") << QStringList{"-d", "x", "-l", ""} << "x" << fallback << false;
    QTest::newRow("others ignored") << QStringList{"junk", "-d", "x", "more", "-x"} << "x" << fallback << false;
    // -s takes "-d" as its value, so "x" is left as a stray argument and no folder is set.
    QTest::newRow("a value is consumed") << QStringList{"-s", "-d", "x"} << QString() << fallback << false;
    // This row gets no program name prepended, so "-d" sits in the program's place, is skipped,
    // and no folder is set.
    QTest::newRow("the first argument is the program") << QStringList{"-d"} << QString() << fallback << false;
}

void TestRemover::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, targetDir);
    QFETCH(QString, logPath);
    QFETCH(bool, animate);
    // Every other row gets the program name put in front, because parsing skips the first
    // argument.
    if (QTest::currentDataTag() != QLatin1String("the first argument is the program"))
        arguments.prepend(QStringLiteral("ZERNUninstallerRemover"));
    // The fallback is what logPath becomes when -l is missing or empty.
    const RemoverOptions options = readRemoverOptions(arguments, QStringLiteral("/tmp/default.log"));
    QCOMPARE(options.targetDir, targetDir);
    QCOMPARE(options.logPath, logPath);
    QCOMPARE(options.animate, animate);
}

void TestRemover::defaultLogName()
{
    // With the clock fixed, the name is the folder, which already ends in a slash, then the
    // program name, two underscores, and the time as year-month-day_hour.minute.second with .log.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 4, 5)));
    QCOMPARE(defaultRemoverLogPath(QStringLiteral("/tmp/")),
             QStringLiteral("/tmp/ZERNUninstallerRemover__2011-09-20_13.04.05.log"));
}

void TestRemover::waitWindowAtStart()
{
    WaitDialog *window = remover()->waitDialog();
    QCOMPARE(window->objectName(), QStringLiteral("waitDlg"));
    QCOMPARE(window->windowTitle(), QStringLiteral("ZERN Uninstaller"));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->isWindow());
    QCOMPARE(window->size(), QSize(60, 60));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The window is centred on the primary screen using integer halves. On a 1920 by 1080 screen,
    // for example, that gives (930, 510).
    QCOMPARE(window->pos(), QPoint((desktop.width() - 60) / 2, (desktop.height() - 60) / 2));
    QVERIFY(!window->windowIcon().isNull());
    // Without "-s 1" the window keeps the frame it was built with.
    QCOMPARE(shownFrame(), 0);

    // The timer "t1" is a child of the application and runs even with animation off. Its ticks
    // then leave the frame unchanged, as animationOnlyWhenAsked checks.
    auto *timer = remover()->findChild<QTimer *>(QStringLiteral("t1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 80);
}

void TestRemover::framesAreDistinctAndShaped()
{
    const QList<QPixmap> &frames = remover()->frames();
    QCOMPARE(frames.size(), 11);
    // The raw pixel bytes of each frame go into a set. Ending with 11 entries means no two frames
    // are identical.
    QSet<QByteArray> pictures;
    for (const QPixmap &frame : frames) {
        QCOMPARE(frame.size(), QSize(60, 60));
        const QBitmap mask = frame.mask();
        QVERIFY(!mask.isNull());
        const QImage shape = mask.toImage();
        // Transparent corners and centre, an opaque ring.
        QCOMPARE(shape.pixelIndex(0, 0), shape.pixelIndex(30, 30));
        // The point (30, 9) lies 21 pixels above the centre, inside the ring, so its mask bit must
        // differ from the corner's.
        QVERIFY(shape.pixelIndex(30, 9) != shape.pixelIndex(0, 0));
        const QImage image = frame.toImage();
        pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())));
    }
    QCOMPARE(pictures.size(), 11);
}

void TestRemover::animationOnlyWhenAsked()
{
    // Off: whatever frame is shown stays.
    const int before = shownFrame();
    QVERIFY(before >= 0);
    for (int i = 0; i < 3; ++i)
        remover()->slotAnimateWaitDialog();
    QCOMPARE(shownFrame(), before);

    // On: the frames follow in turn and 10 is followed by 0.
    remover()->setAnimate(true);
    // One call comes first, since the frame left from the animation-off phase could be any frame.
    // The loop then checks each step from that frame.
    remover()->slotAnimateWaitDialog();
    int previous = shownFrame();
    // Eleven steps over eleven frames pass the wrap once, for example from 10 to (10 + 1) % 11 =
    // 0. The QTRY_VERIFY after the loop spins the event loop so the 80 ms timer can move the frame
    // without further calls.
    for (int i = 0; i < 11; ++i) {
        remover()->slotAnimateWaitDialog();
        QCOMPARE(shownFrame(), (previous + 1) % 11);
        previous = shownFrame();
    }
    // The timer drives it by itself.
    QTRY_VERIFY(shownFrame() != previous);
}

void TestRemover::mousePressMinimises()
{
    WaitDialog *window = remover()->waitDialog();
    window->showNormal();
    QVERIFY(!window->isMinimized());
    // The click lands on the ring at (30, 9), an opaque point of the shaped window. The minimise
    // may arrive later through the window system, hence QTRY_VERIFY.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 9));
    QTRY_VERIFY(window->isMinimized());
    // The wait window is shared by all tests, so it is restored for the next one.
    window->showNormal();
}

void TestRemover::removesTreeAndReportsSuccess()
{
    const QString target = m_work + QStringLiteral("/ZERN App");
    writeFile(target + QStringLiteral("/bin/app"), "x");
    writeFile(target + QStringLiteral("/.settings/user.ini"), "s");
    writeFile(target + QStringLiteral("/uninstall/product.zri"), "[LogInfo]\r\n");
    writeFile(m_work + QStringLiteral("/shared/keep.txt"), "keep");
    // A link inside the tree points to a folder outside it. The removal must delete the link
    // itself and not follow it into shared.
    QVERIFY(QFile::link(m_work + QStringLiteral("/shared"), target + QStringLiteral("/bin/shared")));

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    // slotStartRemoval returns only after the removal and its box, so the checks below see its
    // final state.
    remover()->slotStartRemoval();

    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo::exists(m_work + QStringLiteral("/shared/keep.txt")));
    QVERIFY(logText().endsWith(QStringLiteral("\nSuccessfully removed ZERN Application: ") + target
                               + QStringLiteral("\n")));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).caption, QStringLiteral("ZERN Uninstaller"));
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Successfully removed ZERN Application."));
    QCOMPARE(boxes.shown().at(0).icon, 1);
    // After the result box, the wait window is hidden and no override cursor is left set.
    QVERIFY(!remover()->waitDialog()->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestRemover::failureAfterTenAttemptsNamesLog()
{
    // A file where the directory should be: nothing to walk, the removal of
    // the directory fails every time, and the file stays.
    const QString target = m_work + QStringLiteral("/product");
    writeFile(target, "not a directory");

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    remover()->slotStartRemoval();

    QVERIFY(QFileInfo(target).isFile());
    // Each of the ten attempts logs the folder's last name. The final line with the full path
    // follows them, and count does not include it.
    QCOMPARE(count(QStringLiteral("Failed to remove: product")), 10);
    QVERIFY(logText().endsWith(QStringLiteral("Failed to remove: product\nFailed to remove: ") + target
                               + QStringLiteral("\n")));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).caption, QStringLiteral("ZERN Uninstaller"));
    QCOMPARE(boxes.shown().at(0).icon, 3);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Failed to remove directory\n'%1'!\n\nSee %2\n for further information.")
                                           .arg(target, m_logPath));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestRemover::namesCannotForgeLogLines()
{
    // The uninstaller hands over a name with a line feed in it: every log
    // line keeps it escaped, so none reads as a success.
    const QString target = m_work + QStringLiteral("/app\nSuccessfully removed ZERN Application: app");
    writeFile(target, "a file, not a folder");

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    remover()->slotStartRemoval();

    const QStringList lines = logText().split(QLatin1Char('\n'));
    QVERIFY(!lines.contains(QStringLiteral("Successfully removed ZERN Application: app")));
    // The line feed in the name appears as the four characters \x0A in each of the ten attempt
    // lines, so every entry stays on a single line.
    QCOMPARE(lines.count(QStringLiteral("Failed to remove: app\\x0ASuccessfully removed ZERN Application: app")), 10);
    QCOMPARE(boxes.shown().value(0).icon, 3);
}

void TestRemover::removedOnSecondAttempt()
{
    // The uninstaller writes one more file while the first attempt runs: the
    // directory is not empty at its end, the second attempt removes it.
    const QString target = m_work + QStringLiteral("/app");
    writeFile(target + QStringLiteral("/a.txt"), "a");
    writeFile(target + QStringLiteral("/b.txt"), "b");
    // A zero-delay single shot runs only when the event loop next processes events. That must
    // happen during slotStartRemoval for late.txt to appear while the removal works.
    QTimer::singleShot(0, [target] { writeFile(target + QStringLiteral("/late.txt"), "late"); });

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    remover()->slotStartRemoval();

    QVERIFY(!QFileInfo::exists(target));
    // Exactly one attempt fails: the first ends with late.txt still present, and the second
    // succeeds.
    QCOMPARE(count(QStringLiteral("Failed to remove: app")), 1);
    QVERIFY(logText().endsWith(QStringLiteral("Failed to remove: app\nSuccessfully removed ZERN Application: ")
                               + target + QStringLiteral("\n")));
    QCOMPARE(boxes.shown().value(0).text, QStringLiteral("Successfully removed ZERN Application."));
}

void TestRemover::folderSwappedForLinkLeavesItsTargetAlone()
{
    // Once the walk has listed the installation, another process moves it
    // away and puts a link to another folder in its place, with files of
    // the same names.
    const QString target = m_work + QStringLiteral("/app");
    const QString victims = m_work + QStringLiteral("/victims");
    const QString parked = m_work + QStringLiteral("/parked");
    for (const QString &folder : {target, victims}) {
        writeFile(folder + QStringLiteral("/bin/app"), "x");
        writeFile(folder + QStringLiteral("/readme.txt"), "r");
    }
    // Capturing by reference holds because the single shot fires during slotStartRemoval, before
    // these locals go out of scope.
    QTimer::singleShot(0, [&] {
        QVERIFY(QDir().rename(target, parked));
        QVERIFY(QFile::link(victims, target));
    });

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    remover()->slotStartRemoval();

    QCOMPARE(readFile(victims + QStringLiteral("/bin/app")), QByteArray("x"));
    QCOMPARE(readFile(victims + QStringLiteral("/readme.txt")), QByteArray("r"));
    // What the walk held went where it was moved; the link is not the
    // installation and stays, so the removal is reported as failed.
    QCOMPARE(QDir(parked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo(target).isSymLink());
    // All ten attempts fail because the link now at target is never removed.
    QCOMPARE(count(QStringLiteral("Failed to remove: app")), 10);
    QCOMPARE(boxes.shown().value(0).icon, 3);
}

void TestRemover::parentSwappedDuringTheWaitLeavesItsTargetAlone()
{
    // The folder above the installation is held from the start: moved away
    // during the wait, with a link to another folder in its place, it leads
    // the removal nowhere.
    const QString parent = m_work + QStringLiteral("/products");
    const QString target = parent + QStringLiteral("/app");
    const QString victims = m_work + QStringLiteral("/victims");
    for (const QString &folder : {target, victims + QStringLiteral("/app")})
        writeFile(folder + QStringLiteral("/bin/app"), "x");

    ScriptedBoxes boxes;
    boxes.answer(1);
    remover()->setTargetDir(target);
    // The parent is swapped after setTargetDir but before slotStartRemoval, a gap that plays the
    // part of the wait.
    QVERIFY(QDir().rename(parent, m_work + QStringLiteral("/moved")));
    QVERIFY(QFile::link(victims, parent));
    remover()->slotStartRemoval();

    QCOMPARE(readFile(victims + QStringLiteral("/app/bin/app")), QByteArray("x"));
    QCOMPARE(readFile(m_work + QStringLiteral("/moved/app/bin/app")), QByteArray("x"));
    const QString reason = QStringLiteral("\"%1\" was moved or replaced during the wait").arg(parent);
    // The reason is logged once, not once per attempt. The box text carries it between the folder
    // and the log path.
    QCOMPARE(count(QStringLiteral("Not removed: ") + reason), 1);
    QVERIFY(logText().endsWith(QStringLiteral("\nFailed to remove: ") + target + QStringLiteral("\n")));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().at(0).icon, 3);
    QCOMPARE(boxes.shown().at(0).text,
             QStringLiteral("Failed to remove directory\n'%1'!\n\n%2\n\nSee %3\n for further information.")
                 .arg(target, reason, m_logPath));
}

// The test process is the remover application itself, as the program's main
// makes it, so that only one application object exists.
int main(int argc, char **argv)
{
    // Constructed before qExec, so that init and every test can reach it through
    // QCoreApplication::instance.
    MyApplication application(argc, argv);
    TestRemover test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remover.moc"
