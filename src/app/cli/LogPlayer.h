// Feeds receiver bytes to a GPS interface without a port, in reads of the
// serial link's size, and hands each sentence event on once the read that
// produced it has been parsed — the order the main display sees them in.
#pragma once

#include <functional>
#include <memory>

#include "gps/GpsInterface.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace cli {

class LogPlayer : private platform::EventReceiver {
public:
    // fix: the event's wParam (CGpsInterface::GetFix).
    using EventHandler = std::function<void(unsigned event, platform::WParam fix)>;

    explicit LogPlayer(EventHandler onEvent);
    ~LogPlayer() override;
    LogPlayer(const LogPlayer&) = delete;
    LogPlayer& operator=(const LogPlayer&) = delete;

    // chunk: 1..82 bytes a read.
    void Feed(const char* bytes, std::size_t length, int chunk = kReadChunk);

    CGpsInterface& Gps() { return m_gps; }
    CSettings& Settings() { return m_settings; }

private:
    void OnPosted(const platform::Message& message) override;
    void Drain();

    EventHandler m_onEvent;
    platform::NoSerialPorts m_ports;
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings;
    platform::WindowTable m_windows;
    CGpsInterface m_gps;
    platform::WindowHandle m_window;
    // One read completes at most (166 + 82) / 10 sentences: a sentence needs
    // at least "$GPGGA*" and CR LF.
    static constexpr int kCapacity = 32;
    platform::Message m_events[kCapacity] = {};
    int m_count = 0;
};

}  // namespace cli
