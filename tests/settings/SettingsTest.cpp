#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/Settings.h"

namespace {

struct UnitRow {
    const char* label;
    int units;
    const char* speedName;
    const char* distanceName;
    double speedFactor;
    double distFactor;
    double ringMetres;
};

class UnitSystems : public testing::TestWithParam<UnitRow> {
protected:
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
};

TEST_P(UnitSystems, SetUnitsCopiesTheRowAndNamesFollow)
{
    const UnitRow& row = GetParam();
    m_settings.m_speedFactor = -1.0;
    m_settings.m_distFactor = -1.0;
    m_settings.m_ringMetres = -1.0;
    m_settings.SetUnits(row.units);
    EXPECT_EQ(m_settings.m_units, row.units);
    EXPECT_DOUBLE_EQ(m_settings.m_speedFactor, row.speedFactor);
    EXPECT_DOUBLE_EQ(m_settings.m_distFactor, row.distFactor);
    EXPECT_DOUBLE_EQ(m_settings.m_ringMetres, row.ringMetres);

    char speed[16] = "untouched";
    char distance[16] = "untouched";
    m_settings.GetSpeedUnitName(speed);
    m_settings.GetDistanceUnitName(distance);
    EXPECT_STREQ(speed, row.speedName);
    EXPECT_STREQ(distance, row.distanceName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitSystems,
    testing::Values(UnitRow{"kph", 0, "kph", "km", 3.6, 0.001, 2000.0},
                    UnitRow{"mph", 1, "mph", "miles", 2.2369501918184787, 0.0006213750532829108, 1609.334},
                    UnitRow{"metres", 2, "m/s", "m", 1.0, 1.0, 2000.0},
                    UnitRow{"knots", 3, "kts", "nm", 1.9438444924406046, 0.0005399568034557236, 1852.0},
                    // Outside the table the factors and the caller's text stay as they were.
                    UnitRow{"minus1", -1, "untouched", "untouched", -1.0, -1.0, -1.0},
                    UnitRow{"four", 4, "untouched", "untouched", -1.0, -1.0, -1.0}),
    [](const testing::TestParamInfo<UnitRow>& info) { return std::string(info.param.label); });

TEST(Settings, ConstructedWithTheDefaults)
{
    CColourSet day;
    CColourSet night;
    const CSettings s(day, night);
    EXPECT_EQ(s.m_colourMode, 2);
    EXPECT_FALSE(s.m_economy);
    EXPECT_FALSE(s.m_performance);
    EXPECT_EQ(s.m_units, 1);
    EXPECT_DOUBLE_EQ(s.m_speedFactor, 2.2369501918184787);
    EXPECT_DOUBLE_EQ(s.m_ringMetres, 1609.334);
    for (int flag : s.m_upperScreens)
        EXPECT_EQ(flag, 1);
    for (int flag : s.m_lowerScreens)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(s.m_cycleOn, 0);
    EXPECT_EQ(s.m_cycleSeconds, 30);
    EXPECT_DOUBLE_EQ(s.m_greenEnd, 13.411117);
    EXPECT_DOUBLE_EQ(s.m_yellowStart, 22.351861);
    EXPECT_DOUBLE_EQ(s.m_yellowEnd, 31.292606);
    EXPECT_DOUBLE_EQ(s.m_redStart, 44.703722);
    EXPECT_DOUBLE_EQ(s.m_dialTop, 62.585211);
    EXPECT_EQ(s.m_baud, 0);
    EXPECT_EQ(s.m_port, 0);
    EXPECT_TRUE(s.m_txOn);
    EXPECT_STREQ(s.m_lastRouteFile, "");
    EXPECT_STREQ(s.m_configPath, "");
    EXPECT_EQ(s.m_night, 0);
}

struct NightRow {
    const char* label;
    int colourMode;
    int v;
    int night;
};

class SetNight : public testing::TestWithParam<NightRow> {};

TEST_P(SetNight, AutomaticFollowsTheCallerOtherwiseTheMode)
{
    CColourSet day;
    CColourSet night;
    CSettings s(day, night);
    s.m_colourMode = GetParam().colourMode;
    s.m_night = 7;
    s.SetNight(GetParam().v);
    EXPECT_EQ(s.m_night, GetParam().night);
}

INSTANTIATE_TEST_SUITE_P(Modes, SetNight,
                         testing::Values(NightRow{"autoDay", 2, 0, 0}, NightRow{"autoNight", 2, 1, 1},
                                         NightRow{"dayAtNight", 0, 1, 0},
                                         NightRow{"nightAtDay", 1, 0, 1}),
                         [](const testing::TestParamInfo<NightRow>& info) {
                             return std::string(info.param.label);
                         });

TEST(Settings, ColourAccessorsReadTheSetInUse)
{
    CColourSet day;
    CColourSet night;
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        day.SetColour(e, Rgb(e + 1, 0, 0));
        night.SetColour(e, Rgb(0, 0, e + 101));
    }
    CSettings s(day, night);
    using Getter = Colour (CSettings::*)() const;
    const Getter getters[] = {&CSettings::GetBackgroundColour, &CSettings::GetLinesColour,
                              &CSettings::GetTextColour,       &CSettings::GetTicksColour,
                              &CSettings::GetGraphsColour,     &CSettings::GetHands1Colour,
                              &CSettings::GetHands2Colour};
    for (int nightValue : {0, 1, 2}) {
        s.m_night = nightValue;
        for (int e = 0; e < CColourSet::kElementCount; ++e) {
            const Colour expected = nightValue == 0 ? Rgb(e + 1, 0, 0) : Rgb(0, 0, e + 101);
            EXPECT_EQ((s.*getters[e])(), expected) << "element " << e << " night " << nightValue;
        }
    }
}

TEST(ColourSet, DefaultsAndElementBounds)
{
    CColourSet set;
    const Colour expected[] = {Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                               Rgb(255, 255, 0), Rgb(0, 255, 0),   Rgb(255, 0, 0)};
    for (int e = 0; e < CColourSet::kElementCount; ++e)
        EXPECT_EQ(set.GetColour(e), expected[e]) << e;
    EXPECT_EQ(set.GetLines(), 7368704u);

    set.SetColour(7, Rgb(1, 2, 3));
    set.SetColour(-1, Rgb(1, 2, 3));
    EXPECT_EQ(set.GetColour(7), 0u);
    EXPECT_EQ(set.GetColour(-1), 0u);
    set.SetColour(CColourSet::Hands2, Rgb(1, 2, 3));
    EXPECT_EQ(set.GetHands2(), Rgb(1, 2, 3));
}

}  // namespace

namespace {

// Each remembered path is one line of the configuration file: a path that
// would split the line, or not fit, leaves the one remembered before.
TEST(Settings, RememberPathKeepsTheOldPathForOneThatCannotBeALine)
{
    struct Row {
        std::string path;
        bool remembered;
    };
    const Row rows[] = {
        {"/media/usb/Drive.trk", true},
        {"/media/usb/two\nlines.trk", false},
        {"/media/usb/carriage\r.trk", false},
        {std::string(kPathChars - 1, 'a'), true},
        {std::string(kPathChars, 'a'), false},
    };
    for (const Row& row : rows) {
        char member[kPathChars] = "/before.trk";
        EXPECT_EQ(RememberPath(member, row.path.c_str()), row.remembered) << row.path;
        EXPECT_EQ(std::string(member), row.remembered ? row.path : std::string("/before.trk")) << row.path;
    }
}

}  // namespace
