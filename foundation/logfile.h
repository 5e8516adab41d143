#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The log of a run: a fixed header, then every text the program writes,
// flushed at once so that the file is complete at any moment. Besides the
// file it hands its lines to the views (the log viewer, the progress page's
// mirror) through `logLines()`, a piece for every line feed written.
class LogFile : public QObject, public QTextStream
{
    Q_OBJECT
public:
    // How the file is found: a name the user gave is appended to (when it
    // is a plain file of the user's with one name, or missing); a default
    // name in a shared folder is made afresh, as the next free name like it
    // when it is taken.
    enum class Naming { AppendToGiven, NewFreeName };

    explicit LogFile(const QString &path, Naming naming = Naming::AppendToGiven);
    ~LogFile() override;

    LogFile &operator<<(const QString &text);
    LogFile &operator<<(const char *text);

    // The current local time as "hh:mm:ss  ", for callers that want a time
    // in front of a line.
    static QString timeStamp();

    // The name of the log file: as the constructor was given it, or the
    // free name taken in its place.
    QString logFilePath() const;
};

// The log file under the run's `LogFile`; open once the constructor could
// open it, which is how `main` learns whether the log exists.
extern QFile logDevice;
// The run's log: the installer's start-up makes it, the remover its own.
extern LogFile *logFile;

// A label of the log's two-column lines: `name` padded with blanks to 17
// characters (whatever its language), then ": ".
QString logLabel(const QString &name);

// Writes `text` as it stands to the run's log, when there is one.
void writeLog(const QString &text);

// `text` from outside the program (an archive entry's name, a command's
// output, a path read from a medium) made safe to write into a log line:
// control characters become "\xHH" (tab stays); the Unicode line and
// paragraph separators, the invisible format characters (zero-width,
// direction marks and overrides, byte order mark, tags; one "\uHHHH" for
// each half of a pair) and lone surrogates become "\uHHHH". So such a text
// cannot end a line early, forge the lines after it or show itself
// reversed. With `keepLineEnds` its own "\n" and CR LF pairs stay, for
// output that is made of lines; a lone "\r" is escaped.
QString logSafe(const QString &text, bool keepLineEnds = false);
// A command's program and arguments as one log line's text that shows
// where each begins and ends, empty ones included: each in double quotes,
// its own quotes and backslashes escaped with a backslash, made safe by
// `logSafe`, and separated by blanks.
QString logCommandLine(const QStringList &programAndArguments);

// While one exists, the lines written reach the log viewer and the mirror
// only when `flushLogViews` is called and when the last batch ends, in one
// piece: a step that logs a line per file then costs the views one update
// per pause instead of one per line. The file gets every text at once as
// always. Batches nest; GUI thread only.
class LogViewBatch
{
public:
    LogViewBatch();
    ~LogViewBatch();
    LogViewBatch(const LogViewBatch &) = delete;
    LogViewBatch &operator=(const LogViewBatch &) = delete;
};

// Hands the lines held back by a batch to the views now.
void flushLogViews();

// Where the lines of the run's log go for the views, whichever `LogFile`
// writes them: `handedOver` carries the texts written since the last
// hand-over, ending in a line feed.
class LogLines : public QObject
{
    Q_OBJECT
signals:
    void handedOver(const QString &text);
};
LogLines *logLines();

// What a view of the log is given, so that it costs little memory and time
// however much the run logs: of the file, no more than its last
// `logViewTailBytes` when the view opens, and each line, there and in the
// lines handed over, cut after `logViewLineWidth` characters (a mark shows
// the cut).
constexpr qint64 logViewTailBytes = qint64(2) << 20;
constexpr qsizetype logViewLineWidth = 2000;

struct LogTextSoFar
{
    QString text;           // whole lines, the last line feed left out
    qint64 bytesBefore = 0; // the bytes of the log in front of them
};

// The last part of the log as it stands, for a view that opens during a
// run: at most its last `maxLines` lines within `logViewTailBytes`. It is
// read from the run's own open log, never by its name, so whatever has
// taken the name since (a pipe, a link, another file) is not read.
LogTextSoFar logTextSoFar(int maxLines);
