/*
 * Puts made-up fixes, numbered from 0, into a drive journal in a real scratch folder, lets a
 * finish, a kill or the next start turn it into a ".trk", and reads the files back. A lost, moved
 * or altered point shows because the same number builds both the fix and the value expected for
 * it. Other tests fill the folder to its cap and look at which drives are left, or at how a drive
 * gets its name. Syncs come by time, so tests that look at a journal under way first sleep for
 * many sync periods.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "navigation/DriveFolder.h"
#include "navigation/DriveJournal.h"
#include "navigation/DriveKeeping.h"
#include "navigation/TrakLine.h"
#include "settings/Settings.h"
#include "support/MemoryRegistry.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The time is a clock reading written as hhmmss, so seconds carry into minutes by hand: Fix(61) is
// 120000 + 100 + 1 = 120101. It stays a valid time for i below 3600, more than the tests here
// append. Different i give different times, so a point can be recognised by its time alone.
TrakPoint Fix(int i)
{
    TrakPoint p;
    p.time = 120000.0 + (i / 60) * 100 + i % 60;
    std::snprintf(p.date, sizeof p.date, "15/10/24");
    p.lat = 0.9 + i * 1e-5;
    p.lon = -0.002 + i * 1e-5;
    p.speed = i % 40;
    p.course = i % 360;
    return p;
}

// Different for each fix, so an altitude attached to the wrong point can't pass unnoticed.
double AltitudeOf(int i)
{
    return 100.0 + i;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted because a directory is listed in no fixed order. Drive names begin with the date, so the
// first of them is the oldest drive. A folder that can't be read gives an empty list, not an
// exception.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The points of a ".trk" file in the order they were driven.
std::vector<TrakPoint> Driven(const std::string& trk)
{
    std::vector<TrakPoint> points;
    ReadTrakPoints(ReadAll(trk), points);
    return {points.rbegin(), points.rend()};
}

// The steady clock is one for the whole machine, so times taken in the child can be compared with
// those of the parent.
std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Goes through the pipe as raw bytes, which works because writer and reader are one program after
// a fork. A record this small enters a pipe whole or not at all, so a kill can't leave half of
// one.
struct Appended {
    int index;
    std::int64_t at;  // microseconds, steady clock
};

// The child appends fixes (each with its altitude a moment later, as GGA
// follows RMC) until it is killed, and reports each one through the pipe.
[[noreturn]] void DriveUntilKilled(const std::string& folder, int report)
{
    DriveJournalOptions options;
    options.syncPeriod = 100ms;
    CDriveJournal journal(folder, options);
    for (int i = 0;; ++i) {
        const TrakPoint p = Fix(i);
        journal.Append(p);
        journal.SetAltitude(p.time, AltitudeOf(i));
        // The report follows the append, so a record the parent receives stands for a point the
        // journal had already been given.
        const Appended record{i, Now()};
        // _exit skips the exit handlers inherited from the test program. The parent then finds a
        // normal exit where it expects a signal, and the round fails.
        if (::write(report, &record, sizeof record) != sizeof record)
            ::_exit(3);
        ::usleep(2000);
    }
}

// A kill at any moment leaves a journal whose whole lines are the drive as it
// was up to the last sync, in order and unchanged; the next start makes it
// a ".trk". With syncs every 100 ms no point older than half a second is lost
// (the program syncs every 4 s and promises 5).
TEST(DriveJournalKill, KilledAtRandomMomentsLosesOnlyTheLastMoments)
{
    // Four and a half sync periods: with the kill at 1000 ms, the fixes appended before 550 ms
    // must be in the file.
    constexpr std::int64_t kAllowedLossMicros = 450000;
    // The fixed seed repeats the same series of kill moments on each run.
    std::mt19937 random(20241015);
    std::uniform_int_distribution<int> killAfterMs(200, 1200);
    int roundsWithDrive = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testsupport::ScratchDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            DriveUntilKilled(dir.Path(), fds[1]);
        }
        ::close(fds[1]);
        // The pipe isn't read until the child is dead. In at most about 1200 ms, with 2 ms or more
        // between fixes, some 600 small records collect, which the pipe's buffer holds, so the
        // child doesn't block in its write.
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        const std::int64_t killedAt = Now();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<Appended> appended;
        Appended record{};
        // Ends once the records run out, because no writing end is open any more: the child's went
        // with its death and the parent has closed its own copy. With that copy open this read
        // would wait for ever.
        while (::read(fds[0], &record, sizeof record) == sizeof record)
            appended.push_back(record);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        RecoverJournals(dir.Path());
        const std::vector<std::string> files = FilesIn(dir.Path());
        std::vector<TrakPoint> kept;
        // A kill before two points reached the disk leaves no ".trk". That is accepted here, but
        // the loss check at the end of the round still fails if a fix older than the limit had
        // been reported.
        if (!files.empty()) {
            ASSERT_EQ(files.size(), 1u);
            ASSERT_EQ(files[0], "2024-10-15_120000.trk");
            kept = Driven(dir.File(files[0]));
            ASSERT_GE(kept.size(), 2u);
            ++roundsWithDrive;
        }
        ASSERT_LE(kept.size(), appended.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const TrakPoint want = Fix(static_cast<int>(i));
            ASSERT_DOUBLE_EQ(kept[i].time, want.time) << i;
            // Neighbouring fixes are 1e-5 apart, ten times this tolerance, so rounding in the file
            // passes and the wrong point doesn't.
            ASSERT_NEAR(kept[i].lat, want.lat, 1e-6) << i;
            // The last point's altitude may have been still on its way.
            if (i + 1 < kept.size()) {
                ASSERT_DOUBLE_EQ(kept[i].altitude, AltitudeOf(static_cast<int>(i))) << i;
            }
        }
        for (const Appended& a : appended)
            if (a.at < killedAt - kAllowedLossMicros) {
                // The loop above has shown the kept points to be fixes 0, 1, 2 and so on without a
                // gap, so fix n survived exactly when n is below their count.
                ASSERT_LT(static_cast<std::size_t>(a.index), kept.size())
                    << "fix " << a.index << " appended " << (killedAt - a.at) / 1000 << " ms before the kill";
            }
    }
    // Rounds without a file pass easily, so more than half of the 50 must have produced a drive
    // for the test to mean anything.
    EXPECT_GT(roundsWithDrive, 25);
}

class DriveFolderTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next step of a test looks for it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir.File(name)) << text; }

    testsupport::ScratchDir m_dir;
};

TEST_F(DriveFolderTest, CleanFinishWritesATrakTheTrakWindowLoads)
{
    DriveJournalOptions options;
    options.syncPeriod = 50ms;
    CDriveJournal journal(m_dir.Path(), options);
    TrakPoint p = Fix(0);
    journal.Append(p);
    journal.SetAltitude(p.time, 12.5);  // before the sync: into the queued point
    std::this_thread::sleep_for(300ms);
    journal.SetAltitude(p.time, 13.5);  // after: a line of its own
    // 120001 is the time Fix(1) will carry, but that point isn't appended yet.
    journal.SetAltitude(p.time + 1, 99.0);  // the time of no point
    journal.Append(Fix(1));
    journal.Append(Fix(2));
    const std::string trk = journal.Finish();
    ASSERT_EQ(trk, m_dir.File("2024-10-15_120000.trk"));
    EXPECT_EQ(FilesIn(m_dir.Path()), std::vector<std::string>{"2024-10-15_120000.trk"});

    CTrakStore store;
    ASSERT_TRUE(store.Load(trk));
    TrakPoint got;
    // The store starts at the newest point, and Older steps back in time from the point passed in.
    // Two steps from Fix(2) reach Fix(0), where the later altitude 13.5 has replaced 12.5.
    ASSERT_TRUE(store.First(got));
    EXPECT_DOUBLE_EQ(got.time, Fix(2).time);
    EXPECT_EQ(got.altitude, kNoAltitude);
    ASSERT_TRUE(store.Older(got, 1));
    ASSERT_TRUE(store.Older(got, 1));
    EXPECT_DOUBLE_EQ(got.time, Fix(0).time);
    EXPECT_DOUBLE_EQ(got.altitude, 13.5);
    EXPECT_FALSE(store.Older(got, 1));
}

// A disk that never lets the writer in: the queue keeps its first points in
// order, refuses the rest (counted), and an altitude for a refused point
// attaches to nothing.
TEST_F(DriveFolderTest, AFullQueueKeepsItsFirstPointsAndCountsTheRest)
{
    DriveJournalOptions options;
    options.syncPeriod = std::chrono::hours(1);  // nothing is taken before Finish
    CDriveJournal journal(m_dir.Path(), options);
    constexpr int kRoom = 1024;
    for (int i = 0; i < kRoom + 6; ++i)
        journal.Append(Fix(i));
    journal.SetAltitude(Fix(kRoom + 5).time, 5.0);
    journal.SetAltitude(Fix(kRoom - 1).time, 6.0);  // not the newest point's time
    // Points 1024 to 1029 are refused, which makes six; the seventh comes from the altitude calls.
    EXPECT_EQ(journal.Overflowed(), 7u);
    ASSERT_FALSE(journal.Finish().empty());
    const std::vector<TrakPoint> kept = Driven(m_dir.File("2024-10-15_120000.trk"));
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kRoom));
    for (int i = 0; i < kRoom; ++i) {
        ASSERT_DOUBLE_EQ(kept[static_cast<std::size_t>(i)].time, Fix(i).time) << i;
        ASSERT_EQ(kept[static_cast<std::size_t>(i)].altitude, kNoAltitude) << i;
    }
}

// A second instance of the program starting during a drive leaves it alone.
TEST_F(DriveFolderTest, AJournalUnderWayIsNotRecovered)
{
    DriveJournalOptions options;
    options.syncPeriod = 20ms;
    CDriveJournal journal(m_dir.Path(), options);
    for (int i = 0; i < 3; ++i)
        journal.Append(Fix(i));
    // Some fifteen sync periods, time enough for the writer to have its journal file open.
    std::this_thread::sleep_for(300ms);
    ASSERT_FALSE(journal.JournalPath().empty());
    EXPECT_EQ(RecoverJournals(m_dir.Path()), 0);
    EXPECT_TRUE(fs::exists(journal.JournalPath()));
    // The drive goes on after the attempted recovery, and the four points at the end show that it
    // lost nothing by it.
    journal.Append(Fix(3));
    ASSERT_FALSE(journal.Finish().empty());
    EXPECT_EQ(Driven(m_dir.File("2024-10-15_120000.trk")).size(), 4u);
}

TEST_F(DriveFolderTest, DrivesOfFewerThanTwoPointsLeaveNoFile)
{
    for (int points : {0, 1}) {
        CDriveJournal journal(m_dir.Path());
        for (int i = 0; i < points; ++i)
            journal.Append(Fix(i));
        EXPECT_EQ(journal.Finish(), "");
        EXPECT_TRUE(FilesIn(m_dir.Path()).empty()) << points;
    }
}

TEST_F(DriveFolderTest, ADamagedTailIsDroppedNeverTheDrive)
{
    std::string whole;
    for (int i = 0; i < 5; ++i)
        AppendTrakLine(whole, Fix(i));
    std::string line5;
    AppendTrakLine(line5, Fix(5));
    struct Case {
        const char* name;
        std::string text;
        std::size_t points;
    };
    // Each text starts from five whole lines, or ends with them, and the number is the points
    // expected back. A number cut short can still read as a number, just a wrong one, so an
    // unfinished last line has to go. In the fourth case the zeros and the line end form one bad
    // line, and the good line after it still counts: 5 + 1 = 6.
    const Case cases[] = {
        {"half a line", whole + line5.substr(0, 30), 5},
        {"a line cut inside a number", whole + line5.substr(0, line5.size() - 3), 5},
        {"zeros a power cut left", whole + std::string(4096, '\0'), 5},
        {"zeros, then lines written after", whole + std::string(100, '\0') + "\n" + line5, 6},
        {"a late altitude cut short", whole + "A 120004.0000 55", 5},
        {"CR LF lines", "x\r\n" + whole, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string journal = m_dir.File(std::string("2024-10-15_120000") + kJournalExtension);
        // The folder isn't emptied between cases, so a recovery meets the ".trk" of the case
        // before under the same name and has to replace it: the fourth case expects 6 points where
        // 5 were.
        Write("2024-10-15_120000.journal", c.text);
        EXPECT_EQ(RecoverJournals(m_dir.Path()), 1);
        EXPECT_FALSE(fs::exists(journal));
        const std::vector<TrakPoint> kept = Driven(m_dir.File("2024-10-15_120000.trk"));
        ASSERT_EQ(kept.size(), c.points);
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_DOUBLE_EQ(kept[i].time, Fix(static_cast<int>(i)).time);
    }
}

TEST_F(DriveFolderTest, TheOldestDrivesGoAtTheCap)
{
    const std::string kilobyte(1000, 'x');
    for (const char* name : {"2024-01-02_080000.trk", "2023-12-31_235959.trk", "2024-01-02_080000_2.trk",
                             "2024-03-01_120000.journal", "2024-02-01_120000.trk"})
        Write(name, kilobyte);
    Write("notes.txt", kilobyte + kilobyte);  // not a drive: neither counted nor removed
    // Five drives of 1000 bytes make 5000, the journal included. The oldest is the one named to be
    // kept, so the next two go, both of 2024-01-02: 4000, then 3000, which is within 3500.
    const std::uint64_t left = PruneDrives(m_dir.Path(), 3500, m_dir.File("2023-12-31_235959.trk"));
    EXPECT_EQ(left, 3000u);
    const std::vector<std::string> expected = {"2023-12-31_235959.trk", "2024-02-01_120000.trk",
                                               "2024-03-01_120000.journal", "notes.txt"};
    EXPECT_EQ(FilesIn(m_dir.Path()), expected);
}

TEST_F(DriveFolderTest, ADriveUnderWayMakesRoomAsItGrows)
{
    const std::string kilobyte(1000, 'x');
    for (const char* name : {"2020-01-01_000000.trk", "2020-01-02_000000.trk", "2020-01-03_000000.trk"})
        Write(name, kilobyte);
    DriveJournalOptions options;
    options.syncPeriod = 20ms;
    // The three old drives take 3000 bytes, so the new one has 500 to grow into before the oldest
    // must go.
    options.folderCap = 3500;
    CDriveJournal journal(m_dir.Path(), options);
    // About 80 bytes a point: the second thousand bytes need the oldest gone.
    for (int i = 0; i < 20; ++i) {
        journal.Append(Fix(i));
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(200ms);
    const std::vector<std::string> during = FilesIn(m_dir.Path());
    EXPECT_EQ(during.front(), "2020-01-02_000000.trk");
    journal.Finish();
    std::uint64_t total = 0;
    for (const std::string& name : FilesIn(m_dir.Path()))
        total += fs::file_size(m_dir.File(name));
    EXPECT_LE(total, 3500u);
    EXPECT_TRUE(fs::exists(m_dir.File("2024-10-15_120000.trk")));
}

TEST_F(DriveFolderTest, StartRecoversAndTheRegistrySwitchesKeepingOff)
{
    std::string text;
    for (int i = 0; i < 3; ++i)
        AppendTrakLine(text, Fix(i));
    fs::create_directories(DriveFolderOf(m_dir.Path()));
    std::ofstream(DriveFolderOf(m_dir.Path()) + "/2024-10-15_120000.journal") << text;

    testsupport::MemoryRegistry registry;
    // 0 switches the keeping of new drives off, yet the journal left in the folder is still made
    // into a ".trk" at start.
    registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kKeepDrivesValue, 0);
    EXPECT_EQ(StartDriveKeeping(registry, m_dir.Path()), nullptr);
    EXPECT_EQ(FilesIn(DriveFolderOf(m_dir.Path())), std::vector<std::string>{"2024-10-15_120000.trk"});

    registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kKeepDrivesValue, 1);
    const auto journal = StartDriveKeeping(registry, m_dir.Path());
    ASSERT_NE(journal, nullptr);
    // The next day's date gives this drive a name different from the recovered one, and the second
    // point is needed because a single one leaves no file.
    TrakPoint later = Fix(0);
    std::snprintf(later.date, sizeof later.date, "16/10/24");
    journal->Append(later);
    later.time += 1;
    journal->Append(later);
    EXPECT_EQ(journal->Finish(), DriveFolderOf(m_dir.Path()) + "/2024-10-16_120000.trk");
}

// A registry value caps the folder for a small disk: at start the oldest
// drives go until the rest fit; a cap of 0 or beyond reason keeps the default.
TEST_F(DriveFolderTest, TheRegistryCapsTheFolder)
{
    struct Case {
        std::uint32_t megabytes;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> all{"2024-10-13_120000.trk", "2024-10-14_120000.trk", "2024-10-15_120000.trk"};
    const Case cases[] = {
        {1, {"2024-10-15_120000.trk"}},
        {2, {"2024-10-14_120000.trk", "2024-10-15_120000.trk"}},
        {0, all},
        {4000000, all},
    };
    for (const Case& c : cases) {
        const std::string folder = DriveFolderOf(m_dir.Path());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Each file is 819200 bytes: one fits in 1 MB, two (1638400) fit in 2 MB, and three
        // (2457600) don't.
        for (const std::string& name : all)
            std::ofstream(folder + "/" + name) << std::string(800 << 10, 'x');
        testsupport::MemoryRegistry registry;
        registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kKeepDrivesValue, 0);
        registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kTraksCapValue, c.megabytes);
        EXPECT_EQ(StartDriveKeeping(registry, m_dir.Path()), nullptr);
        EXPECT_EQ(FilesIn(folder), c.kept) << c.megabytes << " MB";
    }
}

TEST(DriveFolderNames, FromTheFirstFixOrTheClock)
{
    // With the clock argument at 0, a name of 1970 would show that the fix's own date wasn't used.
    // The time 93005.75 loses its fraction and gains a leading zero: 093005.
    TrakPoint p = Fix(0);
    p.time = 93005.75;
    EXPECT_EQ(DriveBaseName(p, 0), "2024-10-15_093005");
    std::snprintf(p.date, sizeof p.date, "23/03/94");
    EXPECT_EQ(DriveBaseName(p, 0), "1994-03-23_093005");
    std::snprintf(p.date, sizeof p.date, "-");
    // Without a usable date the clock gives the name: 86400 + 3661 seconds are one day, one hour,
    // one minute and one second after the start of 1970. A date such as 45/13/24 counts as
    // unusable too.
    EXPECT_EQ(DriveBaseName(p, 86400 + 3661), "1970-01-02_010101");
    std::snprintf(p.date, sizeof p.date, "45/13/24");
    EXPECT_EQ(DriveBaseName(p, 0), "1970-01-01_000000");
}

}  // namespace
