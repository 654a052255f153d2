/*
 * Checks that two colour sets survive being saved to a text file and loaded again, and that
 * unusable files leave both sets as they were. The file holds fourteen decimal numbers in 16-bit
 * characters, the seven of the night set first and then the seven of the day set. Tests write
 * files through the fixture or directly as bytes, load them, and compare the colours, the bytes
 * saved again and the messages recorded by a scripted user interface.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/FileIo.h"
#include "settings/ColourFile.h"
#include "settings/ColourSet.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

// Follows each character with a zero byte, which gives correct UTF-16 only for plain ASCII, all
// that these tests pass in.
std::string Utf16Le(const std::string& text)
{
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class ColourFile : public testing::Test {
protected:
    void WriteFile(const std::string& text) const
    {
        ASSERT_TRUE(platform::WriteFileAtomically(Path(), Utf16Le(text)));
    }
    std::string Path() const { return m_dir.File("Dravona.clr"); }

    testsupport::ScratchDir m_dir;
    CColourSet m_day;
    CColourSet m_night;
};

TEST_F(ColourFile, DefaultsAreWrittenAsSixteenBitText)
{
    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    const std::string expected =
        "0 7368704 16776960 8421504 65535 65280 255 0 7368704 16776960 8421504 65535 65280 255 ";
    const std::string bytes = platform::ReadFileBytes(Path(), 1000).value_or("");
    // Each set takes 43 characters with its blanks, so 86 characters of two bytes make 172.
    EXPECT_EQ(bytes.size(), 172u);
    EXPECT_EQ(bytes, Utf16Le(expected));
}

TEST_F(ColourFile, SavedAndLoadedRestoresBothSets)
{
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        // Every element gets a different colour, and the sets differ from each other, so a swapped
        // order or swapped sets cannot go unnoticed.
        m_night.SetColour(e, Rgb(10 * e, 0, 200));
        m_day.SetColour(e, Rgb(255, 3 * e, 7));
    }
    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    CColourSet day;
    CColourSet night;
    ASSERT_TRUE(LoadColours(Path().c_str(), day, night));
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        EXPECT_EQ(day.GetColour(e), m_day.GetColour(e)) << e;
        EXPECT_EQ(night.GetColour(e), m_night.GetColour(e)) << e;
    }
}

// Anything short of both sets used to turn the missing colours black without
// a word, and an empty file every colour.
TEST_F(ColourFile, AFileWithoutBothSetsIsRefusedAndChangesNothing)
{
    struct Case {
        const char* label;
        std::string bytes;
    };
    std::string cut;  // padded with blanks, the last number runs past the 252 bytes read
    // Each turn adds 11 characters, or 22 bytes, so the whole comes to 308. The first 252 bytes
    // hold eleven numbers and only the start of the twelfth.
    for (int i = 0; i < 14; ++i)
        cut += "  16777215 ";
    // The case with the zero code unit has all fourteen numbers, so the zero alone must get it
    // refused.
    const Case cases[] = {
        {"empty", ""},
        {"blanks only", Utf16Le("   ")},
        {"a route file", "-0.591163 2.639095\nHome\n"},
        {"the night set only", Utf16Le("1 2 3 4 5 6 7 ")},
        {"thirteen numbers", Utf16Le("1 2 3 4 5 6 7 8 9 10 11 12 13 ")},
        {"a word among the numbers", Utf16Le("1 2 x 4 5 6 7 8 9 10 11 12 13 14 ")},
        {"a zero code unit", Utf16Le("5 6 ") + std::string(2, '\0') + Utf16Le("7 8 9 10 11 12 13 14 1 2 3 4 ")},
        {"the last number cut", Utf16Le(cut)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(platform::WriteFileAtomically(Path(), c.bytes));
        CColourSet day;
        CColourSet night;
        // A colour other than the default tells a set left alone from one that was reset.
        day.SetText(Rgb(1, 2, 3));
        const CColourSet dayBefore = day;
        const CColourSet nightBefore = night;
        testsupport::ScriptedUi ui;
        EXPECT_EQ(ReadColours(Path().c_str(), day, night), ColoursRead::NotColours);
        EXPECT_FALSE(LoadColours(Path().c_str(), day, night, ui));
        for (int e = 0; e < CColourSet::kElementCount; ++e) {
            EXPECT_EQ(day.GetColour(e), dayBefore.GetColour(e)) << e;
            EXPECT_EQ(night.GetColour(e), nightBefore.GetColour(e)) << e;
        }
        // Two attempts were made but only the second was given the user interface, so exactly one
        // message is due.
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
        EXPECT_EQ(ui.Messages()[0].text, kNotAColoursFile);
        EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);
    }
}

TEST_F(ColourFile, TheLongestFileTheWriterMakesReadsBackWhole)
{
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        m_night.SetColour(e, 16777215u);
        // Even the smallest of these, 16777209, has eight digits. Fourteen numbers of eight digits
        // and a blank make 126 characters, or 252 bytes.
        m_day.SetColour(e, 16777215u - static_cast<Colour>(e));
    }
    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    EXPECT_EQ(platform::ReadFileBytes(Path(), 1000).value_or("").size(), 252u);
    CColourSet day;
    CColourSet night;
    ASSERT_TRUE(LoadColours(Path().c_str(), day, night));
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        EXPECT_EQ(night.GetColour(e), m_night.GetColour(e)) << e;
        EXPECT_EQ(day.GetColour(e), m_day.GetColour(e)) << e;
    }
}

// Numbers that are no colour used to be kept and written back longer than the
// reader takes in, so the file changed at every save.
TEST_F(ColourFile, NumbersThatAreNoColourBecomeBlackAndAreReported)
{
    // The first seven go to the night set: just below and just above the valid range, the two ends
    // of a 32-bit integer, then the largest valid colour, 0 and 7. The day set gets 1 to 7.
    WriteFile("-1 16777216 -2147483648 2147483647 16777215 0 7 1 2 3 4 5 6 7 ");
    testsupport::ScriptedUi ui;
    ASSERT_TRUE(LoadColours(Path().c_str(), m_day, m_night, ui));
    const Colour night[] = {0, 0, 0, 0, 16777215, 0, 7};
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        EXPECT_EQ(m_night.GetColour(e), night[e]) << e;
        EXPECT_EQ(m_day.GetColour(e), static_cast<Colour>(e + 1)) << e;
    }
    // Four numbers are out of range, yet they are reported together in one message.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, kColoursOutOfRange);
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Exclamation);

    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    const std::string first = platform::ReadFileBytes(Path(), 1000).value_or("");
    ASSERT_TRUE(LoadColours(Path().c_str(), m_day, m_night, ui));
    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    EXPECT_EQ(platform::ReadFileBytes(Path(), 1000).value_or(""), first);
    // The saved file holds zeros in place of the bad numbers, so loading it again adds no message.
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// Found by the colours file fuzzer: numbers too long to be colours.
TEST_F(ColourFile, AFileFoundByFuzzingSavesTheSameTwice)
{
    const std::string found = std::string(DRAVONA_SOURCE_DIR) + "/tests/settings/fuzz-found/colours-unstable-on-save.clr";
    ASSERT_TRUE(LoadColours(found.c_str(), m_day, m_night));
    ASSERT_TRUE(SaveColours(Path().c_str(), m_day, m_night));
    const std::string first = platform::ReadFileBytes(Path(), 1000).value_or("");
    // Fresh sets make the second save depend on nothing but what the first one wrote.
    CColourSet day;
    CColourSet night;
    ASSERT_TRUE(LoadColours(Path().c_str(), day, night));
    ASSERT_TRUE(SaveColours(Path().c_str(), day, night));
    EXPECT_EQ(platform::ReadFileBytes(Path(), 1000).value_or(""), first);
}

TEST_F(ColourFile, MissingFileChangesNothingAndSaysSo)
{
    m_day.SetText(Rgb(1, 2, 3));
    testsupport::ScriptedUi ui;
    EXPECT_FALSE(LoadColours(m_dir.File("absent.clr").c_str(), m_day, m_night, ui));
    EXPECT_EQ(m_day.GetText(), Rgb(1, 2, 3));
    // This is the default, stored as 16776960, the third number of a set in the file.
    EXPECT_EQ(m_night.GetText(), Rgb(0, 255, 255));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
    EXPECT_EQ(ui.Messages()[0].text, "Colours not found");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);

    WriteFile("1 2 3 4 5 6 7 8 9 10 11 12 13 14 ");
    EXPECT_TRUE(LoadColours(Path().c_str(), m_day, m_night, ui));
    // Still the one message from the missing file: a successful load says nothing.
    EXPECT_EQ(ui.Messages().size(), 1u);
}

}  // namespace
