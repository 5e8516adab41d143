#pragma once

#include "foundation/logsafestream.h"

#include <QByteArray>
#include <QString>

// The most of one command's output, standard output and error together,
// that reaches the log: far more than any command says of its work, and
// little enough that an endless or a runaway command cannot fill the disk
// or the views with it. What comes after is only counted.
constexpr qint64 commandOutputLogLimit = qint64(32) << 20;

// A running command's output on its way into the log as it is read: each
// stream made safe for the log (`LogSafeStream`), standard error after
// `errorMark` in front of each piece, up to `commandOutputLogLimit` bytes.
// One object for each run of a command.
class CommandOutputLog
{
public:
    explicit CommandOutputLog(const QString &errorMark = QString());

    void output(const QByteArray &bytes);
    void errors(const QByteArray &bytes);
    // Once the command has ended: what the streams held back and, when
    // output was left out, a line that says how many bytes.
    void end();

private:
    void write(LogSafeStream &stream, const QString &mark, const QByteArray &bytes);

    LogSafeStream m_output;
    LogSafeStream m_errors;
    QString m_errorMark;
    qint64 m_logged = 0;
    qint64 m_leftOut = 0;
    bool m_atLineStart = true;
};
