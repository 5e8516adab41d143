#pragma once

#include <QtGlobal>

#include <minizip/unzip.h>

namespace platform {
class ReadAtFile;
}

// How a handle reads: walking the directory entry after entry reads ahead
// in large blocks; finding single entries here and there reads little.
enum class ZipReading { Walking, Seeking };

// Where a zip archive lies in a file and where its directory lies in it, as
// its end record (the zip64 one when there is one) says.
struct ZipDirectory
{
    bool found = false;  // an end record was found
    // Where in the file the zip archive begins: past the bytes in front of
    // it (a self-extracting stub) whose length its offsets do not count, or
    // 0. Found as the distance between where the directory ends by its end
    // record and where the record is.
    quint64 archiveStart = 0;
    // Counted from the archive's start, as every offset of the archive.
    quint64 offset = 0;
    quint64 size = 0;
    // The entries as the end record counts them, which writers that keep no
    // zip64 records count modulo 65,536: the directory's size tells where
    // its entries end.
    quint64 counted = 0;
    quint64 end() const { return offset + size; }
};
ZipDirectory findZipDirectory(const platform::ReadAtFile &file);

// Opens the zip library on the archive that begins at `start` of `file`, or
// none when it is no readable zip archive. The library sees the archive
// alone, its offsets counted from `start`. Its reads go to `file` at their
// offsets, through a buffer of the handle's own: any number of handles read
// one archive side by side, and a seek costs no system call. `file` must
// stay open while the handle is.
unzFile openZipReader(const platform::ReadAtFile &file, quint64 start, ZipReading reading);
