/*
 * Installs a directory answerer for the object's lifetime that records every chooser request and
 * replies with folders in the order answer() queued them.
 */
#include "tests/support/scripteddirectories.h"

#include <QTest>

ScriptedDirectories::ScriptedDirectories()
{
    setDirectoryAnswerer([this](const DirectoryRequest &request) {
        m_shown.append(request);
        if (m_answers.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected directory chooser: ") + request.caption), __FILE__,
                         __LINE__);
            // The empty string is the same reply as a cancel.
            return QString();
        }
        return m_answers.dequeue();
    });
}

ScriptedDirectories::~ScriptedDirectories()
{
    // Removed so that no later chooser reaches the lambda, which captures this.
    setDirectoryAnswerer({});
}

ScriptedDirectories &ScriptedDirectories::answer(const QString &directory)
{
    m_answers.enqueue(directory);
    return *this;
}
