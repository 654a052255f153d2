/*
 * A fixed ring of messages under one mutex, with two ways to wake the reader: a condition variable
 * for WaitForMessage and an eventfd for a thread that polls. The eventfd is written when the count
 * rises from 0 to 1 and drained when the queue empties, not once per message.
 */
#include "platform/MessageQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

// Non-blocking, so a read or write made under the lock cannot stall the other threads.
MessageQueue::MessageQueue() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MessageQueue::~MessageQueue()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// Called under the lock, so the descriptor's state always matches the count.
void MessageQueue::SetWake(bool waiting)
{
    if (m_wakeFd < 0)
        return;
    std::uint64_t value = 1;
    if (waiting) {
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &value, sizeof value);
    } else {
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &value, sizeof value);
    }
}

bool MessageQueue::Post(const Message& message)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_count == kCapacity)
            return false;
        // The ring wraps: with head 62 and three waiting, the new message goes into slot 65 % 64 =
        // 1.
        m_ring[(m_head + m_count) % kCapacity] = message;
        if (++m_count == 1)
            SetWake(true);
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
        // Copied before the shift, because m refers into the ring. With ids 5, 9, 7 and a request
        // for 9, the 5 moves up one slot and the head advances past its old place, leaving 5, 7.
        out = m;
        // Close the gap so the remaining messages keep their order.
        for (int j = i; j > 0; --j)
            m_ring[(m_head + j) % kCapacity] = m_ring[(m_head + j - 1) % kCapacity];
        m_head = (m_head + 1) % kCapacity;
        if (--m_count == 0)
            SetWake(false);
        return true;
    }
    return false;
}

bool MessageQueue::WaitForMessage(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // The predicate absorbs spurious wake-ups and returns at once if a message is already there.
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
    // Drained before the count is reset, or the descriptor would stay readable with nothing
    // waiting.
    if (m_count > 0)
        SetWake(false);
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
