/*
 * Gives the zip library a read-only file of its own over a `ReadAtFile`, its offsets counted from
 * where the archive begins, and finds that beginning and the directory from the end record.
 * `openZipReader` hands an `Opening` to the library as the archive's "name", and `openStream`
 * turns it into a `Stream` that every other callback shares. `readStream` serves reads from the
 * stream's block, or reads straight into the caller's buffer when the read is long. `seekStream`
 * and `tellStream` only move or report `position`, and `closeStream` deletes the stream.
 * `findZipDirectory` reads the file's tail once and searches it backward for the end record and
 * any zip64 one.
 */
#include "extraction/zipfilereader.h"

#include "extraction/zipformat.h"
#include "platform/readatfile.h"

#include <QtGlobal>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// Many directory entries; one directory entry with its name, or a local
// header with its name and extra field.
constexpr qint64 walkingBlock = 64 * 1024;
constexpr qint64 seekingBlock = 1024;

// One for each open handle: `block` holds `blockSize` bytes of the archive from `blockStart`, and
// `failed` keeps a read error for `streamError`.
struct Stream
{
    Stream(const platform::ReadAtFile &file, quint64 start, qint64 blockLength)
        : file(file)
        , start(start)
        , block(size_t(blockLength))
    {
    }

    const platform::ReadAtFile &file;
    const quint64 start;  // of the archive in the file; `position` counts from it
    quint64 position = 0;
    quint64 blockStart = 0;
    // Starts at 0, so the first read of a stream always goes to the file.
    qint64 blockSize = 0;
    bool failed = false;
    std::vector<char> block;
};

// What the library hands to the opening function as the archive's "name".
struct Opening
{
    const platform::ReadAtFile &file;
    quint64 start;
    qint64 blockLength;
};

// The library only reads: a write mode, or no opening, gives no stream.
voidpf ZCALLBACK openStream(voidpf, const void *name, int mode)
{
    if (!name || (mode & ZLIB_FILEFUNC_MODE_WRITE))
        return nullptr;
    const Opening &opening = *static_cast<const Opening *>(name);
    return new Stream(opening.file, opening.start, opening.blockLength);
}

uLong ZCALLBACK readStream(voidpf, voidpf opened, void *buffer, uLong size)
{
    Stream &stream = *static_cast<Stream *>(opened);
    char *out = static_cast<char *>(buffer);
    uLong done = 0;
    // Each pass either copies what the block holds at `position`, refills the block, or reads
    // straight; the loop ends when `size` bytes are done, or when the file gives nothing.
    while (done < size) {
        const uLong wanted = size - done;
        if (stream.position >= stream.blockStart
            && stream.position < stream.blockStart + quint64(stream.blockSize)) {
            const quint64 at = stream.position - stream.blockStart;
            const uLong part = qMin<uLong>(wanted, uLong(quint64(stream.blockSize) - at));
            std::memcpy(out + done, stream.block.data() + at, part);
            done += part;
            stream.position += part;
            continue;
        }
        // An offset of the archive that would lead in front of it (a zip64
        // offset near 2^64 wraps) reads nothing: the stub is no part of it.
        if (stream.position > std::numeric_limits<quint64>::max() - stream.start)
            break;
        // A long read goes straight to the caller's buffer.
        const auto blockLength = qint64(stream.block.size());
        // With the walking block of 65,536 bytes, a read of 100,000 goes straight to the caller; a
        // read of 46 fills the block, and the next pass copies it from there.
        const bool straight = wanted >= uLong(blockLength);
        char *into = straight ? out + done : stream.block.data();
        const qint64 length = straight ? qint64(wanted) : blockLength;
        int error = 0;
        const qint64 got = stream.file.readAt(stream.start + stream.position, into, length, error);
        // 0 is the file's end, and the short count alone tells the library; only a negative result
        // marks the stream failed.
        if (got <= 0) {
            stream.failed = got < 0;
            break;
        }
        if (straight) {
            done += uLong(got);
            stream.position += quint64(got);
        } else {
            // `position` does not move here: the next pass finds it inside the new block and
            // copies from it.
            stream.blockStart = stream.position;
            stream.blockSize = got;
        }
    }
    return done;
}

// Never reached for writing, since `openStream` refuses write modes.
uLong ZCALLBACK writeStream(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf opened)
{
    return static_cast<Stream *>(opened)->position;
}

// A seek costs no system call: it only sets `position`, and the next read finds out whether the
// block covers it.
long ZCALLBACK seekStream(voidpf, voidpf opened, ZPOS64_T offset, int origin)
{
    Stream &stream = *static_cast<Stream *>(opened);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        stream.position = offset;
        return 0;
    case ZLIB_FILEFUNC_SEEK_CUR:
        stream.position += offset;
        return 0;
    // The end is the file's end counted from `start`: for a 10,000-byte file whose archive begins
    // at 2,000, an offset of 0 from the end is position 8,000.
    case ZLIB_FILEFUNC_SEEK_END: {
        const qint64 size = stream.file.size();
        if (size < 0 || quint64(size) < stream.start)
            return -1;
        stream.position = quint64(size) - stream.start + offset;
        return 0;
    }
    default:
        return -1;
    }
}

int ZCALLBACK closeStream(voidpf, voidpf opened)
{
    delete static_cast<Stream *>(opened);
    return 0;
}

// Nonzero only after a failed read, never for reaching the file's end.
int ZCALLBACK streamError(voidpf, voidpf opened)
{
    return static_cast<Stream *>(opened)->failed ? 1 : 0;
}

} // namespace

// The result has `found` false when the file is shorter than an end record, when its tail cannot
// be read whole, or when no end record signature is in it.
ZipDirectory findZipDirectory(const platform::ReadAtFile &file)
{
    using namespace zipformat;
    ZipDirectory directory;
    const qint64 size = file.size();
    if (size < endRecord::size)
        return directory;
    // The tail is the longest stretch that can hold an end record with the longest comment, plus a
    // zip64 locator and end record in front of it; a smaller file is read whole.
    const qint64 tailStart = qMax<qint64>(
        0, size - endRecord::size - endRecord::longestComment - zip64Locator::size - zip64EndRecord::size);
    std::vector<char> tail(size_t(size - tailStart));
    const auto tailSize = qint64(tail.size());
    int error = 0;
    if (file.readAt(quint64(tailStart), tail.data(), tailSize, error) != tailSize)
        return directory;
    const auto field = [&tail](qint64 at, Field f) { return valueOf(tail.data() + at, f); };
    // The last end record, as the zip library takes it.
    qint64 end = tailSize - endRecord::size;
    // Scans back a byte at a time from the last place an end record could start, so the match
    // nearest the file's end wins.
    while (end >= 0 && field(end, endRecord::signatureField) != endRecord::signature)
        --end;
    if (end < 0)
        return directory;
    directory.found = true;
    quint64 recordAt = quint64(tailStart + end);
    directory.offset = field(end, endRecord::directoryOffset);
    directory.size = field(end, endRecord::directorySize);
    directory.counted = field(end, endRecord::entries);
    // A zip64 end record lies before its locator, wherever the locator's
    // offset, which does not count a stub, says.
    const qint64 locator = end - zip64Locator::size;
    if (locator >= 0 && field(locator, zip64Locator::signatureField) == zip64Locator::signature) {
        // A zip64 record is taken only where its own size field says it ends exactly at the
        // locator; the first such match, scanning back, replaces the 32-bit values.
        for (qint64 at = locator - zip64EndRecord::size; at >= 0; --at) {
            if (field(at, zip64EndRecord::signatureField) == zip64EndRecord::signature
                && quint64(at) + zip64EndRecord::recordSizeCounted + field(at, zip64EndRecord::recordSize)
                    == quint64(locator)) {
                recordAt = quint64(tailStart + at);
                directory.offset = field(at, zip64EndRecord::directoryOffset);
                directory.size = field(at, zip64EndRecord::directorySize);
                directory.counted = field(at, zip64EndRecord::entries);
                break;
            }
        }
    }
    const quint64 directoryEnd = directory.end();
    // A record at 5,100 with a directory ending at offset 5,000 gives a stub of 100 bytes; a
    // record at or before the directory's end gives 0.
    directory.archiveStart = recordAt > directoryEnd ? recordAt - directoryEnd : 0;
    return directory;
}

unzFile openZipReader(const platform::ReadAtFile &file, quint64 start, ZipReading reading)
{
    // The opaque slot is null: each callback finds its state in the `Stream` that `openStream`
    // returns.
    zlib_filefunc64_def functions{openStream, readStream, writeStream, tellStream, seekStream,
                                  closeStream, streamError, nullptr};
    const Opening opening{file, start, reading == ZipReading::Walking ? walkingBlock : seekingBlock};
    return unzOpen2_64(&opening, &functions);
}
