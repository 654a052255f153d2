#include "platform/qt/QtWindowReceiver.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdint>

namespace platform {

QEvent::Type PostedMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QtWindowReceiver::QtWindowReceiver(QObject* target, WindowTable& table)
    : m_target(target), m_table(table), m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_wakeFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_target, [this] { Drain(); });
    }
    // Registered last, so no post can arrive before the ring can be drained.
    m_handle = m_table.Register(this);
}

QtWindowReceiver::~QtWindowReceiver()
{
    // After this no worker can post to the target.
    m_table.Unregister(m_handle);
    m_notifier.reset();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void QtWindowReceiver::OnPosted(const Message& message)
{
    OnPostedMany(&message, 1);
}

void QtWindowReceiver::OnPostedMany(const Message* messages, int count)
{
    {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < count; ++i) {
            if (m_count == kCapacity) {
                ++m_dropped;
                continue;
            }
            m_ring[(m_head + m_count) % kCapacity] = messages[i];
            ++m_count;
        }
    }
    // One wake per delivery, never fewer: a modal window opened by one of the
    // handlers runs a loop of its own, and only a wake makes it drain what
    // came after.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

int QtWindowReceiver::Dropped() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void QtWindowReceiver::Drain()
{
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &wakes, sizeof wakes);
    for (;;) {
        Message message;
        {
            std::lock_guard lock(m_mutex);
            if (m_count == 0)
                return;
            message = m_ring[m_head];
            m_head = (m_head + 1) % kCapacity;
            --m_count;
        }
        // Delivered one at a time outside the lock: a handler may open a modal
        // window whose loop drains further events through this same function.
        PostedMessageEvent event(message);
        QCoreApplication::sendEvent(m_target, &event);
    }
}

}  // namespace platform
