#include "foundation/logfile.h"

#include "foundation/clock.h"
#include "platform/filereading.h"
#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QLocale>

QFile logDevice;
LogFile *logFile = nullptr;

namespace {

QString logLineBuffer;
// The part of logLineBuffer that is ready for the views: up to the end of
// the last text that held a line feed.
qsizetype logLinesReady = 0;
int logViewBatches = 0;
// The length of the line that logLineBuffer ends in, with what of it the
// views already have.
qsizetype logLineLength = 0;
// The log's path: a file opened from a descriptor keeps no name of its own.
QString logPath;

const char *const buildDate = "20.09.2011";
const char *const buildTime = "13:24";

void handOverToViews()
{
    if (logLinesReady == 0)
        return;
    const QString ready = logLineBuffer.left(logLinesReady);
    logLineBuffer.remove(0, logLinesReady);
    logLinesReady = 0;
    emit logLines()->handedOver(ready);
}

// Characters that change how the text around them is shown without being
// seen themselves (the Unicode format characters): zero-width ones, the
// direction marks, embeddings, overrides and isolates, the byte order mark,
// the tags. A name with them could show reversed or hide a part of itself.
bool isFormatCharacter(char32_t code)
{
    return QChar::category(code) == QChar::Other_Format;
}

QString unicodeEscape(char16_t code)
{
    return QStringLiteral("\\u") + QString::number(code, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// Appends `text` to `buffer` with each line cut after `logViewLineWidth`
// characters and a mark at the cut; `lineLength` is the length of the line
// that `buffer` ends in, also of the part already handed over.
void appendCutLines(QString &buffer, qsizetype &lineLength, QStringView text)
{
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', from);
        const qsizetype end = feed < 0 ? text.size() : feed;
        const qsizetype room = qMax(qsizetype(0), logViewLineWidth - lineLength);
        buffer += text.mid(from, qMin(room, end - from));
        if (lineLength <= logViewLineWidth && lineLength + (end - from) > logViewLineWidth)
            buffer += QChar(0x2026);
        lineLength += end - from;
        if (feed < 0)
            break;
        buffer += QLatin1Char('\n');
        lineLength = 0;
        from = feed + 1;
    }
}

} // namespace

LogLines *logLines()
{
    static LogLines lines;
    return &lines;
}

LogTextSoFar logTextSoFar(int maxLines)
{
    LogTextSoFar soFar;
    QByteArray bytes;
    int error = 0;
    if (!logDevice.isOpen()
        || !platform::readFileTail(logDevice.handle(), logViewTailBytes, bytes, soFar.bytesBefore, error))
        return soFar;
    // What stands before the first line feed read is the end of a line that
    // began further up; the lines beyond `maxLines` are older.
    qsizetype start = soFar.bytesBefore > 0 ? bytes.indexOf('\n') + 1 : 0;
    qsizetype from = bytes.endsWith('\n') ? bytes.size() - 2 : bytes.size() - 1;
    for (int lines = 0; from >= start; ++lines) {
        const qsizetype feed = bytes.lastIndexOf('\n', from);
        if (feed < start)
            break;
        if (lines + 1 == maxLines) {
            start = feed + 1;
            break;
        }
        from = feed - 1;
    }
    soFar.bytesBefore += start;
    QString text = QString::fromLocal8Bit(bytes.constData() + start, bytes.size() - start);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    qsizetype lineLength = 0;
    appendCutLines(soFar.text, lineLength, text);
    // In a view the last line feed ends the last paragraph.
    if (soFar.text.endsWith(QLatin1Char('\n')))
        soFar.text.chop(1);
    return soFar;
}

LogFile::LogFile(const QString &path, Naming naming)
{
    setObjectName(QStringLiteral("LogFile"));
    if (logDevice.isOpen())
        logDevice.close();
    logPath = path;
    const bool opened = naming == Naming::NewFreeName ? platform::createPrivateNewFile(logDevice, logPath)
                                                      : platform::openPrivateAppendFile(logDevice, path);
    if (!opened)
        return;
    setDevice(&logDevice);
    setEncoding(QStringConverter::System);

    const QString stars(74, QLatin1Char('*'));
    const QStringList arguments = QCoreApplication::arguments();
    *this << stars << "\n";
    *this << "********** ZERN Setup (c) ZERN Torvanic Software - Log file **************\n";
    *this << stars << "\n";
    *this << logLabel(QStringLiteral("App.")) << logSafe(arguments.value(0)) << "\n";
    *this << logLabel(QStringLiteral("App. Build")) << buildDate << " " << buildTime << "\n";
    *this << logLabel(QStringLiteral("Date"))
          << QLocale::system().toString(Clock::now(), QStringLiteral("yyyy-MMMM-dd (dddd) * hh:mm:ss"))
          << "\n";
    *this << logLabel(QStringLiteral("Qt version")) << qVersion() << "\n";
}

LogFile::~LogFile()
{
    if (logDevice.isOpen()) {
        flush();
        logDevice.close();
    }
}

LogFile &LogFile::operator<<(const QString &text)
{
    if (device()) {
        static_cast<QTextStream &>(*this) << text;
        flush();
    }
    appendCutLines(logLineBuffer, logLineLength, text);
    if (text.contains(QLatin1Char('\n'))) {
        logLinesReady = logLineBuffer.size();
        if (logViewBatches == 0)
            handOverToViews();
    }
    return *this;
}

LogFile &LogFile::operator<<(const char *text)
{
    return *this << QString::fromLocal8Bit(text);
}

QString LogFile::timeStamp()
{
    return Clock::now().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ");
}

QString LogFile::logFilePath() const
{
    return logPath;
}

QString logLabel(const QString &name)
{
    return name.leftJustified(17, QLatin1Char(' ')) + QStringLiteral(": ");
}

void writeLog(const QString &text)
{
    if (logFile)
        *logFile << text;
}

QString logSafe(const QString &text, bool keepLineEnds)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t code = c.unicode();
        const bool nextIsLineFeed = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        // A carriage return of its own would send the viewer back to the
        // line's start, so only the one of a CR LF pair stays.
        const bool lineEnd = code == u'\n' || (code == u'\r' && nextIsLineFeed);
        if ((lineEnd && keepLineEnds) || code == u'\t') {
            safe += c;
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            safe += QStringLiteral("\\x") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        } else if (code == 0x2028 || code == 0x2029 || isFormatCharacter(code)) {
            safe += unicodeEscape(code);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(++i);
            if (isFormatCharacter(QChar::surrogateToUcs4(c, low))) {
                safe += unicodeEscape(code);
                safe += unicodeEscape(low.unicode());
            } else {
                safe += c;
                safe += low;
            }
        } else if (c.isSurrogate()) {
            // Half a pair cannot be written in the log's encoding.
            safe += unicodeEscape(code);
        } else {
            safe += c;
        }
    }
    return safe;
}

QString logCommandLine(const QStringList &programAndArguments)
{
    QStringList quoted;
    for (QString part : programAndArguments) {
        part.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        part.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + logSafe(part) + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(' '));
}

LogViewBatch::LogViewBatch()
{
    ++logViewBatches;
}

LogViewBatch::~LogViewBatch()
{
    if (--logViewBatches == 0)
        handOverToViews();
}

void flushLogViews()
{
    handOverToViews();
}
