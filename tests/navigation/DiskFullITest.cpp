// A full disk under the drive journal and the receiver recording, on a small
// tmpfs of its own: the oldest recordings make room, the driver is told when
// nothing can, and keeping resumes by itself once there is space. Skipped
// where a tmpfs cannot be mounted (not root, or in a container that forbids it).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/ReceiverRecorder.h"
#include "navigation/DriveJournal.h"
#include "navigation/TrakLine.h"
#include "platform/SpaceNotice.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The names sort in date order, and the test that uses both creates the older one first.
constexpr const char* kOlderRecording = "2024-01-01_000000.nmea";
constexpr const char* kNewerRecording = "2024-01-02_000000.nmea";

// Gives each test a real 2 MiB file system mounted over a scratch folder, so that running out of
// space is genuine and stays off the machine's own disk.
class SmallDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (::mount("tmpfs", m_dir.Path().c_str(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        m_mounted = true;
        fs::create_directories(Logs());
        fs::create_directories(Traks());
        // The notice flags belong to the process, not to a journal or recorder, so they are
        // cleared before and after each test to keep one test's notice out of the next.
        platform::SetOutOfSpace(platform::KeptData::Drive, false);
        platform::SetOutOfSpace(platform::KeptData::Recording, false);
    }
    void TearDown() override
    {
        platform::SetOutOfSpace(platform::KeptData::Drive, false);
        platform::SetOutOfSpace(platform::KeptData::Recording, false);
        // TearDown runs after a skipped SetUp too, hence the flag. MNT_DETACH takes the mount away
        // even if something on it is still open.
        if (m_mounted)
            ::umount2(m_dir.Path().c_str(), MNT_DETACH);
    }

    std::string Logs() const { return m_dir.File("Logs"); }
    std::string Traks() const { return m_dir.File("Traks"); }
    std::string Filler() const { return m_dir.File("filler"); }

    static void MakeFile(const std::string& path, std::size_t bytes)
    {
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'r');
    }
    // A file that is none of the program's takes every byte left.
    void FillTheDisk() const
    {
        std::FILE* file = std::fopen(Filler().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string block(4096, 'f');
        // Each block is flushed at once, because stdio would otherwise hold it in its buffer and
        // report the full disk late.
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
        // The filler failing to grow is not enough: a second file must be unable to take a block
        // as well, as the code under test writes files of its own. Failing to create the probe
        // also counts as full.
        std::FILE* probe = std::fopen(m_dir.File("probe").c_str(), "wb");
        if (probe != nullptr) {
            const bool full = std::fwrite(block.data(), 1, block.size(), probe) < block.size() || std::fflush(probe) != 0;
            std::fclose(probe);
            fs::remove(m_dir.File("probe"));
            ASSERT_TRUE(full) << "the disk did not fill";
        }
    }
    // Polls for about ten seconds at most and returns as soon as the condition holds, so the long
    // limit costs time only on failure.
    static bool WaitFor(const std::function<bool()>& done)
    {
        // Generous: the machine is shared and loaded.
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return done();
    }
    static std::vector<std::string> FilesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted before tests compare them.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testsupport::ScratchDir m_dir;
    bool m_mounted = false;
};

TrakPoint Fix(int i)
{
    TrakPoint p;
    // Builds hhmmss from a count of seconds: i = 61 gives 120101 and i = 299 gives 120459. Plain
    // addition would run past second 59.
    p.time = 120000.0 + (i / 60) * 100 + i % 60;
    std::snprintf(p.date, sizeof p.date, "15/10/24");
    p.lat = 0.9 + i * 1e-5;
    p.lon = -0.002 + i * 1e-5;
    p.speed = i % 40;
    p.course = i % 360;
    return p;
}

// The points of a ".trk" file in the order they were driven.
std::vector<TrakPoint> Driven(const std::string& text)
{
    std::vector<TrakPoint> points;
    ReadTrakPoints(text, points);
    return {points.rbegin(), points.rend()};
}

// The short sync period makes the journal write many times within a test. The folder is where it
// may delete old recordings to gain space.
DriveJournalOptions Quick(const std::string& recordings)
{
    DriveJournalOptions options;
    options.syncPeriod = 20ms;
    options.recordingsFolder = recordings;
    return options;
}

TEST_F(SmallDisk, TheOldestRecordingMakesRoomForTheWholeDrive)
{
    // The recordings are made before the disk is filled, so deleting one frees 300 KiB, ample for
    // 300 points.
    MakeFile(Logs() + "/" + kOlderRecording, 300 << 10);
    MakeFile(Logs() + "/" + kNewerRecording, 300 << 10);
    FillTheDisk();
    const auto fillerBytes = fs::file_size(Filler());

    CDriveJournal journal(Traks(), Quick(Logs()));
    for (int i = 0; i < 300; ++i) {
        journal.Append(Fix(i));
        if (i % 50 == 0)
            std::this_thread::sleep_for(30ms);  // several writes, not one
    }
    const std::string trk = journal.Finish();
    ASSERT_FALSE(trk.empty());
    const std::vector<TrakPoint> points = Driven(ReadAll(trk));
    // All 300 points must be there, including those appended while the disk was still full.
    ASSERT_EQ(points.size(), 300u);
    EXPECT_EQ(points.back().time, Fix(299).time);
    // The oldest recording went; the newest, which may be under way, stays,
    // and a file that is not the program's is never touched.
    EXPECT_EQ(FilesIn(Logs()), std::vector<std::string>{kNewerRecording});
    EXPECT_EQ(fs::file_size(Filler()), fillerBytes);
    EXPECT_EQ(platform::OutOfSpaceNotice(), nullptr);
}

TEST_F(SmallDisk, WithNothingToFreeTheDriverIsToldAndKeepingResumesWithSpace)
{
    MakeFile(Logs() + "/" + kNewerRecording, 100 << 10);  // the newest is never freed
    FillTheDisk();
    CDriveJournal journal(Traks(), Quick(Logs()));
    for (int i = 0; i < 10; ++i)
        journal.Append(Fix(i));
    // The notice comes up some time after Append returns, so it is waited for and not read
    // straight away.
    ASSERT_TRUE(WaitFor([] { return platform::OutOfSpaceNotice() != nullptr; }));
    EXPECT_STREQ(platform::OutOfSpaceNotice(), "Disk full: drive not kept");
    EXPECT_EQ(FilesIn(Logs()), std::vector<std::string>{kNewerRecording});

    fs::remove(Filler());  // space comes back
    for (int i = 10; i < 20; ++i)
        journal.Append(Fix(i));
    EXPECT_TRUE(WaitFor([] { return platform::OutOfSpaceNotice() == nullptr; }));
    const std::string trk = journal.Finish();
    ASSERT_FALSE(trk.empty());
    const std::vector<TrakPoint> points = Driven(ReadAll(trk));
    ASSERT_GE(points.size(), 10u);
    // The ten points appended with the disk full are not in the file; it begins with the first one
    // appended after the space came back.
    EXPECT_EQ(points.front().time, Fix(10).time);
    EXPECT_EQ(points.back().time, Fix(19).time);
}

// The running number makes each sentence different, so a lost or swapped one shows up when texts
// are compared.
std::string Sentences(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "$GNGSV,3,1,12," + std::to_string(i) + ",xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx*00\r\n";
    return text;
}

void Feed(CReceiverRecorder& recorder, const std::string& text)
{
    // Pieces of 82 bytes do not line up with the sentences, so the recorder gets them cut in the
    // middle, as from a stream. The last piece may be shorter.
    for (std::size_t at = 0; at < text.size(); at += 82)
        recorder.Take(text.data() + at, std::min<std::size_t>(82, text.size() - at));
}

RecordingOptions QuickRecording()
{
    RecordingOptions options;
    options.syncPeriod = 20ms;
    return options;
}

TEST_F(SmallDisk, ARecordingMakesRoomFromOlderRecordingsOnly)
{
    MakeFile(Logs() + "/" + kOlderRecording, 300 << 10);
    MakeFile(Traks() + "/2024-01-01_000000.trk", 100 << 10);
    FillTheDisk();
    // Roughly 110 KB, which fits into the 300 KiB that the older recording gives up.
    const std::string text = Sentences(2000);
    {
        CReceiverRecorder recorder(Logs(), std::time(nullptr), QuickRecording());
        Feed(recorder, text);
        recorder.Finish();
        ASSERT_FALSE(recorder.FilePath().empty());
        const std::string kept = ReadAll(recorder.FilePath());
        EXPECT_EQ(kept.size(), text.size());
        // Compared inside EXPECT_TRUE so that a failure does not print both long texts.
        EXPECT_TRUE(kept == text);
        EXPECT_EQ(recorder.Dropped(), 0u);
        // Only the new recording is left; the older one was deleted for it.
        EXPECT_EQ(FilesIn(Logs()).size(), 1u);
    }
    EXPECT_TRUE(fs::exists(Traks() + "/2024-01-01_000000.trk")) << "a recording never costs a drive";
    EXPECT_EQ(platform::OutOfSpaceNotice(), nullptr);
}

TEST_F(SmallDisk, ARecordingWithNoRoomIsToldAndResumesWithSpace)
{
    FillTheDisk();
    CReceiverRecorder recorder(Logs(), std::time(nullptr), QuickRecording());
    Feed(recorder, Sentences(100));
    ASSERT_TRUE(WaitFor([] { return platform::OutOfSpaceNotice() != nullptr; }));
    EXPECT_STREQ(platform::OutOfSpaceNotice(), "Disk full: not recording");

    // No recording was there to delete, so space returns only by removing the filler.
    fs::remove(Filler());
    const std::string later = Sentences(50);
    Feed(recorder, later);
    EXPECT_TRUE(WaitFor([] { return platform::OutOfSpaceNotice() == nullptr; }));
    recorder.Finish();
    const std::string kept = ReadAll(recorder.FilePath());
    // How much of the first hundred sentences survives is left open; only the end has to match.
    // The size check comes first because the subtraction below is unsigned and would wrap on a
    // shorter file.
    ASSERT_GE(kept.size(), later.size());
    EXPECT_EQ(kept.substr(kept.size() - later.size()), later);
}

}  // namespace
