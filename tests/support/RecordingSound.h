// A sound service for tests: remembers every file it was asked to play, in
// order, and can be told to hold each call for a while like a real sound.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sound.h"

namespace testsupport {

class RecordingSound : public platform::Sound {
public:
    void PlaySync(const char* path) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_played.emplace_back(path != nullptr ? path : "");
        }
        if (m_duration.count() > 0)
            std::this_thread::sleep_for(m_duration);
    }

    void SetDuration(std::chrono::milliseconds duration) { m_duration = duration; }

    std::vector<std::string> Played() const
    {
        std::lock_guard lock(m_mutex);
        return m_played;
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_played.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_played;
    std::chrono::milliseconds m_duration{0};
};

}  // namespace testsupport
