#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "gps/ReceiverRecorder.h"
#include "navigation/TrakStore.h"
#include "platform/posix/FileRegistry.h"
#include "ProgramHome.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemoDrive = std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

using RecordingE2e = e2e::ProgramHome;

// A run records what its receiver sent; the recording then drives a run of
// its own through --replay, which keeps the drive it shows.
TEST_F(RecordingE2e, ARecordingHoldsTheStreamAndPlaysBack)
{
    ASSERT_EQ(Run({"--replay", kDemoDrive, "--rate", "20", "--main-screens", "--quit-after", "4"}), 0);
    const std::vector<std::string> recordings = Files(Logs(), ".nmea");
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_TRUE(IsRecordingName(fs::path(recordings[0]).filename().string())) << recordings[0];

    // The port's first sentence went to the test read; after it every line is
    // the demo drive's own, in the drive's order.
    const std::vector<std::string> demo = Lines(ReadAll(kDemoDrive));
    const std::vector<std::string> recorded = Lines(ReadAll(recordings[0]));
    ASSERT_GE(recorded.size(), 40u);
    // Where the recording joins the drive: a GSV may repeat, a run of lines
    // with its times does not.
    const auto joinsAt = [&](std::size_t at) {
        for (std::size_t i = 1; i <= 6; ++i)
            if (recorded[i] != demo[(at + i - 1) % demo.size()])
                return false;
        return true;
    };
    std::size_t at = 0;
    while (at < demo.size() && !joinsAt(at))
        ++at;
    ASSERT_LT(at, demo.size()) << recorded[1];
    int rmcs = 0;
    for (std::size_t i = 1; i + 1 < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i], demo[(at + i - 1) % demo.size()]) << "line " << i;
        rmcs += recorded[i].compare(3, 3, "RMC") == 0 ? 1 : 0;
    }
    EXPECT_GE(rmcs, 20);
    ASSERT_EQ(Files(Traks(), ".trk").size(), 1u);

    // Recording switched off: the replay of the recording leaves no new one.
    {
        platform::FileRegistry registry(dir.File("registry"));
        ASSERT_TRUE(registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, kRecordReceiverValue, 0));
    }
    ASSERT_EQ(Run({"--replay", recordings[0], "--rate", "20", "--main-screens", "--quit-after", "3"}), 0);
    EXPECT_EQ(Files(Logs(), ".nmea"), recordings);
    const std::vector<std::string> traks = Files(Traks(), ".trk");
    ASSERT_EQ(traks.size(), 2u);
    EXPECT_GE(Points(traks[0]), 10);
    EXPECT_GE(Points(traks[1]), 10);
}

}  // namespace
