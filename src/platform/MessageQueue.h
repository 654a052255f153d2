// A worker thread's message queue: posting never blocks, taking never spins.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/Messages.h"

namespace platform {

class MessageQueue {
public:
    static constexpr int kCapacity = 64;

    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // A descriptor that polls readable exactly while a message is waiting, so
    // that a thread can sleep on a device and on its messages at once; -1
    // when the system gave none (such a thread falls back to short waits).
    int WakeFd() const { return m_wakeFd; }

    // False once the queue is closed or when it is full; the sender reports it.
    bool Post(const Message& message);

    // Takes the oldest message numbered first..last, if any, without waiting.
    bool PeekRemove(unsigned first, unsigned last, Message& out);

    // Waits until a message is waiting, the queue is closed, or the time-out ends.
    // True when a message is waiting.
    bool WaitForMessage(std::chrono::milliseconds timeout);

    // After Close every Post fails; messages already waiting can still be taken.
    void Close();
    bool IsClosed() const;

    // Empties the queue and accepts posts again, for a thread that is started anew.
    void Reopen();

private:
    void SetWake(bool waiting);

    int m_wakeFd = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    Message m_ring[kCapacity];
    int m_head = 0;
    int m_count = 0;
    bool m_closed = false;
};

}  // namespace platform
