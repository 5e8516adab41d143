/*
 * Makes the benchmark's zip archives with minizip from fixed seeds, so every run writes the same
 * bytes, and keeps them for later runs. madeSet is the path through it: it names each version's
 * folder, accepts a stamp file whose figures and archives are still there, and otherwise starts
 * one thread per archive and version, each calling a writer. The writers share ArchiveWriter and
 * two generators, text of made-up words and random binary, all fed by mt19937_64 streams. A second
 * version comes from the same streams as the first, so it has the same entries with late changes.
 * Their ArchiveFigures are summed into BenchSets and the stamp is rewritten; zipped sizes are read
 * from disk on each call.
 */
#include "bench/benchsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <minizip/zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdio>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Raise it whenever the recipe below changes, so old archives are remade.
constexpr int recipeVersion = 2;
// Every generator starts from this seed plus an offset for its writer and archive number, so each
// run writes identical data.
constexpr quint64 seed = 20110920;
// Version-made-by field: the high byte 3 is the zip format's Unix host and the low byte 20 means
// spec 2.0. A Unix host tells readers that the high 16 bits of the external attributes hold a Unix
// mode.
constexpr uLong madeOnUnix = (3u << 8) | 20;

// A vocabulary of made-up words: text of them deflates to about 30 %.
const std::vector<std::string> &vocabulary()
{
    // Built once, on the first call; a function-local static is initialized once even when the
    // maker threads call in together. It has 256 words of 2 to 10 letters, since the length is 2 +
    // random() % 9.
    static const std::vector<std::string> words = [] {
        std::mt19937_64 random(seed);
        std::vector<std::string> list;
        for (int i = 0; i < 256; ++i) {
            std::string word;
            const int length = 2 + int(random() % 9);
            for (int c = 0; c < length; ++c)
                word += char('a' + random() % 26);
            list.push_back(word);
        }
        return list;
    }();
    return words;
}

// `size` is the length `out` must reach, not a count of bytes to add. Words are added with a space
// after each, or a newline once the column passes 72. The resize cuts the last word short so the
// length comes out exact.
void appendText(std::mt19937_64 &random, std::string &out, size_t size)
{
    const std::vector<std::string> &words = vocabulary();
    int column = 0;
    while (out.size() < size) {
        const std::string &word = words[random() % words.size()];
        out += word;
        column += int(word.size()) + 1;
        if (column > 72) {
            out += '\n';
            column = 0;
        } else {
            out += ' ';
        }
    }
    out.resize(size);
}

// Adds exactly `size` bytes after what is already there, one 8-byte draw at a time, the last draw
// cut short. With size 13 that is a full 8 bytes, then 5.
void appendBinary(std::mt19937_64 &random, std::string &out, size_t size)
{
    const size_t start = out.size();
    out.resize(start + size);
    for (size_t at = start; at < out.size(); at += 8) {
        const quint64 value = random();
        std::memcpy(&out[at], &value, std::min<size_t>(8, out.size() - at));
    }
}

// One zip archive written entry by entry, with Unix modes as a Unix zipper
// stores them.
class ArchiveWriter
{
public:
    // Any earlier file is removed so that CREATE starts a new archive. If the open fails, m_ok
    // stays false and each later call does nothing.
    explicit ArchiveWriter(const QString &path)
    {
        QFile::remove(path);
        m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        m_ok = m_zip != nullptr;
    }
    ~ArchiveWriter() { close(); }

    // Safe to call twice, since m_zip is cleared, and the destructor calls it as well. Returns
    // whether every step since the open succeeded.
    bool close()
    {
        if (m_zip && zipClose(m_zip, nullptr) != ZIP_OK)
            m_ok = false;
        m_zip = nullptr;
        return m_ok;
    }

    // A folder is an empty stored entry whose name ends in '/', with mode 040755 and the DOS
    // directory attribute 0x10.
    void folder(const std::string &name, int index)
    {
        begin(name + "/", 0040755, 0x10, 0, index, false);
        end();
    }

    // dosDate puts the date in the high 16 bits and the time in the low ones: hours << 11, minutes
    // << 5, seconds / 2. Index 1900 gives 3800 s, that is 1:03:20, stored as hour 1, minute 3,
    // field 10. Method 0 stores with level 0; -MAX_WBITS writes raw deflate as zip needs.
    void begin(const std::string &name, quint32 mode, uLong dosAttributes, int method, int index, bool zip64)
    {
        if (!m_ok)
            return;
        zip_fileinfo info{};
        // Times spread over one day of 2011, in steps of two seconds.
        const int seconds = (index * 2) % 86400;
        info.dosDate = (uLong((2011 - 1980) << 9 | 9 << 5 | 20) << 16)
            | uLong((seconds / 3600) << 11 | ((seconds / 60) % 60) << 5 | (seconds % 60) / 2);
        info.external_fa = (uLong(mode) << 16) | dosAttributes;
        if (zipOpenNewFileInZip4_64(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                    method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, madeOnUnix, 0, zip64 ? 1 : 0)
            != ZIP_OK)
            m_ok = false;
    }

    // Written in parts of at most 1 GiB because zipWriteInFileInZip takes an unsigned length.
    // Writing stops at the first failure.
    void write(const std::string &data)
    {
        for (size_t at = 0; m_ok && at < data.size(); at += 1u << 30) {
            const unsigned part = unsigned(std::min<size_t>(data.size() - at, 1u << 30));
            if (zipWriteInFileInZip(m_zip, data.data() + at, part) != ZIP_OK)
                m_ok = false;
        }
    }

    void end()
    {
        if (m_ok && zipCloseFileInZip(m_zip) != ZIP_OK)
            m_ok = false;
    }

private:
    zipFile m_zip = nullptr;
    bool m_ok = false;
};

// What one writer made, summed by madeSet into a BenchSet. `ok` is false if any step of the
// archive failed.
struct ArchiveFigures
{
    qint64 entries = 0;
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 changed = 0;  // files that differ from the first version's
    bool ok = false;
};

// What the second version does to one file of the first.
enum class Change { None, LastByte, Grown, Shrunk };

// The last byte changed, so that a comparison with the first version agrees
// up to the very end.
void changeLastByte(std::string &data)
{
    // Flipping the lowest bit always changes the byte; empty data is left alone.
    if (!data.empty())
        data.back() = char(data.back() ^ 1);
}

// The file's data in stretches of 64 KiB, three in five text, the others
// random binary, written as they are made; the second version changes the
// last byte.
void writeStretches(ArchiveWriter &writer, std::mt19937_64 &random, size_t total, int version)
{
    // Each stretch draws its kind before its bytes, so both versions use the stream alike and
    // differ only in the final byte. A total of 150 KiB gives 64, 64 and 22 KiB.
    constexpr size_t stretch = 64 * 1024;
    std::string chunk;
    for (size_t done = 0; done < total; done += stretch) {
        const size_t size = std::min(stretch, total - done);
        chunk.clear();
        if (random() % 5 < 3)
            appendText(random, chunk, size);
        else
            appendBinary(random, chunk, size);
        if (version == 2 && done + size == total)
            changeLastByte(chunk);
        writer.write(chunk);
    }
}

// 5,000 files in 125 folders ("pkgN/dXX/" and "pkgN/dXX/eY/"), sizes spread
// evenly on a log scale from 64 bytes to 128 KiB; three files in eight are
// random binaries (stored, as zippers store what does not shrink), one
// binary in ten has the execute bits. The second version changes the last
// byte of one file in three; of those, one in four also grows by up to
// 4 KiB and one in four shrinks by up to a quarter.
ArchiveFigures writeSmallFilesArchive(const QString &path, int number, int version)
{
    // Both streams are seeded per archive number, so the four archives differ from each other but
    // each repeats exactly across runs.
    std::mt19937_64 random(seed + quint64(number));
    // Drawn apart from the files' own stream, which stays the same in both
    // versions.
    std::mt19937_64 changes(seed + 1000 + quint64(number));
    // 25 top folders, each followed by its 4 subfolders: 125 folder entries.
    std::vector<std::string> folders;
    for (int d = 0; d < 25; ++d) {
        const std::string top = "pkg" + std::to_string(number) + "/d" + std::to_string(d);
        folders.push_back(top);
        for (int e = 0; e < 4; ++e)
            folders.push_back(top + "/e" + std::to_string(e));
    }
    std::vector<std::vector<int>> filesOf(folders.size());
    // Each file goes to a random folder, and a folder writes its files in rising number.
    for (int file = 0; file < 5000; ++file)
        filesOf[random() % folders.size()].push_back(file);

    ArchiveFigures figures;
    ArchiveWriter writer(path);
    int index = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        writer.folder(folders[f], index++);
        ++figures.entries;
        for (const int file : filesOf[f]) {
            // The size is 64 · 2048^share with share in [0, 1): share 0 gives 64 bytes, 0.5 gives
            // about 2,896, and values near 1 give just under 131,072.
            const double share = double(random() % 1000000) / 1000000.0;
            const size_t size = size_t(64.0 * std::pow(2048.0, share));
            const bool binary = random() % 8 < 3;
            const bool program = binary && random() % 10 == 0;
            std::string data;
            const auto append = [&](std::mt19937_64 &from, size_t bytes) {
                if (binary)
                    appendBinary(from, data, bytes);
                else
                    appendText(from, data, bytes);
            };
            append(random, size);
            // The change draw is taken for each file in both versions, so the changes stream stays
            // aligned; version 1 ignores it. One draw in three changes the file; bits from 8 up
            // pick 0 grown, 1 shrunk, and 2 or 3 the last byte alone.
            const quint64 draw = changes();
            const Change change = version == 1 || draw % 3 != 0 ? Change::None
                : (draw >> 8) % 4 == 0                          ? Change::Grown
                : (draw >> 8) % 4 == 1                          ? Change::Shrunk
                                                                : Change::LastByte;
            if (change == Change::Grown)
                append(changes, 1 + size_t(draw >> 16) % 4096);
            else if (change == Change::Shrunk)
                data.resize(size - size_t(draw >> 16) % (size / 4 + 1));
            if (change != Change::None) {
                changeLastByte(data);
                ++figures.changed;
            }
            const std::string name = folders[f] + "/file" + std::to_string(file) + (binary ? ".bin" : ".txt");
            // Binaries are stored (method 0) and text is deflated; programs get mode 0755.
            writer.begin(name, program ? 0100755 : 0100644, 0, binary ? 0 : Z_DEFLATED, index++, false);
            writer.write(data);
            writer.end();
            ++figures.entries;
            ++figures.files;
            figures.bytes += qint64(data.size());
        }
    }
    figures.ok = writer.close();
    return figures;
}

// One file of 1 GiB in stretches, deflated as one entry.
ArchiveFigures writeBigFileArchive(const QString &path, int version)
{
    // 1 GiB, written as 16,384 stretches of 64 KiB.
    constexpr size_t total = size_t(1) << 30;
    std::mt19937_64 random(seed + 100);
    ArchiveFigures figures;
    ArchiveWriter writer(path);
    writer.begin("big/big.dat", 0100644, 0, Z_DEFLATED, 0, false);
    writeStretches(writer, random, total, version);
    writer.end();
    figures.entries = 1;
    figures.files = 1;
    figures.bytes = qint64(total);
    figures.changed = version == 2 ? 1 : 0;
    figures.ok = writer.close();
    return figures;
}

// 50 files in "largeN/", sizes spread evenly from 2 to 8 MiB, each in
// stretches, deflated.
ArchiveFigures writeLargeFilesArchive(const QString &path, int number, int version)
{
    constexpr size_t mebibyte = size_t(1) << 20;
    std::mt19937_64 random(seed + 200 + quint64(number));
    ArchiveFigures figures;
    ArchiveWriter writer(path);
    for (int file = 0; file < 50; ++file) {
        // 2 MiB plus 0 to 6 MiB inclusive, so 2 to 8 MiB.
        const size_t size = 2 * mebibyte + size_t(random() % (6 * mebibyte + 1));
        const std::string name = "large" + std::to_string(number) + "/file" + std::to_string(file) + ".dat";
        writer.begin(name, 0100644, 0, Z_DEFLATED, file, false);
        writeStretches(writer, random, size, version);
        writer.end();
        ++figures.entries;
        ++figures.files;
        figures.bytes += qint64(size);
    }
    // writeStretches changes the last byte of every file in version 2.
    figures.changed = version == 2 ? figures.files : 0;
    figures.ok = writer.close();
    return figures;
}

// One deflated entry, the same in every run; the lambdas that call it ignore number and version.
ArchiveFigures writeTinyArchive(const QString &path)
{
    ArchiveFigures figures;
    ArchiveWriter writer(path);
    writer.begin("readme.txt", 0100644, 0, Z_DEFLATED, 0, false);
    const std::string text = "A set that only starts and ends the installer.\n";
    writer.write(text);
    writer.end();
    figures.entries = 1;
    figures.files = 1;
    figures.bytes = qint64(text.size());
    figures.ok = writer.close();
    return figures;
}

// 65,000 files of a line of text each in 650 folders ("data/folderN/").
ArchiveFigures writeTinyFilesArchive(const QString &path)
{
    ArchiveFigures figures;
    ArchiveWriter writer(path);
    int index = 0;
    // 650 folders of 100 files: 65,000 files and 65,650 entries with the folders.
    for (int f = 0; f < 650; ++f) {
        const std::string folder = "data/folder" + std::to_string(f);
        writer.folder(folder, index++);
        ++figures.entries;
        for (int file = 0; file < 100; ++file) {
            const std::string text = "line of a small file " + std::to_string(file) + "\n";
            writer.begin(folder + "/file" + std::to_string(file) + ".txt", 0100644, 0, Z_DEFLATED, index++, false);
            writer.write(text);
            writer.end();
            ++figures.entries;
            ++figures.files;
            figures.bytes += qint64(text.size());
        }
    }
    figures.ok = writer.close();
    return figures;
}

// The figures of a set's versions made before with this recipe, or false.
bool readStamp(const QString &stampPath, std::vector<BenchSet> &versions)
{
    // Expected layout: the recipe number, then one line per version with entries, files, unpacked
    // bytes and changed files. Any other recipe, a read error, zero files or a missing archive
    // rejects the stamp. Versions may be partly filled by then, which madeSet overwrites.
    QFile stamp(stampPath);
    if (!stamp.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&stamp);
    int recipe = 0;
    in >> recipe;
    if (recipe != recipeVersion)
        return false;
    for (BenchSet &set : versions) {
        in >> set.entries >> set.files >> set.unpackedBytes >> set.changedFiles;
        if (in.status() != QTextStream::Ok || set.files == 0)
            return false;
        for (const QString &archive : std::as_const(set.archives)) {
            if (!QFileInfo::exists(set.folder + QLatin1Char('/') + archive))
                return false;
        }
    }
    return true;
}

// If the stamp cannot be opened nothing is written, and the next run makes the set again.
void writeStamp(const QString &stampPath, const std::vector<BenchSet> &versions)
{
    QFile stamp(stampPath);
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&stamp);
    out << recipeVersion << '\n';
    for (const BenchSet &set : versions)
        out << set.entries << ' ' << set.files << ' ' << set.unpackedBytes << ' ' << set.changedFiles << '\n';
}

using MakeArchive = std::function<ArchiveFigures(const QString &path, int number, int version)>;

// The set of these archives in `folder`, and with two versions the second
// one's in its "second/" folder, each made by `make` (in threads side by
// side) unless a run before made them with this recipe.
std::vector<BenchSet> madeSet(const QString &label, const QString &folder, const QStringList &archives,
                              int versionCount, const MakeArchive &make)
{
    // The first version lies in `folder`, and a second one in its "second" subfolder with the
    // label extended.
    std::vector<BenchSet> versions(static_cast<size_t>(versionCount));
    for (int v = 0; v < versionCount; ++v) {
        BenchSet &set = versions[size_t(v)];
        set.label = v == 0 ? label : label + QStringLiteral(", second version");
        set.folder = v == 0 ? folder : folder + QStringLiteral("/second");
        set.archives = archives;
    }
    const QString stamp = folder + QStringLiteral("/set.stamp");
    if (!readStamp(stamp, versions)) {
        std::printf("making the set \"%s\" in %s ...\n", qPrintable(label), qPrintable(folder));
        std::fflush(stdout);
        std::vector<std::vector<ArchiveFigures>> figures(versions.size(),
                                                         std::vector<ArchiveFigures>(size_t(archives.size())));
        // One thread per archive and version: the small set has 4 × 2 = 8. Each thread writes only
        // its own figures slot. Writers get the number n + 1 and the version v + 1.
        std::vector<std::thread> makers;
        for (int v = 0; v < versionCount; ++v) {
            QDir().mkpath(versions[size_t(v)].folder);
            for (int n = 0; n < int(archives.size()); ++n)
                makers.emplace_back([&, v, n] {
                    const QString path = versions[size_t(v)].folder + QLatin1Char('/') + archives.at(n);
                    figures[size_t(v)][size_t(n)] = make(path, n + 1, v + 1);
                });
        }
        for (std::thread &maker : makers)
            maker.join();
        // A failed archive is reported on stderr; its figures are summed all the same, and the
        // stamp is written.
        for (size_t v = 0; v < versions.size(); ++v) {
            BenchSet &set = versions[v];
            set.entries = set.files = set.unpackedBytes = set.changedFiles = 0;
            for (const ArchiveFigures &archive : figures[v]) {
                if (!archive.ok)
                    std::fprintf(stderr, "cannot write the archives in %s\n", qPrintable(set.folder));
                set.entries += archive.entries;
                set.files += archive.files;
                set.unpackedBytes += archive.bytes;
                set.changedFiles += archive.changed;
            }
        }
        writeStamp(stamp, versions);
    }
    // Zipped sizes are not kept in the stamp but read from disk on every call.
    for (BenchSet &set : versions) {
        set.zippedBytes = 0;
        for (const QString &archive : archives)
            set.zippedBytes += QFileInfo(set.folder + QLatin1Char('/') + archive).size();
    }
    return versions;
}

// Fills %1 with 1 to 4: "small%1.zip" gives small1.zip to small4.zip.
QStringList numbered(const QString &pattern)
{
    QStringList archives;
    for (int n = 1; n <= 4; ++n)
        archives << pattern.arg(n);
    return archives;
}

// Needs at least two versions; at throws otherwise.
BenchVersions bothVersions(std::vector<BenchSet> versions)
{
    return {std::move(versions.at(0)), std::move(versions.at(1))};
}

} // namespace

BenchVersions manySmallFiles(const QString &folder)
{
    return bothVersions(madeSet(QStringLiteral("many small files"), folder, numbered(QStringLiteral("small%1.zip")),
                                2, writeSmallFilesArchive));
}

BenchVersions oneBigFile(const QString &folder)
{
    return bothVersions(madeSet(QStringLiteral("one big file"), folder, {QStringLiteral("big.zip")}, 2,
                                [](const QString &path, int, int version) {
                                    return writeBigFileArchive(path, version);
                                }));
}

BenchVersions largeFiles(const QString &folder)
{
    return bothVersions(madeSet(QStringLiteral("200 large files"), folder, numbered(QStringLiteral("large%1.zip")),
                                2, writeLargeFilesArchive));
}

BenchSet startUpOnly(const QString &folder)
{
    return madeSet(QStringLiteral("start-up only"), folder, {QStringLiteral("tiny.zip")}, 1,
                   [](const QString &path, int, int) { return writeTinyArchive(path); })
        .at(0);
}

BenchSet manyTinyFiles(const QString &folder)
{
    return madeSet(QStringLiteral("many tiny files"), folder, {QStringLiteral("tiny65k.zip")}, 1,
                   [](const QString &path, int, int) { return writeTinyFilesArchive(path); })
        .at(0);
}

// Sorts a copy. An odd count takes the middle value, an even one the mean of the two middle
// values: {3, 1, 2, 4} gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
