#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/ReceiverRecorder.h"
#include "platform/FolderCap.h"
#include "settings/Settings.h"
#include "support/MemoryRegistry.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2024-10-15 12:34:56 UTC.
constexpr std::time_t kStart = 1728995696;
// kStart spelled out in UTC, so the expected file names do not depend on the time zone of the
// machine.
const std::string kStem = "2024-10-15_123456";

// A file that does not exist reads as an empty string, so the loops that wait for a recording can
// call this before the file is there. Binary mode keeps "\r\n" as sent.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names of everything in the folder, subfolders and links included, in natural order, so "_2"
// comes before "_10". A missing folder gives an empty list instead of an exception, which BytesIn
// needs while the recorder has yet to create it.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return platform::CompareNatural(a, b) < 0; });
    return names;
}

// Sentences of varied length, as a receiver of several systems sends them.
std::string Stream(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "$GNGSV,3,1,12," + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'x') + "*00\r\n";
    }
    return text;
}

// Feeds the text in reads of uneven sizes, as a serial port returns them.
void Feed(CReceiverRecorder& recorder, const std::string& text)
{
    std::size_t at = 0;
    // Read sizes run 1, 2, 3 up to 82 and then start again at 1, so the cuts fall at changing
    // places within the sentences. The last read is shortened to what is left.
    for (std::size_t n = 1; at < text.size(); n = n % 82 + 1) {
        const std::size_t count = std::min(n, text.size() - at);
        recorder.Take(text.data() + at, count);
        at += count;
    }
}

std::uint64_t BytesIn(const std::string& folder)
{
    std::uint64_t total = 0;
    for (const std::string& name : FilesIn(folder))
        total += ReadAll(folder + "/" + name).size();
    return total;
}

// Bursts of just under half a 4096-byte ring, each fed once the one before is
// on disk (the writer may not have handed its room back yet), so the ring
// wraps without ever running full.
void FeedInBursts(CReceiverRecorder& recorder, const std::string& text, const std::string& folder)
{
    constexpr std::size_t kBurst = 2000;
    // One deadline covers the whole feed. Once it passes, the remaining bursts go in without
    // waiting, so a stalled writer shows up in the caller's checks and does not hang the test.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (std::size_t at = 0; at < text.size(); at += kBurst) {
        const std::size_t count = std::min(kBurst, text.size() - at);
        recorder.Take(text.data() + at, count);
        while (BytesIn(folder) < at + count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    }
}

// The filler is 'r', so a later read can tell an untouched file from a recording. The temporary
// stream closes at the end of the statement, which puts the bytes in the file before the recorder
// looks at the folder.
void MakeFile(const std::string& path, std::size_t bytes)
{
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'r');
}

TEST(ReceiverRecorder, KeepsEveryByteInOneFileNamedByTheStart)
{
    testsupport::ScratchDir dir;
    const std::string folder = dir.File("Logs");
    // 500 lines make 19,719 bytes, and Feed does not pause between reads, so the default options
    // have to take that in without a drop.
    const std::string text = Stream(500);
    {
        CReceiverRecorder recorder(folder, kStart);
        Feed(recorder, text);
        recorder.Finish();
        EXPECT_EQ(recorder.Dropped(), 0u);
        EXPECT_EQ(recorder.FilePath(), folder + "/" + kStem + ".nmea");
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{kStem + ".nmea"});
    EXPECT_EQ(ReadAll(folder + "/" + kStem + ".nmea"), text);
}

// The file is created for data, not for the start itself: with nothing taken before Finish there
// is neither a file nor a path.
TEST(ReceiverRecorder, AStartWithoutDataLeavesNoFile)
{
    testsupport::ScratchDir dir;
    CReceiverRecorder recorder(dir.File("Logs"), kStart);
    recorder.Finish();
    recorder.Take("$GPRMC\r\n", 8);  // after the end: ignored
    EXPECT_TRUE(FilesIn(dir.File("Logs")).empty());
    EXPECT_TRUE(recorder.FilePath().empty());
}

// A power cut loses at most the last period: what came in reaches the file
// within the period, with no end of the recording to push it there.
TEST(ReceiverRecorder, WritesOutWithinThePeriodWhileRunning)
{
    testsupport::ScratchDir dir;
    RecordingOptions options;
    options.syncPeriod = 300ms;
    CReceiverRecorder recorder(dir.File("Logs"), kStart, options);
    const std::string first = Stream(20);
    Feed(recorder, first);
    const std::string path = dir.File("Logs/" + kStem + ".nmea");
    // Both waits share this deadline. It is far longer than the 300 ms period so that a busy
    // machine does not fail the test, which means the checks prove arrival without Finish rather
    // than the exact delay.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (ReadAll(path) != first && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ReadAll(path), first);
    // Sent after the first part is already on disk, so it shows that the writer keeps going after
    // one period and appends to the same file.
    const std::string second = "$GPRMC,1*00\r\n";
    recorder.Take(second.data(), second.size());
    while (ReadAll(path) != first + second && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ReadAll(path), first + second);
}

// Full files end at a line end, and the next file of the same start carries
// on: together they are the stream, each at most the cap.
TEST(ReceiverRecorder, StartsANewFileWhenOneIsFull)
{
    struct Case {
        const char* what;
        std::string text;
        std::uint64_t fileCap;
        bool lineEnds;  // every file ends at a line end
    };
    const Case cases[] = {
        {"sentences", Stream(300), 1000, true},
        {"sentences, cap of one line", Stream(40), 60, true},
        {"a line longer than a file", std::string(2500, 'q') + "\r\n$GPRMC*00\r\n", 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        const std::string folder = dir.File("Logs");
        RecordingOptions options;
        options.fileCap = c.fileCap;
        // FeedInBursts relies on this size: its bursts of 2000 bytes stay under half of it. The
        // short period below keeps the wait after each burst brief.
        options.ringBytes = 4096;
        options.syncPeriod = 10ms;
        {
            CReceiverRecorder recorder(folder, kStart, options);
            FeedInBursts(recorder, c.text, folder);
            recorder.Finish();
            EXPECT_EQ(recorder.Dropped(), 0u);
        }
        const std::vector<std::string> names = FilesIn(folder);
        ASSERT_GE(names.size(), 2u);
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The first file has no number and the second is "_2", hence i + 1. Natural order in
            // FilesIn keeps index and number in step beyond "_9", and it also makes the joined
            // text follow the stream.
            const std::string expected = kStem + (i == 0 ? "" : "_" + std::to_string(i + 1)) + ".nmea";
            EXPECT_EQ(names[i], expected);
            const std::string part = ReadAll(folder + "/" + names[i]);
            EXPECT_LE(part.size(), c.fileCap) << names[i];
            EXPECT_FALSE(part.empty()) << names[i];
            if (c.lineEnds) {
                EXPECT_EQ(part.back(), '\n') << names[i];
            }
            joined += part;
        }
        EXPECT_EQ(joined, c.text);
    }
}

// Two starts within one second: the second takes the next free number.
TEST(ReceiverRecorder, NeverWritesOverAnEarlierFile)
{
    testsupport::ScratchDir dir;
    const std::string folder = dir.File("Logs");
    fs::create_directories(folder);
    // Takes the name the recorder would use first, as a recording begun in the same second would.
    MakeFile(folder + "/" + kStem + ".nmea", 10);
    CReceiverRecorder recorder(folder, kStart);
    recorder.Take("$GPRMC*00\r\n", 11);
    recorder.Finish();
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{kStem + ".nmea", kStem + "_2.nmea"}));
    EXPECT_EQ(ReadAll(folder + "/" + kStem + ".nmea"), std::string(10, 'r'));
    EXPECT_EQ(ReadAll(folder + "/" + kStem + "_2.nmea"), "$GPRMC*00\r\n");
}

// Bytes keep coming while each period is written (a receiver does not wait
// for the disk); whatever the writer finds left over at the end of a write
// must go out next, in order.
TEST(ReceiverRecorder, BytesTakenDuringAWriteFollowInOrder)
{
    testsupport::ScratchDir dir;
    RecordingOptions options;
    // The 300 lines are 11,824 bytes, more than this ring holds, so the writer has to free room
    // while bytes are still coming in.
    options.ringBytes = 8192;
    options.syncPeriod = 3ms;
    const std::string text = Stream(300);
    {
        CReceiverRecorder recorder(dir.File("Logs"), kStart, options);
        std::size_t at = 0;
        // Reads of 1 to 97 bytes with a short sleep after each spread the stream over many 3 ms
        // periods, so some reads can fall while a write is under way.
        for (std::size_t n = 1; at < text.size(); n = n % 97 + 1) {
            const std::size_t count = std::min(n, text.size() - at);
            recorder.Take(text.data() + at, count);
            at += count;
            std::this_thread::sleep_for(300us);
        }
        recorder.Finish();
        ASSERT_EQ(recorder.Dropped(), 0u) << "the ring ran full: feed more slowly";
    }
    EXPECT_EQ(ReadAll(dir.File("Logs/" + kStem + ".nmea")), text);
}

// The five lines are 20 to 24 bytes long, 110 in all, offered in a single Take. The ring keeps the
// first 64 and counts the other 46 as dropped, so a read that does not fit is cut, not refused
// whole. The period of 60 s keeps the writer from making room in between.
TEST(ReceiverRecorder, ARingWithNoRoomDropsAndCounts)
{
    testsupport::ScratchDir dir;
    RecordingOptions options;
    options.ringBytes = 64;
    options.syncPeriod = 60s;
    CReceiverRecorder recorder(dir.File("Logs"), kStart, options);
    const std::string text = Stream(5);
    ASSERT_GT(text.size(), 64u);
    recorder.Take(text.data(), text.size());
    recorder.Finish();
    EXPECT_EQ(recorder.Dropped(), text.size() - 64);
    EXPECT_EQ(ReadAll(recorder.FilePath()), text.substr(0, 64));
}

// The folder keeps the newest recordings within its cap, the file under way
// counted as full; nothing but the recorder's own regular files is touched.
TEST(ReceiverRecorder, TheFolderKeepsItsCapOldestFirst)
{
    testsupport::ScratchDir dir;
    const std::string folder = dir.File("Logs");
    // This also creates the Logs folder itself. The name has the form of a recording and an old
    // date, so it would be among the first to go if folders were not passed over.
    fs::create_directories(folder + "/2020-01-01_000000.nmea");  // a folder
    const std::vector<std::string> old = {
        "2023-05-01_080000.nmea", "2023-05-01_080000_2.nmea", "2023-05-01_080000_10.nmea", "2024-02-01_070000.nmea",
    };
    for (const std::string& name : old)
        MakeFile(folder + "/" + name, 400);
    // Each of these misses the recorder's name form: no date, an extra ending, another extension,
    // a time of five digits, and the target of the link below. Their 2000 bytes must not count
    // towards the cap either, or more of the old recordings would go.
    const std::vector<std::string> foreign = {"notes.nmea", "2023-05-01_080000.nmea.bak", "2019-01-01_000000.txt",
                                              "2019-01-01_00000.nmea", "target"};
    for (const std::string& name : foreign)
        MakeFile(folder + "/" + name, 400);
    // The link has a well-formed name and the oldest date of that form, but it is not a regular
    // file, so both it and its target must stay.
    fs::create_symlink(folder + "/target", folder + "/2019-06-01_000000.nmea");

    RecordingOptions options;
    options.fileCap = 500;
    // The new file's 500 and room for two of the old: the oldest two go, "_2"
    // before "_10".
    options.folderCap = 1300;
    {
        CReceiverRecorder recorder(folder, kStart, options);
        recorder.Take("$GPRMC*00\r\n", 11);
        recorder.Finish();
    }
    std::vector<std::string> expected = {"2019-01-01_000000.txt",     "2019-01-01_00000.nmea",
                                         "2019-06-01_000000.nmea",    "2020-01-01_000000.nmea",
                                         "2023-05-01_080000.nmea.bak",
                                         "2023-05-01_080000_10.nmea", "2024-02-01_070000.nmea",
                                         kStem + ".nmea",             "notes.nmea",
                                         "target"};
    // Sorted by the same order as FilesIn, so the list above can be written in any order.
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return platform::CompareNatural(a, b) < 0; });
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_TRUE(fs::is_symlink(folder + "/2019-06-01_000000.nmea"));
    EXPECT_EQ(ReadAll(folder + "/target"), std::string(400, 'r'));
}

// The form is a date, an underscore, six digits of time, an optional underscore with a number, and
// ".nmea". It must match from the first character to the last, so a leading "x" or a trailing
// ".tmp" rules a name out. The folder clean-up deletes files, so a name accepted wrongly could
// cost a user's own file.
TEST(ReceiverRecorder, RecognisesOnlyItsOwnNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"2024-10-15_123456.nmea", true},     {"2024-10-15_123456_2.nmea", true},
        {"2024-10-15_123456_123.nmea", true}, {"2024-10-15_123456_.nmea", false},
        {"2024-10-15_123456_x.nmea", false},  {"2024-10-15_12345.nmea", false},
        {"2024-10-15-123456.nmea", false},    {"2024-10-15_123456.trk", false},
        {"2024-10-15_123456.nmea.tmp", false}, {"x2024-10-15_123456.nmea", false},
        {".nmea", false},                     {"", false},
    };
    for (const auto& [name, own] : cases)
        EXPECT_EQ(IsRecordingName(name), own) << name;
}

// Digit runs compare as numbers, so 2 comes before 10. "a_02" and "a_2" have equal values but
// still get an order, and "a.nmea" sorts before "a_2.nmea", which puts the first file of a start
// ahead of its followers.
TEST(ReceiverRecorder, NaturalOrderComparesNumbersByValue)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"a_2.nmea", "a_10.nmea", -1}, {"a.nmea", "a_2.nmea", -1},  {"a_10.nmea", "a_9.nmea", 1},
        {"2023-05-01", "2024-01-01", -1}, {"a_02", "a_2", -1},   {"abc", "abc", 0},
        {"ab", "abc", -1},               {"b", "a_5", 1},
    };
    for (const auto& [a, b, sign] : cases) {
        const int order = platform::CompareNatural(a, b);
        // Reduces the result to -1, 0 or 1, since just its sign matters. The swapped call below
        // must give the opposite sign, as std::sort needs a consistent order.
        EXPECT_EQ((order > 0) - (order < 0), sign) << a << " vs " << b;
        const int back = platform::CompareNatural(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -sign) << b << " vs " << a;
    }
}

TEST(ReceiverRecorder, TheRegistrySwitchTurnsRecordingOff)
{
    // A missing value means recording is on, so just an explicit 0 turns it off.
    const std::pair<std::optional<std::uint32_t>, bool> cases[] = {
        {std::nullopt, true}, {1u, true}, {0u, false},
    };
    for (const auto& [value, records] : cases) {
        testsupport::ScratchDir dir;
        testsupport::MemoryRegistry registry;
        if (value)
            registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kRecordReceiverValue, *value);
        // A null result stands for recording switched off. Otherwise the recorder writes to "Logs"
        // under the folder passed in.
        const auto recorder = StartReceiverRecording(registry, dir.Path(), kStart);
        EXPECT_EQ(recorder != nullptr, records) << (value ? static_cast<int>(*value) : -1);
        if (recorder) {
            recorder->Take("$GPRMC*00\r\n", 11);
            recorder->Finish();
            EXPECT_EQ(recorder->FilePath(), dir.Path() + "/Logs/" + kStem + ".nmea");
        }
    }
}

// With a small cap from the registry, recordings are cut into files of a
// tenth of it, so that pruning removes old files and never the one being written.
TEST(ReceiverRecording, TheRegistryCapsTheFolder)
{
    testsupport::ScratchDir dir;
    testsupport::MemoryRegistry registry;
    registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kLogsCapValue, 1);
    const auto recorder = StartReceiverRecording(registry, dir.Path(), kStart);
    ASSERT_NE(recorder, nullptr);
    const std::string line = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    // Paced below what the ring holds, so nothing is dropped on a busy machine.
    for (std::size_t sent = 0; sent < (std::size_t{3} << 20); sent += line.size()) {
        recorder->Take(line.data(), line.size());
        if (sent % (32 << 10) < line.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    recorder->Finish();
    std::uint64_t total = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/Logs")) {
        total += entry.file_size();
        ++files;
        EXPECT_LE(entry.file_size(), (std::uint64_t{1} << 20) / 10);
    }
    EXPECT_GT(files, 5);
    EXPECT_LE(total, std::uint64_t{1} << 20);
    EXPECT_TRUE(std::filesystem::exists(recorder->FilePath()));
}

}  // namespace
