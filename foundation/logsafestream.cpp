/*
 * Holds a piece's final carriage return back for the next piece, so `logSafe` sees a CR LF pair
 * split between reads as one line end.
 */
#include "foundation/logsafestream.h"

#include "foundation/logfile.h"

#include <utility>

QString LogSafeStream::next(const QString &piece)
{
    // For pieces "a\r" then "\nb", the first yields "a" and the second "\r\nb", which keeps its
    // line end.
    QString text = m_heldReturn ? QLatin1Char('\r') + piece : piece;
    m_heldReturn = text.endsWith(QLatin1Char('\r'));
    if (m_heldReturn)
        text.chop(1);
    return logSafe(text, true);
}

QString LogSafeStream::end()
{
    return std::exchange(m_heldReturn, false) ? logSafe(QStringLiteral("\r"), true) : QString();
}
