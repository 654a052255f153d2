/*
 * Checks how a waypoint list is saved to and loaded from its text file. Each waypoint takes three
 * lines: latitude, longitude and proximity, then the name, then the abbreviation. Some tests
 * compare the exact bytes that Save writes, others hand-write a file and look at the list after
 * Load. A load either replaces the whole list or fails and leaves it as it was, which is tested by
 * filling the list with known waypoints first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "navigation/WaypointList.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

// Binary mode keeps CR LF and zero bytes as given. The temporary stream closes at the end of the
// statement, so the file is complete before a test loads it.
void WriteRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file also reads as an empty text, so a test must check the result of Save before it
// compares the content.
std::string ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A list with a distinctive content, to see that a failed load keeps it.
void FillKnown(CWaypointList& list)
{
    list.AddWaypoint(25.0, 0.5, -1.5, "Kept", "KEPT");
    list.AddWaypoint(75.0, -0.25, 1.25, "Also kept", "ALSO");
}

// The count and the second waypoint are enough to notice a list that was cleared, extended or
// overwritten by a load.
void ExpectKnown(const CWaypointList& list)
{
    ASSERT_EQ(list.Count(), 2);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(1, w));
    EXPECT_STREQ(w.name, "Also kept");
    EXPECT_EQ(w.proximity, 75.0);
}

// m_path is built from m_dir, so the directory has to stay declared first.
class WaypointFile : public testing::Test {
protected:
    testsupport::ScratchDir m_dir;
    std::string m_path = m_dir.File("Dravona.wpt");
};

TEST_F(WaypointFile, IsWrittenInTheDocumentedShape)
{
    CWaypointList list;
    list.AddWaypoint(500.0, -0.591163, 2.639095, "Home", "HOME");
    list.AddWaypoint(0.0, 0.5, -0.25, "", "");
    ASSERT_TRUE(list.Save(m_path));
    // The file puts the proximity last, while AddWaypoint takes it first. Empty texts keep their
    // lines, so the second waypoint ends in three line breaks.
    EXPECT_EQ(ReadRaw(m_path),
              "-0.591163 2.639095 500.000000\nHome\nHOME\n"
              "0.500000 -0.250000 0.000000\n\n\n");
}

TEST_F(WaypointFile, EmptyListSavesAnEmptyFile)
{
    CWaypointList list;
    ASSERT_TRUE(list.Save(m_path));
    EXPECT_EQ(ReadRaw(m_path), "");
}

TEST_F(WaypointFile, RoundTripAtCapacityRestoresEveryField)
{
    CWaypointList saved;
    for (int i = 0; i < kMaxWaypoints; ++i) {
        // Over 50 waypoints the latitude runs from -1.5 to about 1.5 and the longitude from 3.1 to
        // about -2.95, so both signs are covered.
        const double lat = -1.5 + 0.0612345678 * i;
        const double lon = 3.1 - 0.1234567891 * i;
        // Empty texts and leading or trailing blanks must come back as well.
        std::string name = i % 7 == 0 ? "" : "  Point " + std::to_string(i) + " ";
        // Sevens and fives leave the texts empty at different indices, and both together at 0 and
        // 35. The longest abbreviation here, " P49", stays within the limit of five.
        std::string abbrev = i % 5 == 0 ? "" : " P" + std::to_string(i);
        ASSERT_EQ(saved.AddWaypoint(12.345678 * i, lat, lon, name, abbrev), i);
    }
    ASSERT_TRUE(saved.Save(m_path));

    CWaypointList loaded;
    // The list is not empty before the load; a count of exactly kMaxWaypoints shows that Load
    // replaces and does not append.
    FillKnown(loaded);
    ASSERT_TRUE(loaded.Load(m_path));
    ASSERT_EQ(loaded.Count(), kMaxWaypoints);
    for (int i = 0; i < kMaxWaypoints; ++i) {
        Waypoint a;
        Waypoint b;
        ASSERT_TRUE(saved.GetWaypoint(i, a));
        ASSERT_TRUE(loaded.GetWaypoint(i, b));
        // Six decimals written, read back as 32-bit floats: about seven
        // significant digits.
        EXPECT_NEAR(b.lat, a.lat, 1e-6) << i;
        EXPECT_NEAR(b.lon, a.lon, 1e-6) << i;
        // The proximities reach about 605, where neighbouring floats lie 0.00006 apart, so the
        // tolerance has to be wider than for the angles.
        EXPECT_NEAR(b.proximity, a.proximity, 1e-4) << i;
        EXPECT_STREQ(b.name, a.name) << i;
        EXPECT_STREQ(b.abbrev, a.abbrev) << i;
    }
}

TEST_F(WaypointFile, ReadsCrLfAndTheWaypointsOfAFile)
{
    // Combines what a hand-edited file may hold: a UTF-8 byte order mark, CR LF, an empty line
    // between waypoints, extra blanks, a plus sign, and a last line without a line break.
    WriteRaw(m_path,
             "\xEF\xBB\xBF-0.591163 2.639095 500.000000\r\nHome\r\nHOME\r\n"
             "\r\n  0.1 +0.2   3\r\nSecond\r\nS2");
    CWaypointList list;
    ASSERT_TRUE(list.Load(m_path));
    ASSERT_EQ(list.Count(), 2);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(0, w));
    EXPECT_NEAR(w.lat, -0.591163, 1e-7);
    // Floats between 2 and 4 lie about 2.4e-7 apart, so rounding alone can cost 1.2e-7; the
    // latitude, below 1, gets by with a tighter limit.
    EXPECT_NEAR(w.lon, 2.639095, 2e-7);
    EXPECT_EQ(w.proximity, 500.0);
    EXPECT_STREQ(w.name, "Home");
    EXPECT_STREQ(w.abbrev, "HOME");
    ASSERT_TRUE(list.GetWaypoint(1, w));
    EXPECT_NEAR(w.lon, 0.2, 1e-7);
    EXPECT_STREQ(w.name, "Second");
    EXPECT_STREQ(w.abbrev, "S2");
}

TEST_F(WaypointFile, WaypointsBeyondTheFiftiethAreDropped)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "0.1 0.2 0.0\nW" + std::to_string(i) + "\nW\n";
    WriteRaw(m_path, text);
    CWaypointList list;
    // Too many waypoints are no error: the load succeeds and keeps the first 50, W0 to W49.
    ASSERT_TRUE(list.Load(m_path));
    ASSERT_EQ(list.Count(), kMaxWaypoints);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(49, w));
    EXPECT_STREQ(w.name, "W49");
}

TEST_F(WaypointFile, LongTextsInAFileAreCut)
{
    // 300 characters are cut to 50 and 30 to 5; a text that is too long does not fail the load.
    WriteRaw(m_path, "0.1 0.2 0.0\n" + std::string(300, 'n') + "\n" + std::string(30, 'a') + "\n");
    CWaypointList list;
    ASSERT_TRUE(list.Load(m_path));
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(0, w));
    EXPECT_EQ(std::string(w.name), std::string(50, 'n'));
    EXPECT_EQ(std::string(w.abbrev), "aaaaa");
}

TEST_F(WaypointFile, AnEmptyFileGivesAnEmptyList)
{
    // Blanks and line breaks alone count as an empty file, which is a valid one: the load succeeds
    // and clears the list.
    WriteRaw(m_path, " \r\n\n");
    CWaypointList list;
    FillKnown(list);
    ASSERT_TRUE(list.Load(m_path));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(WaypointFile, MissingFileOrFolderFails)
{
    CWaypointList list;
    FillKnown(list);
    EXPECT_FALSE(list.Load(m_dir.File("absent.wpt")));
    ExpectKnown(list);
    // Save does not create missing folders.
    EXPECT_FALSE(list.Save(m_dir.File("no/such/folder.wpt")));
}

TEST_F(WaypointFile, NumbersAreWrittenWithAPointInAnyLocale)
{
    // The windows run in the user's locale, which may use a decimal comma.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // setlocale returns null and changes nothing when the locale is not installed, so there would
    // be nothing to test.
    if (german == nullptr)
        GTEST_SKIP() << "no German locale installed";
    CWaypointList list;
    list.AddWaypoint(1.5, 0.25, -0.75, "Komma", "K");
    const bool saved = list.Save(m_path);
    // The locale belongs to the whole process. It is put back before the assertion, because a
    // failing ASSERT leaves the function and later tests would run with the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadRaw(m_path), "0.250000 -0.750000 1.500000\nKomma\nK\n");
}

// The text is a std::string because one case contains a zero byte.
struct BadCase {
    const char* label;
    std::string text;
};

// GoogleTest finds this by argument lookup and prints the label in place of the raw text.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.label;
}

class MalformedWaypointFile : public WaypointFile, public testing::WithParamInterface<BadCase> {};

TEST_P(MalformedWaypointFile, FailsAndKeepsTheListAsItWas)
{
    // Where a good waypoint comes before the bad one, the load must not take it over either:
    // nothing reaches the list until the whole file has been read.
    WriteRaw(m_path, GetParam().text);
    CWaypointList list;
    FillKnown(list);
    EXPECT_FALSE(list.Load(m_path));
    ExpectKnown(list);
}

// Placed in front of a faulty waypoint, so that the error turns up after one has already been read
// well.
const std::string kGood = "0.1 0.2 3.0\nGood\nG\n";

// The labels become part of the test names, so they must be unique and consist of letters and
// digits. 1e50 is a valid double but exceeds the largest float, about 3.4e38. The binary case
// passes its length of 5, since the zero byte would otherwise end the text after two bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWaypointFile,
    testing::Values(BadCase{"Words", "hello world\nHome\nH\n"},
                    BadCase{"TwoNumbers", kGood + "0.1 0.2\nHome\nH\n"},
                    BadCase{"EndsInsideNumbers", kGood + "0.1 0.2"},
                    BadCase{"NoNameLine", kGood + "0.1 0.2 3.0\n"},
                    BadCase{"NoAbbreviationLine", kGood + "0.1 0.2 3.0\nHome\n"},
                    BadCase{"FourNumbers", "0.1 0.2 3.0 4.0\nHome\nH\n"},
                    BadCase{"CommaDecimals", "0,1 0,2 3,0\nHome\nH\n"},
                    BadCase{"NumberWithTail", "0.1 0.2x 3.0\nHome\nH\n"},
                    BadCase{"NotANumber", "nan 0.2 3.0\nHome\nH\n"},
                    BadCase{"Infinite", "0.1 inf 3.0\nHome\nH\n"},
                    BadCase{"TooLargeForAFloat", "0.1 0.2 1e50\nHome\nH\n"},
                    BadCase{"Binary", std::string("\x01\x02\x00\xff\x10", 5)}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.label; });

// Unlike Load, LoadWaypointsFile reports a failure to the user itself, through the interface
// passed in.
TEST_F(WaypointFile, StartUpLoadReportsAFileThatCannotBeRead)
{
    testsupport::ScriptedUi ui;
    CWaypointList list;
    list.LoadWaypointsFile(ui, m_dir.File("absent.wpt"));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
    EXPECT_EQ(ui.Messages()[0].text, "Unable to Load Waypoints");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(list.Count(), 0);

    // Forgets the first message, so the checks below count new ones only.
    ui.Clear();
    list.LoadWaypointsFile(ui, "");
    EXPECT_TRUE(ui.Messages().empty());

    WriteRaw(m_path, kGood);
    list.LoadWaypointsFile(ui, m_path);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
