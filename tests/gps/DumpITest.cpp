// The dump command on a small log of its own: the JSON lines, the read sizes,
// standard input, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DumpRunner.h"
#include "LogText.h"
#include "support/TestPaths.h"

namespace {

using gpstest::RunDump;

const char kLog[] =
    "$GPRMC,123520,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W*60\r\n"
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPGSV,1,1,02,07,40,083,120,09,12,300,35*4F\r\n"
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n"
    "GPGGA,1*00\r\n"
    "$GPRMC,123521,V,,,,,,,230394,,*XX\r\n";

class DumpFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gpstest::WriteAll(m_log, kLog)); }
    testsupport::ScratchDir m_scratch;
    std::string m_log = m_scratch.File("drive.nmea");
};

TEST_F(DumpFixture, PrintsEachEventWithTheStore)
{
    const gpstest::DumpResult r = RunDump({m_log});
    ASSERT_EQ(r.status, 0);
    const std::string noSats = "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],"
                               "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]";
    const std::string twoSats = "[7,40,83,101],[9,12,300,35],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],"
                                "[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]";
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
        R"({"event":"GGA","time":"12:35:19","date":"23/03/94","lat":"48 07.0380N","lon":"011 31.0000E",)"
        R"("utc":123520,"speed_knots":22.3999996,"course":84.4000015,"altitude":545.400024,"fix":true,)"
        R"("sats_in_view":2,"sats":[)" + twoSats + R"(],"bad_messages":0,"bad_checksums":1})",
        R"({"event":"RMC","time":"12:35:21","date":"23/03/94","lat":"           ","lon":"            ",)"
        R"("utc":123521,"speed_knots":22.3999996,"course":84.4000015,"altitude":545.400024,"fix":false,)"
        R"("sats_in_view":2,"sats":[)" + twoSats + R"(],"bad_messages":1,"bad_checksums":2})",
        R"({"event":"END","bad_messages":1,"bad_checksums":2})",
    };
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.lines[i], expected[i]) << "line " << i + 1;
}

TEST_F(DumpFixture, ReadSizeAndStandardInputGiveTheSameLines)
{
    const gpstest::DumpResult whole = RunDump({m_log});
    ASSERT_EQ(whole.status, 0);
    for (const char* chunk : {"1", "7", "82"}) {
        const gpstest::DumpResult r = RunDump({"--chunk", chunk, m_log});
        EXPECT_EQ(r.status, 0) << chunk;
        EXPECT_EQ(r.lines, whole.lines) << chunk;
    }
    const gpstest::DumpResult piped = RunDump({"-"}, m_log);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.lines, whole.lines);
}

TEST_F(DumpFixture, Refusals)
{
    EXPECT_EQ(RunDump({m_scratch.File("missing.nmea")}).status, 2);
    EXPECT_TRUE(RunDump({m_scratch.File("missing.nmea")}).lines.empty());
    EXPECT_EQ(RunDump({m_scratch.Path()}).status, 2) << "a folder cannot be read as a log";
    for (const char* chunk : {"0", "83", "-1", "x", "8x", ""})
        EXPECT_EQ(RunDump({"--chunk", chunk, m_log}).status, 2) << "--chunk " << chunk;
    EXPECT_EQ(RunDump({"--chunk"}).status, 2);
    EXPECT_EQ(RunDump({}).status, 2);
    EXPECT_EQ(RunDump({m_log, m_log}).status, 2);
    const gpstest::DumpResult help = RunDump({"--help"});
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines[0].rfind("Usage: dravona dump", 0), 0u);
}

}  // namespace
