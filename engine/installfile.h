#pragma once

#include "inifile/cconfigfile.h"
#include "platform/savedfile.h"

// The install record "product.zri" of a run: the product's uninstaller reads
// it, so it is saved after every entry and always holds the header and every
// entry written so far.
class InstallFile : public CConfigFile
{
public:
    // The record named `name` in the directory `dir` (either separator, with
    // or without a final one). Nothing is written yet.
    InstallFile(const QString &dir, const QString &name);

    // [LogInfo] with the configuration version and the skin type; later
    // entries go to [ProductInfo].
    [[nodiscard]] bool createHeader(double version, int skintype);
    // Writes `key` (followed by `number` unless it is 0) with `value` into
    // the current section and saves. A value the record cannot hold as it is
    // (the uninstaller would read something else) is not written: the log
    // names it and the result is false.
    [[nodiscard]] bool writeEntryAndSave(const QString &key, const QString &value, int number);
    // Writes the record; when that fails, tells the user and returns false.
    // A failed save leaves the record as last saved.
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
    platform::SavedFile m_saved;
};
