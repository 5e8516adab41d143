#include "platform/fileinuse.h"

#include "platform/folderhandle.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool isFileInUse(const QString &path)
{
    if (path.isEmpty())
        return true;
    // Only the entry itself is probed: a final link is not followed.
    const QFileInfo entry(path);
    int error = 0;
    return FolderHandle::open(entry.path(), error).isEntryInUse(QFile::encodeName(entry.fileName()));
}

} // namespace platform
