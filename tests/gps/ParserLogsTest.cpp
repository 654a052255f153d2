// Real receiver logs must give the same events and the same store after each
// event whatever the size of the reads. Logs kept with bare LF line ends give
// no line at all, so each is also run with its line ends turned into CR LF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogText.h"
#include "ParserHarness.h"
#include "support/TestPaths.h"

namespace {

using gpstest::ParserHarness;
using gpstest::ReadAll;
using gpstest::WithCrLf;
using gpstest::StoreRecorder;
using gpstest::StoreView;

std::vector<StoreView> Run(const std::string& text, std::size_t chunk)
{
    ParserHarness h;
    StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.OpenPort(window);
    h.gps.SetRmcWindow(window);
    h.FeedInChunks(text, chunk);
    h.windows.Unregister(window);
    return recorder.views;
}

void ExpectSameOutcome(const std::string& name, const std::string& text)
{
    const std::vector<StoreView> whole = Run(text, kReadChunk);
    const std::vector<StoreView> bytewise = Run(text, 1);
    ASSERT_EQ(whole.size(), bytewise.size()) << name << ": a different number of events";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::string difference = whole[i].DifferenceFrom(bytewise[i]);
        ASSERT_EQ(difference, "") << name << ": event " << i << " differs";
    }
    const bool hasGpsLines = text.find("$GPRMC,") != std::string::npos && text.find("\r\n") != std::string::npos;
    EXPECT_TRUE(!hasGpsLines || !whole.empty()) << name << " has GPS sentences but gave no event";
}

TEST(ParserLogs, ReadSizeDoesNotChangeTheOutcome)
{
    const std::vector<std::string> logs = testsupport::NmeaLogs();
    if (logs.empty()) {
        GTEST_SKIP() << "no receiver logs (DRAVONA_NMEA_DIR)";
    }
    for (const std::string& log : logs) {
        const std::string text = ReadAll(log);
        ASSERT_FALSE(text.empty()) << log;
        ExpectSameOutcome(log, text);
        const std::string crlf = WithCrLf(text);
        if (crlf != text)
            ExpectSameOutcome(log + " (CR LF)", crlf);
    }
}

}  // namespace
