/*
 * Checks the text format of a saved trak and how the store behaves when it reads one back. A file
 * holds one point a line, newest first; loading puts the first line in the last slot and works
 * down towards slot 0. The tests either save a store and load the result into a second one, or
 * write the text by hand to reach cases that Save does not produce, such as malformed fields.
 * Points are then compared by walking from First through Older, or by slot with GetAt.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "navigation/TrakStore.h"
#include "navigation/TrakTestFixes.h"
#include "support/TestPaths.h"

namespace {

using namespace std::string_literals;
using traktest::AddFixAt;

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps "\r\n" and NUL bytes as given, and the temporary stream closes the file before
// the function returns.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// First gives the newest point and Older steps back one at a time until it reports that nothing is
// left.
int CountPoints(CTrakStore& store)
{
    int n = 0;
    TrakPoint p;
    for (bool more = store.First(p); more; more = store.Older(p, 1))
        ++n;
    return n;
}

// "time date lat lon speed course altitude" for fix i.
std::string Line(int i, const char* date = "23/03/94")
{
    // Time and latitude share their digits: Line(1) starts "100001.0000 23/03/94 0.100001", so
    // consecutive lines lie one microradian apart. The six digits hold as long as i stays below
    // 900000.
    std::ostringstream s;
    s << (100000 + i) << ".0000 " << date << " 0." << (100000 + i) << " -0.2 1.5 90.0 500000.000000\n";
    return s.str();
}

class TrakFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_dir.File(name); }
    testsupport::ScratchDir m_dir;
    std::unique_ptr<CTrakStore> m_store = std::make_unique<CTrakStore>();
};

// The fix of the RMC sentence 123519 4807.038 N 01131.000 E 22.4 knots 84.4
// degrees with a GGA altitude of 545.4 m, as the GPS store hands it over.
TEST_F(TrakFile, WritesTheDocumentedLine)
{
    // The values pass through float first, and that shows in the file: 545.4f is written as
    // 545.400024 and 84.4f as 84.400002. The speed is 22.4 knots in metres a second, and the
    // angles are in radians.
    m_store->AddFix(static_cast<double>(123519.0f), "23/03/94", "48 07.0380N", "011 31.0000E",
                    static_cast<double>(22.4f) * 1852.0 / 3600.0, static_cast<double>(84.4f));
    m_store->SetAltitude(static_cast<double>(123519.0f), static_cast<double>(545.4f));
    ASSERT_TRUE(m_store->Save(Path("one.trk")));
    EXPECT_EQ(ReadAll(Path("one.trk")),
              "123519.0000 23/03/94 0.839805 0.201004 11.523555 84.400002 545.400024\n");
}

TEST_F(TrakFile, AnEmptyTrakFailsWithoutTouchingTheFile)
{
    EXPECT_FALSE(m_store->Save(Path("empty.trk")));
    EXPECT_FALSE(std::ifstream(Path("empty.trk")).good()) << "no file is made";

    // A Save that opened the file before checking for points would cut this one to nothing.
    std::ofstream(Path("kept.trk"), std::ios::binary) << "123519.0000 23/03/94 0.8 0.2 11.5 84.4 545.4\n";
    const std::string before = ReadAll(Path("kept.trk"));
    EXPECT_FALSE(m_store->Save(Path("kept.trk")));
    EXPECT_EQ(ReadAll(Path("kept.trk")), before);
}

TEST_F(TrakFile, UnwritablePathFails)
{
    // With a point in the store, the failure can only come from the path.
    AddFixAt(*m_store, 1.0, 48.0, 11.0);
    EXPECT_FALSE(m_store->Save(Path("no-such-folder/x.trk")));
}

TEST_F(TrakFile, SaveThenLoadKeepsPointsAndOrder)
{
    AddFixAt(*m_store, 100.0, 48.5, 11.25, 3.25, 10.5);
    m_store->SetAltitude(100.0, 512.5);
    AddFixAt(*m_store, 101.0, -33.75, 151.5, 0.0, 359.0);
    AddFixAt(*m_store, 102.5, 0.5, -0.25, 30.0, 180.0, "01/01/00");
    ASSERT_TRUE(m_store->Save(Path("trip.trk")));

    CTrakStore loaded;
    ASSERT_TRUE(loaded.Load(Path("trip.trk")));
    TrakPoint want;
    TrakPoint got;
    ASSERT_TRUE(m_store->First(want));
    ASSERT_TRUE(loaded.GetAt(kTrakSlots - 1, got)) << "the newest point goes to the last slot";
    ASSERT_TRUE(loaded.First(got));
    int n = 0;
    do {
        ++n;
        // Time is written with four decimals and the other numbers with six, so each tolerance is
        // half a unit of the last digit written.
        EXPECT_NEAR(got.time, want.time, 5e-5);
        EXPECT_STREQ(got.date, want.date);
        EXPECT_NEAR(got.lat, want.lat, 5e-7);
        EXPECT_NEAR(got.lon, want.lon, 5e-7);
        EXPECT_NEAR(got.speed, want.speed, 5e-7);
        EXPECT_NEAR(got.course, want.course, 5e-7);
        EXPECT_NEAR(got.altitude, want.altitude, 5e-7);
    } while (m_store->Older(want, 1) && loaded.Older(got, 1));
    // The loop stops at the shorter trak, so a missing point shows in this count. An extra one
    // shows in the next check, because the loaded trak is not stepped once the original has run
    // out.
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(loaded.Older(got, 1));
    // The failed step leaves the last point read in place, which is the oldest, the fix at time
    // 100.
    EXPECT_EQ(got.altitude, 512.5);
    EXPECT_EQ(got.date, std::string("23/03/94"));
}

TEST_F(TrakFile, SaveOfAFullRingThenLoadGivesItBack)
{
    // Seven fixes more than the ring holds: times 1 to 7 are overwritten and 8 becomes the oldest.
    for (int i = 1; i <= kTrakSlots + 7; ++i)
        traktest::AddNumberedFix(*m_store, i);
    ASSERT_TRUE(m_store->Save(Path("full.trk")));
    CTrakStore loaded;
    ASSERT_TRUE(loaded.Load(Path("full.trk")));
    TrakPoint p;
    ASSERT_TRUE(loaded.GetAt(0, p));
    EXPECT_EQ(p.time, 8.0) << "the oldest point kept by the ring";
    ASSERT_TRUE(loaded.GetNewest(p));
    EXPECT_EQ(p.time, kTrakSlots + 7.0);
}

TEST_F(TrakFile, LongFileLoadsItsFirstFiveThousandLines)
{
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += Line(i);
    WriteAll(Path("long.trk"), text);
    ASSERT_TRUE(m_store->Load(Path("long.trk")));
    EXPECT_EQ(CountPoints(*m_store), kTrakSlots);
    TrakPoint p;
    ASSERT_TRUE(m_store->GetAt(kTrakSlots - 1, p));
    EXPECT_EQ(p.time, 100000.0);
    ASSERT_TRUE(m_store->GetAt(0, p));
    EXPECT_EQ(p.time, 100000.0 + kTrakSlots - 1);
}

TEST_F(TrakFile, CrLfReadsLikeLf)
{
    // The altitude ends the line, so it is the field that a stray carriage return would spoil.
    WriteAll(Path("crlf.trk"), "1.0000 01/02/03 0.5 0.25 1.0 2.0 3.5\r\n2.0000 04/05/06 0.6 0.35 1.0 2.0 -4.5\r\n");
    ASSERT_TRUE(m_store->Load(Path("crlf.trk")));
    TrakPoint p;
    ASSERT_TRUE(m_store->First(p));
    EXPECT_STREQ(p.date, "01/02/03");
    EXPECT_EQ(p.altitude, 3.5);
    ASSERT_TRUE(m_store->Older(p, 1));
    EXPECT_EQ(p.altitude, -4.5);
    EXPECT_FALSE(m_store->Older(p, 1));
}

TEST_F(TrakFile, OverlongDateIsCutAndTheLineKept)
{
    WriteAll(Path("date.trk"), "1.0 0123456789ABCDEFGHIJ0123456789 0.5 0.25 1.0 2.0 3.0\n" + Line(1));
    ASSERT_TRUE(m_store->Load(Path("date.trk")));
    TrakPoint p;
    ASSERT_TRUE(m_store->First(p));
    // Eleven characters are kept. The rest of the date is skipped, or it would be read as the
    // latitude.
    EXPECT_STREQ(p.date, "0123456789A");
    EXPECT_EQ(p.lat, 0.5);
    EXPECT_EQ(p.altitude, 3.0);
    ASSERT_TRUE(m_store->Older(p, 1));
    EXPECT_EQ(p.time, 100001.0);
}

TEST_F(TrakFile, MissingDateIsWrittenAsOneToken)
{
    AddFixAt(*m_store, 1.0, 48.0, 11.0, 0.0, 0.0, "");
    // The blanks would split this date into several fields on reading, so each is written as a
    // dash; an empty date becomes a single dash.
    AddFixAt(*m_store, 2.0, 48.0, 11.0, 0.0, 0.0, "  /  /  ");
    ASSERT_TRUE(m_store->Save(Path("nodate.trk")));
    CTrakStore loaded;
    ASSERT_TRUE(loaded.Load(Path("nodate.trk")));
    EXPECT_EQ(CountPoints(loaded), 2);
    TrakPoint p;
    ASSERT_TRUE(loaded.First(p));
    EXPECT_STREQ(p.date, "--/--/--");
    ASSERT_TRUE(loaded.Older(p, 1));
    EXPECT_STREQ(p.date, "-");
    EXPECT_EQ(p.altitude, kNoAltitude);
}

struct BadFile {
    const char* name;
    std::string tail;  // follows two good lines
};

class MalformedTrakFile : public TrakFile, public ::testing::WithParamInterface<BadFile> {};

// Loading stops at the bad item instead of skipping it: Line(4) is good but must not appear. The
// two good points fill the last two slots, so the third from the end has to be empty.
TEST_P(MalformedTrakFile, KeepsThePointsBeforeTheBadItem)
{
    WriteAll(Path("bad.trk"), Line(1) + Line(2) + GetParam().tail + Line(4));
    ASSERT_TRUE(m_store->Load(Path("bad.trk")));
    EXPECT_EQ(CountPoints(*m_store), 2);
    TrakPoint p;
    ASSERT_TRUE(m_store->First(p));
    EXPECT_EQ(p.time, 100001.0);
    EXPECT_FALSE(m_store->GetAt(kTrakSlots - 3, p)) << "no half-read point";
}

// The NUL case needs the s suffix, as a plain literal would end at that byte. The last case has no
// line end, so its 0.5 joins the next line's time into "0.5100004.0000", which is not a number.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTrakFile,
    ::testing::Values(BadFile{"letters_for_a_number", "3.0 01/01/01 abc 0.1 0.0 0.0 0.0\n"},
                      BadFile{"number_with_trailing_junk", "3.0 01/01/01 0.83x 0.1 0.0 0.0 0.0\n"},
                      BadFile{"nul_byte", "3.0 01/01/01 0.5 \0 0.0 0.0 0.0\n"s},
                      BadFile{"fields_run_together", "3.0 01/01/01 0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrakFile, UnreadableFileFailsAndLeavesTheStoreEmpty)
{
    // The store holds a point first, so the empty result shows that a failed load also clears what
    // was there.
    WriteAll(Path("good.trk"), Line(1));
    ASSERT_TRUE(m_store->Load(Path("good.trk")));
    ASSERT_EQ(CountPoints(*m_store), 1);
    EXPECT_FALSE(m_store->Load(Path("missing.trk")));
    EXPECT_EQ(CountPoints(*m_store), 0);
}

TEST_F(TrakFile, LoadClearsTheOriginUntilAProjectionIsCopied)
{
    AddFixAt(*m_store, 1.0, 48.0, 11.0);
    WriteAll(Path("good.trk"), Line(1));
    ASSERT_TRUE(m_store->Load(Path("good.trk")));
    PlanePoint p;
    m_store->Project(0.1, 0.1, p);
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(m_store->FirstVisible(p, 1.0e6, 1.0e6, 1));

    CTrakStore present;
    // One microradian north of the loaded point, on the same meridian. Near the equator that is
    // about 6.335 metres, hence the negative y below.
    present.SetOrigin(0.100002, -0.2);
    double radius = 0.0;
    double lon = 0.0;
    double lat = 0.0;
    present.GetProjection(radius, lon, lat);
    m_store->SetProjection(radius, lon, lat);
    ASSERT_TRUE(m_store->FirstVisible(p, 1000.0, 1000.0, 1));
    EXPECT_NEAR(p.y, -6.335, 0.01) << "one microradian south";
}

}  // namespace
