/*
 * Passes configuration text held in memory through ConfigFile::Read and ConfigFile::Write and
 * checks the members or the exact text that come out. Most reading tests start from a CSettings
 * full of leftover marks, so they show both what the text reached and what it did not touch. The
 * writing tests fix the twelve-line layout, then feed written text back to the reader, because the
 * two must agree on line order, number format and odd characters in paths. No disk or registry
 * takes part, and the time stamp is passed in as a plain value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/ConfigFile.h"
#include "settings/Settings.h"

namespace {

// Values no file line below gives, so that "left as it was" can be told from
// "read as zero".
void FillWithSentinels(CSettings& s)
{
    s.m_colourMode = 77;
    // A bool has no spare value like 77, so false is the mark here: a later true proves the switch
    // was read, while an expected false proves nothing by itself.
    s.m_economy = false;
    s.m_performance = false;
    s.m_units = 77;
    s.m_speedFactor = 77.0;
    s.m_distFactor = 77.0;
    s.m_ringMetres = 77.0;
    for (int& flag : s.m_upperScreens)
        flag = 77;
    for (int& flag : s.m_lowerScreens)
        flag = 77;
    s.m_cycleOn = 77;
    s.m_cycleSeconds = 77;
    s.m_greenEnd = s.m_yellowStart = s.m_yellowEnd = s.m_redStart = s.m_dialTop = 77.0;
    for (char* path : {s.m_lastColourFile, s.m_lastSetupFile, s.m_lastAlarmFile,
                       s.m_lastWaypointFile, s.m_lastTrakFile, s.m_lastRouteFile})
        std::strcpy(path, "old");
}

// These pieces carry their own line ends, so the tests can join them without separators.
constexpr const char* kHeader = "Kelmora GPS Dravona Configuration file.\n";
// Economy, performance, unit number, then the speed, distance and ring factors.
constexpr const char* kLine3 = "0 1 3 1.000000 1.000000 1.000000\n";
// Eighteen numbers: five upper flags, six lower flags, cycling on, its seconds, then the five dial
// speeds from green end to dial top.
constexpr const char* kLine4 =
    "1 0 1 0 1 0 1 1 0 1 1 1 45 10.000000 20.000000 30.000000 40.000000 50.000000\n";
// The order is fixed: colour, setup, alarm, waypoint, track, route. A path is known by its
// position alone, not by its extension.
constexpr const char* kPaths = "/c.clr\n/s.set\n/a.alm\n/w.wpt\n/t.trk\n/r.rte\n";

class ConfigRead : public testing::Test {
protected:
    ConfigRead() { FillWithSentinels(m_s); }

    void ExpectWholeFileRead() const
    {
        EXPECT_EQ(m_s.m_colourMode, 1);
        EXPECT_FALSE(m_s.m_economy);
        EXPECT_TRUE(m_s.m_performance);
        EXPECT_EQ(m_s.m_units, 3);
        EXPECT_DOUBLE_EQ(m_s.m_speedFactor, 1.0);
        const int upper[5] = {1, 0, 1, 0, 1};
        const int lower[6] = {0, 1, 1, 0, 1, 1};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m_s.m_upperScreens[i], upper[i]) << i;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(m_s.m_lowerScreens[i], lower[i]) << i;
        EXPECT_EQ(m_s.m_cycleOn, 1);
        EXPECT_EQ(m_s.m_cycleSeconds, 45);
        EXPECT_DOUBLE_EQ(m_s.m_greenEnd, 10.0);
        EXPECT_DOUBLE_EQ(m_s.m_dialTop, 50.0);
        EXPECT_STREQ(m_s.m_lastColourFile, "/c.clr");
        EXPECT_STREQ(m_s.m_lastSetupFile, "/s.set");
        EXPECT_STREQ(m_s.m_lastAlarmFile, "/a.alm");
        EXPECT_STREQ(m_s.m_lastWaypointFile, "/w.wpt");
        EXPECT_STREQ(m_s.m_lastTrakFile, "/t.trk");
        EXPECT_STREQ(m_s.m_lastRouteFile, "/r.rte");
    }

    CColourSet m_day;
    CColourSet m_night;
    // Must stay below the two colour sets: members are built in declaration order and this one is
    // constructed from them.
    CSettings m_s{m_day, m_night};
};

TEST_F(ConfigRead, WholeFileWithLfOrCrLf)
{
    // After the six paths come the config path and the time stamp, which has no line end. Neither
    // may disturb the values before it.
    const std::string file = std::string(kHeader) + "1\n" + kLine3 + kLine4 + kPaths + "/cfg\n1:02:03 04/05/2026";
    ConfigFile::Read(file, m_s);
    ExpectWholeFileRead();

    std::string crlf;
    for (char c : file) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // Without this the second read could do nothing and still pass on the values left by the
    // first.
    FillWithSentinels(m_s);
    ConfigFile::Read(crlf, m_s);
    ExpectWholeFileRead();
}

// The text is rounded to float and then widened to double, so the expected values take the same
// route through an f literal.
TEST_F(ConfigRead, FloatsAreReadAtSinglePrecision)
{
    ConfigFile::Read(std::string(kHeader) + "2\n0 0 1 2.236950 0.000621 1609.334000\n"
                                           "1 1 1 1 1 1 1 1 1 1 1 0 30 13.411117 0.1 0 0 0\n",
                     m_s);
    EXPECT_DOUBLE_EQ(m_s.m_speedFactor, static_cast<double>(2.236950f));
    // 2.236950 has no exact float form, so a reader that parsed straight to double would fail
    // here.
    EXPECT_NE(m_s.m_speedFactor, 2.236950);
    EXPECT_DOUBLE_EQ(m_s.m_greenEnd, static_cast<double>(13.411117f));
    EXPECT_DOUBLE_EQ(m_s.m_yellowStart, static_cast<double>(0.1f));
}

// An empty line still uses up its place: "/a.alm" is third and must land in the alarm path, not
// slide up into the empty setup slot.
TEST_F(ConfigRead, EmptyPathLineLeavesThatPathAndReadsTheNext)
{
    ConfigFile::Read(std::string(kHeader) + "1\n" + kLine3 + kLine4 + "/c.clr\n\n/a.alm\n\n/t.trk\n/r.rte\n", m_s);
    EXPECT_STREQ(m_s.m_lastColourFile, "/c.clr");
    EXPECT_STREQ(m_s.m_lastSetupFile, "old");
    EXPECT_STREQ(m_s.m_lastAlarmFile, "/a.alm");
    EXPECT_STREQ(m_s.m_lastWaypointFile, "old");
    EXPECT_STREQ(m_s.m_lastTrakFile, "/t.trk");
    EXPECT_STREQ(m_s.m_lastRouteFile, "/r.rte");
}

TEST_F(ConfigRead, OverlongPathIsSkippedWholeAndALongestPathFits)
{
    // 259 characters and the terminating zero fill the 260 places of a path.
    const std::string longest(259, 'p');
    const std::string tooLong(300, 'q');
    ConfigFile::Read(std::string(kHeader) + "1\n" + kLine3 + kLine4 + longest + "\n" + tooLong +
                         "\n/a.alm\n/w.wpt\n/t.trk\n/r.rte\n",
                     m_s);
    EXPECT_EQ(std::string(m_s.m_lastColourFile), longest);
    EXPECT_STREQ(m_s.m_lastSetupFile, "old");
    // The overlong line has to be dropped up to its line end. Were it read in pieces, the rest of
    // the q's would arrive here as the alarm path.
    EXPECT_STREQ(m_s.m_lastAlarmFile, "/a.alm");
    EXPECT_STREQ(m_s.m_lastRouteFile, "/r.rte");

    // The exact limit from the other side: with its terminator this path needs 261 places.
    const std::string oneTooMany(260, 'r');
    FillWithSentinels(m_s);
    ConfigFile::Read(std::string(kHeader) + "1\n" + kLine3 + kLine4 + oneTooMany + "\n", m_s);
    EXPECT_STREQ(m_s.m_lastColourFile, "old");
}

TEST_F(ConfigRead, LettersStopTheirGroupAndTheCursorStaysOnThem)
{
    // Line 3's third value is unreadable: the first two are taken, the rest of
    // the group keeps its values, line 4's group fails on the same letters and
    // the first path line picks up from there, as C's formatted input does.
    ConfigFile::Read(std::string(kHeader) + "1\n1 1 abc 1.0 1.0 1.0\n" + kLine4 + kPaths, m_s);
    EXPECT_TRUE(m_s.m_economy);
    EXPECT_TRUE(m_s.m_performance);
    EXPECT_EQ(m_s.m_units, 77);
    EXPECT_DOUBLE_EQ(m_s.m_speedFactor, 77.0);
    EXPECT_EQ(m_s.m_upperScreens[0], 77);
    EXPECT_DOUBLE_EQ(m_s.m_dialTop, 77.0);
    EXPECT_STREQ(m_s.m_lastColourFile, "bc 1.0 1.0 1.0");
    EXPECT_EQ(std::string(m_s.m_lastSetupFile) + "\n", kLine4);
    EXPECT_STREQ(m_s.m_lastAlarmFile, "/c.clr");
}

TEST_F(ConfigRead, ShortLineTakesItsMissingValuesFromTheNext)
{
    ConfigFile::Read(std::string(kHeader) + "1\n0 0 2\n4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", m_s);
    EXPECT_EQ(m_s.m_units, 2);
    EXPECT_DOUBLE_EQ(m_s.m_speedFactor, 4.0);
    EXPECT_DOUBLE_EQ(m_s.m_ringMetres, 6.0);
    EXPECT_EQ(m_s.m_upperScreens[0], 7);
    EXPECT_EQ(m_s.m_lowerScreens[5], 17);
    EXPECT_EQ(m_s.m_cycleOn, 77);
}

TEST_F(ConfigRead, TruncatedFileKeepsWhatItDoesNotReach)
{
    ConfigFile::Read(std::string(kHeader) + "1\n" + kLine3 + "1 0 1 0 1 0 1 1 0 1 1 1 4", m_s);
    EXPECT_EQ(m_s.m_units, 3);
    EXPECT_EQ(m_s.m_lowerScreens[5], 1);
    EXPECT_EQ(m_s.m_cycleOn, 1);
    // The text stops inside "45"; a number ended by the end of the text still counts, so 4 is
    // stored.
    EXPECT_EQ(m_s.m_cycleSeconds, 4);
    EXPECT_DOUBLE_EQ(m_s.m_greenEnd, 77.0);
    EXPECT_STREQ(m_s.m_lastColourFile, "old");

    FillWithSentinels(m_s);
    ConfigFile::Read("", m_s);
    EXPECT_EQ(m_s.m_colourMode, 77);
    EXPECT_STREQ(m_s.m_lastRouteFile, "old");
}

// Both 2 and -1 must give true, so the switches test for non-zero rather than for 1.
TEST_F(ConfigRead, NonZeroOptionIsTrueAndHeaderIsIgnored)
{
    ConfigFile::Read("anything at all\n0\n2 -1 0\n", m_s);
    EXPECT_EQ(m_s.m_colourMode, 0);
    EXPECT_TRUE(m_s.m_economy);
    EXPECT_TRUE(m_s.m_performance);
    EXPECT_EQ(m_s.m_units, 0);
}

TEST(ConfigWrite, TwelveLinesTheLastWithoutLineEnd)
{
    CColourSet day;
    CColourSet night;
    CSettings s(day, night);
    std::strcpy(s.m_lastColourFile, "/home/u/day.clr");
    std::strcpy(s.m_lastRouteFile, "/home/u/r.rte");
    std::strcpy(s.m_configPath, "/home/u/Data/Dravona.conf");
    s.m_performance = true;
    platform::DateTime at;
    at.year = 2026;
    at.month = 4;
    at.day = 3;
    at.hour = 6;
    at.minute = 5;
    at.second = 9;
    // Unset paths keep their empty lines, or the route would be read back as another path. In the
    // stamp the hour is not padded, minute and second are, and the day comes before the month.
    EXPECT_EQ(ConfigFile::Write(s, at),
              "Kelmora GPS Dravona Configuration file.\n"
              "2\n"
              "0 1 1 2.236950 0.000621 1609.334000\n"
              "1 1 1 1 1 1 1 1 1 1 1 0 30 13.411117 22.351861 31.292606 44.703722 62.585211\n"
              "/home/u/day.clr\n"
              "\n"
              "\n"
              "\n"
              "\n"
              "/home/u/r.rte\n"
              "/home/u/Data/Dravona.conf\n"
              "6:05:09 03/04/2026");
}

TEST(ConfigWrite, WhatIsWrittenReadsBack)
{
    CColourSet day;
    CColourSet night;
    CSettings written(day, night);
    written.m_colourMode = 1;
    written.m_economy = true;
    written.SetUnits(3);
    written.m_upperScreens[2] = 0;
    written.m_lowerScreens[3] = 0;
    written.m_cycleOn = 1;
    written.m_cycleSeconds = 12;
    written.m_dialTop = 70.5;
    std::strcpy(written.m_lastTrakFile, "/x y/trip.trk");
    const std::string text = ConfigFile::Write(written, platform::DateTime{});

    CSettings read(day, night);
    FillWithSentinels(read);
    ConfigFile::Read(text, read);
    EXPECT_EQ(read.m_colourMode, 1);
    EXPECT_TRUE(read.m_economy);
    EXPECT_EQ(read.m_units, 3);
    // Six decimals cut the factor to 1.943844, about 5e-7 off, and float rounding adds a little
    // more; the tolerance covers both.
    EXPECT_NEAR(read.m_speedFactor, 1.9438444924406046, 1e-6);
    EXPECT_EQ(read.m_upperScreens[2], 0);
    EXPECT_EQ(read.m_lowerScreens[3], 0);
    EXPECT_EQ(read.m_cycleSeconds, 12);
    // 70.5 is exact in float, so it can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(read.m_dialTop, 70.5);
    EXPECT_NEAR(read.m_redStart, 44.703722, 1e-5);
    EXPECT_STREQ(read.m_lastTrakFile, "/x y/trip.trk");
    EXPECT_STREQ(read.m_lastColourFile, "old");
}

}  // namespace

// Paths that end in CRs come back whole after any number of saves and loads;
// one holding a line end is not written, and the paths after it keep their lines.
TEST(ConfigWrite, PathsSurviveEverySaveAndLoad)
{
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    // Final CRs are the hard case: in a CRLF file the CR belongs to the line end and is dropped,
    // yet here it belongs to the path and must stay.
    std::strcpy(settings.m_lastColourFile, "/a.clr\r");
    std::strcpy(settings.m_lastSetupFile, "/b.set\r\r");
    std::strcpy(settings.m_lastAlarmFile, "/line\nend.alm");
    std::strcpy(settings.m_lastWaypointFile, "/c\rd.wpt");
    std::strcpy(settings.m_lastTrakFile, "\r");
    std::strcpy(settings.m_lastRouteFile, "/e.rte");
    for (int round = 0; round < 3; ++round) {
        const std::string text = ConfigFile::Write(settings, platform::DateTime{});
        // A new object in each round, so a path that is not read shows as empty instead of keeping
        // the last round's text.
        CSettings read(day, night);
        std::string problems;
        ConfigFile::Read(text, read, &problems);
        // The path left out for its line end must not be reported as a problem when the text is
        // read.
        EXPECT_EQ(problems, "");
        EXPECT_STREQ(read.m_lastColourFile, "/a.clr\r") << round;
        EXPECT_STREQ(read.m_lastSetupFile, "/b.set\r\r") << round;
        EXPECT_STREQ(read.m_lastAlarmFile, "") << round;
        EXPECT_STREQ(read.m_lastWaypointFile, "/c\rd.wpt") << round;
        EXPECT_STREQ(read.m_lastTrakFile, "\r") << round;
        EXPECT_STREQ(read.m_lastRouteFile, "/e.rte") << round;
        // The next round saves what this one read, so a CR lost or gained in a single pass would
        // show by the following round.
        std::memcpy(settings.m_lastColourFile, read.m_lastColourFile, kPathChars);
        std::memcpy(settings.m_lastSetupFile, read.m_lastSetupFile, kPathChars);
        std::memcpy(settings.m_lastAlarmFile, read.m_lastAlarmFile, kPathChars);
        std::memcpy(settings.m_lastWaypointFile, read.m_lastWaypointFile, kPathChars);
        std::memcpy(settings.m_lastTrakFile, read.m_lastTrakFile, kPathChars);
        std::memcpy(settings.m_lastRouteFile, read.m_lastRouteFile, kPathChars);
    }
}
