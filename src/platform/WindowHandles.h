// Window handles and posted window events. A handle is an opaque number that
// stays valid only while its receiver is registered: posting to a handle whose
// window is gone returns false and touches nothing.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/Messages.h"

namespace platform {

using WindowHandle = std::uintptr_t;  // 0 = no window
inline constexpr WindowHandle kNoWindow = 0;

// Receives posted events. Called on the posting thread, so it must only queue
// the event (the Qt one hands it to the event loop) and never block for long.
class EventReceiver {
public:
    virtual ~EventReceiver() = default;
    virtual void OnPosted(const Message& message) = 0;
    // Several events posted together, in order. A receiver that wakes another
    // thread for each event can wake it once for all of them.
    virtual void OnPostedMany(const Message* messages, int count)
    {
        for (int i = 0; i < count; ++i)
            OnPosted(messages[i]);
    }
};

class WindowTable {
public:
    static constexpr int kCapacity = 64;

    // 0 when the table is full.
    WindowHandle Register(EventReceiver* receiver);

    // Once this returns, no post reaches the receiver any more.
    void Unregister(WindowHandle handle);

    bool Post(WindowHandle handle, unsigned id, WParam wParam = 0, LParam lParam = 0);
    // All of them or none, in order, as one delivery.
    bool PostMany(WindowHandle handle, const Message* messages, int count);

private:
    struct Slot {
        WindowHandle handle = kNoWindow;
        EventReceiver* receiver = nullptr;
    };
    std::mutex m_mutex;
    Slot m_slots[kCapacity];
    WindowHandle m_nextHandle = 1;
};

// The process's one table, as the device has one window manager.
WindowTable& Windows();

}  // namespace platform
