/*
 * Runs the program as a child process on the demo drive and checks what it leaves in its track
 * folder. One test lets the replay quit by itself and expects a finished .trk with no .journal
 * left. The other kills it once a journal has grown, then starts it again and expects that start
 * to turn the journal into the track. Both starts share the fixture's scratch folder, so the
 * second finds the first one's files.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "navigation/TrakStore.h"
#include "ProgramHome.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDemoDrive = std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea";

class DriveKeepingE2e : public e2e::ProgramHome {
protected:
    std::vector<std::string> Files(const char* extension) const { return ProgramHome::Files(Traks(), extension); }
};

TEST_F(DriveKeepingE2e, ACleanExitLeavesTheDriveAsATrak)
{
    const int status = Wait(Start({"--replay", kDemoDrive, "--rate", "20", "--main-screens", "--quit-after", "5"}));
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(Files(".journal").empty());
    const std::vector<std::string> traks = Files(".trk");
    ASSERT_EQ(traks.size(), 1u);
    EXPECT_GE(Points(traks[0]), 10);
}

// A kill (or a power cut) after the first sync: the next start keeps the drive.
TEST_F(DriveKeepingE2e, AKilledDriveBecomesATrakAtTheNextStart)
{
    const pid_t pid = Start({"--replay", kDemoDrive, "--rate", "20", "--main-screens"});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool synced = false;
    while (!synced && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        for (const std::string& journal : Files(".journal")) {
            std::error_code error;
            synced = synced || fs::file_size(journal, error) > 200;
        }
    }
    ::kill(pid, SIGKILL);
    // Reaps the killed child, so it is gone before the folder is read; its status is -1 after a
    // signal and says nothing.
    Wait(pid);
    ASSERT_TRUE(synced) << "no journal was synced within a minute";
    EXPECT_TRUE(Files(".trk").empty());

    // Without --replay this start gets no demo data, so the track's points have to come from the
    // journal.
    EXPECT_EQ(Wait(Start({"--quit-after", "0.5"})), 0);
    EXPECT_TRUE(Files(".journal").empty());
    const std::vector<std::string> traks = Files(".trk");
    ASSERT_EQ(traks.size(), 1u);
    EXPECT_GE(Points(traks[0]), 2);
}

}  // namespace
