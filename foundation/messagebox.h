#pragma once

#include <QString>

// The modal, always-on-top message box of both programs, with up to three
// buttons numbered 1-3 from the left. Returns the number of the pressed
// button, or 0 when the box was closed without one (Escape, close button).
// Empty button texts are not shown; an empty text1 becomes "Ok". A third
// button is shown only together with a second one.
int modalInfoBox(const QString &text, int icon, int defaultButton,
                 const QString &text1 = QString(), const QString &text2 = QString(),
                 const QString &text3 = QString());

int criticalBox(const QString &text, int defaultButton = 0, const QString &text1 = QString(),
                const QString &text2 = QString(), const QString &text3 = QString());
// Also the box of the yes/no questions: only the answer 1 counts as yes.
int warningBox(const QString &text, int defaultButton = 0, const QString &text1 = QString(),
               const QString &text2 = QString(), const QString &text3 = QString());
int informationBox(const QString &text, int defaultButton = 0, const QString &text1 = QString(),
                   const QString &text2 = QString(), const QString &text3 = QString());
