/*
 * Passes a command's output and error pieces through their own `LogSafeStream` into `writeLog`,
 * under one byte limit shared by both streams. Bytes past the limit are only counted, and `end`
 * flushes what the streams held back, then reports that count.
 */
#include "foundation/commandoutputlog.h"

#include "foundation/logfile.h"

#include <QCoreApplication>

CommandOutputLog::CommandOutputLog(const QString &errorMark)
    : m_errorMark(errorMark)
{
}

void CommandOutputLog::output(const QByteArray &bytes)
{
    write(m_output, QString(), bytes);
}

void CommandOutputLog::errors(const QByteArray &bytes)
{
    write(m_errors, m_errorMark, bytes);
}

void CommandOutputLog::write(LogSafeStream &stream, const QString &mark, const QByteArray &bytes)
{
    // The room is shared: with 100 bytes left, a 150-byte piece logs 100 and counts 50 as left
    // out, and every later piece is only counted.
    const qint64 room = commandOutputLogLimit - m_logged;
    const qint64 taken = qMin(room, qint64(bytes.size()));
    m_leftOut += bytes.size() - taken;
    if (taken == 0)
        return;
    m_logged += taken;
    const QString text = stream.next(QString::fromLocal8Bit(bytes.constData(), taken));
    if (text.isEmpty())
        return;
    writeLog(mark + text);
    // Remembered so that the closing count line starts on a fresh line.
    m_atLineStart = text.endsWith(QLatin1Char('\n'));
}

void CommandOutputLog::end()
{
    const QString output = m_output.end();
    if (!output.isEmpty()) {
        writeLog(output);
        // After a flush it is unknown whether a line ended, so the count line begins with its own
        // line break.
        m_atLineStart = false;
    }
    const QString errors = m_errors.end();
    if (!errors.isEmpty()) {
        writeLog(m_errorMark + errors);
        m_atLineStart = false;
    }
    if (m_leftOut == 0)
        return;
    writeLog((m_atLineStart ? QString() : QStringLiteral("\n")) + QStringLiteral("   ")
             + QCoreApplication::translate("QObject", "%1 more bytes of the command's output are not in the log.")
                   .arg(m_leftOut)
             + QStringLiteral("\n"));
}
