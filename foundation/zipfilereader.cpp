/*
 * Lets minizip read an archive through a platform::ReadAtFile, using positioned reads instead of a
 * shared file offset. unzOpen2_64 hands the ReadAtFile pointer to openStream as its path, and
 * openStream allocates a Stream that holds a private position and a 16 KiB cached block. The read,
 * tell, seek and error callbacks act only on that Stream, and closeStream deletes it. Only the
 * ReadAtFile is shared between handles, and write requests are refused.
 */
#include "foundation/zipfilereader.h"

#include "platform/folderhandle.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Enough for a directory entry with its name, or a local header.
constexpr qint64 readBlock = 16 * 1024;

// One per opened handle; `file` is borrowed, so the ReadAtFile must outlive every Stream made from
// it.
struct Stream
{
    explicit Stream(const platform::ReadAtFile &file)
        : file(file)
    {
    }

    const platform::ReadAtFile &file;
    // The offset the library sees; seeks change only this, and bytes are fetched on the next read.
    quint64 position = 0;
    quint64 blockStart = 0;
    // Which file bytes `block` holds; a size of 0 means it is empty, so the first read fills it.
    qint64 blockSize = 0;
    // Set only when readAt returns a negative count; streamError reports it.
    bool failed = false;
    char block[readBlock];
};

voidpf ZCALLBACK openStream(voidpf, const void *file, int mode)
{
    // Returning null makes unzOpen2_64 fail, which refuses any write mode.
    if (!file || (mode & ZLIB_FILEFUNC_MODE_WRITE))
        return nullptr;
    return new Stream(*static_cast<const platform::ReadAtFile *>(file));
}

uLong ZCALLBACK readStream(voidpf, voidpf opened, void *buffer, uLong size)
{
    Stream &stream = *static_cast<Stream *>(opened);
    char *out = static_cast<char *>(buffer);
    uLong done = 0;
    while (done < size) {
        const uLong wanted = size - done;
        // Serve from the cached block. With blockStart 0, blockSize 16384, position 16000 and 1000
        // bytes wanted, 384 are copied and the loop refills from 16384.
        if (stream.position >= stream.blockStart
            && stream.position < stream.blockStart + quint64(stream.blockSize)) {
            const quint64 at = stream.position - stream.blockStart;
            const uLong part = qMin<uLong>(wanted, uLong(quint64(stream.blockSize) - at));
            std::memcpy(out + done, stream.block + at, part);
            done += part;
            stream.position += part;
            continue;
        }
        // A long read goes straight to the caller's buffer.
        char *into = wanted >= uLong(readBlock) ? out + done : stream.block;
        const qint64 length = wanted >= uLong(readBlock) ? qint64(wanted) : readBlock;
        int error = 0;
        const qint64 got = stream.file.readAt(stream.position, into, length, error);
        // Zero means end of file: the loop stops with a short count but no failure.
        if (got <= 0) {
            stream.failed = got < 0;
            break;
        }
        if (into != stream.block) {
            done += uLong(got);
            stream.position += quint64(got);
        } else {
            // Only the bookkeeping changes here; the next pass through the loop copies from the
            // new block.
            stream.blockStart = stream.position;
            stream.blockSize = got;
        }
    }
    return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf opened)
{
    return static_cast<Stream *>(opened)->position;
}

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
    case ZLIB_FILEFUNC_SEEK_END: {
        const qint64 size = stream.file.size();
        if (size < 0)
            return -1;
        stream.position = quint64(size) + offset;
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

int ZCALLBACK streamError(voidpf, voidpf opened)
{
    return static_cast<Stream *>(opened)->failed ? 1 : 0;
}

} // namespace

unzFile openZipReader(const platform::ReadAtFile &file)
{
    zlib_filefunc64_def functions{openStream, readStream, writeStream, tellStream, seekStream,
                                  closeStream, streamError, nullptr};
    // `&file` travels as the "path" to openStream; the result is null when the data is no zip
    // archive.
    return unzOpen2_64(&file, &functions);
}
