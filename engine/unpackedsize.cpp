/*
 * Keeps each archive entry's declared size, time and checked path, and sums the sizes as whole
 * blocks. onDisk gives the plain total. neededOver subtracts what replacing files already under a
 * folder gives back, then adds back the largest of those gains for the replacements that can be in
 * flight at once. Folders are dropped as they are added, and every sum saturates at the largest
 * quint64 instead of wrapping.
 */
#include "engine/unpackedsize.h"

#include "extraction/zipextraction.h"
#include "platform/pathsbelow.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

namespace {

constexpr quint64 largest = std::numeric_limits<quint64>::max();

quint64 saturatedSum(quint64 a, quint64 b)
{
    // Testing a against largest - b avoids the wrap itself: with a = largest - 1 and b = 5 the
    // result is largest.
    return a > largest - b ? largest : a + b;
}

// A file's size in whole blocks, one at least.
quint64 inBlocks(quint64 bytes, quint64 blockBytes)
{
    // A block size of 0 counts as 1, so the division below never divides by zero.
    const quint64 block = qMax<quint64>(1, blockBytes);
    // Rounds up and never goes below one block. With 4096-byte blocks, 0 bytes gives 1 block, 4096
    // gives 1, and 4097 gives 2.
    const quint64 blocks = qMax<quint64>(1, bytes / block + (bytes % block ? 1 : 0));
    // The count is checked against largest / block before multiplying, so a huge count saturates
    // instead of overflowing.
    return blocks > largest / block ? largest : blocks * block;
}

} // namespace

void UnpackedSize::add(const QString &name, bool isFolder, quint64 declaredBytes, std::optional<qint64> modified)
{
    if (isFolder)
        return;
    QList<QByteArray> parts;
    // A name that relativeEntryParts refuses is kept with an empty path, which neededOver looks up
    // nowhere, so its blocks count in full.
    const QByteArray path = zipextraction::relativeEntryParts(name, parts) ? parts.join('/') : QByteArray();
    m_entries.push_back({path, declaredBytes, modified});
}

void UnpackedSize::clear()
{
    m_entries.clear();
}

quint64 UnpackedSize::onDisk(quint64 blockBytes) const
{
    quint64 total = 0;
    for (const Entry &entry : m_entries)
        total = saturatedSum(total, inBlocks(entry.bytes, blockBytes));
    return total;
}

quint64 UnpackedSize::neededOver(const QString &folder, quint64 blockBytes, int atOnce) const
{
    const platform::PathsBelow existing(folder);
    quint64 needed = 0;
    // What each replacement gives back once its new file is whole: until
    // then both files hold their blocks.
    std::vector<quint64> freed;
    for (const Entry &entry : m_entries) {
        const quint64 bytes = inBlocks(entry.bytes, blockBytes);
        const platform::PathsBelow::Found old
            = entry.path.isEmpty() ? platform::PathsBelow::Found() : existing.lookUp(entry.path);
        // Capping at the entry's own blocks keeps bytes - replaced from underflowing: 8192 new
        // bytes over an old file that frees 12288 adds 0.
        const quint64 replaced = qMin(bytes, old.freedByReplacing);
        needed = saturatedSum(needed, bytes - replaced);
        const bool entrysOwn = old.keepable && old.size == entry.bytes && entry.modified == old.modified;
        if (replaced > 0 && !entrysOwn)
            freed.push_back(replaced);
    }
    // An atOnce below 1 counts as 1, and there are never more in flight than there are candidates.
    const size_t inFlight = qMin(freed.size(), size_t(qMax(1, atOnce)));
    const auto last = freed.begin() + std::ptrdiff_t(inFlight);
    if (last != freed.end())
        std::nth_element(freed.begin(), last, freed.end(), std::greater<>());
    for (auto replacement = freed.begin(); replacement != last; ++replacement)
        needed = saturatedSum(needed, *replacement);
    return needed;
}
