// The simulated receiver's pseudo-terminal pair exists only for a replay: a
// start on a real receiver holds none.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ProgramHome.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemoDrive = std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea";

// The descriptors of the process that are pseudo-terminal masters.
int PseudoTerminalMasters(pid_t pid)
{
    int masters = 0;
    std::error_code error;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
        std::error_code readError;
        const fs::path target = fs::read_symlink(it->path(), readError);
        masters += !readError && (target == "/dev/ptmx" || target.string().rfind("/dev/pts/ptmx", 0) == 0) ? 1 : 0;
    }
    return masters;
}

class PseudoTerminalE2e : public e2e::ProgramHome {
protected:
    // Masters held two seconds into a run of the program with args.
    int MastersWhileRunning(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--quit-after", "4"});
        const pid_t pid = Start(std::move(args));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int masters = PseudoTerminalMasters(pid);
        if (Wait(pid) != 0)
            ADD_FAILURE() << "the program did not end cleanly";
        return masters;
    }
};

TEST_F(PseudoTerminalE2e, OnlyAReplayOpensOne)
{
    EXPECT_EQ(MastersWhileRunning({}), 0);
    EXPECT_EQ(MastersWhileRunning({"--replay", kDemoDrive}), 1) << "a replay plays into one";
}

}  // namespace
