// The trip meters across a power cut: the drive under way is read from its
// journal, and the next start counts it once, before it becomes a ".trk".
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "logbook/TripMeters.h"
#include "navigation/DriveFolder.h"
#include "ProgramHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using logbook::Meter;

const std::string kDemoDrive = std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea";

class TripMetersE2e : public e2e::ProgramHome {
protected:
    std::string InstallDir() const { return dir.File("data") + "/dravona"; }

    logbook::MeterReading Reading(Meter meter)
    {
        logbook::CTripMeters meters;
        std::string problem;
        EXPECT_TRUE(meters.Load(logbook::MetersPathOf(InstallDir()), problem)) << problem;
        return meters.Read(meter, logbook::ListDrives(Traks(), ""));
    }
};

TEST_F(TripMetersE2e, AKilledDriveIsCountedOnceAtTheNextStart)
{
    const pid_t pid = Start({"--replay", kDemoDrive, "--rate", "20", "--main-screens"});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::string journal;
    while (journal.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        for (const std::string& j : Files(Traks(), ".journal")) {
            std::error_code error;
            if (fs::file_size(j, error) > 3000)
                journal = j;
        }
    }
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_FALSE(journal.empty()) << "no journal was synced within a minute";

    // What the journal kept is what the meters read before and after.
    std::ifstream in(journal, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const logbook::DriveSummary kept = logbook::SummarisePoints(ReadJournalText(text.str()).points);
    ASSERT_GT(kept.distanceMetres, 100.0);
    EXPECT_NEAR(Reading(Meter::Odometer).metres, kept.distanceMetres, 1e-6);

    EXPECT_EQ(Wait(Start({"--quit-after", "0.5"})), 0);
    ASSERT_EQ(Files(Traks(), ".trk").size(), 1u);
    EXPECT_TRUE(Files(Traks(), ".journal").empty());
    EXPECT_NEAR(Reading(Meter::Odometer).metres, kept.distanceMetres, 1e-6);
    EXPECT_NEAR(Reading(Meter::A).movingSeconds, kept.movingSeconds, 1e-6);
    // And once only, however often the program starts again.
    EXPECT_EQ(Wait(Start({"--quit-after", "0.5"})), 0);
    EXPECT_NEAR(Reading(Meter::Odometer).metres, kept.distanceMetres, 1e-6);
}

}  // namespace
