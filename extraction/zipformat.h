#pragma once

// The records of the zip format as they lie in an archive: their
// signatures, their fixed sizes and where each field lies in them. Every
// place that reads the format byte by byte, and the tests' writer, takes
// them from here.

#include <QtGlobal>

namespace zipformat {

// A field of a record: where it begins from the record's start, and its
// length in bytes.
struct Field
{
    int offset;
    int size;
    constexpr int end() const { return offset + size; }
};

// The value of a field of `size` bytes, which the format stores
// little-endian.
inline quint64 littleEndian(const char *bytes, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[i]);
    return value;
}

inline quint64 valueOf(const char *record, Field field)
{
    return littleEndian(record + field.offset, field.size);
}

// What a 32-bit size or offset, and a 16-bit disk or count, hold when the
// value is in the zip64 extra field or the zip64 end record instead.
constexpr quint64 inZip64 = 0xffffffff;
constexpr quint64 shortInZip64 = 0xffff;

namespace localHeader {
constexpr quint64 signature = 0x04034b50;
constexpr int size = 30;  // then the name, the extra field, the data
constexpr Field signatureField{0, 4};
constexpr Field versionNeeded{4, 2};
constexpr Field flags{6, 2};
constexpr Field method{8, 2};
constexpr Field dosTime{10, 2};
constexpr Field dosDate{12, 2};
constexpr Field crc{14, 4};
constexpr Field compressedSize{18, 4};
constexpr Field uncompressedSize{22, 4};
constexpr Field nameLength{26, 2};
constexpr Field extraLength{28, 2};
} // namespace localHeader

namespace directoryRecord {
constexpr quint64 signature = 0x02014b50;
constexpr int size = 46;  // then the name, the extra field, the comment
constexpr Field signatureField{0, 4};
constexpr Field versionMadeBy{4, 2};
constexpr Field versionNeeded{6, 2};
constexpr Field flags{8, 2};
constexpr Field method{10, 2};
constexpr Field dosTime{12, 2};
constexpr Field dosDate{14, 2};
constexpr Field crc{16, 4};
constexpr Field compressedSize{20, 4};
constexpr Field uncompressedSize{24, 4};
constexpr Field nameLength{28, 2};
constexpr Field extraLength{30, 2};
constexpr Field commentLength{32, 2};
constexpr Field disk{34, 2};
constexpr Field internalAttributes{36, 2};
constexpr Field externalAttributes{38, 4};
constexpr Field localHeaderOffset{42, 4};
} // namespace directoryRecord

namespace endRecord {
constexpr quint64 signature = 0x06054b50;
constexpr int size = 22;  // then the comment
constexpr int longestComment = 0xffff;
constexpr Field signatureField{0, 4};
constexpr Field disk{4, 2};
constexpr Field directoryDisk{6, 2};
constexpr Field entriesOnDisk{8, 2};
constexpr Field entries{10, 2};
constexpr Field directorySize{12, 4};
constexpr Field directoryOffset{16, 4};
constexpr Field commentLength{20, 2};
} // namespace endRecord

// Right before the end record, where the zip64 end record is.
namespace zip64Locator {
constexpr quint64 signature = 0x07064b50;
constexpr int size = 20;
constexpr Field signatureField{0, 4};
constexpr Field endRecordDisk{4, 4};
constexpr Field endRecordOffset{8, 8};
constexpr Field disks{16, 4};
} // namespace zip64Locator

namespace zip64EndRecord {
constexpr quint64 signature = 0x06064b50;
constexpr int size = 56;  // without an extensible data sector
constexpr Field signatureField{0, 4};
constexpr Field recordSize{4, 8};  // what follows this field
constexpr int recordSizeCounted = 12;  // the fields that `recordSize` leaves out
constexpr Field versionMadeBy{12, 2};
constexpr Field versionNeeded{14, 2};
constexpr Field disk{16, 4};
constexpr Field directoryDisk{20, 4};
constexpr Field entriesOnDisk{24, 8};
constexpr Field entries{32, 8};
constexpr Field directorySize{40, 8};
constexpr Field directoryOffset{48, 8};
} // namespace zip64EndRecord

// An extra field: a header of its id and data length, then the data.
namespace extraField {
constexpr int headerSize = 4;
constexpr Field id{0, 2};
constexpr Field dataLength{2, 2};
} // namespace extraField

// The zip64 extra field holds, in this order, each of the uncompressed
// size, the compressed size, the local header's offset (8 bytes each) and
// the disk (4 bytes) whose own field holds its stand-in.
namespace zip64Field {
constexpr quint64 id = 0x0001;
constexpr int valueSize = 8;
constexpr int diskSize = 4;
} // namespace zip64Field

// The extended timestamp: flags, then the times the flags name, the
// modification time first, each signed seconds since the epoch in UTC. The
// directory's copy often holds the modification time alone.
namespace extendedTimeField {
constexpr quint64 id = 0x5455;
constexpr quint8 modificationTimeFlag = 0x1;
constexpr Field flags{0, 1};
constexpr Field modificationTime{1, 4};
} // namespace extendedTimeField

// The older Info-ZIP Unix field: access and modification time, then
// optionally the owner.
namespace oldUnixField {
constexpr quint64 id = 0x5855;
constexpr Field accessTime{0, 4};
constexpr Field modificationTime{4, 4};
} // namespace oldUnixField

// The Info-ZIP Unicode Path field: a version, the CRC-32 of the name it was
// made for, then the name in UTF-8.
namespace unicodePathField {
constexpr quint64 id = 0x7075;
constexpr quint8 currentVersion = 1;
constexpr Field version{0, 1};
constexpr Field nameCrc{1, 4};
constexpr int nameAt = 5;
} // namespace unicodePathField

} // namespace zipformat
