/*
 * Runs the built program through a shell and checks its trips command by exit status, printed text
 * and files written. Each test gets a scratch directory, in which the fixture first registers an
 * installation and then lays down two good drives and one damaged one. The registration has to
 * come first, because trips without one ends with status 2. Distances are expected in miles
 * although the drives are made in metres.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DriveText.h"
#include "support/CommandRun.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// The variables point the registry and the data into the scratch directory, away from the user's
// own, and TZ=UTC makes the printed times equal those in the drives. Error text is merged in
// before the pipe, so the command piped to receives it as well.
testsupport::CommandRun RunDravona(const testsupport::ScratchDir& dir, const std::string& arguments,
                                   const std::string& pipeTo = "")
{
    return testsupport::RunShell("TZ=UTC DRAVONA_REGISTRY='" + dir.File("registry") + "' XDG_DATA_HOME='" +
                                 dir.File("data") + "' '" DRAVONA_BINARY "' " + arguments + " 2>&1" + pipeTo);
}

// The stream is a temporary that closes with the statement, so the file is complete before the
// program is started.
void WriteDrive(const std::string& path, int day, int hour, int seconds, double speed)
{
    std::ofstream(path, std::ios::binary) << DriveText(day, hour, seconds, speed);
}

class TripsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a program that is not
        // registered.
        ASSERT_EQ(RunDravona(dir, "--register").status, 0);
        traks = dir.File("data") + "/dravona/Traks";
        fs::create_directories(traks);
        // 20 m/s for 10 minutes, and 10 m/s for 5 minutes: 12 km and 3 km.
        WriteDrive(traks + "/2027-01-02_080000.trk", 2, 8, 601, 20.0);
        // Fixes are one more than the seconds they span: 601 at 20 m/s cover 600 s and 12000 m,
        // 301 at 10 m/s cover 300 s and 3000 m, ending at 17:05:00.
        WriteDrive(traks + "/2027-01-03_170000.trk", 3, 17, 301, 10.0);
        // Not a point line, so this drive has no points and one unreadable line.
        std::ofstream(traks + "/2027-01-04_090000.trk") << "cut\n";
    }

    testsupport::ScratchDir dir;
    std::string traks;
};

TEST_F(TripsCommand, CsvOpensInASpreadsheetReader)
{
    // Python's own reader, as a spreadsheet import would: header, one row a
    // drive, numbers where numbers belong.
    const std::string check =
        " | python3 -c \""
        "import csv, sys\n"
        "rows = list(csv.DictReader(sys.stdin))\n"
        "assert [r['drive'] for r in rows] == ['2027-01-03_170000.trk', '2027-01-02_080000.trk', "
        "'2027-01-04_090000.trk'], rows\n"
        "a, b, cut = rows\n"
        "assert a['start_utc'] == '2027-01-03T17:00:00Z' and a['end_utc'] == '2027-01-03T17:05:00Z', a\n"
        "assert abs(float(a['distance_miles']) - 3000 / 1609.344) < 0.01, a\n"
        "assert abs(float(b['distance_miles']) - 12000 / 1609.344) < 0.01, b\n"
        "assert float(b['moving_s']) == 600 and float(b['stopped_s']) == 0, b\n"
        "assert abs(float(b['max_mph']) - 44.7) < 0.05, b\n"
        "assert a['points'] == '301' and cut['points'] == '0' and cut['problem'] == '1 line not a point', cut\n"
        "print('csv ok', len(rows))\n"
        "\"";
    // The script expects the good drives newest first and the damaged one last, though its name is
    // the latest. The speed of 20 m/s is 44.74 mph, within the 0.05 allowed around 44.7.
    const testsupport::CommandRun run = RunDravona(dir, "trips --csv", check);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "csv ok 3\n");
}

TEST_F(TripsCommand, TableHasTotalsAndDatesFilterIt)
{
    // Taken before the first run, to show later that listing leaves the drive's size as it was.
    const auto before = fs::file_size(traks + "/2027-01-02_080000.trk");
    const testsupport::CommandRun all = RunDravona(dir, "trips");
    ASSERT_EQ(all.status, 0) << all.output;
    EXPECT_NE(all.output.find("2027-01-03 17:00  17:05"), std::string::npos) << all.output;
    // 15000 m are 9.32 miles. The damaged drive is reported but not among the 2 drives of the
    // total.
    EXPECT_NE(all.output.find("Total, 2 drives                9.3"), std::string::npos) << all.output;
    EXPECT_NE(all.output.find("1 line not a point (2027-01-04_090000.trk)"), std::string::npos) << all.output;
    EXPECT_TRUE(fs::exists(dir.File("data") + "/dravona/Data/Trips.index"));
    EXPECT_EQ(fs::file_size(traks + "/2027-01-02_080000.trk"), before);

    // Both limits include their own day, so the same date twice selects that day's drive: 3000 m,
    // or 1.9 miles.
    const testsupport::CommandRun one = RunDravona(dir, "trips --from 2027-01-03 --to 2027-01-03");
    ASSERT_EQ(one.status, 0) << one.output;
    EXPECT_NE(one.output.find("Total, 1 drive                 1.9"), std::string::npos) << one.output;
    EXPECT_EQ(one.output.find("2027-01-02"), std::string::npos) << one.output;
}

TEST_F(TripsCommand, PlotsADriveAsPngOrSvg)
{
    const std::string png = dir.File("drive.png");
    const testsupport::CommandRun run = RunDravona(dir, "trips --plot 2027-01-02_080000.trk --out '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    // Enough of a PNG for its size: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
    // width at 16 and height at 20.
    std::string head(24, '\0');
    in.read(head.data(), 24);
    ASSERT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Joins four bytes, highest first. The casts keep bytes above 127 from turning negative: 960
    // is stored as 0, 0, 3, 192, and 3 * 256 + 192 = 960.
    const auto big = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(big(16), 960u);
    EXPECT_EQ(big(20), 600u);
    // Writes to the same path again, so the new size also shows that an existing picture is
    // replaced.
    ASSERT_EQ(RunDravona(dir, "trips --plot 2027-01-02_080000.trk --size 480x800 --out '" + png + "'").status, 0);
    std::ifstream tall(png, std::ios::binary);
    tall.read(head.data(), 24);
    EXPECT_EQ(big(16), 480u);
    EXPECT_EQ(big(20), 800u);

    const std::string svg = dir.File("drive.svg");
    // Here the drive is given by its full path, above by its bare name; both must be accepted.
    ASSERT_EQ(RunDravona(dir, "trips --plot '" + traks + "/2027-01-03_170000.trk' --out '" + svg + "'").status, 0);
    std::ifstream text(svg);
    const std::string body((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    for (const char* label : {"speed (mph)", "altitude (ft)", "north (miles)", "2027-01-03 17:00 - 17:05, 1.9 miles"})
        EXPECT_NE(body.find(label), std::string::npos) << label;

    // An unknown drive and a picture ending that is neither .png nor .svg both end with status 2,
    // the same as a bad option.
    EXPECT_EQ(RunDravona(dir, "trips --plot none.trk --out '" + svg + "'").status, 2);
    EXPECT_EQ(RunDravona(dir, "trips --plot 2027-01-03_170000.trk --out x.jpg").status, 2);
}

TEST_F(TripsCommand, BadOptionsAreToldAndNoInstallationIsNamed)
{
    // In turn: a date in the wrong form, an option without its value, an unknown option, a plot
    // without an output file, CSV together with a plot, a size of 100x100, and a size without a
    // plot.
    for (const char* args : {"trips --from 3/1/27", "trips --to", "trips --speed", "trips --plot x.trk",
                             "trips --csv --plot x.trk --out x.svg", "trips --size 100x100 --plot x.trk --out x.svg",
                             "trips --size 480x800"}) {
        const testsupport::CommandRun run = RunDravona(dir, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("dravona trips: "), std::string::npos) << run.output;
    }
    // A second scratch directory in which --register was never run, unlike the fixture's own.
    testsupport::ScratchDir empty;
    const testsupport::CommandRun none = RunDravona(empty, "trips");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.output.find("no installation is registered"), std::string::npos) << none.output;
}

}  // namespace
