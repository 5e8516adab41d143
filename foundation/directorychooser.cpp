/*
 * Offers the request to the seam first, and shows the modal dialog only when the seam gives no
 * answer.
 */
#include "foundation/directorychooser.h"

#include "foundation/uiseam.h"

#include <QFileDialog>

QString chooseDirectory(const QString &caption, const QString &startDirectory)
{
    const DirectoryRequest request{caption, startDirectory};
    // Any answer the seam gives, even an empty one, is returned as it is, and no dialog is shown.
    if (const std::optional<QString> answer = answerDirectoryWithoutShowing(request))
        return *answer;
    return QFileDialog::getExistingDirectory(nullptr, caption, startDirectory, QFileDialog::ShowDirsOnly);
}
