/*
 * Installs a box answerer for the object's lifetime that records every request and replies from a
 * queue in the order answer() filled it.
 */
#include "tests/support/scriptedboxes.h"

#include <QTest>

ScriptedBoxes::ScriptedBoxes()
{
    setBoxAnswerer([this](const BoxRequest &request) {
        // Recorded before the queue is checked, so an unexpected box also appears in shown() and
        // texts().
        m_shown.append(request);
        if (m_answers.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + request.text), __FILE__, __LINE__);
            return 0;
        }
        return m_answers.dequeue();
    });
}

ScriptedBoxes::~ScriptedBoxes()
{
    // Removed so that no later box reaches the lambda, which captures this.
    setBoxAnswerer({});
}

ScriptedBoxes &ScriptedBoxes::answer(int button)
{
    m_answers.enqueue(button);
    return *this;
}

QStringList ScriptedBoxes::texts() const
{
    QStringList result;
    for (const BoxRequest &box : m_shown)
        result << box.text;
    return result;
}
