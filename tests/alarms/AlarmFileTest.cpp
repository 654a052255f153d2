/*
 * Tests how alarm lists are saved to files and read back. Each alarm takes two lines, one with the
 * type, time and figures and one with the sound path, so much of the testing is about keeping
 * those lines in step. The fixture supplies a scratch folder and a list; tests either save a list
 * and load it again or write raw text and check what the loader accepts. A load returns the number
 * of alarms taken or -1, and a failed load must leave the list as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "platform/FileIo.h"
#include "support/TestPaths.h"

namespace {

// Leaves rearmCounter at its default, since the counter is not part of the file format.
AlarmEntry Entry(std::int32_t type, const char* time, double lat, double lon, double radius,
                 double value, const char* sound)
{
    AlarmEntry e;
    e.type = type;
    std::strcpy(e.timeText, time);
    e.latitude = lat;
    e.longitude = lon;
    e.radius = radius;
    e.value = value;
    std::strcpy(e.soundFile, sound);
    return e;
}

// A well-formed speed alarm whose value and sound both carry i, so a test can tell which record
// landed in which place: Record(3) has the value 3 and the sound "/s3.wav".
std::string Record(int i)
{
    return "2 00:00 0.000000 0.000000 0.000000 " + std::to_string(i) + ".000000\n/s" +
           std::to_string(i) + ".wav\n";
}

class AlarmFile : public ::testing::Test {
protected:
    // Writes the text as given, so a test can hold records that SaveAlarmFile would not produce.
    // Each call uses the same name and replaces the earlier file.
    std::string Write(const std::string& text)
    {
        const std::string path = m_dir.File("test.alm");
        EXPECT_TRUE(platform::WriteFileAtomically(path, text));
        return path;
    }

    // Returns a copy, so changing it does not touch the list. A bad index fails the test but still
    // returns a default entry.
    AlarmEntry At(int index) const
    {
        AlarmEntry e;
        EXPECT_TRUE(m_list.Get(index, e));
        return e;
    }

    testsupport::ScratchDir m_dir;
    CAlarmList m_list;
};

TEST_F(AlarmFile, WritesTwoLinesPerAlarmInTheFileFormat)
{
    // The path with a blank shows why it has a line to itself: the figures are separated by
    // blanks, while the path runs to the end of its line.
    m_list.Add(Entry(kAlarmTime, "07:30", 0.0, 0.0, 0.0, 0.0, "/home/me/Sounds/wake up.wav"));
    m_list.Add(Entry(kAlarmProximity, "00:00", -0.591204, 2.639045, 150.0, 0.0, "/p.wav"));
    // 50.0 / 3.6 is 13.8888..., which six decimals round to 13.888889. The empty path still gets
    // its line, as the next record would otherwise be read as the path.
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 50.0 / 3.6, ""));
    const std::string path = m_dir.File("a.alm");
    ASSERT_TRUE(SaveAlarmFile(path, m_list));
    EXPECT_EQ(platform::ReadFileBytes(path, 10000).value_or("?"),
              "0 07:30 0.000000 0.000000 0.000000 0.000000\n"
              "/home/me/Sounds/wake up.wav\n"
              "1 00:00 -0.591204 2.639045 150.000000 0.000000\n"
              "/p.wav\n"
              "2 00:00 0.000000 0.000000 0.000000 13.888889\n"
              "\n");
}

TEST_F(AlarmFile, RoundTripKeepsEveryAlarmToTheWrittenPrecision)
{
    // The coordinates have more decimals than the file keeps, the empty path stands before another
    // record, and one path holds a character of more than one byte.
    const AlarmEntry written[] = {
        Entry(kAlarmTime, "23:59", 0.0, 0.0, 0.0, 0.0, "/snd/clock tick.wav"),
        Entry(kAlarmProximity, "00:00", -0.5912041234, 2.6390451234, 0.0, 0.0, "/snd/n\xC3\xA4he.wav"),
        Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 27.777778, ""),
        Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 13.9, "/snd/after-empty.wav"),
    };
    for (const AlarmEntry& e : written)
        m_list.Add(e);
    const std::string path = m_dir.File("round.alm");
    ASSERT_TRUE(SaveAlarmFile(path, m_list));

    CAlarmList loaded;
    // An alarm already in the list must be gone after ReplaceAll, so the count is 4 and not 5.
    loaded.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 99.0, "/old.wav"));
    ASSERT_EQ(LoadAlarmFile(path, loaded, AlarmLoadMode::ReplaceAll), 4);
    ASSERT_EQ(loaded.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        AlarmEntry e;
        ASSERT_TRUE(loaded.Get(i, e));
        SCOPED_TRACE(i);
        EXPECT_EQ(e.type, written[i].type);
        EXPECT_STREQ(e.timeText, written[i].timeText);
        // Six decimals are off by at most half a millionth, which is within the tolerance here.
        EXPECT_NEAR(e.latitude, written[i].latitude, 1e-6);
        EXPECT_NEAR(e.longitude, written[i].longitude, 1e-6);
        EXPECT_NEAR(e.radius, written[i].radius, 1e-6);
        EXPECT_NEAR(e.value, written[i].value, 1e-5);
        EXPECT_STREQ(e.soundFile, written[i].soundFile);
        EXPECT_EQ(e.rearmCounter, 0);
    }
}

// Sound paths that end in CRs, or hold a line end, survive any number of
// saves and loads as the list took them in (line breaks become blanks there).
TEST_F(AlarmFile, EverySaveAndLoadKeepsWhatTheFirstKept)
{
    const char* const sounds[] = {"/a.wav\r", "/b.wav\r\r\r", "/c\rd.wav", "/line\nend.wav", "/e.wav"};
    for (const char* sound : sounds)
        m_list.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 1.0, sound));
    // The comparison is with what the list kept, not with the raw strings, because Add has already
    // turned the line breaks into blanks: "/a.wav" with a CR at its end keeps a blank there, which
    // the file must keep too.
    std::string entered[5];
    for (int i = 0; i < 5; ++i) {
        entered[i] = At(i).soundFile;
        EXPECT_EQ(entered[i].find_first_of("\r\n"), std::string::npos) << entered[i];
    }
    const std::string path = m_dir.File("a.alm");
    // Each round loads into the list that the next one saves, so a small loss in one round would
    // carry on and grow.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(SaveAlarmFile(path, m_list));
        ASSERT_EQ(LoadAlarmFile(path, m_list, AlarmLoadMode::ReplaceAll), 5) << "round " << round;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(At(i).soundFile, entered[i]) << "round " << round << " alarm " << i;
    }
}

// The list holds 20 alarms. The loader fills it with the first twenty and returns the number
// taken, not the number in the file; entry 19 holding record 19 shows that the later ones were
// left out.
TEST_F(AlarmFile, TwentyFiveRecordsLeaveTwenty)
{
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += Record(i);
    const std::string path = Write(text);
    EXPECT_EQ(LoadAlarmFile(path, m_list, AlarmLoadMode::ReplaceAll), 20);
    EXPECT_EQ(m_list.Count(), 20);
    EXPECT_EQ(At(19).value, 19.0);
    EXPECT_STREQ(At(19).soundFile, "/s19.wav");
}

// 18 alarms leave two free places, so of three records only the first two are added, at 18 and 19.
// The return value counts the added ones, not the whole list.
TEST_F(AlarmFile, AppendingFillsOnlyTheFreePlaces)
{
    for (int i = 0; i < 18; ++i)
        m_list.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 100.0 + i, "/kept.wav"));
    const std::string path = Write(Record(1) + Record(2) + Record(3));
    EXPECT_EQ(LoadAlarmFile(path, m_list, AlarmLoadMode::Append), 2);
    EXPECT_EQ(m_list.Count(), 20);
    EXPECT_EQ(At(0).value, 100.0);
    EXPECT_EQ(At(18).value, 1.0);
    EXPECT_EQ(At(19).value, 2.0);
}

// A missing folder must come back as a failed save, so that the caller does not take the list for
// stored.
TEST_F(AlarmFile, SaveToAMissingFolderFails)
{
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 1.0, "/a.wav"));
    EXPECT_FALSE(SaveAlarmFile(m_dir.File("no/such/folder/x.alm"), m_list));
}

// A missing file and a folder in place of a file both give -1. Even with ReplaceAll the list may
// be cleared only once there is something to put in it.
TEST_F(AlarmFile, UnreadablePlacesLeaveTheListAlone)
{
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 5.0, "/kept.wav"));
    EXPECT_EQ(LoadAlarmFile(m_dir.File("missing.alm"), m_list, AlarmLoadMode::ReplaceAll), -1);
    EXPECT_EQ(LoadAlarmFile(m_dir.Path(), m_list, AlarmLoadMode::ReplaceAll), -1);
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(At(0).value, 5.0);
}

// One text for the loader and what must be in the list afterwards. Where the result is -1, the
// expected entry is the alarm that was there before the load.
struct FileCase {
    const char* name;
    std::string text;
    int result;  // what LoadAlarmFile returns
    int count;  // entries afterwards (the list held one before)
    std::int32_t firstType;  // of entry 0 afterwards
    const char* firstTime;
    double firstValue;
    std::string firstSound;
};

// GoogleTest calls this to show the parameter; the case name says more than the bytes of the
// struct would.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlarmFileContents : public AlarmFile, public ::testing::WithParamInterface<FileCase> {};

// The list holds one alarm (Speed 5.0, "/kept.wav") before each load.
TEST_P(AlarmFileContents, ReadAsFarAsTheRecordsAllow)
{
    const FileCase& c = GetParam();
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0, 0, 0, 5.0, "/kept.wav"));
    EXPECT_EQ(LoadAlarmFile(Write(c.text), m_list, AlarmLoadMode::ReplaceAll), c.result);
    // Stops the test on a wrong count, so that entry 0 is looked at only when it is there. An
    // empty list has no first entry to compare.
    ASSERT_EQ(m_list.Count(), c.count);
    if (c.count == 0)
        return;
    const AlarmEntry e = At(0);
    EXPECT_EQ(e.type, c.firstType);
    EXPECT_STREQ(e.timeText, c.firstTime);
    EXPECT_NEAR(e.value, c.firstValue, 1e-5);
    EXPECT_EQ(e.soundFile, c.firstSound);
}

// 301 characters, more than the 255 bytes a sound path can keep, so the expected text is its first
// 255.
const std::string kLongPath = "/" + std::string(300, 'a');
// 254 ASCII bytes then a two-byte character across the 255-byte limit.
const std::string kSplitPath = std::string(254, 'b') + "\xC3\xA9" + "tail";

// The cases separate three outcomes. A file with nothing but blank lines is a valid empty list: it
// returns 0 and clears the old alarm. A bad first record returns -1 and keeps the old list. A bad
// later record ends the reading but keeps those before it, so a bad second of three returns 1. The
// binary case gives its length because a plain literal would end at its first zero byte. In the
// split path bytes 255 and 256 are one character, so the cut falls back to 254.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmFileContents,
    ::testing::Values(
        FileCase{"EmptyFileIsAnEmptyList", "", 0, 0, 0, "", 0, ""},
        FileCase{"BlankLinesOnlyIsAnEmptyList", "\n\r\n  \n", 0, 0, 0, "", 0, ""},
        FileCase{"CrLfLineEnds",
                 "0 07:05 0.000000 0.000000 0.000000 0.000000\r\n/a b.wav\r\n", 1, 1,
                 kAlarmTime, "07:05", 0.0, "/a b.wav"},
        FileCase{"ShortTimeIsRebuilt", "0  7:5 0 0 0 0\n/t.wav\n", 1, 1, kAlarmTime, "07:05",
                 0.0, "/t.wav"},
        FileCase{"LeadingBlanksOfThePathAreSkipped", "2 00:00 0 0 0 12.5\n   /x.wav\n", 1, 1,
                 kAlarmSpeed, "00:00", 12.5, "/x.wav"},
        FileCase{"BlankPathLineIsAnEmptyPathNotTheNextRecord",
                 "2 00:00 0 0 0 12.5\n\n2 00:00 0 0 0 13.5\n/y.wav\n", 2, 2, kAlarmSpeed,
                 "00:00", 12.5, ""},
        FileCase{"MissingPathLineAtTheEnd", "2 00:00 0 0 0 12.5", 1, 1, kAlarmSpeed, "00:00",
                 12.5, ""},
        FileCase{"BlankLinesBetweenRecordsAreSkipped",
                 "\n\n2 00:00 0 0 0 1\n/1.wav\n\n\n2 00:00 0 0 0 2\n/2.wav\n", 2, 2,
                 kAlarmSpeed, "00:00", 1.0, "/1.wav"},
        FileCase{"StopsAtTheFirstBadRecord",
                 "2 00:00 0 0 0 1\n/1.wav\n2 00:00 0 zero 0 2\n/2.wav\n2 00:00 0 0 0 3\n/3.wav\n",
                 1, 1, kAlarmSpeed, "00:00", 1.0, "/1.wav"},
        FileCase{"UnknownTypeEndsTheFile", "2 00:00 0 0 0 1\n/1.wav\n7 00:00 0 0 0 2\n/2.wav\n",
                 1, 1, kAlarmSpeed, "00:00", 1.0, "/1.wav"},
        FileCase{"TooFewFiguresIsBad", "2 00:00 0 0 0\n/1.wav\n", -1, 1, kAlarmSpeed, "00:00",
                 5.0, "/kept.wav"},
        FileCase{"TimeWithoutColonIsBad", "0 0730 0 0 0 0\n/1.wav\n", -1, 1, kAlarmSpeed,
                 "00:00", 5.0, "/kept.wav"},
        FileCase{"NegativeHourIsBad", "0 -5:30 0 0 0 0\n/1.wav\n", -1, 1, kAlarmSpeed, "00:00", 5.0,
                 "/kept.wav"},
        FileCase{"MinuteAbove59IsBad", "0 12:75 0 0 0 0\n/1.wav\n", -1, 1, kAlarmSpeed, "00:00", 5.0,
                 "/kept.wav"},
        FileCase{"NegativeMinuteIsBad", "0 -9:-9 0 0 0 0\n/1.wav\n", -1, 1, kAlarmSpeed, "00:00", 5.0,
                 "/kept.wav"},
        FileCase{"LatestTimeIsGood", "0 99:59 0 0 0 0\n/1.wav\n", 1, 1, kAlarmTime, "99:59", 0.0, "/1.wav"},
        FileCase{"NotANumberIsBad", "2 00:00 nan 0 0 1\n/1.wav\n", -1, 1, kAlarmSpeed, "00:00",
                 5.0, "/kept.wav"},
        FileCase{"BeyondSinglePrecisionIsBad", "2 00:00 1e50 0 0 1\n/1.wav\n", -1, 1,
                 kAlarmSpeed, "00:00", 5.0, "/kept.wav"},
        FileCase{"HugeTypeIsBad", "99999999999999999999 00:00 0 0 0 1\n/1.wav\n", -1, 1,
                 kAlarmSpeed, "00:00", 5.0, "/kept.wav"},
        FileCase{"TextFileIsBad", "Shopping list\neggs\n", -1, 1, kAlarmSpeed, "00:00", 5.0,
                 "/kept.wav"},
        FileCase{"BinaryIsBad", std::string("\0\x01\xff\xfe\n\0\0", 7), -1, 1, kAlarmSpeed,
                 "00:00", 5.0, "/kept.wav"},
        FileCase{"LongPathIsCut", "2 00:00 0 0 0 1\n" + kLongPath + "\n", 1, 1, kAlarmSpeed,
                 "00:00", 1.0, kLongPath.substr(0, 255)},
        FileCase{"LongPathIsCutOnACharacterBoundary", "2 00:00 0 0 0 1\n" + kSplitPath + "\n",
                 1, 1, kAlarmSpeed, "00:00", 1.0, kSplitPath.substr(0, 254)}),
    [](const auto& info) { return std::string(info.param.name); });

// A line break in a sound path would split its record: loading it back
// would lose that alarm and every later one.
TEST_F(AlarmFile, LineBreaksInAPathBecomeBlanksAndTheFileReadsBackWhole)
{
    // Each CR and each LF becomes a blank of its own, so the CR LF pair in the second path leaves
    // two blanks and the length does not change.
    m_list.Add(Entry(kAlarmTime, "07:30", 0.0, 0.0, 0.0, 0.0, "/snd/two\nlines.wav"));
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 20.0, "/snd/cr\rlf\r\n.wav"));
    m_list.Add(Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 30.0, "/snd/last.wav"));
    EXPECT_STREQ(At(0).soundFile, "/snd/two lines.wav");
    EXPECT_STREQ(At(1).soundFile, "/snd/cr lf  .wav");
    // Replace is a second way into the list and must clean the path just as Add does.
    AlarmEntry replaced = At(2);
    std::snprintf(replaced.soundFile, sizeof replaced.soundFile, "%s", "/snd/\nreplaced.wav");
    ASSERT_TRUE(m_list.Replace(2, replaced));
    EXPECT_STREQ(At(2).soundFile, "/snd/ replaced.wav");

    const std::string path = m_dir.File("breaks.alm");
    ASSERT_TRUE(SaveAlarmFile(path, m_list));
    CAlarmList loaded;
    // With a break left in the first path, the rest of that path would be read as the next record
    // and the count would fall short of 3.
    ASSERT_EQ(LoadAlarmFile(path, loaded, AlarmLoadMode::ReplaceAll), 3);
    for (int i = 0; i < 3; ++i) {
        AlarmEntry e;
        ASSERT_TRUE(loaded.Get(i, e));
        EXPECT_STREQ(e.soundFile, At(i).soundFile);
        EXPECT_EQ(e.type, At(i).type);
    }
}

// What the list cannot keep from the file is refused at the save, not
// reported saved: a path the reader would trim, a value that cannot be read.
TEST_F(AlarmFile, SaveRefusesAFileThatWouldNotReadBackTheSame)
{
    // The name serves both as the trace text and as the file name, so each case has a file of its
    // own.
    struct Case {
        const char* name;
        AlarmEntry entry;
    };
    // The loader skips blanks before a path, so " /lead.wav" would come back as "/lead.wav". It
    // also rejects a figure that is not a number, which would end the reading at that record.
    const Case cases[] = {
        {"LeadingBlank", Entry(kAlarmTime, "07:30", 0.0, 0.0, 0.0, 0.0, " /lead.wav")},
        {"NotANumber", Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, std::nan(""), "/nan.wav")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarmList list;
        // A good alarm comes first, so the refusal must cover the whole list and not just leave
        // out the bad entry.
        list.Add(Entry(kAlarmSpeed, "00:00", 0.0, 0.0, 0.0, 20.0, "/first.wav"));
        list.Add(c.entry);
        const std::string path = m_dir.File(std::string(c.name) + ".alm");
        EXPECT_FALSE(SaveAlarmFile(path, list));
        // The check on the disk matters as much as the false result: a file holding only the first
        // alarm would look like a complete save.
        EXPECT_FALSE(platform::ReadFileBytes(path, 10000).has_value()) << "nothing written";
    }
}

}  // namespace
