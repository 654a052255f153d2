/*
 * Checks how ListDrives turns a folder of recorded drives into a sorted list with summaries, and
 * how its index file spares it from working those summaries out again. The fixture fills a scratch
 * folder with four drives and several entries that must be passed over. The tests then list the
 * folder, change files or the index between calls, and read summariesWorkedOut and indexWritten to
 * see what was reused. Damaged drives and a missing folder are covered too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "logbook/DriveLog.h"
#include "DriveText.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using logbook::DriveListing;
using logbook::ListDrives;

namespace {

// A drive at 10 m/s, in the order given.
std::string DriveText(int day, int hour, int seconds, bool newestFirst = true)
{
    // The leading :: reaches the six-argument function from DriveText.h; unqualified, the name
    // would find this wrapper, which hides it.
    return ::DriveText(day, hour, seconds, 10.0, 0.0, newestFirst);
}

void Write(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry of a folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    // Size 0 stands for folders and FIFOs, for which file_size() has no usable answer.
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename()] = {e.is_regular_file() ? e.file_size() : 0, fs::last_write_time(e.path())};
    return out;
}

std::vector<std::string> Names(const DriveListing& listing)
{
    std::vector<std::string> names;
    for (const auto& d : listing.drives)
        names.push_back(d.name);
    return names;
}

class DriveLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        traks = scratch.File("Traks");
        // Kept beside Traks, not in it, so writing the index does not disturb the snapshot of the
        // folder.
        index = scratch.File("Trips.index");
        fs::create_directory(traks);
        Write(traks + "/2027-01-02_080000.trk", DriveText(2, 8, 60));
        Write(traks + "/2027-01-03_170000.trk", DriveText(3, 17, 120));
        Write(traks + "/2027-01-01_090000.trk", DriveText(1, 9, 30));
        // The journal holds its points oldest first, the finished drives newest first, so both
        // orders are read.
        Write(traks + "/2027-01-04_120000.journal", DriveText(4, 12, 20, false));
        // Not drives: another kind of file, a temporary of a write under way,
        // a FIFO and a folder named like drives.
        Write(traks + "/notes.txt", "hello\n");
        Write(traks + "/.2027-01-05_000000.trk.Ab12Cd.dravona-tmp", DriveText(5, 0, 10));
        // Opening a FIFO for reading normally blocks until a writer appears, so a listing that
        // tried to read this one would hang.
        ASSERT_EQ(mkfifo((traks + "/2027-01-06_000000.trk").c_str(), 0600), 0);
        fs::create_directory(traks + "/2027-01-07_000000.trk");
    }

    testsupport::ScratchDir scratch;
    std::string traks;
    std::string index;
};

TEST_F(DriveLog, ListsEveryDriveNewestFirstAndLeavesTheFolderAlone)
{
    const auto before = Snapshot(traks);
    const DriveListing listing = ListDrives(traks, index);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"2027-01-04_120000.journal", "2027-01-03_170000.trk",
                                                        "2027-01-02_080000.trk", "2027-01-01_090000.trk"}));
    EXPECT_TRUE(listing.drives[0].underWay);
    EXPECT_FALSE(listing.drives[1].underWay);
    EXPECT_EQ(listing.drives[0].summary.points, 20);
    EXPECT_EQ(listing.drives[1].summary.points, 120);
    // One point per second: 120 points have 119 one-second gaps between the first and the last.
    EXPECT_DOUBLE_EQ(listing.drives[1].summary.DurationSeconds(), 119.0);
    for (const auto& d : listing.drives)
        EXPECT_EQ(d.Problem(), "") << d.name;
    // Three .trk files and one journal, with no index yet to serve them.
    EXPECT_EQ(listing.summariesWorkedOut, 4);
    EXPECT_TRUE(listing.indexWritten);
    EXPECT_EQ(Snapshot(traks), before);
}

TEST_F(DriveLog, TheIndexServesUnchangedDrivesAndIsRebuiltForChangedOnes)
{
    const DriveListing first = ListDrives(traks, index);
    const DriveListing second = ListDrives(traks, index);
    // Nothing changed since the first call, so all four summaries come from the index and it is
    // not written again.
    EXPECT_EQ(second.summariesWorkedOut, 0);
    EXPECT_FALSE(second.indexWritten);
    ASSERT_EQ(second.drives.size(), first.drives.size());
    for (std::size_t i = 0; i < first.drives.size(); ++i) {
        EXPECT_EQ(second.drives[i].name, first.drives[i].name);
        const auto& a = first.drives[i].summary;
        const auto& b = second.drives[i].summary;
        EXPECT_EQ(a.points, b.points);
        EXPECT_EQ(a.startUtc, b.startUtc);
        EXPECT_EQ(a.distanceMetres, b.distanceMetres);  // numbers kept exactly
        EXPECT_EQ(a.endLon, b.endLon);
    }

    // The journal grows, one drive goes, and the index is damaged.
    Write(traks + "/2027-01-04_120000.journal", DriveText(4, 12, 40, false));
    fs::remove(traks + "/2027-01-01_090000.trk");
    // Appended, so the good entries in front of the garbage stay usable.
    std::ofstream(index, std::ios::app) << "garbage\tline\n\t\nno tab\n";
    const DriveListing third = ListDrives(traks, index);
    // Just the journal, grown from 20 to 40 points, is worked out; the two unchanged drives are
    // still served by the damaged index, and the removed one costs nothing.
    EXPECT_EQ(third.summariesWorkedOut, 1);
    EXPECT_TRUE(third.indexWritten);
    ASSERT_EQ(third.drives.size(), 3u);
    EXPECT_EQ(third.drives[0].summary.points, 40);
    EXPECT_EQ(ListDrives(traks, index).summariesWorkedOut, 0);

    // An index of another version, or none at all, is worked out again.
    Write(index, "dravona-trips 0\n");
    // Two .trk files and the journal remain, hence 3.
    EXPECT_EQ(ListDrives(traks, index).summariesWorkedOut, 3);
    EXPECT_EQ(ListDrives(traks, "").summariesWorkedOut, 3);
}

TEST_F(DriveLog, DamagedDrivesSayWhatWasLeftOut)
{
    Write(traks + "/2027-01-02_080000.trk", "");
    std::string cut = DriveText(3, 17, 120);
    // Goes in as the second line. It has the form of a point, but its date 99/99/99 is out of
    // range, so it counts as a bad point and not as an unreadable line.
    cut.insert(cut.find('\n') + 1, "000000.0000 99/99/99 0.84 0.2 1 0 0\n");
    // Cuts into the last line, which then no longer reads as a point.
    cut.resize(cut.size() - 20);
    Write(traks + "/2027-01-03_170000.trk", cut);
    const DriveListing listing = ListDrives(traks, index);
    // Keyed by name, so these checks do not depend on the listing's order.
    std::map<std::string, std::string> problems;
    for (const auto& d : listing.drives)
        problems[d.name] = d.Problem();
    EXPECT_EQ(problems["2027-01-02_080000.trk"], "no points");
    EXPECT_EQ(problems["2027-01-03_170000.trk"], "1 line not a point; 1 point out of range or out of time order");
    // Listed last: an empty drive has no start.
    EXPECT_EQ(listing.drives.back().name, "2027-01-02_080000.trk");
}

TEST(DriveLogFolder, AMissingFolderListsNothingAndWritesNoIndex)
{
    testsupport::ScratchDir scratch;
    // The folder does not exist, and this must give an empty listing rather than an exception.
    const DriveListing listing = ListDrives(scratch.File("none"), scratch.File("Trips.index"));
    EXPECT_TRUE(listing.drives.empty());
    EXPECT_FALSE(fs::exists(scratch.File("Trips.index")));
}

}  // namespace
