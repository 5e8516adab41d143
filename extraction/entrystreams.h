#pragma once

// Where the stored bytes of a zip entry come from and where its unpacked
// bytes go, block by block. A large entry has its reading and its writing
// done in threads of their own, beside the thread that inflates it.

#include "extraction/zipextraction.h"

#include <memory>
#include <vector>

namespace zipextraction {

class Source
{
public:
    virtual ~Source() = default;
    // The next block of the data: its size, or -1 with `outcome` set when
    // it cannot be read (the archive ends early, a read error).
    virtual qint64 next(const char *&data, Outcome &outcome) = 0;
    // Every byte was handed out.
    virtual bool atEnd() const = 0;
};

class Sink
{
public:
    virtual ~Sink() = default;
    // The block to fill next, `blockSize` bytes; `deliver` hands the filled
    // part over to be written.
    virtual char *buffer() = 0;
    virtual qint64 blockSize() const = 0;
    virtual bool deliver(qint64 size, Outcome &outcome) = 0;
    // Waits until every block is written; false when writing failed.
    virtual bool finish(Outcome &outcome) = 0;
};

// The `size` bytes at `offset`, read through `buffer` (kept for the next
// entry) or, for a large entry, ahead of the caller by a thread of its own.
std::unique_ptr<Source> dataSource(const platform::ReadAtFile &archive, quint64 offset, quint64 size,
                                   std::vector<char> &buffer);

// Writes `size` bytes into `file` through `buffer`, or, for a large entry,
// by a thread of its own while the caller fills the next block.
std::unique_ptr<Sink> dataSink(platform::NewFile &file, quint64 size, std::vector<char> &buffer);

// Whether a system error means that the file system is full.
bool isNoSpace(int error);
// The outcome of a write or of finishing the file.
Outcome writeOutcome(platform::NewFile::Result result, int error);

} // namespace zipextraction
