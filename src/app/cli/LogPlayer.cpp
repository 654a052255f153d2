/*
 * Cuts receiver bytes into reads for the GPS interface, which posts its events back to OnPosted,
 * and after each read hands the queued events to the caller's handler in arrival order.
 */
#include "app/cli/LogPlayer.h"

#include <algorithm>

namespace cli {

LogPlayer::LogPlayer(EventHandler onEvent)
    : m_onEvent(std::move(onEvent)),
      m_settings(m_day, m_night),
      m_gps(m_ports, m_settings, m_windows),
      m_window(m_windows.Register(this))
{
    m_gps.SetUpdateWindow(m_window);
}

LogPlayer::~LogPlayer()
{
    m_windows.Unregister(m_window);
}

void LogPlayer::Feed(const char* bytes, std::size_t length, int chunk)
{
    // Raising a chunk of 0 to 1 keeps the loop advancing; 100 bytes at 82 go in as 82 and 18.
    chunk = std::clamp(chunk, 1, kReadChunk);
    for (std::size_t at = 0; at < length; at += static_cast<std::size_t>(chunk)) {
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(chunk), length - at));
        m_gps.ProcessChunk(bytes + at, n, false);
        Drain();
    }
}

void LogPlayer::OnPosted(const platform::Message& message)
{
    if (m_count < kCapacity)
        m_events[m_count++] = message;
}

void LogPlayer::Drain()
{
    for (int i = 0; i < m_count; ++i)
        m_onEvent(m_events[i].id, m_events[i].wParam);
    m_count = 0;
}

}  // namespace cli
