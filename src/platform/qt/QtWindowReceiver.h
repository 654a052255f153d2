// Bridges posted window events from any thread into a QObject's event loop
// without allocating per event: posts land in a fixed ring, an eventfd wakes the
// loop, and the ring is drained there as PostedMessageEvents sent to the target.
#pragma once

#include <QEvent>
#include <QObject>

#include <memory>
#include <mutex>

#include "platform/WindowHandles.h"

class QSocketNotifier;

namespace platform {

// The event a posted message arrives as (sent, not posted: it lives on the stack).
class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    explicit PostedMessageEvent(const Message& message) : QEvent(EventType()), m_message(message) {}
    const Message& message() const { return m_message; }

private:
    Message m_message;
};

// Registers a QObject in the window table for as long as this object lives.
// Construct it on the target's thread.
class QtWindowReceiver : public EventReceiver {
public:
    static constexpr int kCapacity = 256;

    QtWindowReceiver(QObject* target, WindowTable& table);
    ~QtWindowReceiver() override;
    QtWindowReceiver(const QtWindowReceiver&) = delete;
    QtWindowReceiver& operator=(const QtWindowReceiver&) = delete;

    WindowHandle Handle() const { return m_handle; }
    void OnPosted(const Message& message) override;
    void OnPostedMany(const Message* messages, int count) override;
    int Dropped() const;

private:
    void Drain();

    QObject* m_target;
    WindowTable& m_table;
    int m_wakeFd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    mutable std::mutex m_mutex;
    Message m_ring[kCapacity];
    int m_head = 0;
    int m_count = 0;
    int m_dropped = 0;
    WindowHandle m_handle = kNoWindow;
};

}  // namespace platform
