// A GPS interface with no port behind it, its sentence events going to one
// window and RMC notices to another, and a copy of the store as the
// accessors show it after each event.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "gps/GpsInterface.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingWindow.h"

namespace gpstest {

// "$" + body + "*" + its checksum in capitals.
inline std::string Sentence(const std::string& body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    static const char kHex[] = "0123456789ABCDEF";
    return "$" + body + "*" + kHex[sum >> 4] + kHex[sum & 15];
}

inline std::string Line(const std::string& body)
{
    return Sentence(body) + "\r\n";
}

struct StoreView {
    unsigned event = 0;
    char time[9] = "";
    char date[9] = "";
    char lat[12] = "";
    char lon[13] = "";
    double utc = 0.0;
    double speedMps = 0.0;
    double course = 0.0;
    double altitude = 0.0;
    bool fix = false;
    int inView = 0;
    SatInfo sats[kShownSats];
    int tableCount = 0;
    int badMessages = 0;
    int badChecksums = 0;

    static StoreView Of(const CGpsInterface& gps, unsigned event = 0)
    {
        StoreView v;
        v.event = event;
        gps.GetTimeText(v.time);
        gps.GetDateText(v.date);
        gps.GetLatText(v.lat);
        gps.GetLonText(v.lon);
        v.utc = gps.GetUtcTime();
        v.speedMps = gps.GetSpeedMps();
        v.course = gps.GetCourse();
        v.altitude = gps.GetAltitude();
        v.fix = gps.IsFixValid();
        gps.GetSatellites(v.sats);
        gps.GetLinkState(v.inView);
        SatInfo table[kSatSlots];
        v.tableCount = gps.GetSatelliteTable(table);
        v.badMessages = gps.GetBadMessages();
        v.badChecksums = gps.GetBadChecksums();
        return v;
    }

    // Field by field, so NaN never counts as equal to itself by accident and a
    // mismatch names what differs.
    std::string DifferenceFrom(const StoreView& o) const
    {
        auto sameDouble = [](double a, double b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
        };
        if (event != o.event)
            return "event";
        if (std::strcmp(time, o.time) != 0 || std::strcmp(date, o.date) != 0)
            return "time or date text";
        if (std::strcmp(lat, o.lat) != 0 || std::strcmp(lon, o.lon) != 0)
            return "position text";
        if (!sameDouble(utc, o.utc) || !sameDouble(speedMps, o.speedMps) ||
            !sameDouble(course, o.course) || !sameDouble(altitude, o.altitude))
            return "utc, speed, course or altitude";
        if (fix != o.fix || inView != o.inView)
            return "fix or satellites in view";
        for (int i = 0; i < kShownSats; ++i) {
            if (sats[i].prn != o.sats[i].prn || sats[i].elevation != o.sats[i].elevation ||
                sats[i].azimuth != o.sats[i].azimuth || sats[i].snr != o.sats[i].snr ||
                sats[i].system != o.sats[i].system)
                return "satellite slot " + std::to_string(i);
        }
        if (tableCount != o.tableCount)
            return "satellites in the table";
        if (badMessages != o.badMessages || badChecksums != o.badChecksums)
            return "counters";
        return "";
    }
};

// Takes a copy of the store whenever an event arrives, as a window would.
class StoreRecorder : public platform::EventReceiver {
public:
    explicit StoreRecorder(const CGpsInterface& gps) : m_gps(gps) {}
    void OnPosted(const platform::Message& message) override
    {
        views.push_back(StoreView::Of(m_gps, message.id));
    }
    std::vector<StoreView> views;

private:
    const CGpsInterface& m_gps;
};

// GPS alone unless told otherwise: most cases pin down that older behaviour.
class ParserHarness {
public:
    explicit ParserHarness(bool allSystems = false)
        : settings(day, night), gps(ports, settings, windows), updates(windows), rmcSeen(windows)
    {
        settings.m_txOn = false;
        settings.m_allSystems = allSystems;
        // No port exists, so opening fails, but the window for sentence events is set.
        gps.OpenPort(updates.Handle());
        gps.SetRmcWindow(rmcSeen.Handle());
    }

    void Feed(const std::string& bytes, bool paused = false)
    {
        gps.ProcessChunk(bytes.data(), static_cast<int>(bytes.size()), paused);
    }

    // Feeds text in reads of at most chunk bytes.
    void FeedInChunks(const std::string& text, std::size_t chunk, bool paused = false)
    {
        for (std::size_t at = 0; at < text.size(); at += chunk)
            Feed(text.substr(at, chunk), paused);
    }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::FakeSerialOpener ports;
    platform::WindowTable windows;
    CGpsInterface gps;
    testsupport::RecordingWindow updates;
    testsupport::RecordingWindow rmcSeen;
};

}  // namespace gpstest
