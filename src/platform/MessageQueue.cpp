#include "platform/MessageQueue.h"

namespace platform {

bool MessageQueue::Post(const Message& message)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_count == kCapacity)
            return false;
        m_ring[(m_head + m_count) % kCapacity] = message;
        ++m_count;
    }
    m_arrived.notify_one();
    return true;
}

bool MessageQueue::PeekRemove(unsigned first, unsigned last, Message& out)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_count; ++i) {
        const Message& m = m_ring[(m_head + i) % kCapacity];
        if (m.id < first || m.id > last)
            continue;
        out = m;
        // Close the gap so the remaining messages keep their order.
        for (int j = i; j > 0; --j)
            m_ring[(m_head + j) % kCapacity] = m_ring[(m_head + j - 1) % kCapacity];
        m_head = (m_head + 1) % kCapacity;
        --m_count;
        return true;
    }
    return false;
}

bool MessageQueue::WaitForMessage(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, timeout, [this] { return m_count > 0 || m_closed; });
    return m_count > 0;
}

void MessageQueue::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_arrived.notify_all();
}

void MessageQueue::Reopen()
{
    std::lock_guard lock(m_mutex);
    m_head = 0;
    m_count = 0;
    m_closed = false;
}

bool MessageQueue::IsClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

}  // namespace platform
