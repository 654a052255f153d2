#include "platform/WindowHandles.h"

namespace platform {

WindowHandle WindowTable::Register(EventReceiver* receiver)
{
    if (receiver == nullptr)
        return kNoWindow;
    std::lock_guard lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (slot.receiver != nullptr)
            continue;
        // Handles are never reused, so a stale handle cannot reach a new window.
        slot.handle = m_nextHandle++;
        slot.receiver = receiver;
        return slot.handle;
    }
    return kNoWindow;
}

void WindowTable::Unregister(WindowHandle handle)
{
    if (handle == kNoWindow)
        return;
    std::lock_guard lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (slot.handle == handle) {
            slot = Slot{};
            return;
        }
    }
}

bool WindowTable::Post(WindowHandle handle, unsigned id, WParam wParam, LParam lParam)
{
    const Message message{id, wParam, lParam};
    return PostMany(handle, &message, 1);
}

bool WindowTable::PostMany(WindowHandle handle, const Message* messages, int count)
{
    if (handle == kNoWindow || messages == nullptr || count < 0)
        return false;
    // The receiver is called under the lock so that Unregister cannot complete
    // while a post to it is under way.
    std::lock_guard lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (slot.handle == handle) {
            if (count > 0)
                slot.receiver->OnPostedMany(messages, count);
            return true;
        }
    }
    return false;
}

WindowTable& Windows()
{
    static WindowTable table;
    return table;
}

}  // namespace platform
