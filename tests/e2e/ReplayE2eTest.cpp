#include <gtest/gtest.h>

#include <QImage>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gps/NmeaChecksum.h"
#include "FixtureLog.h"
#include "support/TestPaths.h"

namespace {

using e2e::FixtureLog;

struct RunResult {
    int status;
    std::string output;
};

class ProgramE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env = "DRAVONA_REGISTRY='" + dir.File("registry") + "' XDG_DATA_HOME='" + dir.File("data") +
                "' XDG_CONFIG_HOME='" + dir.File("config") + "' QT_QPA_PLATFORM=offscreen DRAVONA_UI=stderr ";
    }

    RunResult Dravona(const std::string& args, const std::string& then = "")
    {
        const std::string out = dir.File("output.txt");
        // A program that does not end is a failure, not a stuck suite. With
        // "then", the program runs in the background and the shell's words
        // follow, with its process number in $pid.
        std::string command = m_env + "timeout 60 " + DRAVONA_BINARY + " " + args + " >'" + out + "' 2>&1";
        if (!then.empty())
            command = "sh -c '" + Quoted(command) + " & pid=$!; " + then + "'";
        const int raw = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }

    testsupport::ScratchDir dir;

private:
    // For use inside single quotes.
    static std::string Quoted(const std::string& text)
    {
        std::string out;
        for (char c : text)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out;
    }

    std::string m_env;
};

unsigned At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return static_cast<unsigned>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

}  // namespace

TEST_F(ProgramE2e, ReplayedReceiverReachesTheSatelliteScreens)
{
    ASSERT_EQ(Dravona("--register").status, 0);
    const std::string log = dir.File("drive.nmea");
    std::ofstream(log, std::ios::binary) << FixtureLog();
    const std::string shot = dir.File("shot.png");

    const RunResult run = Dravona("--replay '" + log + "' --rate 10 --main-screens --quit-after 3 --snapshot '" + shot + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(240, 320));
    // Lower signal bars hang from y = 13 of the lower area: green with a valid
    // fix, one pixel per dB-Hz, in the columns of slots 0, 1 and 2.
    EXPECT_EQ(At(image, 20, 220 + 13 + 30), 0x00FF00u) << "slot 0, 40 dB-Hz";
    EXPECT_NE(At(image, 20, 220 + 13 + 45), 0x00FF00u) << "below the 40 dB-Hz bar";
    EXPECT_EQ(At(image, 18 + 20, 220 + 13 + 70), 0x00FF00u) << "slot 1, 75 dB-Hz";
    EXPECT_EQ(At(image, 36 + 20, 220 + 13 + 15), 0x00FF00u) << "slot 2, 20 dB-Hz";
    EXPECT_NE(At(image, 54 + 20, 220 + 13 + 5), 0x00FF00u) << "slot 3 is empty";

    // The sky plot: the satellite at the zenith is labelled around (110, 90)
    // in its signal colour (40 dB-Hz: red 255, green 204).
    int labelled = 0;
    for (int y = 85; y < 100; ++y)
        for (int x = 105; x < 120; ++x)
            labelled += At(image, x, y) == 0x00CCFFu ? 1 : 0;
    EXPECT_GT(labelled, 5);

    // Leaving through Exit wrote the configuration file.
    std::ifstream config(dir.File("data") + "/dravona/Data/Dravona.conf");
    std::string first;
    ASSERT_TRUE(std::getline(config, first));
    EXPECT_EQ(first, "Kelmora GPS Dravona Configuration file.");
}

// The system shutting down (a car PC at ignition off) ends the program as Exit
// does: status 0 and the configuration written.
TEST_F(ProgramE2e, TermSignalLeavesAsExitDoes)
{
    ASSERT_EQ(Dravona("--register").status, 0);
    const std::string log = dir.File("drive.nmea");
    std::ofstream(log, std::ios::binary) << FixtureLog();
    const RunResult run =
        // $pid is the time limit's process; the program is its child.
        Dravona("--replay '" + log + "' --rate 10 --main-screens", "sleep 2; pkill -TERM -P $pid; wait $pid");
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream config(dir.File("data") + "/dravona/Data/Dravona.conf");
    std::string first;
    ASSERT_TRUE(std::getline(config, first)) << "the configuration was not written";
}

TEST_F(ProgramE2e, WithoutTheRegistryKeysTheProgramFailsBeforeAnyWindow)
{
    const RunResult run = Dravona("--quit-after 5");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Failure"), std::string::npos) << run.output;
}

// A FIFO named like a drive journal, an empty configuration file and a
// registry line nobody can read: the program starts without waiting, says on
// standard error what is wrong with each file, and leaves the line in place.
TEST_F(ProgramE2e, OddAndDamagedFilesAreToldAndTheStartGoesOn)
{
    ASSERT_EQ(Dravona("--register").status, 0);
    const std::string install = dir.File("data") + "/dravona";
    std::filesystem::create_directories(install + "/Traks");
    std::filesystem::create_directories(install + "/Data");
    ASSERT_EQ(::mkfifo((install + "/Traks/2024-10-15_110000.journal").c_str(), 0644), 0);
    std::ofstream(install + "/Data/Dravona.conf").close();
    std::ofstream(dir.File("registry"), std::ios::app) << "a line of nonsense\n";

    const RunResult run = Dravona("--quit-after 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Dravona.conf is damaged"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("registry has a line that could not be understood"), std::string::npos) << run.output;
    std::ifstream registry(dir.File("registry"));
    std::stringstream text;
    text << registry.rdbuf();
    EXPECT_NE(text.str().find("\na line of nonsense\n"), std::string::npos) << text.str();

    const RunResult again = Dravona("--quit-after 1");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("Dravona.conf is damaged"), std::string::npos) << "told once: " << again.output;
}

TEST_F(ProgramE2e, BadOptionsAreRefused)
{
    EXPECT_EQ(Dravona("--scale banana").status, 2);
    EXPECT_EQ(Dravona("--rate 5").status, 2) << "--rate goes with --replay";
    ASSERT_EQ(Dravona("--register").status, 0);
    const RunResult missing = Dravona("--replay /nonexistent.nmea");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("/nonexistent.nmea"), std::string::npos) << missing.output;
}
