#include "engine/unpackedsize.h"

#include "extraction/zipextraction.h"
#include "platform/pathsbelow.h"

#include <limits>

namespace {

quint64 saturatedSum(quint64 a, quint64 b)
{
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

} // namespace

void UnpackedSize::add(const QString &name, bool isFolder, quint64 declaredBytes)
{
    if (isFolder)
        return;
    QList<QByteArray> parts;
    const QByteArray path = zipextraction::relativeEntryParts(name, parts) ? parts.join('/') : QByteArray();
    m_entries.push_back({path, declaredBytes});
    m_declared = saturatedSum(m_declared, declaredBytes);
}

void UnpackedSize::clear()
{
    m_entries.clear();
    m_declared = 0;
}

quint64 UnpackedSize::growthOver(const QString &folder) const
{
    const platform::PathsBelow existing(folder);
    quint64 growth = 0;
    for (const Entry &entry : m_entries) {
        const quint64 replaced = entry.path.isEmpty() ? 0 : existing.lookUp(entry.path).freedByReplacing;
        growth = saturatedSum(growth, entry.bytes > replaced ? entry.bytes - replaced : 0);
    }
    return growth;
}
