// Every satellite system: fixes from any two-letter talker, the satellite
// table merged across systems, signals and epochs, its limits and range
// checks, the twelve bars, and the setting that keeps GPS alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ParserHarness.h"
#include "gps/GpsMessages.h"

namespace {

using gpstest::Line;
using gpstest::ParserHarness;
using gpstest::StoreView;

// One GSV group of a talker: satellites as prn/elevation/azimuth/snr texts,
// four to a sentence, with the signal field when signal is not empty.
std::string Group(const std::string& talker, const std::vector<std::string>& sats, const std::string& signal = "")
{
    const int count = std::max<int>(1, (static_cast<int>(sats.size()) + 3) / 4);
    std::string text;
    for (int number = 1; number <= count; ++number) {
        std::string body = talker + "GSV," + std::to_string(count) + "," + std::to_string(number) + "," +
                           std::to_string(sats.size());
        for (std::size_t i = (number - 1) * 4u; i < sats.size() && i < number * 4u; ++i)
            body += "," + sats[i];
        if (!signal.empty())
            body += "," + signal;
        text += Line(body);
    }
    return text;
}

struct Table {
    std::vector<SatInfo> sats;
    int inView = 0;

    static Table Of(const CGpsInterface& gps)
    {
        SatInfo all[kSatSlots];
        Table t;
        t.sats.assign(all, all + gps.GetSatelliteTable(all));
        gps.GetLinkState(t.inView);
        return t;
    }
    // "G5:10/20/30" for each entry in order.
    std::string Text() const
    {
        std::string text;
        for (const SatInfo& s : sats)
            text += (text.empty() ? "" : " ") + std::string(1, static_cast<char>(s.system)) + std::to_string(s.prn) +
                    ":" + std::to_string(s.elevation) + "/" + std::to_string(s.azimuth) + "/" + std::to_string(s.snr);
        return text;
    }
};

TEST(ParserSystems, FixesComeFromAnyTalkerButMakersOwnSentences)
{
    ParserHarness h(true);
    h.Feed(Line("GNRMC,223745.00,A,3806.62964,N,12237.61382,W,0.040,,110720,,,D,V") +
           Line("GNGGA,223745.00,3806.62964,N,12237.61382,W,2,12,0.54,83.1,M,-29.5,M,,0000") +
           Line("PQGSV,1,1,01,02,20,116,30,0,4") + Line("GPVTG,,T,,M,0.040,N,0.075,K,D"));
    EXPECT_EQ(h.updates.Ids(), (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA}));
    EXPECT_EQ(h.rmcSeen.Ids().size(), 1u);
    const StoreView s = StoreView::Of(h.gps);
    EXPECT_TRUE(s.fix);
    EXPECT_STREQ(s.lat, "38 06.6296N");
    EXPECT_STREQ(s.lon, "122 37.6138W");
    EXPECT_NEAR(s.altitude, 83.1, 1e-4);
    EXPECT_EQ(Table::Of(h.gps).sats.size(), 0u) << "the maker's own GSV is not read";

    ParserHarness gpsOnly(false);
    gpsOnly.Feed(Line("GNRMC,223745.00,A,3806.62964,N,12237.61382,W,0.040,,110720,,,D,V") +
                 Line("GLGSV,1,1,01,66,09,027,30"));
    EXPECT_TRUE(gpsOnly.updates.Ids().empty()) << "GPS alone reads the GP talker only";
    EXPECT_FALSE(StoreView::Of(gpsOnly.gps).fix);
}

TEST(ParserSystems, GroupsOfEverySystemAndSignalMergeAndEachEpochReplacesItsOwn)
{
    ParserHarness h(true);
    // Epoch 1: GPS on two signals (the second adds satellite 9 and a stronger 5),
    // then GLONASS, Galileo and BeiDou, each numbered from 1.
    h.Feed(Group("GP", {"5,40,083,30", "7,17,308,", "10,07,344,39", "13,22,228,41", "15,60,010,20"}, "1") +
           Group("GP", {"5,40,083,44", "9,12,100,25"}, "8") + Group("GL", {"66,09,027,", "67,56,054,40"}, "1") +
           Group("GA", {"3,44,149,40"}, "7") + Group("GB", {"27,78,059,44", "28,29,115,34"}, "1"));
    Table t = Table::Of(h.gps);
    EXPECT_EQ(t.Text(),
              "G5:40/83/44 G7:17/308/0 G10:7/344/39 G13:22/228/41 G15:60/10/20 G9:12/100/25 "
              "R66:9/27/0 R67:56/54/40 E3:44/149/40 C27:78/59/44 C28:29/115/34");
    EXPECT_EQ(t.inView, 5 + 2 + 1 + 2) << "each system's largest count of its signals";
    EXPECT_EQ(h.updates.Ids(), std::vector<unsigned>(5, WM_GPS_GSV)) << "one event at the end of each group";

    // Epoch 2: GPS alone has changed; it replaces its own satellites only.
    h.Feed(Group("GP", {"5,41,084,45", "30,10,200,22"}, "1"));
    t = Table::Of(h.gps);
    EXPECT_EQ(t.Text(), "R66:9/27/0 R67:56/54/40 E3:44/149/40 C27:78/59/44 C28:29/115/34 G5:41/84/45 G30:10/200/22");
    EXPECT_EQ(t.inView, 2 + 2 + 1 + 2);
    h.Feed(Group("GP", {"5,41,084,30", "31,11,201,23"}, "8") + Group("GL", {"68,55,168,44"}, "1"));
    EXPECT_EQ(Table::Of(h.gps).Text(),
              "E3:44/149/40 C27:78/59/44 C28:29/115/34 G5:41/84/45 G30:10/200/22 G31:11/201/23 R68:55/168/44");

    // Older receivers send no signal field: the same rules with one signal.
    ParserHarness old(true);
    old.Feed(Group("GP", {"1,10,10,10", "2,20,20,20"}) + Group("GL", {"70,30,30,30"}) +
             Group("GP", {"3,40,40,40"}));
    EXPECT_EQ(Table::Of(old.gps).Text(), "R70:30/30/30 G3:40/40/40");
}

TEST(ParserSystems, GnTalkerTellsSystemsByNumber)
{
    ParserHarness h(true);
    h.Feed(Group("GN", {"5,40,083,30", "40,30,180,35", "70,20,270,40", "120,10,90,20"}));
    EXPECT_EQ(Table::Of(h.gps).Text(), "G5:40/83/30 S40:30/180/35 R70:20/270/40 ?120:10/90/20");
}

TEST(ParserSystems, TableHoldsSixtyFourAndDropsWhatComesAfter)
{
    ParserHarness h(true);
    std::string epoch;
    for (const char* talker : {"GP", "GL", "GA", "GB", "GQ"}) {
        std::vector<std::string> sats;
        for (int prn = 1; prn <= 15; ++prn)
            sats.push_back(std::to_string(prn) + ",45,180,30");
        epoch += Group(talker, sats, "1");
    }
    h.Feed(epoch + epoch);
    const Table t = Table::Of(h.gps);
    ASSERT_EQ(t.sats.size(), static_cast<std::size_t>(kSatSlots));
    EXPECT_EQ(t.inView, 75);
    for (std::size_t i = 0; i < t.sats.size(); ++i)
        EXPECT_EQ(t.sats[i].system, i < 60 ? "GREC"[i / 15] : 'J') << i;
    EXPECT_EQ(t.sats.back().prn, 4) << "QZSS gets the four places left, its other satellites are dropped";
}

TEST(ParserSystems, FiguresOutOfRangeNeverReachTheTable)
{
    ParserHarness h(true);
    h.Feed(Group("GL", {"65,95,100,30", "66,45,360,120", "67,-3,400,-5", "0,45,100,30", "1000,45,100,30",
                        "68,,,42", "x,1,2,3", "69,10,20,99999999999"},
                 "1"));
    EXPECT_EQ(Table::Of(h.gps).Text(), "R65:-1/100/30 R66:45/0/101 R67:-1/-1/0 R68:-1/-1/42 R69:10/20/101");
    // Missing header fields: nothing is read.
    h.Feed(Line("GAGSV") + Line("GAGSV,1") + Line("GAGSV,1,1"));
    EXPECT_EQ(Table::Of(h.gps).sats.size(), 5u);
}

TEST(ParserSystems, BarsShowTheTwelveStrongestInTableOrder)
{
    ParserHarness h(true);
    std::vector<std::string> gps;
    std::vector<std::string> glonass;
    for (int i = 0; i < 10; ++i) {
        gps.push_back(std::to_string(i + 1) + ",45,90," + std::to_string(20 + 2 * i));  // 20..38
        glonass.push_back(std::to_string(i + 65) + ",45,90," + std::to_string(21 + 2 * i));  // 21..39
    }
    h.Feed(Group("GP", gps, "1") + Group("GL", glonass, "1"));
    SatInfo bars[kShownSats];
    h.gps.GetSatellites(bars);
    std::string shown;
    for (const SatInfo& s : bars)
        shown += std::string(1, static_cast<char>(s.system)) + std::to_string(s.prn) + " ";
    // The twelve strongest are 28..39 dB-Hz: GPS 5-10 and GLONASS 69-74.
    EXPECT_EQ(shown, "G5 G6 G7 G8 G9 G10 R69 R70 R71 R72 R73 R74 ");

    ParserHarness few(true);
    few.Feed(Group("GA", {"3,44,149,40", "5,42,071,"}, "7"));
    few.gps.GetSatellites(bars);
    EXPECT_EQ(bars[0].prn, 3);
    EXPECT_EQ(bars[1].prn, 5);
    EXPECT_EQ(bars[2].prn, 0) << "empty bars after the last satellite";
}

TEST(ParserSystems, ChangingTheSettingStartsAFreshTable)
{
    ParserHarness h(true);
    h.Feed(Group("GL", {"66,09,027,30"}) + Group("GP", {"5,40,083,30"}));
    ASSERT_EQ(Table::Of(h.gps).sats.size(), 2u);
    h.settings.m_allSystems = false;
    h.Feed(Group("GP", {"7,17,308,40"}));
    Table t = Table::Of(h.gps);
    ASSERT_EQ(t.sats.size(), static_cast<std::size_t>(kShownSats)) << "GPS alone shows its first twelve slots";
    EXPECT_EQ(t.sats[0].prn, 7);
    EXPECT_EQ(t.sats[0].system, 0);
    EXPECT_EQ(t.sats[1].prn, 0);
    h.settings.m_allSystems = true;
    h.Feed(Group("GA", {"3,44,149,40"}));
    EXPECT_EQ(Table::Of(h.gps).Text(), "E3:44/149/40");
}

// The systems' letters, one per satellite, in alphabetical order ("GGR").
std::string Systems(const CGpsInterface& gps)
{
    std::string letters;
    for (const SatInfo& s : Table::Of(gps).sats)
        letters += s.system == 0 ? '0' : static_cast<char>(s.system);
    std::sort(letters.begin(), letters.end());
    return letters;
}

std::string Rmc(int epoch)
{
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d.00", epoch % 60);
    return Line(std::string("GNRMC,") + time + ",A,3806.62964,N,12237.61382,W,0.040,,110720,,,D,V");
}

// A system that stops sending GSV leaves the table after five silent epochs,
// or three of its own GSV intervals when it sends them less often (sixty
// epochs while only one GSV has shown no interval); the others stay, the count
// in view follows, and the screens hear of it.
TEST(ParserSystems, ASystemThatFallsSilentLeavesTheTable)
{
    struct Case {
        const char* what;
        int glonassEvery;  // GLONASS sends GSV every n-th epoch
        int lastGlonassEpoch;
        int goneAtEpoch;  // first epoch whose RMC finds it gone
    };
    const Case cases[] = {
        {"GSV every epoch", 1, 10, 16},
        {"GSV every fourth epoch", 4, 12, 25},
        {"GSV every tenth epoch", 10, 20, 51},
        {"one GSV only", 3, 3, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParserHarness h(true);
        for (int epoch = 1; epoch <= c.goneAtEpoch + 2; ++epoch) {
            h.updates.Clear();
            h.Feed(Rmc(epoch));
            const bool glonassThere = epoch > c.glonassEvery && epoch < c.goneAtEpoch;
            EXPECT_EQ(Systems(h.gps), epoch == 1 ? "" : glonassThere ? "GGR" : "GG") << "epoch " << epoch;
            int inView = 0;
            h.gps.GetLinkState(inView);
            EXPECT_EQ(inView, epoch == 1 ? 0 : glonassThere ? 3 : 2) << "epoch " << epoch;
            const std::vector<unsigned> ids = h.updates.Ids();
            EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_GPS_GSV), epoch == c.goneAtEpoch ? 1 : 0)
                << "epoch " << epoch;
            std::string gsv = Group("GP", {"5,40,083,30", "7,17,308,40"});
            if (epoch <= c.lastGlonassEpoch && epoch % c.glonassEvery == 0)
                gsv += Group("GL", {"66,09,027,30"});
            h.Feed(gsv);
        }
    }
}

TEST(ParserSystems, ASilentSystemComesBackWithItsNextGsv)
{
    ParserHarness h(true);
    for (int epoch = 1; epoch <= 20; ++epoch) {
        h.Feed(Rmc(epoch));
        h.Feed(Group("GP", {"5,40,083,30"}) + (epoch <= 3 ? Group("GL", {"66,09,027,30"}) : ""));
    }
    ASSERT_EQ(Systems(h.gps), "G");
    h.Feed(Rmc(21) + Group("GP", {"5,40,083,30"}) + Group("GL", {"67,19,127,35"}));
    EXPECT_EQ(Table::Of(h.gps).Text(), "G5:40/83/30 R67:19/127/35");
    // Back at one GSV an epoch, then silent: gone after five epochs again.
    for (int epoch = 22; epoch <= 29; ++epoch) {
        h.Feed(Rmc(epoch));
        EXPECT_EQ(Systems(h.gps), epoch <= 28 ? "GR" : "G") << "epoch " << epoch;
        h.Feed(Group("GP", {"5,40,083,30"}) + (epoch <= 23 ? Group("GL", {"67,19,127,35"}) : ""));
    }
}

// GPS alone keeps the table as it always was: filled by GSV, kept until the
// next one.
TEST(ParserSystems, GpsAloneNeverAgesItsTable)
{
    ParserHarness h(false);
    h.Feed(Line("GPGSV,1,1,01,07,90,000,40"));
    for (int epoch = 1; epoch <= 30; ++epoch)
        h.Feed(Line("GPRMC,1200" + std::to_string(10 + epoch) + ".00,A,3806.62964,N,12237.61382,W,0.040,,110720,,,D"));
    SatInfo shown[kShownSats];
    ASSERT_TRUE(h.gps.GetSatellites(shown));
    EXPECT_EQ(shown[0].prn, 7);
}

}  // namespace
