/*
 * Checks the waypoint list in memory: adding, updating, removing, walking through it, and cutting
 * texts to their limits. Waypoints are addressed by an index that starts at 0 and has no gaps, so
 * a removal moves the later ones down. Calls with an index outside the list, or an addition to a
 * full one, are refused through the return value and leave the content alone. The last tests run
 * one check over a table of names and abbreviations.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "navigation/WaypointList.h"

namespace {

std::string NameAt(const CWaypointList& list, int index)
{
    Waypoint w;
    return list.GetWaypoint(index, w) ? w.name : "<none>";
}

TEST(WaypointList, FiftyFitAndTheFiftyFirstIsRefused)
{
    CWaypointList list;
    // AddWaypoint returns the index it used, which is the count before the call.
    for (int i = 0; i < kMaxWaypoints; ++i)
        ASSERT_EQ(list.AddWaypoint(10.0 * i, 0.1, 0.2, "W" + std::to_string(i), "ab"), i);
    // A full list answers -1 to both ways of adding, and the waypoints already there stay.
    EXPECT_EQ(list.AddWaypoint(1.0, 0.1, 0.2, "one too many", "x"), -1);
    EXPECT_EQ(list.AddAutoWaypoint(0.1, 0.2), -1);
    EXPECT_EQ(list.Count(), kMaxWaypoints);
    EXPECT_EQ(NameAt(list, 49), "W49");
}

TEST(WaypointList, AutoWaypointIsNamedAfterTheIndexItReceives)
{
    CWaypointList list;
    // Seven waypoints take the indices 0 to 6, so the automatic one gets 7, and its abbreviation
    // pads the number to two digits: A07.
    for (int i = 0; i < 7; ++i)
        list.AddWaypoint(500.0, 0.1, 0.2, "Hand", "HND");
    ASSERT_EQ(list.AddAutoWaypoint(-0.5, 2.6), 7);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(7, w));
    EXPECT_STREQ(w.name, "Auto Waypoint 7");
    EXPECT_STREQ(w.abbrev, "A07");
    EXPECT_EQ(w.proximity, 0.0);
    EXPECT_EQ(w.lat, -0.5);
    EXPECT_EQ(w.lon, 2.6);

    // After a deletion the next one takes the freed index, so names repeat.
    ASSERT_TRUE(list.RemoveWaypoint(0));
    ASSERT_EQ(list.AddAutoWaypoint(0.0, 0.0), 7);
    // Removing index 0 moved the first automatic waypoint from 7 to 6, but its name stays as it
    // was given.
    EXPECT_EQ(NameAt(list, 6), "Auto Waypoint 7");
    EXPECT_EQ(NameAt(list, 7), "Auto Waypoint 7");
}

TEST(WaypointList, RemovingKeepsTheOthersInOrder)
{
    CWaypointList list;
    list.AddWaypoint(1.0, 0.1, 0.1, "A", "A");
    list.AddWaypoint(2.0, 0.2, 0.2, "B", "B");
    list.AddWaypoint(3.0, 0.3, 0.3, "C", "C");
    list.AddWaypoint(4.0, 0.4, 0.4, "D", "D");

    ASSERT_TRUE(list.RemoveWaypoint(0));
    // The indices have moved by now: B, C, D stand at 0, 1, 2, so index 1 is C.
    ASSERT_TRUE(list.RemoveWaypoint(1));  // C
    // Two waypoints are left, so index 2 equals the count and is already outside the list.
    EXPECT_FALSE(list.RemoveWaypoint(2));
    EXPECT_FALSE(list.RemoveWaypoint(-1));
    ASSERT_EQ(list.Count(), 2);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(0, w));
    EXPECT_STREQ(w.name, "B");
    EXPECT_EQ(w.proximity, 2.0);
    ASSERT_TRUE(list.GetWaypoint(1, w));
    EXPECT_STREQ(w.name, "D");
    EXPECT_EQ(w.lat, 0.4);
    EXPECT_FALSE(list.GetWaypoint(2, w));
}

TEST(WaypointList, UpdateReplacesEveryFieldOfExistingWaypointsOnly)
{
    CWaypointList list;
    list.AddWaypoint(1.0, 0.1, 0.1, "A", "A");
    list.AddWaypoint(2.0, 0.2, 0.2, "B", "B");
    // An index equal to the count is refused and does not append; the checks below would also
    // notice if A or B had been touched.
    EXPECT_FALSE(list.UpdateWaypoint(2, 9.0, 0.9, 0.9, "X", "X"));
    EXPECT_FALSE(list.UpdateWaypoint(-1, 9.0, 0.9, 0.9, "X", "X"));
    ASSERT_TRUE(list.UpdateWaypoint(1, 9.0, -0.9, 1.9, "Home", "HOME"));
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(1, w));
    EXPECT_EQ(w.proximity, 9.0);
    EXPECT_EQ(w.lat, -0.9);
    EXPECT_EQ(w.lon, 1.9);
    EXPECT_STREQ(w.name, "Home");
    EXPECT_STREQ(w.abbrev, "HOME");
    EXPECT_EQ(NameAt(list, 0), "A");
}

TEST(WaypointList, WalkVisitsEveryWaypointThenStops)
{
    CWaypointList list;
    Waypoint w;
    EXPECT_FALSE(list.FirstWaypoint(w));
    list.AddWaypoint(0.0, 0.0, 0.0, "A", "");
    list.AddWaypoint(0.0, 0.0, 0.0, "B", "");
    std::string seen;
    // NextWaypoint takes only the output, so the list itself remembers the position; FirstWaypoint
    // sets it back to the start.
    for (bool ok = list.FirstWaypoint(w); ok; ok = list.NextWaypoint(w))
        seen += w.name;
    EXPECT_EQ(seen, "AB");
    // At the end a further call keeps returning false and does not start over.
    EXPECT_FALSE(list.NextWaypoint(w));
    ASSERT_TRUE(list.FirstWaypoint(w));
    EXPECT_STREQ(w.name, "A");
}

// One row of the table: the texts handed in and what the list should hold afterwards.
struct CutCase {
    const char* label;
    std::string name;
    std::string abbrev;
    std::string expectedName;
    std::string expectedAbbrev;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.label;
}

class WaypointTexts : public testing::TestWithParam<CutCase> {};

TEST_P(WaypointTexts, AreCutToTheirLimitsInWholeCharacters)
{
    const CutCase& c = GetParam();
    CWaypointList list;
    // Texts that are too long are cut and do not make the addition fail, so the index is still 0.
    ASSERT_EQ(list.AddWaypoint(0.0, 0.0, 0.0, c.name, c.abbrev), 0);
    Waypoint w;
    ASSERT_TRUE(list.GetWaypoint(0, w));
    EXPECT_EQ(std::string(w.name), c.expectedName);
    EXPECT_EQ(std::string(w.abbrev), c.expectedAbbrev);
}

// Repeats whole strings, because a character may take several bytes, which std::string's fill
// constructor cannot do.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The limits are 50 and 5 characters, and at up to four bytes each that makes 200 and 20 bytes.
// Stray continuation bytes start no new character, so there the byte limit cuts: "a" + 199 and "b"
// + 19. 60 two-byte characters shrink to 50, which is 100 bytes. Line breaks become blanks because
// the file gives each text one line, and a break inside a name would shift the lines after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaypointTexts,
    testing::Values(
        CutCase{"Short", "Home", "HOME", "Home", "HOME"},
        CutCase{"ExactLimits", Repeat("n", 50), "abcde", Repeat("n", 50), "abcde"},
        CutCase{"TooLong", Repeat("n", 60), "abcdefgh", Repeat("n", 50), "abcde"},
        // Two bytes each in UTF-8: the limit counts characters, not bytes.
        CutCase{"AccentedTooLong", Repeat("\xC3\xA9", 60), Repeat("\xC3\xA9", 6),
                Repeat("\xC3\xA9", 50), Repeat("\xC3\xA9", 5)},
        CutCase{"FourByteCharacters", Repeat("\xF0\x9F\x9A\x97", 51), "",
                Repeat("\xF0\x9F\x9A\x97", 50), ""},
        // Stray continuation bytes must not let a "character" overrun the slot.
        CutCase{"BrokenUtf8", "a" + Repeat("\x80", 300), "b" + Repeat("\x80", 40),
                "a" + Repeat("\x80", 199), "b" + Repeat("\x80", 19)},
        CutCase{"LineBreaksBecomeBlanks", "Two\nLines\r", "A\nB", "Two Lines ", "A B"},
        CutCase{"Empty", "", "", "", ""}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.label; });

}  // namespace
