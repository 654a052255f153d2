// The whole main display, as the model draws it on recording surfaces: the
// configuration text first, then receiver bytes whose events reach the
// display as they would the window, then taps and keys; at the end every
// pair of upper and lower screen is drawn. Input: configuration, a NUL, the
// stream, a NUL, three bytes per tap or key.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "alarms/AlarmList.h"
#include "display/MainDisplay.h"
#include "display/TouchInput.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/RecordingWindow.h"

namespace {

struct Display {
    Display()
        : settings(day, night),
          gps(ports, settings, windows),
          motion(settings),
          events(windows),
          upper(240, 180),
          band(240, 40),
          lower(240, 100),
          display({settings, gps, motion, trak, lowerScreens, nullptr, &alarms, &waypoints}, {upper, band, lower})
    {
        settings.m_txOn = false;
        gps.OpenPort(events.Handle());  // no port: only the window for the events is set
    }

    // The events of the bytes, each handed to the display as the window would.
    void Feed(std::string_view bytes)
    {
        for (std::size_t at = 0; at < bytes.size(); at += kReadChunk) {
            const std::size_t n = std::min<std::size_t>(kReadChunk, bytes.size() - at);
            gps.ProcessChunk(bytes.data() + at, static_cast<int>(n), false);
            for (const platform::Message& m : events.Messages())
                display.OnGpsEvent(m.id, m.wParam);
            events.Clear();
        }
    }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::FakeSerialOpener ports;
    platform::WindowTable windows;
    CGpsInterface gps;
    CMotionHistory motion;
    CTrakStore trak;
    CLowerScreens lowerScreens;
    CAlarmList alarms;
    CWaypointList waypoints;
    testsupport::RecordingWindow events;
    testsupport::RecordingSurface upper;
    testsupport::RecordingSurface band;
    testsupport::RecordingSurface lower;
    CMainDisplay display;
};

std::string_view Part(std::string_view& rest)
{
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view config = Part(rest);
    std::string stream(Part(rest));
    fuzz::FixChecksums(stream);
    const std::string_view touches = rest;

    Display d;
    // As the load does: the file over a cleared settings object, then the units.
    ConfigFile::Read(config, d.settings);
    d.settings.SetUnits(d.settings.m_units);
    d.settings.SetNight(d.settings.m_colourMode == 2 ? 1 : 0);
    d.Feed(stream);

    for (std::size_t at = 0; at + 3 <= touches.size(); at += 3) {
        const int kind = static_cast<std::uint8_t>(touches[at]) % 4;
        const int x = static_cast<std::uint8_t>(touches[at + 1]) % 240;
        const int y = static_cast<std::uint8_t>(touches[at + 2]) * 320 / 256;
        if (kind == 0) {
            TouchPress(d.display, x, y);
            TouchRelease(d.display, x, y);
        } else if (kind == 1) {
            KeyDown(d.display, static_cast<std::uint8_t>(touches[at + 1]) % 5 == 4
                                   ? kKeyAction
                                   : kKeyLeft + static_cast<std::uint8_t>(touches[at + 1]) % 4);
        } else if (kind == 2) {
            d.display.OnMonitorTick();
        } else {
            d.display.CentreAction();
        }
    }
    for (int upper = 1; upper <= 5; ++upper) {
        for (int lower = 1; lower <= 5; ++lower) {
            d.display.ShowUpper(upper);
            d.display.ShowLower(lower);
            d.display.OnGpsEvent(WM_GPS_RMC);
            d.display.DrawUpper();
            d.display.DrawLower();
            d.display.DrawBand();
            d.upper.calls.clear();
            d.band.calls.clear();
            d.lower.calls.clear();
        }
    }
    return 0;
}
