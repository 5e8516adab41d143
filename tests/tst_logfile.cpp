/*
 * Tests a run log with Qt Test: LogFile writes a dated header and then appends text to a file,
 * through the global logFile pointer and its logDevice. Views attached with attachLogMirror, or
 * built by showLogViewer, get whole lines, bounded in count and width, and LogViewBatch holds
 * those hand-overs back until its end or flushLogViews. logSafe, LogSafeStream and logCommandLine
 * escape outside text so that it cannot start a forged line. init pins the clock and picks a log
 * name for each test; cleanup deletes logFile and frees the clock, so each test starts with no log
 * open.
 */
#include "foundation/clock.h"
#include "foundation/logfile.h"
#include "foundation/logsafestream.h"
#include "widgets/logviewer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs each private slot in turn and wraps each one in init and cleanup; a slot ending in
// _data supplies the rows for the slot of the same name.
class TestLogFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerLines();
    void secondRunAppendsAHeader();
    void linesReachTheViewsPerLineFeed();
    void mirrorMovesToTheNewView();
    void batchHandsLinesOverAtPauses();
    void mirrorFollowsTheNewestLine();
    void viewerIsBuiltOnce();
    void viewsReadOnlyTheRunsOwnLog_data();
    void viewsReadOnlyTheRunsOwnLog();
    void viewsKeepTheirNewestLines();
    void batchesKeepTheNewestLinesInOrder_data();
    void batchesKeepTheNewestLinesInOrder();
    void timeStamp();
    void logInSharedFolderIsPrivate();
    void outsideTextsCannotForgeLines_data();
    void outsideTextsCannotForgeLines();
    void outputInPiecesKeepsItsLineEnds_data();
    void outputInPiecesKeepsItsLineEnds();
    void commandLineShowsEachPart_data();
    void commandLineShowsEachPart();

private:
    // Returns the whole log decoded as local 8-bit text, or an empty string when the file cannot
    // be opened.
    QString readLog() const;
    // One temporary folder serves the whole test object, and every test's log lives in it.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestLogFile::init()
{
    // With the time pinned, the header's build and date lines and timeStamp can be compared to
    // fixed text; 2011-09-20 was a Tuesday, as the date line expects.
    Clock::fix(QDateTime(QDate(2011, 9, 20), QTime(13, 24, 5)));
    // The name comes from the test function, so no test reads another's log; rows of one
    // data-driven test share this name, which is why viewsReadOnlyTheRunsOwnLog picks its own.
    m_path = m_dir.filePath(QStringLiteral("run-%1.log").arg(QTest::currentTestFunction()));
}

void TestLogFile::cleanup()
{
    // Runs even after a failed check, so a log left open by one test never reaches the next; the
    // null keeps a later delete from freeing it twice.
    delete logFile;
    logFile = nullptr;
    Clock::release();
}

QString TestLogFile::readLog() const
{
    QFile file(m_path);
    // A log that was never created reads as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

void TestLogFile::headerLines()
{
    logFile = new LogFile(m_path);
    QVERIFY(logDevice.isOpen());
    const QStringList lines = readLog().split(QLatin1Char('\n'));
    // Seven lines each ending in a line feed split into eight parts, the last one empty, as
    // checked below.
    QCOMPARE(lines.size(), 8);  // seven lines, each ended
    QCOMPARE(lines.at(0), QString(74, QLatin1Char('*')));
    QVERIFY(lines.at(1).startsWith(QLatin1String("********** ZERN Setup")));
    QVERIFY(lines.at(1).endsWith(QLatin1String(" - Log file **************")));
    QCOMPARE(lines.at(2), QString(74, QLatin1Char('*')));
    QCOMPARE(lines.at(3), QStringLiteral("App.             : ") + QCoreApplication::arguments().at(0));
    QCOMPARE(lines.at(4), QStringLiteral("App. Build       : 20.09.2011 13:24"));
    // The month and weekday are spelled out in full, and a star sits between the date and the
    // time.
    QCOMPARE(lines.at(5), QStringLiteral("Date             : 2011-September-20 (Tuesday) * 13:24:05"));
    QCOMPARE(lines.at(6), QStringLiteral("Qt version       : ") + QString::fromLatin1(qVersion()));
    QCOMPARE(lines.at(7), QString());
}

void TestLogFile::secondRunAppendsAHeader()
{
    logFile = new LogFile(m_path);
    *logFile << "first run\n";
    // Deleting the LogFile closes the shared device.
    delete logFile;
    QVERIFY(!logDevice.isOpen());

    // Opening the same path again appends rather than truncating, so the file holds two headers
    // with the first run's line between them.
    logFile = new LogFile(m_path);
    *logFile << QStringLiteral("second run\n");
    const QString text = readLog();
    QCOMPARE(text.count(QStringLiteral("App. Build")), 2);
    QVERIFY(text.indexOf(QLatin1String("first run")) < text.lastIndexOf(QLatin1String("App. Build")));
    QVERIFY(text.endsWith(QLatin1String("second run\n")));
}

void TestLogFile::linesReachTheViewsPerLineFeed()
{
    logFile = new LogFile(m_path);
    QPlainTextEdit mirror;
    // Attaching fills the mirror from the file, so the header's seven lines are already there as
    // seven blocks.
    attachLogMirror(&mirror);
    const int headerBlocks = mirror.blockCount();
    QCOMPARE(headerBlocks, 7);

    *logFile << "abc";
    QVERIFY(readLog().endsWith(QLatin1String("abc")));  // the file has it at once
    // The view is fed only complete lines, so "abc" waits until a line feed comes.
    QCOMPARE(mirror.blockCount(), headerBlocks);       // the view waits for the line feed

    *logFile << QStringLiteral("def\n");
    QCOMPARE(mirror.blockCount(), headerBlocks + 1);
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("abcdef"));

    // Text after a line feed goes with the same hand-over.
    *logFile << "a\nb";
    // "abcdef" added one block, and "a\nb" hands over "a" together with the unfinished "b", so the
    // count is now three above the header.
    QCOMPARE(mirror.blockCount(), headerBlocks + 3);
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("b"));

    // Plain text: markup in a line is shown as written.
    *logFile << QStringLiteral("<b>not bold</b> & co\n");
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("<b>not bold</b> & co"));
}

void TestLogFile::mirrorMovesToTheNewView()
{
    logFile = new LogFile(m_path);
    QPlainTextEdit first;
    QPlainTextEdit second;
    attachLogMirror(&first);
    attachLogMirror(nullptr);  // changes nothing
    *logFile << "to the first\n";
    // The mirror moves: the first view gets nothing more and keeps "to the first" as its last
    // line.
    attachLogMirror(&second);
    *logFile << "to the second\n";

    QCOMPARE(first.document()->lastBlock().text(), QStringLiteral("to the first"));
    QCOMPARE(second.document()->lastBlock().text(), QStringLiteral("to the second"));
    QVERIFY(second.toPlainText().contains(QLatin1String("to the first")));  // read from the file
}

void TestLogFile::batchHandsLinesOverAtPauses()
{
    logFile = new LogFile(m_path);
    QPlainTextEdit mirror;
    attachLogMirror(&mirror);
    const int headerBlocks = mirror.blockCount();
    {
        // Batches nest: the inner one ending changes nothing while the outer one is still open.
        LogViewBatch outer;
        *logFile << "one\n" << "two\n";
        {
            LogViewBatch inner;
            *logFile << "three\n";
        }
        // The file has every line at once; the view waits for the pause.
        QVERIFY(readLog().endsWith(QLatin1String("one\ntwo\nthree\n")));
        QCOMPARE(mirror.blockCount(), headerBlocks);

        *logFile << "thr" << "ee and a half";
        // The flush hands over only the finished lines one, two and three, so three blocks are
        // added while "three and a half" has no line feed yet and stays back.
        flushLogViews();
        QCOMPARE(mirror.blockCount(), headerBlocks + 3);
        QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("three"));
        *logFile << "\nfour\n";
        // After the flush the batch is still open, so "four" waits again.
        QCOMPARE(mirror.blockCount(), headerBlocks + 3);
    }
    // The last batch's end hands over the rest, the unfinished line with it.
    QCOMPARE(mirror.blockCount(), headerBlocks + 5);
    QCOMPARE(mirror.document()->findBlockByNumber(headerBlocks + 3).text(), QStringLiteral("three and a half"));
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("four"));
    *logFile << "five\n";
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("five"));
}

void TestLogFile::mirrorFollowsTheNewestLine()
{
    logFile = new LogFile(m_path);
    for (int line = 0; line < 100; ++line)
        *logFile << QStringLiteral("before the view %1\n").arg(line);
    QPlainTextEdit mirror;
    // A small window makes the hundred lines taller than the view, so the scroll bar has a range.
    mirror.resize(300, 120);
    mirror.show();
    // Waits until the window is shown, so the scroll range is real before it is checked.
    QVERIFY(QTest::qWaitForWindowExposed(&mirror));
    QScrollBar *bar = mirror.verticalScrollBar();

    // Attached, it shows the newest lines, and follows each new one.
    attachLogMirror(&mirror);
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    *logFile << "new\n";
    QCOMPARE(bar->value(), bar->maximum());

    // Scrolled up to read, it stays where the user put it.
    bar->setValue(10);
    const int maximum = bar->maximum();
    for (int line = 0; line < 50; ++line)
        *logFile << QStringLiteral("while reading %1\n").arg(line);
    QVERIFY(bar->maximum() > maximum);
    QCOMPARE(bar->value(), 10);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    *logFile << "more\n" << "and more\n";
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("and more"));

    // Attached again it shows the newest lines, whatever it showed.
    bar->setValue(0);
    // Attaching again reloads the view and scrolls to its end, even from the top.
    attachLogMirror(&mirror);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestLogFile::viewerIsBuiltOnce()
{
    logFile = new LogFile(m_path);
    *logFile << "before the viewer\n";
    QWidget parent;
    // The viewer is a child named MainLogfile of the given parent, 1000 by 800, and its text shows
    // the lines written before it was built.
    showLogViewer(&parent);
    const QList<QWidget *> viewers = parent.findChildren<QWidget *>(QStringLiteral("MainLogfile"));
    QCOMPARE(viewers.size(), 1);
    QWidget *viewer = viewers.first();
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->geometry().size(), QSize(1000, 800));
    auto *text = viewer->findChild<QPlainTextEdit *>(QStringLiteral("TxtBrowser"));
    QVERIFY(text);
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->document()->lastBlock().text(), QStringLiteral("before the viewer"));

    viewer->hide();
    *logFile << "while hidden\n";
    // A second call finds the hidden viewer and shows it again instead of building another, with
    // the lines written while it was hidden.
    showLogViewer(&parent);
    QCOMPARE(parent.findChildren<QWidget *>(QStringLiteral("MainLogfile")).size(), 1);
    QVERIFY(viewer->isVisible());
    QCOMPARE(text->document()->lastBlock().text(), QStringLiteral("while hidden"));
}

void TestLogFile::viewsReadOnlyTheRunsOwnLog_data()
{
    // Each row changes the file at the log's name after the run has opened it.
    QTest::addColumn<QString>("change");
    QTest::newRow("log swapped for a pipe") << "pipe";
    QTest::newRow("log swapped for a link to a private file") << "link";
    QTest::newRow("log grown by 100 MB") << "grown";
}

void TestLogFile::viewsReadOnlyTheRunsOwnLog()
{
    // What a post command (or whoever owns the log's folder) may do to the
    // log by its name before a view opens: no view waits for a pipe, shows
    // another file, or takes more than its bound of a grown log.
    QFETCH(QString, change);
    // Rows share the test function's name, so each row gets its own file.
    m_path = m_dir.filePath(QStringLiteral("run-with-%1.log").arg(change));
    logFile = new LogFile(m_path);
    *logFile << "the run's own line\n";
    const QByteArray path = QFile::encodeName(m_path);
    // 100 << 20 is 104,857,600 bytes, written as lines of 99 'x' and a line feed, 100 bytes each.
    const qint64 grownBy = 100 << 20;
    const QByteArray line = QByteArray(99, 'x') + '\n';
    if (change == QLatin1String("pipe")) {
        QCOMPARE(::unlink(path.constData()), 0);
        // A pipe now takes the log's name; opening it to read would wait for a writer, which no
        // view may do.
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (change == QLatin1String("link")) {
        const QString secret = m_dir.filePath(QStringLiteral("secret"));
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the secret\n");
        file.close();
        // The other file is readable by its owner only, and the log's name then becomes a link to
        // it.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(::unlink(path.constData()), 0);
        QVERIFY(QFile::link(secret, m_path));
    } else {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::Append));
        // Each write must take the whole line; the loop writes 1,048,576 lines.
        for (qint64 written = 0; written < grownBy; written += line.size())
            QCOMPARE(file.write(line), qint64(line.size()));
    }

    QWidget parent;
    QPlainTextEdit mirror;
    attachLogMirror(&mirror);
    showLogViewer(&parent);
    auto *viewer = parent.findChild<QPlainTextEdit *>(QStringLiteral("TxtBrowser"));
    QVERIFY(viewer);

    // The mirror and the viewer's text must both stay within the same bounds.
    for (QPlainTextEdit *view : {&mirror, viewer}) {
        const QString text = view->toPlainText();
        QVERIFY(!text.contains(QLatin1String("secret")));
        QVERIFY(text.size() <= logViewTailBytes);
        QVERIFY(view->blockCount() <= logViewMaxLines);
        if (change == QLatin1String("grown")) {
            // Whole lines of the end, after one that says how much came before.
            const QString first = view->document()->firstBlock().text();
            const QRegularExpressionMatch before = QRegularExpression(
                QStringLiteral("^\\[(\\d[^ ]*) bytes of the log before these lines are not shown\\]$")).match(first);
            QVERIFY2(before.hasMatch(), qPrintable(first));
            // Every block but the first holds one 100-byte line, so with 500 blocks shown 49,900
            // bytes are shown, and the count in the note must make up the rest of the file's size.
            const qint64 shown = qint64(view->blockCount() - 1) * line.size();
            // The count is read as the current locale writes it, with any group separators, which
            // is why the pattern takes any non-blank text after the first digit.
            QCOMPARE(QLocale().toLongLong(before.captured(1)) + shown, QFileInfo(m_path).size());
            QCOMPARE(view->document()->lastBlock().text(), QString::fromLatin1(line.chopped(1)));
        } else {
            QCOMPARE(view->document()->lastBlock().text(), QStringLiteral("the run's own line"));
            QVERIFY(!text.contains(QLatin1String("bytes of the log before")));
        }
    }
    *logFile << "after the change\n";
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("after the change"));
    QCOMPARE(viewer->document()->lastBlock().text(), QStringLiteral("after the change"));
    // The run writes on in its own file.
    QVERIFY(logDevice.isOpen());
    QCOMPARE(logDevice.error(), QFileDevice::NoError);
}

void TestLogFile::viewsKeepTheirNewestLines()
{
    // However long the run logs, and however long a line: the views hold
    // their bound of lines, the newest ones, each within its width.
    logFile = new LogFile(m_path);
    QPlainTextEdit mirror;
    attachLogMirror(&mirror);
    for (int line = 0; line < logViewMaxLines + 100; ++line)
        *logFile << QStringLiteral("line %1\n").arg(line);
    QCOMPARE(mirror.blockCount(), logViewMaxLines);
    QCOMPARE(mirror.document()->firstBlock().text(), QStringLiteral("line 100"));

    // A long line, in pieces and in one.
    for (int piece = 0; piece < 100; ++piece)
        *logFile << QString(100, QLatin1Char('a'));
    *logFile << QString(logViewLineWidth * 10, QLatin1Char('b')) + QStringLiteral("\nshort\n");
    QCOMPARE(mirror.blockCount(), logViewMaxLines);
    const QString cut = mirror.document()->findBlockByNumber(logViewMaxLines - 2).text();
    // The long line is cut to logViewLineWidth characters, which are all 'a' here, and ends with
    // an ellipsis.
    QCOMPARE(cut, QString(logViewLineWidth, QLatin1Char('a')) + QChar(0x2026));
    QCOMPARE(mirror.document()->lastBlock().text(), QStringLiteral("short"));
    // The file has every character.
    QVERIFY(readLog().endsWith(QString(100 * 100, QLatin1Char('a')) + QString(logViewLineWidth * 10, QLatin1Char('b'))
                               + QStringLiteral("\nshort\n")));

    // A view opened now is given as many lines, the last ones.
    QPlainTextEdit late;
    // A view attached late reads the file's tail: its first block is the note of bytes not shown,
    // and the long line is cut the same way.
    attachLogMirror(&late);
    QCOMPARE(late.blockCount(), logViewMaxLines);
    QVERIFY(late.document()->firstBlock().text().contains(QLatin1String("bytes of the log before these lines")));
    QCOMPARE(late.document()->findBlockByNumber(logViewMaxLines - 2).text(), cut);
    QCOMPARE(late.document()->lastBlock().text(), QStringLiteral("short"));
}

void TestLogFile::batchesKeepTheNewestLinesInOrder_data()
{
    // The sizes cluster around logViewMaxLines to test the view trimming its oldest lines for each
    // batch.
    QTest::addColumn<int>("linesPerBatch");
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 799;
    QTest::newRow("a view less one") << logViewMaxLines - 1;
    QTest::newRow("a view") << logViewMaxLines;
    QTest::newRow("more than a view") << logViewMaxLines + 1;
}

void TestLogFile::batchesKeepTheNewestLinesInOrder()
{
    // A full view makes room for each hand-over: whatever its size, the
    // view holds the newest lines, each once and in order.
    QFETCH(int, linesPerBatch);
    logFile = new LogFile(m_path);
    QPlainTextEdit mirror;
    attachLogMirror(&mirror);
    const int header = mirror.blockCount();
    int written = 0;
    for (int batch = 0; batch < 4; ++batch) {
        LogViewBatch lines;
        for (int line = 0; line < linesPerBatch; ++line)
            *logFile << QStringLiteral("line %1\n").arg(written++);
    }
    // With one line per batch, four lines and seven header blocks give 11 blocks; with more than a
    // view, the cap of logViewMaxLines holds only lines.
    const int shown = qMin(header + written, logViewMaxLines);
    QCOMPARE(mirror.blockCount(), shown);
    // Counting back from the last block, block shown-1-k must hold "line written-1-k"; the qMin
    // stops before the header blocks when fewer lines than blocks were written.
    for (int block = 0; block < qMin(written, shown); ++block)
        QCOMPARE(mirror.document()->findBlockByNumber(shown - 1 - block).text(),
                 QStringLiteral("line %1").arg(written - 1 - block));
}

void TestLogFile::timeStamp()
{
    // The pinned time followed by two blanks.
    QCOMPARE(LogFile::timeStamp(), QStringLiteral("13:24:05  "));
}

void TestLogFile::logInSharedFolderIsPrivate()
{
    logFile = new LogFile(m_path);
    QVERIFY(logDevice.isOpen());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &info), 0);
    // Masking with 0777 drops the file type bits; 0600 is owner read and write only.
    QCOMPARE(int(info.st_mode & 0777), 0600);
    delete logFile;

    // A link planted at the log's name is not followed: the log is not
    // opened and the link's target is untouched.
    const QString target = m_dir.filePath(QStringLiteral("victim"));
    const QString planted = m_dir.filePath(QStringLiteral("planted.log"));
    // The link's target does not exist, so following the link would create it.
    QVERIFY(QFile::link(target, planted));
    logFile = new LogFile(planted);
    QVERIFY(!logDevice.isOpen());
    QVERIFY(!QFileInfo::exists(target));
    *logFile << "goes nowhere\n";
}

// QTEST_MAIN supplies main, which runs every slot; the definitions after it still belong to the
// class.
QTEST_MAIN(TestLogFile)
void TestLogFile::outsideTextsCannotForgeLines_data()
{
    QTest::addColumn<QString>("text");
    // Without keepLineEnds every line end is escaped; with it, LF and CR LF stay and only a lone
    // CR is escaped.
    QTest::addColumn<bool>("keepLineEnds");
    QTest::addColumn<QString>("logged");

    QTest::newRow("plain name") << QStringLiteral("bin/tool ä.txt") << false << QStringLiteral("bin/tool ä.txt");
    QTest::newRow("line feed in a name") << QStringLiteral("a\n12:00:00  forged") << false
                                         << QStringLiteral("a\\x0A12:00:00  forged");
    QTest::newRow("NUL, CR, escape, DEL") << QStringLiteral("a%1b\rc\x1b[2Jd\x7f").arg(QChar(0)) << false
                                          << QStringLiteral("a\\x00b\\x0Dc\\x1B[2Jd\\x7F");
    QTest::newRow("C1 and Unicode separators") << QStringLiteral("a\u0085b\u2028c\u2029") << false
                                               << QStringLiteral("a\\x85b\\u2028c\\u2029");
    QTest::newRow("tab stays") << QStringLiteral("a\tb") << false << QStringLiteral("a\tb");
    QTest::newRow("output keeps its lines") << QStringLiteral("one\r\ntwo\n\x08") << true
                                            << QStringLiteral("one\r\ntwo\n\\x08");
    QTest::newRow("output's lone carriage return") << QStringLiteral("100%\rforged\r\nend\r") << true
                                                   << QStringLiteral("100%\\x0Dforged\r\nend\\x0D");
    QTest::newRow("direction override shows the name reversed")
        << QStringLiteral("invoice\u202Etxt.exe") << false << QStringLiteral("invoice\\u202Etxt.exe");
    QTest::newRow("zero-width, marks, isolates, byte order mark")
        << QStringLiteral("a\u200Bb\u200Fc\u202Ad\u2066e\u2069f\uFEFF") << false
        << QStringLiteral("a\\u200Bb\\u200Fc\\u202Ad\\u2066e\\u2069f\\uFEFF");
    QTest::newRow("letter mark, word joiner, soft hyphen") << QStringLiteral("a\u061Cb\u2060c\u00ADd") << false
                                                           << QStringLiteral("a\\u061Cb\\u2060c\\u00ADd");
    QTest::newRow("tag characters hide a text") << QStringLiteral("x\U000E0041\U000E007Fy") << false
                                                << QStringLiteral("x\\uDB40\\uDC41\\uDB40\\uDC7Fy");
    QTest::newRow("lone surrogates, a whole pair stays")
        << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) + QStringLiteral("c\U0001F600")
        << false << QStringLiteral("a\\uD800b\\uDC00c\U0001F600");
    QTest::newRow("high surrogate at the end") << QStringLiteral("x") + QChar(0xDBFF) << false
                                               << QStringLiteral("x\\uDBFF");
}

void TestLogFile::outsideTextsCannotForgeLines()
{
    QFETCH(QString, text);
    QFETCH(bool, keepLineEnds);
    QFETCH(QString, logged);
    QCOMPARE(logSafe(text, keepLineEnds), logged);
}

void TestLogFile::outputInPiecesKeepsItsLineEnds_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("logged");

    // Each piece's result must match what one whole text would give, so a CR at a piece's end is
    // held back until the next piece shows whether LF follows.
    QTest::newRow("CR LF split") << QStringList{"one\r", "\ntwo\n"} << QStringLiteral("one\r\ntwo\n");
    QTest::newRow("CR alone between the pieces") << QStringList{"one", "\r", "\ntwo"}
                                                 << QStringLiteral("one\r\ntwo");
    QTest::newRow("CR before text") << QStringList{"100%\r", "forged\n"} << QStringLiteral("100%\\x0Dforged\n");
    // The first CR is followed by another CR, so it is escaped; the second pairs with the LF.
    QTest::newRow("two CRs, then LF") << QStringList{"a\r", "\r\nb"} << QStringLiteral("a\\x0D\r\nb");
    // end() settles a held CR as lone and escapes it.
    QTest::newRow("CR at the end of the stream") << QStringList{"end\r"} << QStringLiteral("end\\x0D");
    QTest::newRow("control characters as in one text") << QStringList{"a\x1b[2J", "\u202Eb"}
                                                       << QStringLiteral("a\\x1B[2J\\u202Eb");
}

void TestLogFile::outputInPiecesKeepsItsLineEnds()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, logged);
    LogSafeStream stream;
    QString text;
    for (const QString &piece : pieces)
        text += stream.next(piece);
    text += stream.end();
    QCOMPARE(text, logged);
    // After end() nothing is held, so calling it again yields nothing.
    QCOMPARE(stream.end(), QString());
}

void TestLogFile::commandLineShowsEachPart_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("logged");

    // Every part is put in double quotes, so blanks and empty arguments stay visible.
    QTest::newRow("plain") << QStringList{"/bin/tool", "-x"} << QStringLiteral("\"/bin/tool\" \"-x\"");
    QTest::newRow("blanks stay inside one part") << QStringList{"/opt/my tool", "a b"}
                                                 << QStringLiteral("\"/opt/my tool\" \"a b\"");
    QTest::newRow("empty argument keeps its place") << QStringList{"/bin/tool", "", "last"}
                                                    << QStringLiteral("\"/bin/tool\" \"\" \"last\"");
    QTest::newRow("quotes and backslashes escaped") << QStringList{"say \"hi\"", "C:\\dir\\"}
                                                    << QStringLiteral("\"say \\\"hi\\\"\" \"C:\\\\dir\\\\\"");
    QTest::newRow("a line end cannot forge a line") << QStringList{"a\n12:00:00  forged"}
                                                    << QStringLiteral("\"a\\x0A12:00:00  forged\"");
}

void TestLogFile::commandLineShowsEachPart()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, logged);
    QCOMPARE(logCommandLine(parts), logged);
}

#include "tst_logfile.moc"
