// A window that only remembers what was posted to it, in order, so tests can
// check which events a component sends and when.
#pragma once

#include <mutex>
#include <vector>

#include "platform/Messages.h"
#include "platform/WindowHandles.h"

namespace testsupport {

class RecordingWindow : public platform::EventReceiver {
public:
    // Registers itself in the given table; Handle() is the window to post to.
    explicit RecordingWindow(platform::WindowTable& table);
    ~RecordingWindow() override;
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    platform::WindowHandle Handle() const { return m_handle; }

    void OnPosted(const platform::Message& message) override;

    // A copy, so a test may read while another thread still posts.
    std::vector<platform::Message> Messages() const;
    // Only the event numbers, in order.
    std::vector<unsigned> Ids() const;
    int Count(unsigned id) const;
    void Clear();

private:
    platform::WindowTable& m_table;
    platform::WindowHandle m_handle = platform::kNoWindow;
    mutable std::mutex m_mutex;
    std::vector<platform::Message> m_messages;
};

}  // namespace testsupport
