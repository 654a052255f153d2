#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <vector>

#include "app/ColourSet.h"
#include "app/Settings.h"
#include "app/ui/DisplayResources.h"
#include "app/ui/HomeDlg.h"
#include "display/ui/MainDisplayDlg.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "support/FakeSerialPort.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

bool AllOneColour(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

class MainDisplayWindow : public ::testing::Test {
protected:
    MainDisplayWindow() : settings(day, night), gps(ports, settings, windows), motion(settings)
    {
        testsupport::QtApp();
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
        workers.initLocalTimeOffset = [this] { ++offsets; };
        workers.loadLastFiles = [this] { ++loads; };
        workers.startOnMainScreens = [this] { ++starts; };
        workers.quitOnHome = [this] { ++quits; };
    }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::FakeSerialOpener ports;  // no receiver anywhere
    platform::WindowTable windows;
    CGpsInterface gps;
    CMotionHistory motion;
    CTrakStore trak;
    CLowerScreens lower;
    CDisplayResources resources;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    HomeContext home{settings, registry, ui, windows};
    MainDisplayModel model{settings, gps, motion, trak, lower, nullptr};
    MainDisplayWorkers workers;
    int offsets = 0;
    int loads = 0;
    int starts = 0;
    int quits = 0;
};

TEST_F(MainDisplayWindow, StartsWithTheHomeScreenBeforeAnythingIsDrawn)
{
    CMainDisplayDlg dlg(model, resources, gps, home, workers);
    std::vector<int> reasons;
    dlg.m_runHome = [&](CHomeDlg& h) {
        reasons.push_back(h.m_reason);
        EXPECT_NE(h.m_pGpsThread, nullptr) << "the worker runs before the home screen";
        EXPECT_TRUE(AllOneColour(resources.m_upperSurface.Image()));
        EXPECT_TRUE(AllOneColour(resources.m_lowerSurface.Image()));
        return CHomeDlg::kExit;
    };
    dlg.exec();
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], kPauseStart);
    EXPECT_EQ(offsets, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(dlg.ExitCode(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MainDisplayWindow, SilenceReturnsHomeAfterAboutTwoAndAHalfSecondsWithOneWarning)
{
    CMainDisplayDlg dlg(model, resources, gps, home, workers);
    QElapsedTimer clock;
    std::vector<int> reasons;
    qint64 lostAfter = 0;
    dlg.m_runHome = [&](CHomeDlg& h) {
        reasons.push_back(h.m_reason);
        if (reasons.size() == 1) {
            clock.start();
            return CHomeDlg::kMainScreens;
        }
        lostAfter = clock.elapsed();
        EXPECT_FALSE(dlg.OnMainScreens()) << "the monitor timer is stopped at home";
        return CHomeDlg::kExit;
    };
    dlg.exec();
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[1], kPauseDataLost);
    EXPECT_GE(lostAfter, 2100);
    EXPECT_LE(lostAfter, 3200);  // timers on a busy machine run a little late
    EXPECT_EQ(starts, 1) << "alarm and route workers start with the main screens";
    EXPECT_EQ(quits, 2) << "and stop whenever the home screen comes";
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "GPS Data Lost.\n\nCheck Bluetooth bonding.");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Exclamation);
}

TEST_F(MainDisplayWindow, GpsEventsRedrawTheSatelliteScreens)
{
    CMainDisplayDlg dlg(model, resources, gps, home, workers);
    dlg.m_runHome = [&](CHomeDlg&) { return CHomeDlg::kExit; };
    dlg.exec();
    ASSERT_TRUE(AllOneColour(resources.m_upperSurface.Image()));
    const char* gsv = "$GPGSV,1,1,01,07,90,000,40*4C";
    gps.ParseSentence(gsv, false);
    platform::PostedMessageEvent gsvEvent({WM_GPS_GSV, 0, 0});
    QCoreApplication::sendEvent(&dlg, &gsvEvent);
    EXPECT_FALSE(AllOneColour(resources.m_upperSurface.Image()));
    EXPECT_FALSE(AllOneColour(resources.m_lowerSurface.Image()));
}

}  // namespace
