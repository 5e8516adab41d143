#include "wizard/cataloguecheck.h"

#include <QSet>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

// A catalogue's first bytes.
constexpr unsigned char catalogueMagic[] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                            0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

// The blocks that matter here: tag byte, then the block's length.
constexpr unsigned char hashesBlock = 0x42;
constexpr unsigned char messagesBlock = 0x69;

// The tags of a message's parts.
enum MessageTag : unsigned char {
    EndOfMessage = 1,
    Translation = 3,
    Obsolete = 5,  // four bytes of data
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

// A translation of this length is a null text: no data follows.
constexpr quint32 nullTranslation = 0xffffffff;

quint32 read32(const char *at)
{
    return qFromBigEndian<quint32>(at);
}

// Where each message of `messages` starts, walking one after the other;
// nothing when a tag or a length runs past the block, or a tag is unknown.
std::optional<QSet<quint32>> messageStarts(const char *messages, quint32 size)
{
    QSet<quint32> starts;
    quint32 at = 0;
    bool inMessage = false;
    while (at < size) {
        if (!inMessage) {
            starts.insert(at);
            inMessage = true;
        }
        const unsigned char tag = static_cast<unsigned char>(messages[at++]);
        switch (tag) {
        case EndOfMessage:
            inMessage = false;
            break;
        case Obsolete:
            if (size - at < 4)
                return std::nullopt;
            at += 4;
            break;
        case Translation:
        case SourceText:
        case Context:
        case Comment: {
            if (size - at < 4)
                return std::nullopt;
            const quint32 length = read32(messages + at);
            at += 4;
            if (tag == Translation && length == nullTranslation)
                break;
            if (length > size - at)
                return std::nullopt;
            at += length;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // The last message must end inside the block too.
    if (inMessage)
        return std::nullopt;
    return starts;
}

} // namespace

bool catalogueRecordsFit(const QByteArray &catalogue)
{
    const qsizetype magicSize = qsizetype(sizeof catalogueMagic);
    if (catalogue.size() < magicSize || std::memcmp(catalogue.constData(), catalogueMagic, sizeof catalogueMagic) != 0)
        return false;
    // The blocks as the toolkit finds them: the last of each kind counts.
    const char *hashes = nullptr;
    quint32 hashesSize = 0;
    const char *messages = nullptr;
    quint32 messagesSize = 0;
    qsizetype at = magicSize;
    while (at + 5 < catalogue.size()) {
        const unsigned char tag = static_cast<unsigned char>(catalogue.at(at));
        const quint32 length = read32(catalogue.constData() + at + 1);
        at += 5;
        if (tag == 0 || length == 0)
            break;
        if (length > quint64(catalogue.size() - at))
            return false;
        if (tag == hashesBlock) {
            hashes = catalogue.constData() + at;
            hashesSize = length;
        } else if (tag == messagesBlock) {
            messages = catalogue.constData() + at;
            messagesSize = length;
        }
        at += qsizetype(length);
    }
    if (!messages)
        return hashes == nullptr;
    const std::optional<QSet<quint32>> starts = messageStarts(messages, messagesSize);
    if (!starts)
        return false;
    // Each entry of the hashes block: the text's hash, then where its
    // message starts.
    for (quint32 entry = 0; hashes && hashesSize - entry >= 8; entry += 8) {
        if (!starts->contains(read32(hashes + entry + 4)))
            return false;
    }
    return true;
}
