// The diagnostic log's text, its file and its end event, driven step by step.
#include <gtest/gtest.h>

#include <string>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "platform/FileIo.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeClock.h"
#include "support/FakeSerialPort.h"
#include "support/MemoryRegistry.h"
#include "support/RecordingWindow.h"
#include "support/TestPaths.h"

namespace {

// Runs the interface's diagnostic with a fixed clock, a registry in memory and a scratch
// directory, then checks the log file and the messages the dialog window received. SetUp hands
// registry, clock and log path to the interface; a run is then DiagStart, some DiagLogChunk calls
// and DiagFinish. The header is in the file after the start, while the chunks appear only after
// the finish, which also brings the dialog its WM_GPS_DIAG_DONE. If the log cannot be created,
// that message comes from DiagStart instead.
const std::string kRule(50, '=');

class LinkDiagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.m_port = 2;
        m_settings.m_baud = 4800;
        m_settings.m_txOn = false;
        m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "2.31");
        m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Date", "3/2006");
        // Month comes before day here, but the log writes the day first: 2006, 7, 3 becomes
        // 3/7/2006. The time is padded to two digits, the date is not.
        m_clock.SetLocal(2006, 7, 3, 14, 5, 9);
        // The registry goes in by pointer and is read later, so a test can still change its texts
        // after SetUp.
        m_gps.SetDiagnostics(&m_registry, &m_clock, LogPath());
    }

    std::string LogPath() const { return m_scratch.File("TrakDiag.txt"); }
    std::string Log() const { return platform::ReadFileBytes(LogPath(), 1 << 20).value_or("<no file>"); }

    testsupport::ScratchDir m_scratch;
    testsupport::MemoryRegistry m_registry;
    testsupport::FakeClock m_clock;
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
    platform::WindowTable m_windows;
    testsupport::RecordingWindow m_dialog{m_windows};
    testsupport::FakeSerialOpener m_ports;
    // Declared last because it is built from the ports, settings and window table above; it is
    // also destroyed before them.
    CGpsInterface m_gps{m_ports, m_settings, m_windows};
};

TEST_F(LinkDiagTest, WholeRunAfterAGoodOpen)
{
    m_ports.AddPort(2);
    m_ports.Script(2, 4800, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    ASSERT_TRUE(m_gps.OpenPort(platform::kNoWindow));
    m_gps.ParseSentence("GPGGA,1*00", false);  // "*" without "$": one bad message

    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagLogChunk("45.4,M,46.9,M,,*47\r\n$GPRMC,1");
    m_gps.DiagLogChunk("23519,A");
    EXPECT_EQ(m_dialog.Count(WM_GPS_DIAG_DONE), 0);
    m_gps.DiagFinish();

    // Each chunk stands between >> and << just as it came, with its CR LF inside and a sentence
    // cut wherever the read ended. The status is the one the good open left behind, and the stray
    // "*" counts as a bad message but not as a bad checksum.
    const std::string expected = "Kelmora Dravona Diagnostic\n"
                                 "===========================\n\n"
                                 "Release 2.31 on 3/2006.\n"
                                 "Port: COM2, baud 4800\n"
                                 "Interface Status : FF000000\n" +
                                 kRule + "\n" +
                                 ">>45.4,M,46.9,M,,*47\r\n$GPRMC,1<<\n"
                                 ">>23519,A<<\n" +
                                 kRule + "\n" +
                                 "Total number bad messages: 1\n"
                                 "Total number bad checksum: 0\n" +
                                 kRule + "\n" +
                                 "Diagnostic Complete 14:05:09 3/7/2006.\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(m_dialog.Ids(), std::vector<unsigned>{WM_GPS_DIAG_DONE});
}

TEST_F(LinkDiagTest, HeaderIsOnDiskFromTheStartAndTheBodyOnlyAtTheEnd)
{
    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagLogChunk("abc");
    const std::string during = Log();
    // The status line is 28 characters with its LF, and only the 50 signs of the rule and one LF
    // may follow it, so the header must end there. No port was opened, hence all bits are still
    // set.
    EXPECT_EQ(during.find("Interface Status : FFFFFFFF\n"), during.size() - kRule.size() - 1 - 28);
    EXPECT_EQ(during.find(">>abc<<"), std::string::npos);
    m_gps.DiagFinish();
    EXPECT_NE(Log().find(">>abc<<\n"), std::string::npos);
}

TEST_F(LinkDiagTest, MissingRegistryKeyIsSaidInsteadOfTheRelease)
{
    m_registry.RemoveKey(platform::RegistryRoot::CurrentUser, kUserKey);
    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagFinish();
    const std::string log = Log();
    EXPECT_EQ(log.find("Release 2.31"), std::string::npos);
    // Searching from the blank line through to the port line shows that the message takes the
    // place of the release line and the rest of the header stays.
    EXPECT_NE(log.find("\n\nRelease unknown: registry key Software\\Kelmora\\Dravona is missing.\nPort: COM2"),
              std::string::npos)
        << log;
}

TEST_F(LinkDiagTest, ReleaseTextsAreCutToEightCharacters)
{
    m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "1.2.3.4.5.6");
    m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Date", "2006-03-15");
    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagFinish();
    // "1.2.3.4.5.6" keeps "1.2.3.4." and "2006-03-15" keeps "2006-03-"; the last full stop belongs
    // to the log's own sentence.
    EXPECT_NE(Log().find("\nRelease 1.2.3.4. on 2006-03-.\n"), std::string::npos) << Log();
}

TEST_F(LinkDiagTest, LogThatCannotBeCreatedReleasesTheWindowAtOnce)
{
    m_gps.SetDiagnostics(&m_registry, &m_clock, m_scratch.File("missing/TrakDiag.txt"));
    m_gps.DiagStart(m_dialog.Handle());
    // The dialog must hear of the end already here, because the DiagFinish below sends nothing
    // more.
    EXPECT_EQ(m_dialog.Ids(), std::vector<unsigned>{WM_GPS_DIAG_DONE});
    m_gps.DiagLogChunk("abc");
    m_gps.DiagFinish();
    EXPECT_EQ(m_dialog.Count(WM_GPS_DIAG_DONE), 1);
}

TEST_F(LinkDiagTest, SecondStartBeginsAFreshLogAndChunksOutsideARunAreDropped)
{
    m_gps.DiagLogChunk("before");
    // A chunk outside a run must not even create the file.
    EXPECT_EQ(Log(), "<no file>");
    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagLogChunk("first");
    // Starting again without a finish discards the chunk held so far and sends no end message for
    // the abandoned run, so the count below stays at one.
    m_gps.DiagStart(m_dialog.Handle());
    m_gps.DiagLogChunk("second");
    m_gps.DiagFinish();
    m_gps.DiagLogChunk("after");
    const std::string log = Log();
    EXPECT_EQ(log.find("first"), std::string::npos);
    EXPECT_EQ(log.find("after"), std::string::npos);
    EXPECT_NE(log.find(">>second<<\n"), std::string::npos);
    EXPECT_EQ(m_dialog.Count(WM_GPS_DIAG_DONE), 1);
}

}  // namespace
