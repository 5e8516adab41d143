#include "extraction/zipfilereader.h"

#include "platform/folderhandle.h"

#include <QtGlobal>

#include <cstring>
#include <vector>

namespace {

// Many directory entries; one directory entry with its name, or a local
// header with its name and extra field.
constexpr qint64 walkingBlock = 64 * 1024;
constexpr qint64 seekingBlock = 1024;

struct Stream
{
    Stream(const platform::ReadAtFile &file, qint64 blockLength)
        : file(file)
        , block(size_t(blockLength))
    {
    }

    const platform::ReadAtFile &file;
    quint64 position = 0;
    quint64 blockStart = 0;
    qint64 blockSize = 0;
    bool failed = false;
    std::vector<char> block;
};

// What the library hands to the opening function as the archive's "name".
struct Opening
{
    const platform::ReadAtFile &file;
    qint64 blockLength;
};

voidpf ZCALLBACK openStream(voidpf, const void *name, int mode)
{
    if (!name || (mode & ZLIB_FILEFUNC_MODE_WRITE))
        return nullptr;
    const Opening &opening = *static_cast<const Opening *>(name);
    return new Stream(opening.file, opening.blockLength);
}

uLong ZCALLBACK readStream(voidpf, voidpf opened, void *buffer, uLong size)
{
    Stream &stream = *static_cast<Stream *>(opened);
    char *out = static_cast<char *>(buffer);
    uLong done = 0;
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
        // A long read goes straight to the caller's buffer.
        const auto blockLength = qint64(stream.block.size());
        const bool straight = wanted >= uLong(blockLength);
        char *into = straight ? out + done : stream.block.data();
        const qint64 length = straight ? qint64(wanted) : blockLength;
        int error = 0;
        const qint64 got = stream.file.readAt(stream.position, into, length, error);
        if (got <= 0) {
            stream.failed = got < 0;
            break;
        }
        if (straight) {
            done += uLong(got);
            stream.position += quint64(got);
        } else {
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

unzFile openZipReader(const platform::ReadAtFile &file, ZipReading reading)
{
    zlib_filefunc64_def functions{openStream, readStream, writeStream, tellStream, seekStream,
                                  closeStream, streamError, nullptr};
    const Opening opening{file, reading == ZipReading::Walking ? walkingBlock : seekingBlock};
    return unzOpen2_64(&opening, &functions);
}
