/*
 * Chooses, per entry, how its stored bytes are read from the archive and how its unpacked bytes
 * are written. Below 8 MiB the caller's own buffer is used on the caller's thread. From 8 MiB on,
 * a reader thread fills 512 KiB blocks of a three-buffer `BlockPipe` ahead of the caller, and a
 * writer thread writes filled blocks while the caller fills the next. Each stops at its first
 * failure; a pipelined one keeps its thread's failure and hands it over once the pipe is closed or
 * cancelled.
 */
#include "extraction/entrystreams.h"

#include "extraction/blockpipe.h"
#include "platform/readatfile.h"

#include <cerrno>
#include <thread>

namespace zipextraction {

namespace {

// From this size on, reading, inflating and writing an entry go on at the
// same time in three threads.
constexpr quint64 pipelinedSize = 8u << 20;
constexpr int pipeBuffers = 3;
constexpr qint64 pipeBlock = 512 * 1024;

// A read that returns 0 bytes means the archive ended early, so it becomes `Short` with no system
// error; a negative count becomes `Read` with the error kept.
Outcome readFailure(qint64 got, int error)
{
    // Nothing where data should be: the archive ends early.
    return got == 0 ? Outcome{Failure::Short, 0, QString()} : Outcome{Failure::Read, error, QString()};
}

class DirectSource : public Source
{
public:
    DirectSource(const platform::ReadAtFile &archive, quint64 offset, quint64 size, std::vector<char> &buffer)
        : m_archive(archive)
        , m_offset(offset)
        , m_size(size)
        , m_buffer(buffer)
    {
    }

    qint64 next(const char *&data, Outcome &outcome) override
    {
        // At most one buffer, and never past the entry: with 100 bytes declared, 60 read and a
        // 64-byte buffer, 40 are asked for.
        const qint64 want = qint64(qMin<quint64>(quint64(m_buffer.size()), m_size - m_read));
        int error = 0;
        const qint64 got = m_archive.readAt(m_offset + m_read, m_buffer.data(), want, error);
        if (got <= 0) {
            outcome = readFailure(got, error);
            return -1;
        }
        // A read may return fewer bytes than asked; the next call continues at the new offset.
        m_read += quint64(got);
        data = m_buffer.data();
        return got;
    }

    bool atEnd() const override { return m_read >= m_size; }

private:
    const platform::ReadAtFile &m_archive;
    const quint64 m_offset;
    const quint64 m_size;
    std::vector<char> &m_buffer;
    quint64 m_read = 0;
};

class PrefetchingSource : public Source
{
public:
    PrefetchingSource(const platform::ReadAtFile &archive, quint64 offset, quint64 size)
        : m_size(size)
        , m_pipe(pipeBuffers, pipeBlock)
    {
        // The reader starts at once and keeps `archive` by reference, so the archive must outlive
        // this source.
        m_reader = std::thread([this, &archive, offset] { readAhead(archive, offset); });
    }

    ~PrefetchingSource() override
    {
        // Cancelling first lets a reader waiting for an empty block get none and return, so the
        // join does not wait for the rest of the entry.
        m_pipe.cancel();
        m_reader.join();
    }

    qint64 next(const char *&data, Outcome &outcome) override
    {
        // The block handed out by the previous call is valid until this call; only now does it go
        // back to the reader.
        if (m_previous)
            m_pipe.giveBack(m_previous);
        m_previous = nullptr;
        char *block = nullptr;
        qint64 size = 0;
        if (!m_pipe.takeFull(block, size)) {
            // The reader closed the pipe early after its failure.
            outcome = m_failure.ok() ? readFailure(0, 0) : m_failure;
            return -1;
        }
        m_previous = block;
        m_handedOut += quint64(size);
        data = block;
        return size;
    }

    bool atEnd() const override { return m_handedOut >= m_size; }

private:
    void readAhead(const platform::ReadAtFile &archive, quint64 offset)
    {
        // Ends when all `m_size` bytes are read, on a read failure, or when a cancelled pipe hands
        // out no empty block.
        for (quint64 read = 0; read < m_size;) {
            char *block = m_pipe.takeEmpty();
            if (!block)
                return;
            const qint64 want = qint64(qMin<quint64>(quint64(m_pipe.bufferSize()), m_size - read));
            int error = 0;
            const qint64 got = archive.readAt(offset + read, block, want, error);
            if (got <= 0) {
                m_failure = readFailure(got, error);
                break;
            }
            read += quint64(got);
            m_pipe.putFull(block, got);
        }
        // Closing on both a normal end and a failure lets `takeFull` in `next` return false
        // instead of waiting.
        m_pipe.close();
    }

    const quint64 m_size;
    BlockPipe m_pipe;
    Outcome m_failure;  // the reader's, before it closes the pipe
    char *m_previous = nullptr;
    quint64 m_handedOut = 0;
    std::thread m_reader;
};

class DirectSink : public Sink
{
public:
    DirectSink(platform::NewFile &file, std::vector<char> &buffer)
        : m_file(file)
        , m_buffer(buffer)
    {
    }

    char *buffer() override { return m_buffer.data(); }
    qint64 blockSize() const override { return qint64(m_buffer.size()); }

    bool deliver(qint64 size, Outcome &outcome) override
    {
        int error = 0;
        const platform::NewFile::Result result = m_file.write(m_buffer.data(), size, error);
        outcome = writeOutcome(result, error);
        return outcome.ok();
    }

    bool finish(Outcome &) override { return true; }

private:
    platform::NewFile &m_file;
    std::vector<char> &m_buffer;
};

class PipelinedSink : public Sink
{
public:
    explicit PipelinedSink(platform::NewFile &file)
        : m_file(file)
        , m_pipe(pipeBuffers, pipeBlock)
    {
        // One empty block is taken before the writer starts, so `buffer` has one to hand out
        // straight away.
        m_current = m_pipe.takeEmpty();
        m_writer = std::thread([this] { writeBlocks(); });
    }

    ~PipelinedSink() override { stopWriter(); }

    char *buffer() override { return m_current; }
    qint64 blockSize() const override { return m_pipe.bufferSize(); }

    bool deliver(qint64 size, Outcome &outcome) override
    {
        m_pipe.putFull(m_current, size);
        // No empty block comes back only when the writer has cancelled the pipe after a failed
        // write.
        m_current = m_pipe.takeEmpty();
        if (m_current)
            return true;
        // The writer cancelled the pipe after its error.
        outcome = m_failure;
        return false;
    }

    bool finish(Outcome &outcome) override
    {
        // Closing lets the writer drain the blocks still queued and then leave; `m_failure` is
        // read only after the join.
        stopWriter();
        if (m_failure.ok())
            return true;
        outcome = m_failure;
        return false;
    }

private:
    void stopWriter()
    {
        // Not joinable after `finish` has already stopped the writer, so the destructor then does
        // nothing.
        if (!m_writer.joinable())
            return;
        m_pipe.close();
        m_writer.join();
    }

    void writeBlocks()
    {
        char *block = nullptr;
        qint64 size = 0;
        while (m_pipe.takeFull(block, size)) {
            int error = 0;
            const platform::NewFile::Result result = m_file.write(block, size, error);
            m_failure = writeOutcome(result, error);
            if (!m_failure.ok()) {
                // Cancelling wakes the caller waiting in `deliver` with no block, so it sees the
                // failure.
                m_pipe.cancel();
                return;
            }
            m_pipe.giveBack(block);
        }
    }

    platform::NewFile &m_file;
    BlockPipe m_pipe;
    char *m_current = nullptr;
    // The writer's own until it ends or cancels the pipe.
    Outcome m_failure;
    std::thread m_writer;
};

} // namespace

bool isNoSpace(int error)
{
    // A full disk or an exceeded quota.
    return error == ENOSPC || error == EDQUOT;
}

Outcome writeOutcome(platform::NewFile::Result result, int error)
{
    switch (result) {
    case platform::NewFile::Result::Written:
        break;
    case platform::NewFile::Result::Untrusted:
        return Outcome{Failure::Untrusted, 0, QString()};
    case platform::NewFile::Result::Failed:
        return Outcome{isNoSpace(error) ? Failure::NoSpace : Failure::Write, error, QString()};
    }
    return Outcome();
}

std::unique_ptr<Source> dataSource(const platform::ReadAtFile &archive, quint64 offset, quint64 size,
                                   std::vector<char> &buffer)
{
    // An entry of exactly 8388608 bytes is pipelined; one byte less is read directly. `dataSink`
    // uses the same threshold.
    if (size >= pipelinedSize)
        return std::make_unique<PrefetchingSource>(archive, offset, size);
    return std::make_unique<DirectSource>(archive, offset, size, buffer);
}

std::unique_ptr<Sink> dataSink(platform::NewFile &file, quint64 size, std::vector<char> &buffer)
{
    if (size >= pipelinedSize)
        return std::make_unique<PipelinedSink>(file);
    return std::make_unique<DirectSink>(file, buffer);
}

} // namespace zipextraction
