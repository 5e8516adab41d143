// A libFuzzer target over the unzipper: each input is written as an
// archive and every entry of it extracted into a fresh folder. Beside what
// the sanitizers catch, each deflated entry whose stored bytes zlib
// inflates to exactly its declared size with its CRC-32 must come out of
// the unzipper whole and the same; bad data must fail, never hang.
//
// Built only on request (see ZERN_FUZZ), with clang:
//   cmake -S . -B build-fuzz -DZERN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target fuzz_unzipper
//   build-fuzz/bin/fuzz_unzipper -max_total_time=600 CORPUS_FOLDER

#include "extraction/cunzipper.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <unzip.h>
#include <zlib.h>

namespace {

// What zlib makes of the entry's stored bytes, when they are one deflate
// stream that ends at the declared size with the declared CRC-32; else
// nothing.
bool inflatedByZlib(unzFile zip, const unz_file_info64 &info, QByteArray &data)
{
    constexpr quint64 largest = 64 << 20;
    int method = 0;
    int level = 0;
    if (info.compression_method != Z_DEFLATED || info.uncompressed_size > largest || info.compressed_size > largest
        || unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return false;
    QByteArray stored(qsizetype(info.compressed_size), '\0');
    const int got = stored.isEmpty() ? 0 : unzReadCurrentFile(zip, stored.data(), unsigned(stored.size()));
    unzCloseCurrentFile(zip);
    if (got != stored.size())
        return false;
    data = QByteArray(qsizetype(info.uncompressed_size) + 1, '\0');
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef *>(stored.data());
    stream.avail_in = uInt(stored.size());
    stream.next_out = reinterpret_cast<Bytef *>(data.data());
    stream.avail_out = uInt(data.size());
    const int result = inflate(&stream, Z_FINISH);
    data.truncate(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return result == Z_STREAM_END && quint64(data.size()) == info.uncompressed_size
        && crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), z_size_t(data.size())) == info.crc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static QTemporaryDir scratch;
    const QString archive = scratch.filePath(QStringLiteral("input.zip"));
    const QString target = scratch.filePath(QStringLiteral("target"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(bytes), qint64(size));
    }
    QDir(target).removeRecursively();
    QDir().mkpath(target);

    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    CUnzipper unzipper(archive);
    int entries = 0;
    for (bool more = unzipper.firstEntry(); more && entries < 64; more = unzipper.nextEntry(), ++entries) {
        ZipEntryInfo info;
        if (!unzipper.currentEntryInfo(info))
            continue;
        const bool extracted = unzipper.extractEntry(target);
        // The same entry through minizip, the directory walked alike.
        unz_file_info64 raw{};
        QByteArray expected;
        const bool comparable = zip && (entries == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip)) == UNZ_OK
            && unzGetCurrentFileInfo64(zip, &raw, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
            && !info.isFolder && raw.uncompressed_size == info.uncompressedSize && raw.crc == info.crc
            && inflatedByZlib(zip, raw, expected);
        if (!comparable)
            continue;
        // A name or a layout may fail the entry; its data must not. (For an
        // empty entry zlib reads nothing, where the unzipper reads the
        // stored bytes that the headers declare.)
        const QString reason = unzipper.errorString();
        const bool dataFailed = reason.startsWith(QLatin1String("The data")) && raw.uncompressed_size > 0;
        QFile out(QDir(target).filePath(info.name));
        if ((!extracted && dataFailed)
            || (extracted && (!out.open(QIODevice::ReadOnly) || out.readAll() != expected))) {
            std::fprintf(stderr, "entry %d (%s): zlib inflates it whole, the unzipper %s\n", entries,
                         qPrintable(info.name), extracted ? "gives other bytes" : qPrintable(reason));
            std::abort();
        }
    }
    if (zip)
        unzClose(zip);
    return 0;
}
