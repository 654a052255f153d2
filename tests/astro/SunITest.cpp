/*
 * Runs the built program's sun command through the shell and checks what a caller gets: exit
 * status, standard output and standard error. The two streams go to separate scratch files, so a
 * test can demand that one of them stays empty. Good arguments must give a single JSON object with
 * UT times, bad ones the usage text and status 2.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <ostream>
#include <string>

#include "support/TestPaths.h"

namespace {

struct Outcome {
    // Stays -1 when the command did not exit normally, for example when a signal ended it.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Arguments are single-quoted for the shell; none of ours holds a quote.
Outcome Sun(const std::string& arguments)
{
    // Must live until both files have been read, so the texts are copied into the result before it
    // goes out of scope.
    testsupport::ScratchDir dir;
    const std::string command = std::string("'") + DRAVONA_BINARY + "' sun " + arguments + " >'" +
                                dir.File("out") + "' 2>'" + dir.File("err") + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir.File("out"));
    run.err = ReadAll(dir.File("err"));
    return run;
}

const std::string kLondon = "--date 21/06/06 --time 12:00:00 --lat '51 30.0000N' --lon '000 07.2000W'";

TEST(SunCommand, PrintsOneJsonObjectForSunAndMoon)
{
    const Outcome run = Sun(kLondon);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // Each number takes three capture groups, so a body has 3 x 3 + 2 = 11. The sun's elevation is
    // group 1 and its rise and set are 10 and 11; the moon's are 12, 21 and 22. Adding a group
    // here shifts all those indexes.
    const std::string number = "(-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?)";
    const std::string body = "\\{\"elevation\":" + number + ",\"azimuth\":" + number +
                             ",\"hour_angle\":" + number +
                             ",\"rise\":\"([0-9]{2}:[0-9]{2}:00)\",\"set\":\"([0-9]{2}:[0-9]{2}:00)\"\\}";
    const std::regex shape("\\{\"sun\":" + body + ",\"moon\":" + body + "\\}\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.out, m, shape)) << run.out;
    // In radians: about 62 degrees, the height of the midsummer noon sun over London.
    EXPECT_NEAR(std::stod(m[1]), 1.081, 0.003);  // sun elevation
    EXPECT_EQ(m[10], "03:50:00");
    EXPECT_EQ(m[11], "20:14:00");
    EXPECT_GT(std::stod(m[12]), 0.0);  // the moon is up
    // Hours run past 24 for an event on the next UT day, so this is 00:59 on 22/06.
    EXPECT_EQ(m[21], "24:59:00");
    EXPECT_EQ(m[22], "16:04:00");
}

TEST(SunCommand, EastLongitudeKeepsItsHemisphere)
{
    const Outcome run = Sun("--date 15/10/24 --time 12:00:00 --lat '33 52.3000S' --lon '151 12.6000E'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The rise is later than the set because both are UT: eleven hours on, they are 06:18 and
    // 19:05 in Sydney. Read as west, the longitude would give quite different times.
    EXPECT_NE(run.out.find("\"rise\":\"19:18:00\",\"set\":\"08:05:00\""), std::string::npos) << run.out;
}

struct BadCase {
    const char* name;
    const char* arguments;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunCommandRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SunCommandRefuses, WithUsageAndStatus2)
{
    const Outcome run = Sun(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("Usage: dravona sun"), std::string::npos) << run.err;
}

// Each row spoils a good command in one way, so a refusal points to that one fault. The latitude
// in bad_hemisphere ends in E, which only a longitude may have.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SunCommandRefuses,
    ::testing::Values(
        BadCase{"missing_longitude", "--date 21/06/06 --time 12:00:00 --lat '51 30.0000N'"},
        BadCase{"unknown_option", "--date 21/06/06 --time 12:00:00 --lat '51 30.0000N' --lon "
                                  "'000 07.2000W' --zone 1"},
        BadCase{"value_missing_at_the_end", "--date 21/06/06 --time 12:00:00 --lat '51 30.0000N' --lon"},
        BadCase{"bad_hemisphere", "--date 21/06/06 --time 12:00:00 --lat '51 30.0000E' --lon "
                                  "'000 07.2000W'"},
        BadCase{"bad_date", "--date 2006-06-21 --time 12:00:00 --lat '51 30.0000N' --lon "
                            "'000 07.2000W'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Help that was asked for goes to standard output with status 0, whereas a refusal prints its
// usage to standard error.
TEST(SunCommand, HelpPrintsUsage)
{
    const Outcome run = Sun("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: dravona sun"), std::string::npos) << run.out;
}

}  // namespace
