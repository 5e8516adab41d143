#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the run's global log at a file of its own for the length of a test
// and hands out what was written to it.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The text written since the previous call (or since the log's header).
    QString takeNew();

private:
    QString wholeText() const;

    QTemporaryDir m_dir;
    qsizetype m_seen = 0;
};
