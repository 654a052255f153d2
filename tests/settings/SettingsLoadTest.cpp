/*
 * Runs CSettings::Load and Save against an in-memory registry and a real scratch folder. The
 * machine key's InstallDir leads to Data/Dravona.conf, and the user key supplies port, baud rate
 * and transmit switch. The tests check how defaults, file values and registry values combine, what
 * is reported through LoadProblems, and when loading fails. Several tests load repeatedly into the
 * same object, so they also depend on a load leaving nothing behind from the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileIo.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"
#include "support/FakeClock.h"
#include "support/MemoryRegistry.h"
#include "support/TestPaths.h"

namespace {

using platform::RegistryRoot;

// An installation in a scratch folder: both keys, InstallDir and a Data folder.
class SettingsLoad : public testing::Test {
protected:
    // The user key is created without values because Load needs the key itself but can do without
    // its contents. The config file is left out, so a test that wants one must call WriteConfig
    // before Load.
    SettingsLoad()
    {
        std::filesystem::create_directories(m_dir.File("Data"));
        m_registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", m_dir.Path());
        m_registry.CreateKey(RegistryRoot::CurrentUser, kUserKey);
    }

    std::string ConfigPath() const { return m_dir.File("Data/Dravona.conf"); }
    void WriteConfig(const std::string& text) const
    {
        // A failed ASSERT leaves this helper but not the calling test, which would go on and load
        // whatever is there.
        ASSERT_TRUE(platform::WriteFileAtomically(ConfigPath(), text));
    }
    CSettings::LoadResult Load() { return m_settings.Load(m_registry); }

    testsupport::ScratchDir m_dir;
    testsupport::MemoryRegistry m_registry;
    CColourSet m_day;
    CColourSet m_night;
    // Keep this after the colour sets, which it is constructed from.
    CSettings m_settings{m_day, m_night};
};

TEST_F(SettingsLoad, NoFileGivesDefaultsAndSaveCreatesItWithThem)
{
    // Unlike the defaults, so the checks below show that Load resets members rather than leaving
    // them alone.
    m_settings.m_colourMode = 0;
    m_settings.m_cycleSeconds = 5;
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    EXPECT_EQ(std::string(m_settings.m_configPath), ConfigPath());
    EXPECT_EQ(m_settings.m_colourMode, 2);
    EXPECT_EQ(m_settings.m_units, 1);
    // The full-precision factor of the unit, not the 2.236950 that the file would carry.
    EXPECT_DOUBLE_EQ(m_settings.m_speedFactor, 2.2369501918184787);
    for (int flag : m_settings.m_upperScreens)
        EXPECT_EQ(flag, 1);
    for (int flag : m_settings.m_lowerScreens)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(m_settings.m_cycleOn, 0);
    EXPECT_EQ(m_settings.m_cycleSeconds, 30);
    EXPECT_DOUBLE_EQ(m_settings.m_dialTop, 62.585211);
    EXPECT_TRUE(m_settings.m_txOn);

    testsupport::FakeClock clock;
    // Local time and UTC differ in both day and hour, so the stamp 7:08:09 03/01/2026 can only
    // have come from UTC.
    clock.SetLocal(2026, 1, 2, 23, 0, 0);
    clock.SetUtc(2026, 1, 3, 7, 8, 9);
    ASSERT_TRUE(m_settings.Save(clock));
    // A missing file becomes an empty string and fails the comparison below, instead of throwing
    // from an empty optional.
    const std::string text = platform::ReadFileBytes(ConfigPath(), 4096).value_or("");
    EXPECT_EQ(text,
              "Kelmora GPS Dravona Configuration file.\n2\n"
              "0 0 1 2.236950 0.000621 1609.334000\n"
              "1 1 1 1 1 1 1 1 1 1 1 0 30 13.411117 22.351861 31.292606 44.703722 62.585211\n"
              "\n\n\n\n\n\n" +
                  ConfigPath() + "\n7:08:09 03/01/2026");

    // A second object proves that the saved text alone brings the values back, with no help from
    // what the first still holds.
    CColourSet day;
    CColourSet night;
    CSettings again(day, night);
    ASSERT_EQ(again.Load(m_registry), CSettings::LoadResult::Loaded);
    EXPECT_EQ(again.m_colourMode, 2);
    EXPECT_EQ(again.m_cycleSeconds, 30);
    // The file holds six decimals and is read as float, so the value may differ slightly from the
    // double default.
    EXPECT_NEAR(again.m_dialTop, 62.585211, 1e-5);
}

TEST_F(SettingsLoad, UnitsReplaceTheFactorsOfTheFile)
{
    WriteConfig("h\n2\n0 0 0 1 1 1\n1 1 1 1 1 1 1 1 1 1 1 0 30 1 2 3 4 5\n");
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    // Unit 0 brings its own three factors, so the 1 1 1 in the file has no effect.
    EXPECT_DOUBLE_EQ(m_settings.m_speedFactor, 3.6);
    EXPECT_DOUBLE_EQ(m_settings.m_distFactor, 0.001);
    EXPECT_DOUBLE_EQ(m_settings.m_ringMetres, 2000.0);

    // A unit number that names no unit is out of range: the default mph.
    WriteConfig("h\n2\n0 0 9 1.5 2.5 3.5\n");
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    EXPECT_EQ(m_settings.m_units, 1);
    EXPECT_DOUBLE_EQ(m_settings.m_speedFactor, 2.2369501918184787);
    EXPECT_DOUBLE_EQ(m_settings.m_ringMetres, 1609.334);
}

// The three lines are given without line ends; the test adds those and a one-letter header.
struct RangeRow {
    const char* label;
    const char* line2;
    const char* line3;
    const char* line4;
    const char* problem;  // null: nothing out of range
};

// SettingsLoad already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ConfigRanges : public SettingsLoad, public testing::WithParamInterface<RangeRow> {};

// A number out of its range gets the default and a line in the problems; one
// in range is kept whatever its neighbours are.
TEST_P(ConfigRanges, OutOfRangeTakesTheDefaultAndIsTold)
{
    const RangeRow& row = GetParam();
    WriteConfig(std::string("h\n") + row.line2 + "\n" + row.line3 + "\n" + row.line4 + "\n");
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    if (row.problem == nullptr) {
        EXPECT_EQ(m_settings.LoadProblems(), "");
    } else {
        // A search for part of the text, so a row may give just the start of its message.
        EXPECT_NE(m_settings.LoadProblems().find(row.problem), std::string::npos) << m_settings.LoadProblems();
        // Exactly one line end means one complaint: the neighbours of the bad number were accepted
        // in silence.
        EXPECT_EQ(std::count(m_settings.LoadProblems().begin(), m_settings.LoadProblems().end(), '\n'), 1);
    }
    // These limits are checked for all rows, so they hold whichever number was bad.
    EXPECT_GE(m_settings.m_colourMode, 0);
    EXPECT_LE(m_settings.m_colourMode, 2);
    EXPECT_GE(m_settings.m_units, 0);
    EXPECT_LE(m_settings.m_units, 3);
    EXPECT_GE(m_settings.m_cycleSeconds, 1);
    EXPECT_LE(m_settings.m_cycleSeconds, 10000);
    for (double speed : {m_settings.m_greenEnd, m_settings.m_yellowStart, m_settings.m_yellowEnd, m_settings.m_redStart,
                         m_settings.m_dialTop}) {
        // A NaN fails this comparison too, so one left in a member would be caught.
        EXPECT_GE(speed, 0.0);
        EXPECT_LE(speed, 801.0);
    }
}

// Both arguments must be string literals, since the line is built by joining neighbouring
// literals. The twelve ones are the eleven flags and the cycle switch, followed by the seconds,
// four speeds and the dial top.
#define RANGE_LINE4(cycle, top) "1 1 1 1 1 1 1 1 1 1 1 1 " cycle " 10 20 30 40 " top
// The first row sits on the limits themselves: unit 3, 10000 seconds and a dial top of 801 are all
// still accepted. 1e30 fits in a float, so it is turned down by the range check and not by an
// overflow while reading.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigRanges,
    testing::Values(RangeRow{"allInRange", "0", "0 0 3 1 1 1", RANGE_LINE4("10000", "801"), nullptr},
                    RangeRow{"cycleOverflowsTheTicks", "2", "0 0 1 1 1 1", RANGE_LINE4("999999999", "60"),
                             "cycle seconds 999999999 is out of range; 30 is used."},
                    RangeRow{"cycleWrapsNegative", "2", "0 0 1 1 1 1", RANGE_LINE4("500000000", "60"),
                             "cycle seconds 500000000"},
                    RangeRow{"cycleZero", "2", "0 0 1 1 1 1", RANGE_LINE4("0", "60"), "cycle seconds 0"},
                    RangeRow{"colourMode", "3", "0 0 1 1 1 1", RANGE_LINE4("30", "60"), "colour mode 3"},
                    RangeRow{"units", "2", "0 0 -1 1 1 1", RANGE_LINE4("30", "60"), "unit system -1"},
                    RangeRow{"dialTopTooHigh", "2", "0 0 1 1 1 1", RANGE_LINE4("30", "1e30"), "dial top speed"},
                    RangeRow{"dialTopNegative", "2", "0 0 1 1 1 1", RANGE_LINE4("30", "-5"), "dial top speed"},
                    RangeRow{"dialTopNotANumber", "2", "0 0 1 1 1 1", RANGE_LINE4("30", "nan"), "dial top speed"}),
    [](const testing::TestParamInfo<RangeRow>& info) { return std::string(info.param.label); });

// Lines 2 to 4 in file order, each value unlike its default.
const std::vector<std::vector<const char*>> kValueLines = {
    {"0"},
    {"1", "1", "0", "1.5", "2.5", "3.5"},
    {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "45", "10", "20", "30", "40", "50"},
};
// 1 + 6 + 18 values; it must follow any change to the lines above, because the last cut row and
// the comparison loop count on it.
constexpr int kValueCount = 25;
// File values 4 to 6 are the unit factors, which the unit number replaces.
constexpr int kFirstFactor = 4;
// Positions count from zero over all three lines: the colour mode is 0, the unit number 3, the
// factors 4 to 6 and the first upper flag 7.
constexpr int kFactors = 3;

// The file's first count values, cut off after the last (no line end).
std::string FileWithValues(int count)
{
    // Has no line end of its own. The first value of a line puts one in front of itself, so a
    // count of 0 gives the bare header.
    std::string text = "Kelmora GPS Dravona Configuration file.";
    int given = 0;
    for (const auto& line : kValueLines) {
        // The running total carries over from line to line. A count of 4 gives "0" and then "1 1
        // 0", after which the remaining lines add nothing.
        for (std::size_t i = 0; i < line.size() && given < count; ++i, ++given)
            text += (i == 0 ? "\n" : " ") + std::string(line[i]);
    }
    return text;
}

// The members lines 2 to 4 fill, in file order, without the unit factors.
std::vector<double> LineValues(const CSettings& s)
{
    // Everything becomes double so that one loop can compare it all; small whole numbers and
    // switches convert exactly. The result has 22 entries, the 25 file values less the three
    // factors.
    std::vector<double> v{static_cast<double>(s.m_colourMode), static_cast<double>(s.m_economy),
                          static_cast<double>(s.m_performance), static_cast<double>(s.m_units)};
    for (int flag : s.m_upperScreens)
        v.push_back(flag);
    for (int flag : s.m_lowerScreens)
        v.push_back(flag);
    for (double value : {static_cast<double>(s.m_cycleOn), static_cast<double>(s.m_cycleSeconds), s.m_greenEnd,
                         s.m_yellowStart, s.m_yellowEnd, s.m_redStart, s.m_dialTop})
        v.push_back(value);
    return v;
}

struct CutRow {
    const char* label;
    int valuesGiven;  // -1: an empty file, not even the header
};

class ConfigCut : public SettingsLoad, public testing::WithParamInterface<CutRow> {};

// Every value the file gives is taken; every other one has its default.
TEST_P(ConfigCut, ValuesNotReadGetTheirDefaults)
{
    const CutRow& row = GetParam();
    WriteConfig(row.valuesGiven < 0 ? "" : FileWithValues(row.valuesGiven));
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);

    CColourSet day;
    CColourSet night;
    // A newly built object is the source of the defaults, so the test need not repeat their
    // numbers.
    const CSettings defaults(day, night);
    CSettings whole(day, night);
    // Reading the full text directly gives expected values with the same float rounding as the
    // loaded ones.
    ConfigFile::Read(FileWithValues(kValueCount), whole);
    const std::vector<double> got = LineValues(m_settings);
    const std::vector<double> fromFile = LineValues(whole);
    const std::vector<double> fallback = LineValues(defaults);
    // Two counters are needed because LineValues leaves the factors out: up to file value 3 they
    // agree, and from file value 7, which is member 4, they stay three apart.
    for (int file = 0, member = 0; file < kValueCount; ++file) {
        // Must skip before member moves on, or all later comparisons would be out of step.
        if (file >= kFirstFactor && file < kFirstFactor + kFactors)
            continue;
        EXPECT_DOUBLE_EQ(got[member], file < row.valuesGiven ? fromFile[member] : fallback[member])
            << "value " << file + 1 << " of lines 2 to 4";
        ++member;
    }
    char unit[8] = "";
    m_settings.GetSpeedUnitName(unit);
    // The unit number is the fourth value, so a cut has to leave more than three for the file's 0,
    // kph, to replace the default mph.
    EXPECT_STREQ(unit, row.valuesGiven > 3 ? "kph" : "mph");
    EXPECT_STREQ(m_settings.m_lastColourFile, "");
}

// The counts follow from the layout: 12 is 1 + 6 + 5 and ends after the upper flags. 19 adds the
// six lower flags and the cycle switch, so cycling is on while its seconds fall back to 30.
INSTANTIATE_TEST_SUITE_P(Table, ConfigCut,
                         testing::Values(CutRow{"emptyFile", -1}, CutRow{"headerOnly", 0},
                                         CutRow{"colourModeOnly", 1}, CutRow{"line3CutAfterTheUnits", 4},
                                         CutRow{"line4CutAfterTheUpperFlags", 12},
                                         CutRow{"cyclingOnWithoutItsPeriod", 19},
                                         CutRow{"line4CutAfterTheGreenEnd", 21}, CutRow{"whole", kValueCount}),
                         [](const testing::TestParamInfo<CutRow>& info) { return std::string(info.param.label); });

struct RegistryRow {
    const char* label;
    const char* port;  // null: no value
    const char* tx;
    // 0 stands for no usable port.
    int expectedPort;
    bool expectedTx;
};

class RegistryValues : public SettingsLoad, public testing::WithParamInterface<RegistryRow> {};

TEST_P(RegistryValues, PortAndTransmitSwitch)
{
    const RegistryRow& row = GetParam();
    m_registry.SetNumber(RegistryRoot::CurrentUser, kUserKey, "Baud", 4800);
    if (row.port != nullptr)
        m_registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Port", row.port);
    if (row.tx != nullptr)
        m_registry.SetText(RegistryRoot::CurrentUser, kUserKey, "TX", row.tx);
    // A port no row expects, so the rows giving 0 prove that Load clears the old number.
    m_settings.m_port = 99;
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    EXPECT_EQ(m_settings.m_baud, 4800);
    EXPECT_EQ(m_settings.m_port, row.expectedPort);
    EXPECT_EQ(m_settings.m_txOn, row.expectedTx);
}

// The port number is read from the fourth character on, whatever the first three are: "XY:6" gives
// 6, and "COM" has nothing left to read. Results outside 1 to 8 become 0. Transmitting is off only
// for text that begins with capital OFF, so "OFFLINE" switches it off while "off", "OF" and an
// absent value leave it on.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryValues,
    testing::Values(RegistryRow{"com7TxOff", "COM7", "OFF", 7, false},
                    RegistryRow{"com3TxOn", "COM3", "ON", 3, true},
                    RegistryRow{"noValues", nullptr, nullptr, 0, true},
                    RegistryRow{"offPrefixCounts", "COM1", "OFFLINE", 1, false},
                    RegistryRow{"lowerCaseOffIsOn", "COM1", "off", 1, true},
                    RegistryRow{"anyThreeCharactersSkipped", "XY:6", "", 6, true},
                    RegistryRow{"portAboveEightIsNotUsed", "COM12", "", 0, true},
                    RegistryRow{"portNegativeIsNotUsed", "COM-2147483648", "", 0, true},
                    RegistryRow{"tooShortForANumber", "COM", "OF", 0, true}),
    [](const testing::TestParamInfo<RegistryRow>& info) { return std::string(info.param.label); });

// The text "4800" is not converted: a baud rate counts only when it is stored as a number.
TEST_F(SettingsLoad, BaudOfTheWrongTypeStaysZero)
{
    m_registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Baud", "4800");
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    EXPECT_EQ(m_settings.m_baud, 0);
}

TEST_F(SettingsLoad, BaudOutOfRangeStaysZeroAndIsTold)
{
    // One below the lowest rate, one above the highest, and a number that would turn into -1 as an
    // int. The message must still show it unsigned, so it has to be worded from the value as
    // stored.
    for (const std::uint32_t baud : {109u, 256001u, 4294967295u}) {
        m_registry.SetNumber(RegistryRoot::CurrentUser, kUserKey, "Baud", baud);
        ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
        EXPECT_EQ(m_settings.m_baud, 0) << baud;
        // Compares the whole text, so a message left over from the previous load would fail it.
        EXPECT_EQ(m_settings.LoadProblems(),
                  "The registry's baud rate " + std::to_string(baud) + " is out of range; it is not used.\n");
    }
    // Both limits, 110 and 256000, are accepted, and so is 0, without a message.
    for (const std::uint32_t baud : {0u, 110u, 115200u, 256000u}) {
        m_registry.SetNumber(RegistryRoot::CurrentUser, kUserKey, "Baud", baud);
        ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
        EXPECT_EQ(m_settings.m_baud, static_cast<int>(baud));
        EXPECT_EQ(m_settings.LoadProblems(), "") << "0 is the value of nothing known yet";
    }
}

// The steps build on one another: each repairs or breaks the registry that the last one left, so
// their order matters.
TEST_F(SettingsLoad, EitherKeyOrAUsableInstallDirMissingFails)
{
    m_registry.RemoveKey(RegistryRoot::CurrentUser, kUserKey);
    EXPECT_EQ(Load(), CSettings::LoadResult::MissingRegistryKey);

    m_registry.CreateKey(RegistryRoot::CurrentUser, kUserKey);
    m_registry.RemoveKey(RegistryRoot::LocalMachine, kMachineKey);
    EXPECT_EQ(Load(), CSettings::LoadResult::MissingRegistryKey);

    // Removing the key took InstallDir with it, so the key is back but empty, and that counts as
    // missing too.
    m_registry.CreateKey(RegistryRoot::LocalMachine, kMachineKey);
    EXPECT_EQ(Load(), CSettings::LoadResult::MissingRegistryKey);

    // 242 characters and "/Data/Dravona.conf" need 260, one more than a path holds.
    m_registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", std::string(242, 'd'));
    EXPECT_EQ(Load(), CSettings::LoadResult::MissingRegistryKey);
    // One character fewer makes 241 + 18 = 259, which just fits.
    m_registry.SetText(RegistryRoot::LocalMachine, kMachineKey, "InstallDir", std::string(241, 'd'));
    // Nothing was created under this long name; a config file that is not there does not make
    // loading fail.
    EXPECT_EQ(Load(), CSettings::LoadResult::Loaded);
    EXPECT_EQ(std::string(m_settings.m_configPath).size(), 259u);
}

TEST_F(SettingsLoad, KeyNamesMatchWhateverTheirCase)
{
    // A registry of its own, because the fixture's already holds the keys in their usual spelling
    // and would hide a failed match.
    testsupport::MemoryRegistry registry;
    registry.SetText(RegistryRoot::LocalMachine, "software\\apps\\KELMORA DRAVONA", "installdir",
                     m_dir.Path());
    registry.SetText(RegistryRoot::CurrentUser, "SOFTWARE\\kelmora\\dravona", "port", "COM4");
    ASSERT_EQ(m_settings.Load(registry), CSettings::LoadResult::Loaded);
    EXPECT_EQ(m_settings.m_port, 4);
}

TEST_F(SettingsLoad, SaveThatCannotWriteSaysSo)
{
    // Load has to come first, as it sets the path that Save writes to.
    ASSERT_EQ(Load(), CSettings::LoadResult::Loaded);
    // Save must report the missing folder by returning false, and must not leave a file behind.
    std::filesystem::remove_all(m_dir.File("Data"));
    testsupport::FakeClock clock;
    EXPECT_FALSE(m_settings.Save(clock));
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
}

}  // namespace
