#pragma once

#include "inifile/cconfigfile.h"
#include "platform/heldfolder.h"
#include "platform/savedfile.h"

// The install record "product.zri" of a run: the product's uninstaller reads
// it, so it is saved after every entry and always holds the header and every
// entry written so far.
class InstallFile : public CConfigFile
{
public:
    // The record named `name` in the installation folder `folder`, which is
    // written through the folder held, never by its path again (a folder
    // swapped for a link after it was judged takes nothing). Nothing is
    // written yet; with no folder held, every save fails.
    InstallFile(const platform::HeldFolder &folder, const QString &name);

    // [LogInfo] with the configuration version and the skin type; later
    // entries go to [ProductInfo].
    [[nodiscard]] bool createHeader(double version, int skintype);
    // Writes `key` (followed by `number` unless it is 0) with `value` into
    // the current section and saves. A value the record cannot hold as it is
    // (the uninstaller would read something else) is not written: the log
    // names it and the result is false.
    [[nodiscard]] bool writeEntryAndSave(const QString &key, const QString &value, int number);
    // Writes the record into the folder held, replacing it in one step (a
    // link at its name is replaced, never written through; a record of this
    // program's user keeps its bits); when that fails, tells the user and
    // returns false. A failed save leaves the record as last saved.
    [[nodiscard]] bool save();

    // False once an entry could not be recorded as given or a save failed:
    // the uninstaller would then miss what the run made.
    bool isComplete() const { return m_complete; }

    // The file that the last successful save made, held open: what stands
    // at the record's name later is the run's record while it is that file
    // (or when only the installing user can have put it there).
    const platform::SavedFile &savedFile() const { return m_saved; }

private:
    bool m_complete = true;
    platform::FolderHandle m_folder;
    QByteArray m_name;
    platform::SavedFile m_saved;
};
