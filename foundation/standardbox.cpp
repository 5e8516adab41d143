/*
 * Shows a plain-text message box with one OK button, but first offers it to the answering seam as
 * a BoxRequest, so tests and auto-answer runs get an answer without any window.
 */
#include "foundation/standardbox.h"

#include "foundation/uiseam.h"

void standardMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    BoxRequest request;
    request.caption = caption;
    request.text = text;
    // The icon is passed as the request's number: 1 information, 2 warning, 3 critical, and 0 for
    // any other icon, such as Question.
    switch (icon) {
    case QMessageBox::Information:
        request.icon = 1;
        break;
    case QMessageBox::Warning:
        request.icon = 2;
        break;
    case QMessageBox::Critical:
        request.icon = 3;
        break;
    default:
        request.icon = 0;
        break;
    }
    // With OK as the only button, both auto-answer modes give 1.
    request.defaultButton = 1;
    request.buttons << QStringLiteral("OK");
    if (answerBoxWithoutShowing(request))
        return;

    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    // Paths and names in the text are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
