/*
 * Hands buffers between a producer and a consumer under one mutex that guards both queues and both
 * flags. Every change notifies all waiters on the one condition variable, and each side re-checks
 * its condition in a loop. The constructor allocates each buffer once and queues it as empty.
 */
#include "extraction/blockpipe.h"

BlockPipe::BlockPipe(int buffers, qint64 bufferSize)
    : m_bufferSize(bufferSize)
{
    for (int i = 0; i < buffers; ++i) {
        m_buffers.emplace_back(size_t(bufferSize));
        m_empty.push_back(m_buffers.back().data());
    }
}

char *BlockPipe::takeEmpty()
{
    std::unique_lock locker(m_mutex);
    while (m_empty.empty() && !m_cancelled)
        m_changed.wait(locker);
    if (m_cancelled)
        return nullptr;
    char *data = m_empty.front();
    m_empty.pop_front();
    return data;
}

void BlockPipe::putFull(char *data, qint64 size)
{
    std::lock_guard locker(m_mutex);
    m_full.push_back({data, size});
    m_changed.notify_all();
}

void BlockPipe::close()
{
    std::lock_guard locker(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

bool BlockPipe::takeFull(char *&data, qint64 &size)
{
    std::unique_lock locker(m_mutex);
    while (m_full.empty() && !m_closed && !m_cancelled)
        m_changed.wait(locker);
    // After close, blocks still queued are delivered before false comes; cancel ends at once, even
    // with blocks left.
    if (m_cancelled || m_full.empty())
        return false;
    data = m_full.front().data;
    size = m_full.front().size;
    m_full.pop_front();
    return true;
}

void BlockPipe::giveBack(char *data)
{
    std::lock_guard locker(m_mutex);
    m_empty.push_back(data);
    m_changed.notify_all();
}

void BlockPipe::cancel()
{
    std::lock_guard locker(m_mutex);
    m_cancelled = true;
    m_changed.notify_all();
}
