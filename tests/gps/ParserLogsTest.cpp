// Real receiver logs must give the same events and the same store after each
// event whatever the size of the reads and whichever line end they use (bare
// LF or CR LF), with GPS alone and with every satellite system. The logs of
// receivers that report several systems give their positions and satellites.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogText.h"
#include "ParserHarness.h"
#include "gps/GpsMessages.h"
#include "support/TestPaths.h"

namespace {

using gpstest::ParserHarness;
using gpstest::ReadAll;
using gpstest::WithCrLf;
using gpstest::StoreRecorder;
using gpstest::StoreView;

struct Outcome {
    std::vector<StoreView> views;
    std::map<char, int> bySystem;  // table entries per system letter at the end
    SatInfo table[kSatSlots];
    int tableCount = 0;
};

Outcome Play(const std::string& text, std::size_t chunk, bool allSystems)
{
    ParserHarness h(allSystems);
    StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.OpenPort(window);
    h.gps.SetRmcWindow(window);
    h.FeedInChunks(text, chunk);
    h.windows.Unregister(window);
    Outcome outcome;
    outcome.views = recorder.views;
    outcome.tableCount = h.gps.GetSatelliteTable(outcome.table);
    for (int i = 0; i < outcome.tableCount; ++i)
        ++outcome.bySystem[static_cast<char>(outcome.table[i].system)];
    return outcome;
}

void ExpectSameViews(const std::string& name, const Outcome& a, const Outcome& b)
{
    ASSERT_EQ(a.views.size(), b.views.size()) << name << ": a different number of events";
    for (std::size_t i = 0; i < a.views.size(); ++i)
        ASSERT_EQ(a.views[i].DifferenceFrom(b.views[i]), "") << name << ": event " << i << " differs";
}

int CountEvents(const Outcome& outcome, unsigned event)
{
    int n = 0;
    for (const StoreView& v : outcome.views)
        n += v.event == event ? 1 : 0;
    return n;
}

TEST(ParserLogs, ReadSizeAndLineEndsDoNotChangeTheOutcome)
{
    const std::vector<std::string> logs = testsupport::NmeaLogs();
    if (logs.empty()) {
        GTEST_SKIP() << "no receiver logs (DRAVONA_NMEA_DIR)";
    }
    for (const bool allSystems : {false, true}) {
        for (const std::string& log : logs) {
            const std::string name = log + (allSystems ? " (all systems)" : " (GPS)");
            const std::string text = ReadAll(log);
            ASSERT_FALSE(text.empty()) << log;
            const Outcome bytewise = Play(text, 1, allSystems);
            ExpectSameViews(name, Play(text, kReadChunk, allSystems), bytewise);
            // A NUL byte ends a read's text, so only reads of one byte see
            // every line end in the same place whatever was added.
            ExpectSameViews(name + " CR LF", Play(WithCrLf(text), 1, allSystems), bytewise);
            const bool hasGpsLines = text.find("$GPRMC,") != std::string::npos;
            EXPECT_TRUE(!hasGpsLines || CountEvents(bytewise, WM_GPS_RMC) > 0) << name << " gave no fix";
        }
    }
}

struct MultiSystemLog {
    const char* file;
    int rmcEvents;  // RMC sentences with a good checksum
    const char* lat;  // the last RMC's position
    const char* lon;
    int inView;  // the sum of each system's last satellites-in-view figure
    std::map<char, int> bySystem;  // satellites of each system in its last groups
};

// Figures read from the logs: their last RMC, and each system's last GSV
// groups (one per signal), counted by hand.
const MultiSystemLog kMultiSystemLogs[] = {
    {"ublox-neo-m9n-nmea.nmea", 61, "38 06.6300N", "122 37.6153W", 43,
     {{'G', 16}, {'R', 10}, {'E', 10}, {'C', 7}}},
    {"unicore-um621.nmea", 20, "44 04.1282N", "121 18.8472W", 44,
     {{'G', 13}, {'R', 8}, {'C', 14}, {'E', 9}}},
    // Ends in the middle of its GPS group: four of twelve have come.
    {"quectel-l76k-nmea.nmea", 150, "47 39.7187N", "122 19.5835W", 25, {{'G', 4}, {'C', 3}, {'R', 10}}},
    // GP fixes; GLONASS and Galileo satellites; its own $PQGSV is not read.
    {"quectel-eg25-g.nmea", 60, "36 45.8282N", "031 24.6525E", 21, {{'G', 11}, {'R', 7}, {'E', 2}}},
};

TEST(ParserLogs, MultiSystemReceiversGiveTheirFixesAndEverySatellite)
{
    const std::string dir = testsupport::NmeaDir();
    if (dir.empty()) {
        GTEST_SKIP() << "no receiver logs (DRAVONA_NMEA_DIR)";
    }
    for (const MultiSystemLog& log : kMultiSystemLogs) {
        SCOPED_TRACE(log.file);
        const std::string text = ReadAll(dir + "/" + log.file);
        ASSERT_FALSE(text.empty());
        const Outcome all = Play(text, kReadChunk, true);
        EXPECT_EQ(CountEvents(all, WM_GPS_RMC), log.rmcEvents);
        ASSERT_FALSE(all.views.empty());
        const StoreView& last = all.views.back();
        EXPECT_STREQ(last.lat, log.lat);
        EXPECT_STREQ(last.lon, log.lon);
        EXPECT_TRUE(last.fix);
        EXPECT_EQ(last.inView, log.inView);
        EXPECT_EQ(all.bySystem, log.bySystem);
        for (int i = 0; i < all.tableCount; ++i) {
            for (int j = 0; j < i; ++j) {
                EXPECT_FALSE(all.table[i].system == all.table[j].system && all.table[i].prn == all.table[j].prn)
                    << "satellite " << static_cast<char>(all.table[i].system) << all.table[i].prn << " twice";
            }
        }

        // GPS alone: a GN receiver gives no fix at all, as before.
        const Outcome gpsOnly = Play(text, kReadChunk, false);
        const bool gpTalker = text.find("$GPRMC,") != std::string::npos;
        EXPECT_EQ(CountEvents(gpsOnly, WM_GPS_RMC), gpTalker ? log.rmcEvents : 0);
    }
}

}  // namespace
