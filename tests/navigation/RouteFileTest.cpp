/*
 * Checks the text form in which CRouteList saves a route, how it reads that form back, and what
 * LoadRouteFile shows the user when loading fails. Files are made with Save or byte by byte with
 * WriteRaw, then examined through ReadRaw, Names or GetPoint. The fixture fills m_known with two
 * points beforehand, so a test can tell whether a failed load kept, emptied or partly replaced the
 * route.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "navigation/RouteList.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

void WriteRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The semicolon after each name keeps the boundaries visible, so two points cannot pass for one
// with a longer name.
std::string Names(CRouteList& route)
{
    std::string out;
    RoutePoint p;
    for (bool ok = route.FirstPoint(p); ok; ok = route.NextPoint(p))
        out += std::string(p.name) + ";";
    return out;
}

class RouteFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_known.AppendPoint(0.5, 1.5, "Old one");
        m_known.AppendPoint(0.6, 1.6, "Old two");
    }

    testsupport::ScratchDir m_dir;
    // Built from m_dir, which must therefore stay declared above it: members are initialised in
    // order of declaration.
    std::string m_path = m_dir.File("Dravona.rte");
    CRouteList m_known;
};

TEST_F(RouteFile, IsWrittenInTheDocumentedShape)
{
    CRouteList route;
    route.AppendPoint(-0.591163, 2.639095, "Home");
    route.AppendPoint(0.25, -0.5, "");
    ASSERT_TRUE(route.Save(m_path));
    // Each point takes two lines, first latitude and longitude with six decimals and one space
    // between them, then the name.
    EXPECT_EQ(ReadRaw(m_path), "-0.591163 2.639095\nHome\n0.250000 -0.500000\n\n");
}

// Differs from a malformed or missing file, after which the old points are still there.
TEST_F(RouteFile, EmptyRouteSavesAnEmptyFileThatLoadsAsAFailure)
{
    CRouteList empty;
    ASSERT_TRUE(empty.Save(m_path));
    EXPECT_EQ(ReadRaw(m_path), "");
    // An empty file is a failed load after the route has been emptied.
    EXPECT_FALSE(m_known.Load(m_path));
    EXPECT_EQ(m_known.Count(), 0);
}

TEST_F(RouteFile, RoundTripAtCapacityRestoresNamesAndPositions)
{
    CRouteList saved;
    for (int i = 0; i < kMaxRoutePoints; ++i) {
        // The blanks around the names must survive the round trip, so neither Save nor Load may
        // trim them.
        std::string name = i % 9 == 0 ? "" : " Stop " + std::to_string(i) + "  ";
        // Ten decimals force rounding on saving. Over 100 points latitude runs from -1.4 to about
        // 1.384 and longitude from 3.0 to about -3.062, so both signs occur.
        ASSERT_TRUE(saved.AppendPoint(-1.4 + 0.0281234567 * i, 3.0 - 0.0612345678 * i, name));
    }
    ASSERT_TRUE(saved.Save(m_path));
    ASSERT_TRUE(m_known.Load(m_path));
    ASSERT_EQ(m_known.Count(), kMaxRoutePoints);
    for (int i = 0; i < kMaxRoutePoints; ++i) {
        RoutePoint a;
        RoutePoint b;
        ASSERT_TRUE(saved.GetPoint(i, a));
        ASSERT_TRUE(m_known.GetPoint(i, b));
        // Six decimals in the file can shift a value by up to half of 1e-6, hence a tolerance and
        // not equality.
        EXPECT_NEAR(b.lat, a.lat, 1e-6) << i;
        EXPECT_NEAR(b.lon, a.lon, 1e-6) << i;
        EXPECT_STREQ(b.name, a.name) << i;
    }
}

TEST_F(RouteFile, LoadReplacesTheRouteAndAcceptsCrLf)
{
    // Mixes three variations: CR LF ends, a blank line between points and a tab between the
    // numbers. The CR must not end up in the name.
    WriteRaw(m_path, "-0.591163 2.639095\r\nHome\r\n\r\n0.1\t0.2\r\nWork\r\n");
    ASSERT_TRUE(m_known.Load(m_path));
    EXPECT_EQ(Names(m_known), "Home;Work;");
    RoutePoint p;
    ASSERT_TRUE(m_known.GetPoint(0, p));
    EXPECT_NEAR(p.lat, -0.591163, 1e-7);
    ASSERT_FALSE(m_known.GetPoint(2, p));
}

TEST_F(RouteFile, PointsBeyondTheHundredthAreNotRead)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "0.1 0.2\nP" + std::to_string(i) + "\n";
    // Reading stops once 100 points are held, so neither the 20 surplus points nor this line turns
    // the load into a failure.
    text += "garbage after the hundredth point\n";
    WriteRaw(m_path, text);
    ASSERT_TRUE(m_known.Load(m_path));
    EXPECT_EQ(m_known.Count(), kMaxRoutePoints);
}

TEST_F(RouteFile, MissingFileLeavesTheRouteAsItWas)
{
    EXPECT_FALSE(m_known.Load(m_dir.File("absent.rte")));
    EXPECT_EQ(Names(m_known), "Old one;Old two;");
    EXPECT_FALSE(m_known.Save(m_dir.File("no/such/folder.rte")));
}

struct BadCase {
    const char* label;
    std::string text;
};

// GoogleTest finds this by argument lookup and prints the label in place of the raw text, which
// may hold unprintable bytes.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.label;
}

// RouteFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedRouteFile : public RouteFile, public testing::WithParamInterface<BadCase> {};

TEST_P(MalformedRouteFile, FailsAndLeavesTheRouteAsItWas)
{
    WriteRaw(m_path, GetParam().text);
    EXPECT_FALSE(m_known.Load(m_path));
    EXPECT_EQ(Names(m_known), "Old one;Old two;");
}

// Put in front of a bad second point, it shows that a load failing halfway does not leave "Good"
// in the route.
const std::string kGood = "0.1 0.2\nGood\n";

// 1e39 is above the largest float, about 3.4e38. The binary case passes its length of 4 because
// its first byte is NUL, where a plain C string would end. Labels become part of the test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRouteFile,
    testing::Values(BadCase{"Words", "north east\nHome\n"},
                    BadCase{"OneNumber", kGood + "0.1\nHome\n"},
                    BadCase{"EndsInsideNumbers", kGood + "0.1"},
                    BadCase{"NoNameLine", kGood + "0.1 0.2\n"},
                    BadCase{"ThreeNumbers", "0.1 0.2 0.3\nHome\n"},
                    BadCase{"NotANumber", "0.1 nan\nHome\n"},
                    BadCase{"TooLargeForAFloat", "1e39 0.2\nHome\n"},
                    BadCase{"Binary", std::string("\0\0\x7f\x80", 4)}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.label; });

TEST_F(RouteFile, StartUpLoadShowsItsMessageOnFailure)
{
    testsupport::ScriptedUi ui;
    CRouteList route;
    LoadRouteFile(ui, route, "");
    EXPECT_TRUE(ui.Messages().empty());

    WriteRaw(m_path, "");
    LoadRouteFile(ui, route, m_path);
    // Has to stop the test on a mismatch, since the next lines index the first message.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
    EXPECT_EQ(ui.Messages()[0].text, "Unable to Load Route.");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);

    // Drops the recorded error, so the check after the good load sees only new messages.
    ui.Clear();
    WriteRaw(m_path, kGood);
    LoadRouteFile(ui, route, m_path);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(route.Count(), 1);
}

}  // namespace
