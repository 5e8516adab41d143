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
#include <vector>

namespace {

// Raise it whenever the recipe below changes, so old archives are remade.
constexpr int recipeVersion = 1;
constexpr quint64 seed = 20110920;
constexpr uLong madeOnUnix = (3u << 8) | 20;

// A vocabulary of made-up words: text of them deflates to about 30 %.
const std::vector<std::string> &vocabulary()
{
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
    explicit ArchiveWriter(const QString &path)
    {
        QFile::remove(path);
        m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        m_ok = m_zip != nullptr;
    }
    ~ArchiveWriter() { close(); }

    bool close()
    {
        if (m_zip && zipClose(m_zip, nullptr) != ZIP_OK)
            m_ok = false;
        m_zip = nullptr;
        return m_ok;
    }

    void folder(const std::string &name, int index)
    {
        begin(name + "/", 0040755, 0x10, 0, index, false);
        end();
    }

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

struct ArchiveFigures
{
    qint64 entries = 0;
    qint64 files = 0;
    qint64 bytes = 0;
    bool ok = false;
};

// 5,000 files in 125 folders ("pkgN/dXX/" and "pkgN/dXX/eY/"), sizes spread
// evenly on a log scale from 64 bytes to 128 KiB; three files in eight are
// random binaries (stored, as zippers store what does not shrink), one
// binary in ten has the execute bits.
ArchiveFigures writeSmallFilesArchive(const QString &path, int number)
{
    std::mt19937_64 random(seed + quint64(number));
    std::vector<std::string> folders;
    for (int d = 0; d < 25; ++d) {
        const std::string top = "pkg" + std::to_string(number) + "/d" + std::to_string(d);
        folders.push_back(top);
        for (int e = 0; e < 4; ++e)
            folders.push_back(top + "/e" + std::to_string(e));
    }
    std::vector<std::vector<int>> filesOf(folders.size());
    for (int file = 0; file < 5000; ++file)
        filesOf[random() % folders.size()].push_back(file);

    ArchiveFigures figures;
    ArchiveWriter writer(path);
    int index = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        writer.folder(folders[f], index++);
        ++figures.entries;
        for (const int file : filesOf[f]) {
            const double share = double(random() % 1000000) / 1000000.0;
            const size_t size = size_t(64.0 * std::pow(2048.0, share));
            const bool binary = random() % 8 < 3;
            const bool program = binary && random() % 10 == 0;
            std::string data;
            if (binary)
                appendBinary(random, data, size);
            else
                appendText(random, data, size);
            const std::string name = folders[f] + "/file" + std::to_string(file) + (binary ? ".bin" : ".txt");
            writer.begin(name, program ? 0100755 : 0100644, 0, binary ? 0 : Z_DEFLATED, index++, false);
            writer.write(data);
            writer.end();
            ++figures.entries;
            ++figures.files;
            figures.bytes += qint64(size);
        }
    }
    figures.ok = writer.close();
    return figures;
}

// One file of 1 GiB in stretches of 64 KiB, three in five text, the others
// random binary, deflated as one entry.
ArchiveFigures writeBigFileArchive(const QString &path)
{
    constexpr size_t total = size_t(1) << 30;
    constexpr size_t stretch = 64 * 1024;
    std::mt19937_64 random(seed + 100);
    ArchiveFigures figures;
    ArchiveWriter writer(path);
    writer.begin("big/big.dat", 0100644, 0, Z_DEFLATED, 0, false);
    std::string chunk;
    for (size_t done = 0; done < total; done += stretch) {
        chunk.clear();
        if (random() % 5 < 3)
            appendText(random, chunk, stretch);
        else
            appendBinary(random, chunk, stretch);
        writer.write(chunk);
    }
    writer.end();
    figures.entries = 1;
    figures.files = 1;
    figures.bytes = qint64(total);
    figures.ok = writer.close();
    return figures;
}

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

// The figures of a set made before with this recipe, or false.
bool readStamp(const QString &stampPath, BenchSet &set)
{
    QFile stamp(stampPath);
    if (!stamp.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&stamp);
    int version = 0;
    in >> version >> set.entries >> set.files >> set.unpackedBytes;
    if (version != recipeVersion || set.files == 0)
        return false;
    for (const QString &archive : std::as_const(set.archives)) {
        if (!QFileInfo::exists(set.folder + QLatin1Char('/') + archive))
            return false;
    }
    return true;
}

void writeStamp(const QString &stampPath, const BenchSet &set)
{
    QFile stamp(stampPath);
    if (stamp.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&stamp) << recipeVersion << ' ' << set.entries << ' ' << set.files << ' ' << set.unpackedBytes
                            << '\n';
}


// The set of these archives in `folder`, each made by `make` (in threads
// side by side) unless a run before made them with this recipe.
BenchSet madeSet(const QString &label, const QString &folder, const QStringList &archives,
                 const std::function<ArchiveFigures(const QString &path, int number)> &make)
{
    BenchSet set;
    set.label = label;
    set.folder = folder;
    set.archives = archives;
    const QString stamp = folder + QStringLiteral("/set.stamp");
    if (!readStamp(stamp, set)) {
        std::printf("making the set \"%s\" in %s ...\n", qPrintable(label), qPrintable(folder));
        std::fflush(stdout);
        QDir().mkpath(folder);
        std::vector<ArchiveFigures> figures(size_t(archives.size()));
        std::vector<std::thread> makers;
        for (int n = 0; n < int(archives.size()); ++n)
            makers.emplace_back(
                [&, n] { figures[size_t(n)] = make(folder + QLatin1Char('/') + archives.at(n), n + 1); });
        for (std::thread &maker : makers)
            maker.join();
        set.entries = set.files = set.unpackedBytes = 0;
        for (const ArchiveFigures &archive : figures) {
            if (!archive.ok)
                std::fprintf(stderr, "cannot write the archives in %s\n", qPrintable(folder));
            set.entries += archive.entries;
            set.files += archive.files;
            set.unpackedBytes += archive.bytes;
        }
        writeStamp(stamp, set);
    }
    set.zippedBytes = 0;
    for (const QString &archive : archives)
        set.zippedBytes += QFileInfo(folder + QLatin1Char('/') + archive).size();
    return set;
}

} // namespace

BenchSet manySmallFiles(const QString &folder)
{
    QStringList archives;
    for (int n = 1; n <= 4; ++n)
        archives << QStringLiteral("small%1.zip").arg(n);
    return madeSet(QStringLiteral("many small files"), folder, archives, writeSmallFilesArchive);
}

BenchSet oneBigFile(const QString &folder)
{
    return madeSet(QStringLiteral("one big file"), folder, {QStringLiteral("big.zip")},
                   [](const QString &path, int) { return writeBigFileArchive(path); });
}

BenchSet startUpOnly(const QString &folder)
{
    return madeSet(QStringLiteral("start-up only"), folder, {QStringLiteral("tiny.zip")},
                   [](const QString &path, int) { return writeTinyArchive(path); });
}

BenchSet manyTinyFiles(const QString &folder)
{
    return madeSet(QStringLiteral("many tiny files"), folder, {QStringLiteral("tiny65k.zip")},
                   [](const QString &path, int) { return writeTinyFilesArchive(path); });
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
