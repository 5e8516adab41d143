#pragma once

// For the platform library's own files only: what its classes that work
// inside a held folder share. Nothing outside this folder includes it.

#include <QByteArray>

#include <sys/stat.h>

namespace platform {

class FolderHandle;

// The descriptor of the folder held, -1 when none is.
int folderDescriptor(const FolderHandle &folder);

// The file `name` inside the folder `folder` opened for reading, when it is
// a plain file: a link there is not followed (ELOOP) and a pipe or a device
// is neither waited for nor read (EINVAL). What it was found to be is in
// `info`. -1 with `error` set otherwise.
int openPlainFileAt(int folder, const QByteArray &name, struct stat &info, int &error);

} // namespace platform
