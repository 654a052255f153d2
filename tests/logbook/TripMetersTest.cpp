/*
 * Feeds hand-made drive listings to CTripMeters and checks the odometer and the trip meters A and
 * B, then their file. CountEnded adds ended drives to the stored totals, and Read puts the drive
 * under way on top without storing it. The meters remember names between calls, so the order of
 * the listings within a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "logbook/TripMeters.h"
#include "support/TestPaths.h"

using logbook::CTripMeters;
using logbook::DriveEntry;
using logbook::DriveListing;
using logbook::Meter;

namespace {

// The name's ending alone decides whether the drive is under way, so a test ends a drive by
// listing it again as .trk.
DriveEntry Drive(const std::string& name, double metres, double moving)
{
    DriveEntry d;
    d.name = name;
    d.underWay = name.ends_with(".journal");
    d.summary.points = 2;
    d.summary.distanceMetres = metres;
    d.summary.movingSeconds = moving;
    return d;
}

DriveListing Listing(std::initializer_list<DriveEntry> drives)
{
    DriveListing l;
    l.drives = drives;
    return l;
}

TEST(TripMeters, EndedDrivesAreCountedOnceAndPruningNeverLowersThem)
{
    CTripMeters m;
    const DriveListing first = Listing({Drive("d3.journal", 500, 50), Drive("d2.trk", 2000, 200), Drive("d1.trk", 1000, 100)});
    EXPECT_TRUE(m.CountEnded(first, false));
    // The same listing a second time holds nothing new, so the call reports no change.
    EXPECT_FALSE(m.CountEnded(first, false));
    EXPECT_DOUBLE_EQ(m.Read(Meter::Odometer, first).metres, 3500);  // the drive under way as it stands
    EXPECT_DOUBLE_EQ(m.Read(Meter::A, first).movingSeconds, 350);

    // The drive under way ends and the oldest is pruned.
    const DriveListing later = Listing({Drive("d3.trk", 800, 80), Drive("d2.trk", 2000, 200)});
    EXPECT_TRUE(m.CountEnded(later, false));
    // The 3000 m counted before stay although d1 is gone, and d3 adds its final 800, not the 500
    // it showed while under way.
    EXPECT_DOUBLE_EQ(m.Read(Meter::Odometer, later).metres, 3800);
    EXPECT_DOUBLE_EQ(m.Read(Meter::B, later).movingSeconds, 380);
    EXPECT_EQ(m.Text().find("counted d1"), std::string::npos) << "names of drives gone are forgotten";
}

TEST(TripMeters, AResetDuringADriveCountsOnlyWhatComesAfter)
{
    CTripMeters m;
    m.CountEnded(Listing({Drive("d1.trk", 1000, 100)}), false);
    m.Reset(Meter::A, Listing({Drive("d2.journal", 300, 30), Drive("d1.trk", 1000, 100)}), 1234);
    m.Reset(Meter::Odometer, Listing({}), 99);  // the odometer is never reset
    const DriveListing going = Listing({Drive("d2.journal", 700, 70), Drive("d1.trk", 1000, 100)});
    // The reset came 300 m into d2, so A shows 700 - 300 = 400, while B still has 1000 + 700 =
    // 1700.
    EXPECT_DOUBLE_EQ(m.Read(Meter::A, going).metres, 400);
    EXPECT_EQ(m.Read(Meter::A, going).resetUtc, 1234);
    EXPECT_DOUBLE_EQ(m.Read(Meter::B, going).metres, 1700);
    EXPECT_DOUBLE_EQ(m.Read(Meter::Odometer, going).metres, 1700);
    EXPECT_EQ(m.Read(Meter::Odometer, going).resetUtc, 0);

    const DriveListing ended = Listing({Drive("d2.trk", 900, 90), Drive("d1.trk", 1000, 100)});
    m.CountEnded(ended, false);
    // The 300 m taken off at the reset must still be taken off once the drive has ended: 900 - 300
    // = 600.
    EXPECT_DOUBLE_EQ(m.Read(Meter::A, ended).metres, 600);
    EXPECT_DOUBLE_EQ(m.Read(Meter::A, ended).movingSeconds, 60);
    EXPECT_DOUBLE_EQ(m.Read(Meter::Odometer, ended).metres, 1900);
}

TEST(TripMeters, AJournalLeftByAPowerCutIsCountedOnceWhenItBecomesATrk)
{
    CTripMeters m;
    // With true, the journal is counted as it stands; the .trk that follows has the same name
    // before its ending and must not add another 1000 m.
    EXPECT_TRUE(m.CountEnded(Listing({Drive("d1.journal", 1000, 100)}), true));
    EXPECT_FALSE(m.CountEnded(Listing({Drive("d1.trk", 1000, 100)}), false));
    EXPECT_DOUBLE_EQ(m.Read(Meter::Odometer, Listing({Drive("d1.trk", 1000, 100)})).metres, 1000);
}

TEST(TripMeters, FileKeepsEveryFigureAndADamagedOneIsTold)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.File("Trips.meters");
    CTripMeters m;
    std::string problem;
    EXPECT_TRUE(m.Load(path, problem)) << "no file yet is no problem";
    m.CountEnded(Listing({Drive("2027-01-01_080000.trk", 1234.5678901234, 99.25)}), false);
    // Resetting in the middle of a drive gives B a starting figure, a drive name and a time, so
    // the round trip covers those fields too.
    m.Reset(Meter::B, Listing({Drive("2027-01-02_080000.journal", 10.125, 1.5)}), 1798761600);
    ASSERT_TRUE(m.Save(path));
    CTripMeters back;
    ASSERT_TRUE(back.Load(path, problem)) << problem;
    EXPECT_EQ(back.Text(), m.Text());

    const std::string text = m.Text();
    // In turn: the last three characters cut off, another version number in the heading, lines too
    // many, an empty file, and the B line missing.
    for (const std::string& damaged :
         {text.substr(0, text.size() - 3), std::string("dravona-meters 2\n") + text.substr(text.find('\n') + 1),
          text + "A 1 2 3 - 4 5\nextra words\n", std::string(""), text.substr(0, text.find("B "))}) {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // Load reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        CTripMeters read;
        problem.clear();
        EXPECT_FALSE(read.Load(path, problem)) << damaged;
        EXPECT_NE(problem.find("damaged"), std::string::npos) << damaged;
        // A refused file must leave the meters as new, with no figures taken over from the lines
        // that could be read.
        EXPECT_EQ(read.Text(), CTripMeters{}.Text());
    }
    // Well-formed in every line and a finite number, so only a check of the range can refuse it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "dravona-meters 1\nodometer 1e300 0 0 - 0 0\nA 0 0 0 - 0 0\nB 0 0 0 - 0 0\n";
    EXPECT_FALSE(CTripMeters{}.Load(path, problem)) << "a distance no car drives";
}

}  // namespace
