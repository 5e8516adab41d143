/*
 * Points the global logFile at a log in the capture's own temporary folder and reads that file
 * back on demand, keeping in m_seen how far it has been read so that takeNew returns only the
 * tail.
 */
#include "tests/support/logcapture.h"

#include "foundation/logfile.h"

#include <QFile>

LogCapture::LogCapture()
{
    delete logFile;
    logFile = new LogFile(m_dir.filePath(QStringLiteral("test.log")));
    // Whatever the new log already holds when the capture starts counts as seen, so the first
    // takeNew returns only later text.
    m_seen = wholeText().size();
}

LogCapture::~LogCapture()
{
    delete logFile;
    logFile = nullptr;
}

QString LogCapture::takeNew()
{
    const QString text = wholeText();
    const QString fresh = text.mid(m_seen);
    m_seen = text.size();
    return fresh;
}

QString LogCapture::wholeText() const
{
    QFile file(m_dir.filePath(QStringLiteral("test.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}
