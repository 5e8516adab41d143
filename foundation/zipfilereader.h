#pragma once

#include <minizip/unzip.h>

namespace platform {
class ReadAtFile;
}

// Opens the zip library on an archive open as `file`, or none when it is no
// readable zip archive. The library's reads go to `file` at their offsets,
// through a small buffer of the handle's own: any number of handles read
// one archive side by side, and a seek costs no system call. `file` must
// stay open while the handle is.
unzFile openZipReader(const platform::ReadAtFile &file);
