/*
 * Runs the built program's record command through the shell and checks what comes back: exit
 * status, both output streams and the track file. A test writes an NMEA log into the fixture's
 * scratch directory, hands shell-quoted paths to Record, and reads the result with CTrakStore,
 * which yields the newest point first. The log must be closed before Record runs, because another
 * process reads it. The cases cover a hand-made log with known values, a log without a valid fix,
 * unusable arguments and a real receiver log.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "navigation/TrakStore.h"
#include "support/TestPaths.h"
#include "gps/NmeaChecksum.h"

namespace {

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "$BODY*hh\r\n" with the checksum a receiver would send.
std::string Sentence(const std::string& body)
{
    return NmeaSentence(body);
}

// A status of -1 stands for a command that did not exit normally, so it cannot be mistaken for an
// exit code.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class RecordCommand : public ::testing::Test {
protected:
    // The arguments go into the shell command as they are, so paths must already be quoted. Each
    // call overwrites the same two capture files, which is why their text is copied into the
    // Outcome before returning.
    Outcome Record(const std::string& arguments)
    {
        const std::string out = m_dir.File("stdout");
        const std::string err = m_dir.File("stderr");
        const std::string command =
            std::string(DRAVONA_BINARY) + " record " + arguments + " >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        Outcome run;
        // std::system returns a wait status, which has to be unpacked before it can be compared
        // with exit codes such as 0 or 2.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    // The single quotes keep a path with spaces together as one argument; the name itself must
    // contain no single quote.
    std::string Quoted(const char* name) const { return "'" + m_dir.File(name) + "'"; }

    testsupport::ScratchDir m_dir;
};

// Two fixes and a void one between them. The satellite lines keep the GGA of
// the first fix out of the read that completes the next RMC, so the GGA is
// handled while the store still holds its fix's time.
TEST_F(RecordCommand, RecordsValidFixesWithTheirAltitude)
{
    const std::string gsa = Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // log before the command opens it.
    std::ofstream(m_dir.File("drive.nmea"), std::ios::binary)
        << Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")
        << Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") << gsa << gsa
        << Sentence("GPRMC,123520,V,,,,,,,230394,,") << gsa << gsa
        << Sentence("GPRMC,123521,A,4807.100,S,01131.100,W,010.0,090.0,230394,,") << gsa << gsa;

    const Outcome run = Record(Quoted("drive.nmea") + " " + Quoted("drive.trk"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 points\n");

    CTrakStore trak;
    ASSERT_TRUE(trak.Load(m_dir.File("drive.trk")));
    TrakPoint p;
    ASSERT_TRUE(trak.First(p));
    EXPECT_NEAR(p.time, 123521.0, 1e-4);
    // 4807.100 S is 48 + 7.1/60 = 48.118333 degrees, or 0.839823 radians, negative for south. West
    // makes the longitude negative in the same way.
    EXPECT_NEAR(p.lat, -0.839823, 1e-6);
    EXPECT_NEAR(p.lon, -0.201033, 1e-6);
    // 10 knots in metres per second: 1852 m to the nautical mile, 3600 s to the hour, about 5.144.
    EXPECT_NEAR(p.speed, 10.0 * 1852.0 / 3600.0, 1e-6);
    // No GGA follows this fix, so the 545.4 m of the first one must not be carried over to it.
    EXPECT_EQ(p.altitude, kNoAltitude);
    ASSERT_TRUE(trak.Older(p, 1));
    EXPECT_NEAR(p.time, 123519.0, 1e-4);
    EXPECT_STREQ(p.date, "23/03/94");
    // Exact comparisons from here on pin the stored rounding as well: 84.4 and 545.4 held in
    // single precision and written with six decimals become 84.400002 and 545.400024.
    EXPECT_EQ(p.lat, 0.839805);
    EXPECT_EQ(p.lon, 0.201004);
    EXPECT_EQ(p.speed, 11.523555);
    EXPECT_EQ(p.course, 84.400002);
    EXPECT_EQ(p.altitude, 545.400024);
    // Nothing is older than the first fix, so the void sentence left no point behind.
    EXPECT_FALSE(trak.Older(p, 1));
}

TEST_F(RecordCommand, LogWithoutFixesGivesAnEmptyTrack)
{
    std::ofstream(m_dir.File("void.nmea"), std::ios::binary) << Sentence("GPRMC,123520,V,,,,,,,230394,,");
    const Outcome run = Record(Quoted("void.nmea") + " " + Quoted("void.trk"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 points\n");
    EXPECT_EQ(ReadAll(m_dir.File("void.trk")), "");
}

TEST_F(RecordCommand, BadArgumentsFailWithAMessage)
{
    std::ofstream(m_dir.File("void.nmea"), std::ios::binary) << Sentence("GPRMC,123520,V,,,,,,,230394,,");
    // In order: a log that does not exist, an output folder that does not exist, a directory given
    // as the log, and no output argument.
    const std::string cases[] = {
        Quoted("missing.nmea") + " " + Quoted("x.trk"),
        Quoted("void.nmea") + " " + Quoted("no-folder/x.trk"),
        "'" + m_dir.Path() + "' " + Quoted("x.trk"),
        Quoted("void.nmea"),
    };
    for (const std::string& arguments : cases) {
        const Outcome run = Record(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("dravona record"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    const Outcome help = Record("--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(help.out.rfind("Usage: dravona record LOG OUT.trk", 0), 0u);
}

// A real drive, its line ends made CR LF as a serial link delivers them: every
// valid RMC fix of the log must be in the track.
TEST_F(RecordCommand, RealDriveKeepsEveryValidFix)
{
    std::string log;
    for (const std::string& path : testsupport::NmeaLogs()) {
        if (path.ends_with("/bu353s4.nmea"))
            log = path;
    }
    if (log.empty())
        GTEST_SKIP() << "real receiver logs not available";

    std::istringstream lines(ReadAll(log));
    std::ofstream converted(m_dir.File("drive.nmea"), std::ios::binary);
    int validFixes = 0;
    std::string line;
    while (std::getline(lines, line)) {
        // A log that already has CR LF ends would otherwise get a second CR on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        converted << line << "\r\n";
        // The time field starts at index 7, after "$GPRMC,". The first ",A," must begin at the
        // comma that ends the time, so an A in a later field does not count: in "$GPRMC,123519,A,"
        // both searches give 13.
        if (line.rfind("$GPRMC,", 0) == 0 && line.find(",A,") == line.find(',', 7))
            ++validFixes;
    }
    converted.close();
    // Keeps the comparisons below from passing on a log with hardly any fixes.
    ASSERT_GT(validFixes, 100);

    const Outcome run = Record(Quoted("drive.nmea") + " " + Quoted("drive.trk"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(validFixes) + " points\n");

    CTrakStore trak;
    ASSERT_TRUE(trak.Load(m_dir.File("drive.trk")));
    int loaded = 0;
    int withAltitude = 0;
    TrakPoint p;
    for (bool more = trak.First(p); more; more = trak.Older(p, 1)) {
        ++loaded;
        withAltitude += p.altitude != kNoAltitude;
        // Positions are in radians, so the limits sit just above pi/2 (1.571) and pi (3.142).
        EXPECT_LT(std::abs(p.lat), 1.6);
        EXPECT_LT(std::abs(p.lon), 3.2);
    }
    EXPECT_EQ(loaded, validFixes);
    EXPECT_GT(withAltitude, validFixes / 2) << "GGA altitudes are paired with the fixes";
}

}  // namespace
