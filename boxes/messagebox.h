#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Every message box of both programs. Each one is first offered to the
// answerer a test installed, or answered under ZERN_AUTO_ANSWER (which also
// prints caption and text to standard error); only otherwise is it shown.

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

// The toolkit's standard message box, for the few messages that do not use
// the system's own boxes: without parent, with the caption given, the
// critical or the information icon and one OK button in the toolkit's text.
void standardCriticalBox(const QString &caption, const QString &text);
void standardInformationBox(const QString &caption, const QString &text);

// A box as the test seam sees it.
struct BoxRequest
{
    QString caption;
    QString text;
    int icon = 0;           // 0 none, 1 information, 2 warning, 3 critical
    int defaultButton = 0;  // 0 none, else 1-3
    QStringList buttons;    // the texts of the buttons shown, left to right
};

// Answers a box with the number of the button "pressed" (0 for Escape).
using BoxAnswerer = std::function<int(const BoxRequest &)>;

// Installs the answerer for every following box; an empty function restores
// real boxes.
void setBoxAnswerer(BoxAnswerer answerer);
