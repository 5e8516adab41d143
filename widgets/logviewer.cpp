#include "widgets/logviewer.h"

#include "boxes/mainwidget.h"
#include "foundation/logfile.h"
#include "widgets/indicatorpalette.h"

#include <QApplication>
#include <QGridLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace {

QPointer<QWidget> logViewer;
QPointer<QPlainTextEdit> logViewerText;
QPointer<QPlainTextEdit> logMirror;

// Makes room in a full view for `lines` more lines by cutting its first
// lines off in one piece. The document's own bound would step over them a
// line at a time and lay out each line on the way, which made the view the
// main thread's largest cost in an installation of many files.
void dropFirstLines(QPlainTextEdit *view, qsizetype lines)
{
    QTextDocument *document = view->document();
    const qsizetype excess = document->blockCount() + lines - logViewMaxLines;
    if (excess <= 0)
        return;
    QTextCursor cursor(document);
    if (excess >= document->blockCount())
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cursor.setPosition(document->findBlockByNumber(int(excess)).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// A paragraph of the views holds one hand-over; its final line feed is the
// paragraph's end, not an empty line. Of a hand-over longer than a view
// holds only the lines it would keep are added.
void appendParagraph(QPlainTextEdit *view, QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    qsizetype from = text.size() - 1;
    for (int lines = 1; lines < logViewMaxLines && from >= 0; ++lines) {
        from = text.lastIndexOf(QLatin1Char('\n'), from);
        if (from < 0)
            break;
        --from;
    }
    if (from >= 0) {
        const qsizetype feed = text.lastIndexOf(QLatin1Char('\n'), from);
        if (feed >= 0)
            text.remove(0, feed + 1);
    }
    dropFirstLines(view, text.count(QLatin1Char('\n')) + 1);
    view->appendPlainText(text);
}

// Gives `view` the last part of the log so far, and keeps it at no more
// than `logViewMaxLines` lines from now on.
void showLogSoFar(QPlainTextEdit *view)
{
    view->setMaximumBlockCount(logViewMaxLines);
    const LogTextSoFar soFar = logTextSoFar(logViewMaxLines - 1);
    QString text = soFar.text;
    if (soFar.bytesBefore > 0) {
        text.prepend(QCoreApplication::translate("QObject", "[%1 bytes of the log before these lines are not shown]")
                         .arg(QLocale().toString(soFar.bytesBefore))
                     + QLatin1Char('\n'));
    }
    view->setPlainText(text);
}

const char *const endFollowerName = "LogEndFollower";

// Keeps a view's scroll bar at its end while the view grows, unless the
// user has moved it away from the end; moved back there, it follows again.
class EndFollower : public QObject
{
public:
    explicit EndFollower(QScrollBar *bar)
        : QObject(bar)
    {
        setObjectName(QLatin1String(endFollowerName));
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            m_following = value >= bar->maximum();
        });
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            if (m_following)
                bar->setValue(maximum);
        });
    }

    void showEnd(QScrollBar *bar)
    {
        m_following = true;
        bar->setValue(bar->maximum());
    }

private:
    bool m_following = true;
};

void followEnd(QPlainTextEdit *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    auto *follower = static_cast<EndFollower *>(bar->findChild<QObject *>(QLatin1String(endFollowerName),
                                                                           Qt::FindDirectChildrenOnly));
    if (!follower)
        follower = new EndFollower(bar);
    follower->showEnd(bar);
}

} // namespace

void showLogViewer(QWidget *parent)
{
    if (!logViewer) {
        logViewer = new QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                            | Qt::WindowStaysOnTopHint);
        logViewer->setObjectName(QStringLiteral("MainLogfile"));
        logViewer->setPalette(mainWidget() ? mainWidget()->palette() : QApplication::palette());
        auto *layout = new QGridLayout(logViewer);
        layout->setContentsMargins(0, 0, 0, 0);

        logViewerText = new QPlainTextEdit(logViewer);
        logViewerText->setObjectName(QStringLiteral("TxtBrowser"));
        logViewerText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont font = logViewerText->font();
        font.setFamily(QStringLiteral("Courier"));
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        logViewerText->setFont(font);
        logViewerText->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The skin's colours would draw them in one colour, arrows and all.
        setReadableScrollBars(logViewerText);
        showLogSoFar(logViewerText);
        layout->addWidget(logViewerText, 0, 0);
        QObject::connect(logLines(), &LogLines::handedOver, logViewerText,
                         [view = logViewerText.data()](const QString &text) { appendParagraph(view, text); });
        logViewer->setGeometry(10, 100, 1000, 800);
    }
    logViewer->show();
    logViewer->raise();
}

void attachLogMirror(QPlainTextEdit *edit)
{
    if (!edit)
        return;
    showLogSoFar(edit);
    edit->show();
    followEnd(edit);
    if (logMirror)
        QObject::disconnect(logLines(), &LogLines::handedOver, logMirror, nullptr);
    logMirror = edit;
    QObject::connect(logLines(), &LogLines::handedOver, edit,
                     [edit](const QString &text) { appendParagraph(edit, text); });
}
