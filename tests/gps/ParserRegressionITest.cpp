// The dump of each listed receiver log, with GPS alone and with every
// satellite system, compared line by line with the ones kept in expected/.
// Logs are dumped with bare LF line ends turned into CR LF, as
// tools/regen-expected.sh does (the parser reads both alike).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DumpRunner.h"
#include "LogText.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// A compiler cache may name this file relative to the build folder, where the
// compiler ran and the program is built; the tests run elsewhere.
fs::path SourceDir()
{
    const fs::path file(__FILE__);
    return file.is_absolute() ? file.parent_path() : fs::path(DRAVONA_BINARY).parent_path() / file.parent_path();
}

const fs::path kExpectedDir = SourceDir() / "expected";

std::vector<std::string> ListedLogs()
{
    std::vector<std::string> names;
    std::ifstream list(kExpectedDir / "LOGS");
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Empty when both agree, otherwise where and how they first differ.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    const std::size_t common = std::min(got.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (got[i] != expected[i])
            return "line " + std::to_string(i + 1) + " differs:\n  got      " + got[i] + "\n  expected " +
                   expected[i];
    }
    if (got.size() != expected.size())
        return "the dump has " + std::to_string(got.size()) + " lines, the expected file " +
               std::to_string(expected.size()) + "; the first missing one is line " +
               std::to_string(common + 1);
    return "";
}

TEST(ParserRegression, DumpsMatchTheExpectedFiles)
{
    const std::string dir = testsupport::NmeaDir();
    if (dir.empty()) {
        GTEST_SKIP() << "no receiver logs (DRAVONA_NMEA_DIR)";
    }
    const std::vector<std::string> names = ListedLogs();
    ASSERT_FALSE(names.empty()) << "no log listed in " << (kExpectedDir / "LOGS");
    testsupport::ScratchDir scratch;
    for (const std::string& name : names) {
        const std::string log = gpstest::ReadAll(dir + "/" + name);
        ASSERT_FALSE(log.empty()) << name << ": the log is missing or empty";
        const std::string input = scratch.File(name);
        ASSERT_TRUE(gpstest::WriteAll(input, gpstest::WithCrLf(log)));
        // GPS alone in NAME.jsonl, every satellite system in NAME.all.jsonl.
        for (const char* talkers : {"gps", "all"}) {
            SCOPED_TRACE(name + " --talkers " + talkers);
            const std::string suffix = std::string(talkers) == "gps" ? ".jsonl" : ".all.jsonl";
            const fs::path expectedFile = kExpectedDir / (name + suffix);
            ASSERT_TRUE(fs::is_regular_file(expectedFile)) << "missing " << expectedFile;
            const gpstest::DumpResult dump = gpstest::RunDump({"--talkers", talkers, input});
            ASSERT_EQ(dump.status, 0);
            const std::vector<std::string> expected = Lines(gpstest::ReadAll(expectedFile.string()));
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(FirstDifference(dump.lines, expected), "");
        }
    }
}

TEST(ParserRegression, ComparisonCatchesAShorterSide)
{
    const std::vector<std::string> a = {"x", "y"};
    const std::vector<std::string> b = {"x"};
    EXPECT_NE(FirstDifference(a, b), "");
    EXPECT_NE(FirstDifference(b, a), "");
    EXPECT_NE(FirstDifference({"x", "z"}, a), "");
    EXPECT_EQ(FirstDifference(a, a), "");
}

}  // namespace
