/*
 * Checks a feeder that cuts a log of NMEA sentences into epochs and plays them into a terminal
 * that a reader opens by its path. A log has to be loaded before Start succeeds, and Stop ends the
 * playing. The cutting is checked on the epochs themselves, the playing by reading the terminal
 * for a fixed time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "replay/ReplayFeeder.h"

namespace {

std::string ReadFor(int fd, std::chrono::milliseconds duration)
{
    std::string got;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 20 ms so that the deadline is looked at again even when nothing
        // arrives.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// Mixes both kinds of line end with a blank line to be dropped, and ends in a sentence with
// neither a line end nor an RMC after it, which still has to become the third epoch.
const char* const kLog =
    "$GPGGA,1*00\n"
    "$GPRMC,1*00\n"
    "\n"
    "$GPGSV,2*00\r\n"
    "$GNRMC,2*00\r\n"
    "$GPGGA,tail*00";

}  // namespace

TEST(ReplayFeeder, CutsEpochsAfterEachRmcAndSendsCrLf)
{
    CReplayFeeder feeder;
    std::string error;
    ASSERT_TRUE(feeder.LoadText(kLog, error)) << error;
    ASSERT_EQ(feeder.EpochCount(), 3);
    EXPECT_EQ(feeder.Epoch(0), "$GPGGA,1*00\r\n$GPRMC,1*00\r\n");
    EXPECT_EQ(feeder.Epoch(1), "$GPGSV,2*00\r\n$GNRMC,2*00\r\n");
    EXPECT_EQ(feeder.Epoch(2), "$GPGGA,tail*00\r\n");
}

TEST(ReplayFeeder, EmptyOrMissingLogsAreRefusedWithAReason)
{
    CReplayFeeder feeder;
    std::string error;
    EXPECT_FALSE(feeder.LoadText("\n\r\n", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(feeder.Load("/nonexistent/drive.nmea", error));
    EXPECT_NE(error.find("/nonexistent/drive.nmea"), std::string::npos);
    EXPECT_FALSE(feeder.Start(1.0)) << "nothing to play";
}

TEST(ReplayFeeder, PlaysAtTheRateAndLoopsThroughTheTerminal)
{
    CReplayFeeder feeder;
    std::string error;
    ASSERT_TRUE(feeder.LoadText(kLog, error));
    // Opened before Start, so that the first epoch is not missed.
    const int fd = ::open(feeder.DevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << feeder.DevicePath();
    ASSERT_TRUE(feeder.Start(20.0));
    const std::string got = ReadFor(fd, std::chrono::milliseconds(400));
    feeder.Stop();
    ::close(fd);
    const int sent = feeder.EpochsSent();
    EXPECT_GE(sent, 4);
    // Eight epochs are expected; the bounds leave room for a busy machine.
    EXPECT_LE(sent, 12) << "20 per second for 0.4 s";
    EXPECT_EQ(got.rfind("$GPGGA,1*00\r\n$GPRMC,1*00\r\n$GPGSV,2*00\r\n", 0), 0u);
    EXPECT_NE(got.find("$GPGGA,tail*00\r\n$GPGGA,1*00\r\n"), std::string::npos) << "loops at the end";
}

TEST(ReplayFeeder, StopsPromptlyEvenWhenNobodyReads)
{
    CReplayFeeder feeder;
    std::string error;
    // The long line soon overfills a terminal nobody reads, so Stop meets a feeder that cannot
    // write on.
    ASSERT_TRUE(feeder.LoadText(std::string(3000, 'x') + "\n$GPRMC,1*00\n", error));
    ASSERT_TRUE(feeder.Start(1000.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = std::chrono::steady_clock::now();
    feeder.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}
