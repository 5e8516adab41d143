#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Blocks of bytes handed from one thread to another in their order, through
// a few buffers that go round: the producer fills an empty buffer and puts
// it, the consumer takes it and gives it back. The producer closes the pipe
// after its last block; the consumer can cancel it, and the producer then
// gets no more empty buffers.
class BlockPipe
{
public:
    BlockPipe(int buffers, qint64 bufferSize);
    BlockPipe(const BlockPipe &) = delete;
    BlockPipe &operator=(const BlockPipe &) = delete;

    qint64 bufferSize() const { return m_bufferSize; }

    // The producer's side. `takeEmpty` waits for a buffer; null once the
    // consumer has cancelled.
    char *takeEmpty();
    void putFull(char *data, qint64 size);
    void close();

    // The consumer's side. `takeFull` waits for the next block; false once
    // the producer has closed and every block was taken, or after `cancel`.
    bool takeFull(char *&data, qint64 &size);
    void giveBack(char *data);
    void cancel();

private:
    struct Block
    {
        char *data;
        qint64 size;
    };

    const qint64 m_bufferSize;
    std::vector<std::vector<char>> m_buffers;
    // The standard primitives, so that a race checker sees the hand-overs.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<char *> m_empty;
    std::deque<Block> m_full;
    bool m_closed = false;
    bool m_cancelled = false;
};
