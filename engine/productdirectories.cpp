// The directory fields of a product's pages: Browse choosers, the cleaning
// of typed paths, the free-space figure and the start-menu folder list.

#include "engine/product.h"

#include "foundation/directorytree.h"
#include "foundation/pathhelpers.h"
#include "foundation/winhelpers.h"
#include "widgets/directorychooser.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

// A typed directory as Qt's directory class keeps it ("." steps dropped,
// ".." resolved, repeated separators collapsed), in native separators,
// without a final separator. An empty field stays empty and the root keeps
// its separator: neither may turn into the working directory.
QString cleanedDirectory(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QDir::cleanPath(path);
    if (path == QLatin1String("/"))
        return QDir::toNativeSeparators(path);
    return normalizePath(path, true);
}

// The field shows the application's default colours again, dropping the
// red mark of the page validation.
void resetPalette(QLineEdit *edit)
{
    if (edit)
        edit->setPalette(QPalette());
}

// Rewrites the field in its cleaned form. The cleaned text names what the
// user typed, so a mark of the page validation stays until the user changes
// the text; the field's change slot would drop it.
void rewriteKeepingMark(QLineEdit *edit, const QString &text)
{
    if (text == edit->text())
        return;
    const bool marked = edit->testAttribute(Qt::WA_SetPalette);
    const QPalette palette = edit->palette();
    edit->setText(text);
    if (marked)
        edit->setPalette(palette);
}

} // namespace

bool Product::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == installDirEdit)
            slotInstallDirClean();
        else if (watched == merixDirEdit)
            slotMERIXInstallDirClean();
        else if (watched == defaultDir1Edit)
            cleanQlnDirectory(defaultDir1Edit, defaultDir1Edit->text());
        else if (watched == defaultDir2Edit)
            cleanQlnDirectory(defaultDir2Edit, defaultDir2Edit->text());
    }
    return QObject::eventFilter(watched, event);
}

void Product::chooseDirectoryFor(QLineEdit *edit, const QString &caption, const QString &startDirectory)
{
    const QString chosen = chooseDirectory(caption, startDirectory);
    if (!chosen.isEmpty() && edit)
        edit->setText(normalizePath(chosen, false));
}

void Product::slotSelectInstallDir()
{
    const QString start = nearestExistingDir(installDirEdit ? installDirEdit->text() : QString());
    chooseDirectoryFor(installDirEdit, tr("Choose the target directory for %1").arg(plainName), start);
}

void Product::slotSelectStartupDir()
{
    const QString start = nearestExistingDir(startupDirEdit ? startupDirEdit->text() : QString());
    chooseDirectoryFor(startupDirEdit, tr("Choose the startup directory for %1").arg(plainName), start);
}

void Product::slotMERIXSelectInstallDir()
{
    const QString start = nearestExistingDir(merixDirEdit ? merixDirEdit->text() : QString());
    chooseDirectoryFor(merixDirEdit, tr("Choose the MERIX installation directory."), start);
    resetPalette(merixDirEdit);
}

void Product::slotDefaultDir1SelectDir()
{
    const QString start = defaultDir1Edit ? defaultDir1Edit->text() : QString();
    chooseDirectoryFor(defaultDir1Edit, tr("Choose the QLN Plenk Administrator directory."), start);
    resetPalette(defaultDir1Edit);
}

void Product::slotDefaultDir2SelectDir()
{
    const QString start = defaultDir2Edit ? defaultDir2Edit->text() : QString();
    chooseDirectoryFor(defaultDir2Edit, tr("Choose the QLN Plenk Designer directory."), start);
    resetPalette(defaultDir2Edit);
}

void Product::slotInstallDirChanged(const QString &text)
{
    QString freeText;
    bool known = false;
    QString space;
    QString root;
    // The directory counts without the blanks around it, as the page and
    // the run take it.
    const QString dir = text.trimmed();
    if (!dir.isEmpty() && freeDiskSpace(dir, space, root) && space != QLatin1String("-")) {
        freeText = space + QStringLiteral(" MB ") + tr("available");
        known = true;
    }
    if (freeSpaceLabel)
        freeSpaceLabel->setText(freeText);
    resetPalette(installDirEdit);
    if (known)
        fillAttachList();
}

void Product::slotInstallDirClean()
{
    if (!installDirEdit)
        return;
    // An emptied field stays empty, and a relative path stays as typed,
    // instead of naming (a folder in) the working directory: the page then
    // asks for a full path.
    if (installDirEdit->text().trimmed().isEmpty()) {
        rewriteKeepingMark(installDirEdit, QString());
        return;
    }
    if (!installDirFieldIsFullPath())
        return;
    rewriteKeepingMark(installDirEdit, installDir(true, false).trimmed());
}

void Product::slotMERIXInstallDirClean()
{
    if (!merixDirEdit)
        return;
    const QString current = merixDir();
    const QString cleaned = cleanedDirectory(current);
    if (cleaned != merixDirEdit->text())
        merixDirEdit->setText(cleaned);
}

void Product::slotMERIXInstallDirChanged(const QString &)
{
}

void Product::cleanQlnDirectory(QLineEdit *edit, const QString &text)
{
    const QString cleaned = cleanedDirectory(text);
    if (edit && cleaned != text)
        edit->setText(cleaned);
}

void Product::slotDefaultDir1Changed(const QString &text)
{
    // Rewriting while the user types would swallow every separator and
    // blank typed at the end: the field is cleaned when the user leaves it.
    if (defaultDir1Edit && !defaultDir1Edit->hasFocus())
        cleanQlnDirectory(defaultDir1Edit, text);
}

void Product::slotDefaultDir2Changed(const QString &text)
{
    if (defaultDir2Edit && !defaultDir2Edit->hasFocus())
        cleanQlnDirectory(defaultDir2Edit, text);
}

void Product::slotUpdateStartMenuFolders(int state)
{
    const bool allUsers = state == 2;
    if (programFolderBox) {
        programFolderBox->clear();
        programFolderBox->addItems(startMenuFolders(allUsers));
        const int index = programFolderBox->findText(startmenufolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            programFolderBox->setCurrentIndex(index);
        else
            programFolderBox->setEditText(startmenufolder);
    }
    if (startupDirEdit && allUsers)
        startupDirEdit->setText(QStringLiteral("%HOMEDRIVE%%HOMEPATH%"));
}
