#pragma once

#include "widgets/directorychooser.h"

#include <QList>
#include <QQueue>

// Answers the directory choosers of a test from a script: each chooser takes
// the next queued folder ("" for a cancel) and is recorded; a chooser for
// which no answer is queued fails the running test (and is cancelled).
class ScriptedDirectories
{
public:
    ScriptedDirectories();
    ~ScriptedDirectories();
    ScriptedDirectories(const ScriptedDirectories &) = delete;
    ScriptedDirectories &operator=(const ScriptedDirectories &) = delete;

    ScriptedDirectories &answer(const QString &directory);

    const QList<DirectoryRequest> &shown() const { return m_shown; }
    int pending() const { return int(m_answers.size()); }

private:
    QQueue<QString> m_answers;
    QList<DirectoryRequest> m_shown;
};
