/*
 * Runs ParseLatText and ParseLonText over a table of position texts and compares the parts and the
 * signed value they give. Each row goes through one parameterised test, which picks the parser by
 * the row's longitude flag. A refused text must return false and leave the output as it was, which
 * a degrees value set beforehand shows.
 */
#include <gtest/gtest.h>

#include "gps/PositionText.h"

namespace {

struct Case {
    const char* name;
    const char* text;
    bool longitude;
    bool ok;
    int degrees;
    float minutes;
    char hemisphere;
    double signedDegrees;
};

// The last column is degrees plus minutes / 60, negative for S and W: "33 52.3000S" gives -(33 +
// 52.3 / 60) = -33.871667. Rows with ok false stop at the return value, so their remaining columns
// are fillers.
const Case kCases[] = {
    {"north", "48 07.0380N", false, true, 48, 7.038f, 'N', 48.1173},
    {"south", "33 52.3000S", false, true, 33, 52.3f, 'S', -33.871667},
    {"east_is_not_an_exponent", "151 12.6000E", true, true, 151, 12.6f, 'E', 151.21},
    {"west", "011 31.0000W", true, true, 11, 31.0f, 'W', -11.516667},
    {"short_minutes_field", "48 07.03  N", false, true, 48, 7.03f, 'N', 48.117167},
    {"blank_fix", "           ", false, false, 0, 0.0f, ' ', 0.0},
    {"too_short", "48 07", false, false, 0, 0.0f, ' ', 0.0},
    {"garbage_minutes", "48 0x.0380N", false, false, 0, 0.0f, ' ', 0.0},
    {"garbage_degrees", "4a 07.0380N", false, false, 0, 0.0f, ' ', 0.0},
};

class PositionTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(PositionTextCases, ReadsByShape)
{
    const Case& c = GetParam();
    PositionText p;
    p.degrees = -1;
    const bool ok = c.longitude ? ParseLonText(c.text, p) : ParseLatText(c.text, p);
    ASSERT_EQ(ok, c.ok);
    if (!ok) {
        EXPECT_EQ(p.degrees, -1) << "a failed read leaves the output alone";
        return;
    }
    EXPECT_EQ(p.degrees, c.degrees);
    EXPECT_FLOAT_EQ(p.minutes, c.minutes);
    EXPECT_EQ(p.hemisphere, c.hemisphere);
    EXPECT_NEAR(p.SignedDegrees(), c.signedDegrees, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Texts, PositionTextCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionText, NullIsRefused)
{
    PositionText p;
    EXPECT_FALSE(ParseLatText(nullptr, p));
}

}  // namespace
