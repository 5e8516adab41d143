#pragma once

#include <QtGlobal>

#include <minizip/unzip.h>

namespace platform {
class ReadAtFile;
}

// How a handle reads: walking the directory entry after entry reads ahead
// in large blocks; finding single entries here and there reads little.
enum class ZipReading { Walking, Seeking };

// Where in `file` the zip archive begins: past the bytes in front of it
// (a self-extracting stub) whose length its offsets do not count, or 0.
// Found as the distance between where the directory ends by its end record
// (the zip64 one when there is one) and where the record is.
quint64 zipArchiveStart(const platform::ReadAtFile &file);

// The value of a field of `size` bytes of the zip format, which stores them
// little-endian.
quint64 littleEndian(const char *bytes, int size);

// Opens the zip library on the archive that begins at `start` of `file`, or
// none when it is no readable zip archive. The library sees the archive
// alone, its offsets counted from `start`. Its reads go to `file` at their
// offsets, through a buffer of the handle's own: any number of handles read
// one archive side by side, and a seek costs no system call. `file` must
// stay open while the handle is.
unzFile openZipReader(const platform::ReadAtFile &file, quint64 start, ZipReading reading);
