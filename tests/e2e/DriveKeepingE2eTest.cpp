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
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDemoDrive = std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea";

class DriveKeepingE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("DRAVONA_REGISTRY", dir.File("registry").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DRAVONA_UI", "stderr", 1);
        ASSERT_EQ(Wait(Start({"--register"})), 0);
    }

    pid_t Start(std::vector<std::string> args)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string log = dir.File("output.txt");
            std::freopen(log.c_str(), "a", stdout);
            std::freopen(log.c_str(), "a", stderr);
            std::vector<char*> argv{const_cast<char*>(DRAVONA_BINARY)};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(DRAVONA_BINARY, argv.data());
            ::_exit(127);
        }
        return pid;
    }

    static int Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Traks() const { return dir.File("data") + "/dravona/Traks"; }

    std::vector<std::string> Files(const char* extension) const
    {
        std::vector<std::string> found;
        std::error_code error;
        for (fs::directory_iterator it(Traks(), error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == extension)
                found.push_back(it->path().string());
        return found;
    }

    static int Points(const std::string& trk)
    {
        CTrakStore store;
        if (!store.Load(trk))
            return -1;
        int n = 0;
        TrakPoint p;
        for (bool more = store.First(p); more; more = store.Older(p, 1))
            ++n;
        return n;
    }

    testsupport::ScratchDir dir;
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
    Wait(pid);
    ASSERT_TRUE(synced) << "no journal was synced within a minute";
    EXPECT_TRUE(Files(".trk").empty());

    EXPECT_EQ(Wait(Start({"--quit-after", "0.5"})), 0);
    EXPECT_TRUE(Files(".journal").empty());
    const std::vector<std::string> traks = Files(".trk");
    ASSERT_EQ(traks.size(), 1u);
    EXPECT_GE(Points(traks[0]), 2);
}

}  // namespace
