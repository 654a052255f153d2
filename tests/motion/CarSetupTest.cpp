/*
 * Checks the setup file format and the conversion between a car setup and its twenty whole-number
 * figures. Writing turns the figures into blank-separated UTF-16 text; reading fills an array up
 * to the first thing that is not a number and returns how many it got. Loading joins the two
 * steps: the figures read are taken over with the speed factor in force, and the rest of the setup
 * keeps its values. The file cases write raw bytes into a scratch folder, so malformed text can be
 * tested as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "motion/CarSetup.h"
#include "platform/FileIo.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

// Display units per metre per second: a stored speed is multiplied by this for display, and a
// figure is divided by it when taken over.
constexpr double kKph = 3.6;
constexpr double kMph = 2.2369501918184787;

// Builds little-endian UTF-16 without a byte order mark, low byte first. It is right for ASCII
// only, since the high byte is fixed at zero.
std::string Utf16(const std::string& ascii)
{
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// RPMs 3000 in every gear, 10..60 in 1st..6th, all in use, 5500 and 4000.
CarSetupFigures ExampleFigures()
{
    return {3000, 3000, 3000, 3000, 3000, 3000, 60, 50, 40, 30, 20, 10,
            1,    1,    1,    1,    1,    1,    5500, 4000};
}

class CarSetupFile : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        const std::string path = m_dir.File("car.set");
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a function returning a string.
        EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
        return path;
    }

    testsupport::ScratchDir m_dir;
};

TEST_F(CarSetupFile, WritesTheTwentyNumbersAsUtf16WithoutMarkOrLineEnd)
{
    const std::string path = m_dir.File("example.set");
    ASSERT_TRUE(WriteCarSetupFile(path, ExampleFigures()));
    const std::string expected =
        Utf16("3000 3000 3000 3000 3000 3000 60 50 40 30 20 10 1 1 1 1 1 1 5500 4000");
    // An unreadable file becomes the single byte "?", which fails the size check instead of
    // throwing.
    const std::string bytes = platform::ReadFileBytes(path, 10000).value_or("?");
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes, expected);
    // The octal escapes take three digits each, so the literal is '3', NUL, '0', NUL. The length 4
    // is needed because the string would otherwise end at the first NUL. Starting with a digit
    // also shows that no byte order mark was written.
    EXPECT_EQ(bytes.substr(0, 4), std::string("3\0000\000", 4));
}

TEST_F(CarSetupFile, SaveThenReadGivesTheSameTwentyNumbers)
{
    // Both ends of the 32-bit int range must survive. The lowest is written as a subtraction
    // because 2147483648 itself does not fit an int. Values that make no sense as an RPM or a flag
    // pass too, as the file layer does not judge them.
    const CarSetupFigures written = {-1,  0,   1,  2147483647, -2147483647 - 1, 7,   8,
                                     9,   10,  11, 12,         13,              14,  15,
                                     16,  17,  18, 19,         6500,            3500};
    const std::string path = m_dir.File("round.set");
    ASSERT_TRUE(WriteCarSetupFile(path, written));
    CarSetupFigures read{};
    EXPECT_EQ(ReadCarSetupFile(path, read), kCarSetupFigures);
    EXPECT_EQ(read, written);
}

TEST_F(CarSetupFile, WriteToAMissingFolderFails)
{
    EXPECT_FALSE(WriteCarSetupFile(m_dir.File("no/folder/x.set"), ExampleFigures()));
}

// The name also becomes the suffix of the generated test, so it must be unique and made of
// characters gtest accepts.
struct ReadCase {
    const char* name;
    std::string bytes;
    int count;  // figures read
    int first;  // figure 0 afterwards (it was -7 before)
    int last;  // figure 19 afterwards (it was -7 before)
};

// Found by gtest through argument lookup; it makes failures show the case name instead of the raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CarSetupFileContents : public CarSetupFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CarSetupFileContents, ReadsUpToTheFirstFigureThatIsNotANumber)
{
    const ReadCase& c = GetParam();
    CarSetupFigures figures;
    // No case contains -7, so a figure still holding it was not written by the reader.
    figures.fill(-7);
    EXPECT_EQ(ReadCarSetupFile(Write(c.bytes), figures), c.count);
    EXPECT_EQ(figures[0], c.first);
    EXPECT_EQ(figures[19], c.last);
    for (int i = c.count; i < kCarSetupFigures; ++i)
        EXPECT_EQ(figures[i], -7) << "figure " << i;
}

const std::string kTwenty = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";

// A few cases turn on byte pairs. In eight-bit text "1 " is read as the one character 0x2031, not
// a digit, so nothing is read. The bytes AC 20 form 0x20AC, which stops reading after two figures.
// "12 34" plus a lone byte still gives 34, as the half character is dropped. 99999999999 exceeds
// an int and ends the reading at one figure. The long file has 150 blanks before its 50 characters
// of numbers, 400 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarSetupFileContents,
    ::testing::Values(
        ReadCase{"Whole", Utf16(kTwenty), 20, 1, 20},
        ReadCase{"EmptyFile", "", 0, -7, -7},
        ReadCase{"FewerThanTwenty", Utf16("3000 2500 2000"), 3, 3000, -7},
        ReadCase{"LineEndsAndTabsAreBlanks", Utf16("1\r\n2\t3\n4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\r\n"), 20, 1, 20},
        ReadCase{"ByteOrderMarkIsSkipped", "\xFF\xFE" + Utf16(kTwenty), 20, 1, 20},
        ReadCase{"StopsAtAWord", Utf16("1 2 three 4"), 2, 1, -7},
        ReadCase{"StopsAtANonAsciiCharacter", Utf16("1 2 ") + "\xAC\x20" + Utf16("3"), 2, 1, -7},
        ReadCase{"OverlongNumberStops", Utf16("1 99999999999 3"), 1, 1, -7},
        ReadCase{"OddByteCountDropsTheLastByte", Utf16("12 34") + "5", 2, 12, -7},
        ReadCase{"EightBitTextIsNotRead", kTwenty, 0, -7, -7},
        ReadCase{"NulEndsTheText", Utf16("5 6") + std::string(2, '\0') + Utf16(" 7"), 2, 5, -7},
        ReadCase{"MoreThanTwentyReadsTwenty", Utf16(kTwenty + " 21 22 23"), 20, 1, 20},
        ReadCase{"LongFileIsReadToItsTwentiethNumber",
                 Utf16(std::string(150, ' ') + kTwenty), 20, 1, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// The result -1 means the file could not be read, as distinct from 0 for an empty file; a folder
// counts as unreadable. The array is left as it was in both calls.
TEST_F(CarSetupFile, MissingFileOrFolderReadsNothing)
{
    CarSetupFigures figures;
    figures.fill(3);
    EXPECT_EQ(ReadCarSetupFile(m_dir.File("missing.set"), figures), -1);
    EXPECT_EQ(ReadCarSetupFile(m_dir.Path(), figures), -1);
    EXPECT_EQ(figures[0], 3);
}

TEST(CarSetup, FiguresRoundSpeedsIntoTheDisplayUnit)
{
    CCarSetup setup;
    setup.TakeFigures(ExampleFigures(), kKph);
    EXPECT_EQ(setup.m_gearRpm[0], 3000);
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[0], 60 / kKph);  // 6th gear first
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[5], 10 / kKph);
    EXPECT_EQ(setup.m_gearInUse[5], 1);
    EXPECT_EQ(setup.m_powerRpm, 5500);
    EXPECT_EQ(setup.m_torqueRpm, 4000);
    EXPECT_EQ(setup.ToFigures(kKph), ExampleFigures());

    setup.m_gearSpeed[5] = 100 / kKph;  // 27.777... m/s in 1st
    EXPECT_EQ(setup.ToFigures(kKph)[11], 100);
    EXPECT_EQ(setup.ToFigures(kMph)[11], 62);  // 62.137...
    // 0.6 mph must show as 1, so the figure is rounded to the nearest whole number and not cut
    // off.
    setup.m_gearSpeed[5] = 0.6 / kMph;
    EXPECT_EQ(setup.ToFigures(kMph)[11], 1);
}

TEST(CarSetup, TakingSomeFiguresKeepsTheRest)
{
    CCarSetup setup;
    setup.TakeFigures(ExampleFigures(), kKph);
    CarSetupFigures other;
    other.fill(9);
    // The count 7 covers the six RPMs and the first speed, which is 6th gear; from 5th gear's 50
    // kph onwards the earlier values stay.
    setup.TakeFigures(other, kKph, 7);
    EXPECT_EQ(setup.m_gearRpm[5], 9);
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[0], 9 / kKph);
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[1], 50 / kKph);
    EXPECT_EQ(setup.m_torqueRpm, 4000);
}

// The file does not record its unit, so 60 saved as kph is taken as 60 mph here, about 26.8 m/s
// instead of 16.7. RPMs are not affected by the factor.
TEST_F(CarSetupFile, LoadTakesTheFileInTheUnitInForce)
{
    const std::string path = m_dir.File("kph.set");
    ASSERT_TRUE(WriteCarSetupFile(path, ExampleFigures()));  // written while kph was in force
    CCarSetup setup;
    testsupport::ScriptedUi ui;
    ASSERT_TRUE(LoadCarSetup(path, setup, kMph, ui));
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[0], 60 / kMph);
    EXPECT_EQ(setup.m_gearRpm[2], 3000);
    EXPECT_EQ(setup.m_powerRpm, 5500);
    EXPECT_TRUE(ui.Messages().empty());
}

// Seven figures are enough for the load to succeed. Only that many are taken over, so the flags
// and the last two RPMs come from the earlier setup.
TEST_F(CarSetupFile, LoadOfAShortFileKeepsTheMissingFigures)
{
    CCarSetup setup;
    setup.TakeFigures(ExampleFigures(), kKph);
    testsupport::ScriptedUi ui;
    ASSERT_TRUE(LoadCarSetup(Write(Utf16("2000 2100 2200 2300 2400 2500 90")), setup, kKph, ui));
    EXPECT_EQ(setup.m_gearRpm[5], 2500);
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[0], 90 / kKph);
    EXPECT_DOUBLE_EQ(setup.m_gearSpeed[1], 50 / kKph);
    EXPECT_EQ(setup.m_gearInUse[0], 1);
    EXPECT_EQ(setup.m_torqueRpm, 4000);
}

TEST_F(CarSetupFile, LoadOfAMissingFileSaysSoAndChangesNothing)
{
    CCarSetup setup;
    setup.TakeFigures(ExampleFigures(), kKph);
    testsupport::ScriptedUi ui;
    EXPECT_FALSE(LoadCarSetup(m_dir.File("gone.set"), setup, kKph, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
    EXPECT_EQ(ui.Messages()[0].text, "File not loaded");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);
    // Comparing all twenty figures shows that the failed load returned before touching the setup.
    EXPECT_EQ(setup.ToFigures(kKph), ExampleFigures());
}

}  // namespace
