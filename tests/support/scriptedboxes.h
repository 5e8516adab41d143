#pragma once

#include "boxes/messagebox.h"

#include <QList>
#include <QQueue>

// Answers the message boxes of a test from a script: each box takes the next
// queued answer and is recorded; a box for which no answer is queued fails
// the running test (and is answered with 0).
class ScriptedBoxes
{
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes &) = delete;
    ScriptedBoxes &operator=(const ScriptedBoxes &) = delete;

    // Queues the answer (button number, 0 for Escape) of the next box.
    ScriptedBoxes &answer(int button);

    const QList<BoxRequest> &shown() const { return m_shown; }
    // The texts of the boxes shown, in order.
    QStringList texts() const;
    int pending() const { return int(m_answers.size()); }

private:
    QQueue<int> m_answers;
    QList<BoxRequest> m_shown;
};
