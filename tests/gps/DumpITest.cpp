// The dump command on a small log of its own: the JSON lines, the read sizes,
// standard input, the choice of satellite systems, and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DumpRunner.h"
#include "LogText.h"
#include "support/TestPaths.h"

namespace {

using gpstest::RunDump;

// The first three lines give the three events; the last three add nothing but counts to the END
// line. The fourth repeats the GGA body under *48 where *47 is right, so it must fail its
// checksum. RMC says 123520 and GGA 123519 on purpose: the difference shows which printed field
// follows which sentence.
const char kLog[] =
    "$GPRMC,123520,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W*60\r\n"
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPGSV,1,1,02,07,40,083,120,09,12,300,35*4F\r\n"
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n"
    "GPGGA,1*00\r\n"
    "$GPRMC,123521,V,,,,,,,230394,,*XX\r\n";

class DumpFixture : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a log
    // that was not written.
    void SetUp() override { ASSERT_TRUE(gpstest::WriteAll(m_log, kLog)); }
    // Must stay declared before m_log, whose initializer calls it; members are built in the order
    // of declaration.
    testsupport::ScratchDir m_scratch;
    std::string m_log = m_scratch.File("drive.nmea");
};

// Compares whole lines, so a changed field order, number format or slot count fails here.
TEST_F(DumpFixture, PrintsEachEventWithTheStore)
{
    const gpstest::DumpResult r = RunDump({"--talkers", "gps", m_log});
    ASSERT_EQ(r.status, 0);
    // The table is printed with all twelve slots, the empty ones as zeros.
    const std::string noSats = "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],"
                               "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]";
    // Satellite 7 has 120 as its last number in the log and is expected as 101; the other values
    // come through as sent, without leading zeros.
    const std::string twoSats = "[7,40,83,101],[9,12,300,35],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],"
                                "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]";
    // The lines show the store building up: altitude is 0 until GGA brings 545.4, and GSV repeats
    // the position it did not carry. "time" moves to 12:35:19 with GGA while "utc" stays at the
    // RMC's 123520. The fractions are single precision values with nine significant digits, so
    // 22.4 prints as 22.3999996. The spoilt sentences stand after the events, so their counts show
    // only in END.
    const std::vector<std::string> expected = {
        R"({"event":"RMC","time":"12:35:20","date":"23/03/94","lat":"48 07.0380N","lon":"011 31.0000E",)"
        R"("utc":123520,"speed_knots":22.3999996,"course":84.4000015,"altitude":0,"fix":true,)"
        R"("sats_in_view":0,"sats":[)" + noSats + R"(],"bad_messages":0,"bad_checksums":0})",
        R"({"event":"GGA","time":"12:35:19","date":"23/03/94","lat":"48 07.0380N","lon":"011 31.0000E",)"
        R"("utc":123520,"speed_knots":22.3999996,"course":84.4000015,"altitude":545.400024,"fix":true,)"
        R"("sats_in_view":0,"sats":[)" + noSats + R"(],"bad_messages":0,"bad_checksums":0})",
        R"({"event":"GSV","time":"12:35:19","date":"23/03/94","lat":"48 07.0380N","lon":"011 31.0000E",)"
        R"("utc":123520,"speed_knots":22.3999996,"course":84.4000015,"altitude":545.400024,"fix":true,)"
        R"("sats_in_view":2,"sats":[)" + twoSats + R"(],"bad_messages":0,"bad_checksums":0})",
        R"({"event":"END","bad_messages":1,"bad_checksums":2})",
    };
    // Fatal, because the loop below indexes r.lines by the length of expected.
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.lines[i], expected[i]) << "line " << i + 1;
}

// No --talkers here: every run takes the same default, and only equality with the first run
// matters.
TEST_F(DumpFixture, ReadSizeAndStandardInputGiveTheSameLines)
{
    const gpstest::DumpResult whole = RunDump({m_log});
    ASSERT_EQ(whole.status, 0);
    // 82 is the largest size accepted, 83 being refused below. With 1 and 7 the sentences arrive
    // in pieces and must be joined across reads.
    for (const char* chunk : {"1", "7", "82"}) {
        const gpstest::DumpResult r = RunDump({"--chunk", chunk, m_log});
        EXPECT_EQ(r.status, 0) << chunk;
        EXPECT_EQ(r.lines, whole.lines) << chunk;
    }
    const gpstest::DumpResult piped = RunDump({"-"}, m_log);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.lines, whole.lines);
}

// A GN receiver: with every system its fix and both systems' satellites, with
// GPS alone only the GP satellites; without the option the registry decides.
TEST_F(DumpFixture, TalkersFollowTheOptionElseTheRegistry)
{
    const std::string log = m_scratch.File("gn.nmea");
    ASSERT_TRUE(gpstest::WriteAll(log,
                                  "$GNRMC,223745.00,A,3806.62964,N,12237.61382,W,0.040,,110720,,,D,V*0E\n"
                                  "$GPGSV,1,1,01,05,01,047,20,1*50\n"
                                  "$GLGSV,1,1,01,66,09,027,31,1*47\n"));
    // In view is the sum of both groups, 1 + 1. With every system on, a slot has a fifth element
    // for its system, "-" when empty, and "sats_in_table" appears; the GPS form has neither.
    const std::string sats = R"("sats_in_view":2,"sats_in_table":2,"sats":[[5,1,47,20,"G"],[66,9,27,31,"R"],)"
                             R"([0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"],)"
                             R"([0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"],[0,0,0,0,"-"]])";
    const gpstest::DumpResult all = RunDump({"--talkers", "all", log});
    ASSERT_EQ(all.status, 0);
    ASSERT_EQ(all.lines.size(), 4u) << "RMC, two GSV groups, END";
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(all.lines[0].rfind(R"({"event":"RMC","time":"22:37:45","date":"11/07/20","lat":"38 06.6296N")", 0), 0u);
    EXPECT_NE(all.lines[2].find(sats), std::string::npos) << all.lines[2];
    const gpstest::DumpResult gps = RunDump({"--talkers", "gps", log});
    ASSERT_EQ(gps.status, 0);
    // The GN RMC gives no event under GPS alone, which leaves the GP group's line and END.
    ASSERT_EQ(gps.lines.size(), 2u) << "the GP satellites, END";
    EXPECT_NE(gps.lines[0].find(R"("sats_in_view":1,"sats":[[5,1,47,20],[0,0,0,0],)"), std::string::npos);

    // Only a path so far: the first run below finds no file there, the next two find the one
    // written in between.
    const std::string registry = m_scratch.File("registry");
    const char* before = std::getenv("DRAVONA_REGISTRY");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = before != nullptr ? before : "";
    // The dump runs as a child process and inherits this variable.
    ASSERT_EQ(::setenv("DRAVONA_REGISTRY", registry.c_str(), 1), 0);
    const gpstest::DumpResult unset = RunDump({log});
    // The stored value is "GPS" in capitals, a spelling the command line refuses.
    ASSERT_TRUE(gpstest::WriteAll(registry, "key\tuser\tSoftware\\Kelmora\\Dravona\ntext\tTalkers\tGPS\n"));
    const gpstest::DumpResult fromRegistry = RunDump({log});
    const gpstest::DumpResult overridden = RunDump({"--talkers", "all", log});
    // A variable that was not set is removed again rather than left as an empty one.
    if (before != nullptr)
        ::setenv("DRAVONA_REGISTRY", saved.c_str(), 1);
    else
        ::unsetenv("DRAVONA_REGISTRY");
    EXPECT_EQ(unset.lines, all.lines) << "every system unless the registry says otherwise";
    EXPECT_EQ(fromRegistry.lines, gps.lines);
    EXPECT_EQ(overridden.lines, all.lines);
}

TEST_F(DumpFixture, Refusals)
{
    EXPECT_EQ(RunDump({m_scratch.File("missing.nmea")}).status, 2);
    EXPECT_TRUE(RunDump({m_scratch.File("missing.nmea")}).lines.empty());
    EXPECT_EQ(RunDump({m_scratch.Path()}).status, 2) << "a folder cannot be read as a log";
    // 0 and 83 lie just outside the range of 1 to 82; "8x" shows that a leading digit is not
    // enough. The empty string reaches the program as an argument of its own because RunDump
    // quotes it.
    for (const char* chunk : {"0", "83", "-1", "x", "8x", ""})
        EXPECT_EQ(RunDump({"--chunk", chunk, m_log}).status, 2) << "--chunk " << chunk;
    EXPECT_EQ(RunDump({"--chunk"}).status, 2);
    for (const char* talkers : {"GPS", "gn", ""})
        EXPECT_EQ(RunDump({"--talkers", talkers, m_log}).status, 2) << "--talkers " << talkers;
    // An option without its value is refused even when a log was already named.
    EXPECT_EQ(RunDump({m_log, "--talkers"}).status, 2);
    EXPECT_EQ(RunDump({}).status, 2);
    EXPECT_EQ(RunDump({m_log, m_log}).status, 2);
    // RunDump drops standard error, so the usage text must come on standard output to be seen
    // here.
    const gpstest::DumpResult help = RunDump({"--help"});
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines[0].rfind("Usage: dravona dump", 0), 0u);
}

}  // namespace
