#pragma once

#include <QString>

// `logSafe` with the line ends kept, for output that arrives in pieces (a
// command's standard output or error, read as it comes). A carriage return
// that ends a piece waits for the next one: a CR LF pair split between two
// reads stays a line end, and a CR followed by anything else is escaped as
// in one text. One object per stream.
class LogSafeStream
{
public:
    // The log text of the stream's next piece, without a carriage return
    // at its end.
    QString next(const QString &piece);
    // The log text of what the stream held back, once it has ended.
    QString end();

private:
    bool m_heldReturn = false;
};
