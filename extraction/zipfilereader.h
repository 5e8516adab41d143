#pragma once

#include <minizip/unzip.h>

namespace platform {
class ReadAtFile;
}

// How a handle reads: walking the directory entry after entry reads ahead
// in large blocks; finding single entries here and there reads little.
enum class ZipReading { Walking, Seeking };

// Opens the zip library on an archive open as `file`, or none when it is no
// readable zip archive. The library's reads go to `file` at their offsets,
// through a buffer of the handle's own: any number of handles read one
// archive side by side, and a seek costs no system call. `file` must stay
// open while the handle is.
unzFile openZipReader(const platform::ReadAtFile &file, ZipReading reading);
