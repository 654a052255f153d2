// The bytes the port test reads when a port opens are the first part of the
// receiver's stream: they reach the parser and the recording before what is
// read after them, so a drive keeps its first sentences.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "gps/ReceiverRecorder.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingWindow.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A start in the middle of a sentence, then an epoch: the test read ends
// within the GGA, after the RMC.
const std::string kStream = "23,4,5,6*00\r\n" +
                            NmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") +
                            NmeaSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                            NmeaSentence("GPGSV,1,1,01,07,90,000,40");

TEST(PortTestBytes, ReachTheParserAndTheRecordingBeforeWhatFollows)
{
    testsupport::ScratchDir dir;
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.m_port = 1;
    settings.m_baud = 4800;
    settings.m_txOn = false;
    platform::WindowTable windows;
    testsupport::RecordingWindow window(windows);
    testsupport::FakeSerialOpener ports;
    ports.AddPort(1);
    ports.Script(1, 4800, kStream);
    CGpsInterface gps(ports, settings, windows);
    gps.SetTestReadLimit(200ms);
    CReceiverRecorder recorder(dir.File("Logs"), 1728995696);
    gps.SetRecorder(&recorder);

    ASSERT_TRUE(gps.OpenPort(window.Handle()));
    for (int i = 0; i < 4; ++i)
        gps.ReadStep(false);
    gps.SetRecorder(nullptr);
    recorder.Finish();

    EXPECT_EQ(ReadAll(recorder.FilePath()), kStream) << "the recording holds everything the receiver sent";
    EXPECT_EQ(window.Count(WM_GPS_RMC), 1) << "the first RMC reached the window";
    EXPECT_EQ(window.Count(WM_GPS_GGA), 1);
    EXPECT_EQ(window.Count(WM_GPS_GSV), 1);
}

// A test that failed (a wrong rate, a line with nothing whole on it) hands
// nothing on: its bytes are no data of this receiver.
TEST(PortTestBytes, AFailedTestHandsNothingOn)
{
    testsupport::ScratchDir dir;
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.m_port = 1;
    settings.m_baud = 4800;
    settings.m_txOn = false;
    platform::WindowTable windows;
    testsupport::RecordingWindow window(windows);
    testsupport::FakeSerialOpener ports;
    ports.AddPort(1);
    ports.Script(1, 4800, "$GPRMC,123519,A,4807.038,N*7F\r\n");  // a damaged sentence only
    CGpsInterface gps(ports, settings, windows);
    gps.SetTestReadLimit(100ms);
    CReceiverRecorder recorder(dir.File("Logs"), 1728995696);
    gps.SetRecorder(&recorder);

    EXPECT_FALSE(gps.TryPort(1, 4800));
    gps.ReadStep(false);
    gps.SetRecorder(nullptr);
    recorder.Finish();
    EXPECT_TRUE(recorder.FilePath().empty());
    EXPECT_TRUE(window.Ids().empty());
}

}  // namespace
