#pragma once

#include "platform/folderhandle.h"

#include <QString>
#include <QStringList>

namespace platform {

// A folder taken from "/" down one part of its path at a time and held open
// by its descriptor, so that what a run judged is what it then uses: trust
// belongs to the folder held, not to its path, which another user could
// point elsewhere after the judgement.
//
// Each part is opened relative to the folder above it with
// `O_DIRECTORY | O_NOFOLLOW` and, in a run with administrator rights, judged
// by `fstat` of what was opened, by the rule `whyAnotherUserCanChange`
// applies (only root or this run's user may own it, nobody else may write
// it; a sticky folder of root's may stand above). A symbolic link on the way
// is judged as that rule judges links (by its owner) and then followed
// through held folders as well: a target from the root starts again at the
// held "/", a relative one at the folder that holds the link, ".." steps to
// the held folder's own parent. A part that is missing can be made with
// `mkdirat` inside the held, judged folder above it; a run with
// administrator rights gives it the bits 0755 with `fchmod` (whatever a
// default ACL or the umask would give) and judges it again by `fstat`. A
// name that another user made first is no folder of this run's: it is
// judged as it is found, and refused when it is theirs.
//
// A run without administrator rights walks the same way, judges nothing and
// makes folders with the mode 0777 less the umask, as any program does.
//
// Whatever lies below is then reached through `folder()`, never by the path
// again. `path()` is kept for the log and the boxes, and for the few uses
// that must hand a name to another program.
class HeldFolder
{
public:
    // What a walk does with a part of the path that is missing.
    enum class Missing {
        Refused, // the walk fails with the reason
        Made,    // the part is made as a folder, as described above
    };

    HeldFolder() = default;
    HeldFolder(HeldFolder &&other) noexcept = default;
    HeldFolder &operator=(HeldFolder &&other) noexcept = default;
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    // The folder `path` (made absolute from the working directory and
    // cleaned), taken from "/" down. Fails (not held) with the reason in
    // `reason`: the part that another user can change, or the part that
    // cannot be opened or made, and why; a file or a pipe on the way is no
    // folder. `reason` is empty when the folder is held.
    static HeldFolder take(const QString &path, Missing missing, QString &reason);

    // The deepest folder on `path` that exists, taken as `take` takes it;
    // `missing` gets the parts of `path` below it that are not there yet
    // (empty when `path` exists). Making them later with `below` from the
    // folder returned leaves no moment in which a path judged while missing
    // is used by its name. A part that exists but is no folder fails the
    // walk, as in `take`.
    static HeldFolder takeNearest(const QString &path, QStringList &missing, QString &reason);

    // The folder that the relative `parts` (plain names, ".." and links
    // allowed as in `take`) lead to from this one, entered, judged and made
    // as `take` does below "/".
    HeldFolder below(const QStringList &parts, Missing missing, QString &reason) const;

    [[nodiscard]] bool isHeld() const { return m_folder.isOpen(); }

    // The folder held; everything below it goes by this handle.
    [[nodiscard]] const FolderHandle &folder() const { return m_folder; }

    // A second handle on the same folder, for a part of the run that keeps
    // its own (as the extraction does); not open when nothing is held.
    [[nodiscard]] FolderHandle duplicate() const;

    // The path this folder was taken by, absolute and cleaned (for the log,
    // the boxes and what is handed to other programs).
    [[nodiscard]] QString path() const { return m_path; }

    // The folders that this walk made, the topmost first, by their paths as
    // they were made: what a clean-up of this run may take away again.
    [[nodiscard]] QStringList madeFolders() const { return m_made; }

    // Why this run may not trust the folder held as it is now (judged by
    // `fstat` again, as the last part of a path); empty in a run without
    // administrator rights and when nothing is held.
    [[nodiscard]] QString whyNotTrusted() const;

private:
    HeldFolder(FolderHandle folder, QString path, QStringList made);

    // Walks `parts` from the held `start` at the path `startPath`; stops at
    // the first missing part when `missing` is given and collects the rest
    // there.
    static HeldFolder walk(FolderHandle start, const QString &startPath, QStringList parts, Missing make,
                           QStringList *missing, QString &reason);

    FolderHandle m_folder;
    QString m_path;
    QStringList m_made;
};

// Why this run may not trust the folder held as `folder`, named `path` in
// the reason, as it is now (judged by `fstat`, as the last part of a path):
// for a folder entered below a held one by another part of the run, as the
// extraction enters the folders of an installation. Empty in a run without
// administrator rights.
QString whyThisRunMayNotTrust(const FolderHandle &folder, const QString &path);

} // namespace platform
