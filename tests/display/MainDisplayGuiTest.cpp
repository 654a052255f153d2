#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <vector>

#include "display/ui/MainDisplayDlg.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "home/ui/HomeDlg.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "platform/qt/QtUi.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "surfaces/DisplayResources.h"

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
    const char* gsv = "$GPGSV,1,1,01,07,90,000,40*42";
    gps.ParseSentence(gsv, false);
    platform::PostedMessageEvent gsvEvent({WM_GPS_GSV, 0, 0});
    QCoreApplication::sendEvent(&dlg, &gsvEvent);
    // Drawn when the epoch is in, once for all its events.
    ASSERT_TRUE(AllOneColour(resources.m_upperSurface.Image()));
    platform::PostedMessageEvent epochEnd({WM_GPS_EPOCH_END, 0, 0});
    QCoreApplication::sendEvent(&dlg, &epochEnd);
    EXPECT_FALSE(AllOneColour(resources.m_upperSurface.Image()));
    EXPECT_FALSE(AllOneColour(resources.m_lowerSurface.Image()));
}

void SendKey(QWidget& to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&to, &press);
}

void SendMouse(QWidget& to, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, to.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&to, &event);
}

// Return and the keypad's Enter are the OK command: back to the home screen
// (through the worker's pause), also straight after the space bar's action
// key, which sends no OK of its own here that the first Enter would stand for.
TEST_F(MainDisplayWindow, EnterKeysGiveTheOkCommandAlsoAfterTheActionKey)
{
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad Enter" : "Return");
        CMainDisplayDlg dlg(model, resources, gps, home, workers);
        dlg.Display().ShowUpper(3);  // the action key resets the top speed
        motion.Update(20.0, 0.0, 1.0);
        ASSERT_GT(motion.MaxSpeed(), 0.0);
        std::vector<int> reasons;
        QElapsedTimer clock;
        qint64 homeAfter = 0;
        dlg.m_runHome = [&](CHomeDlg& h) {
            reasons.push_back(h.m_reason);
            if (reasons.size() > 1) {
                homeAfter = clock.elapsed();
                return CHomeDlg::kExit;
            }
            QTimer::singleShot(50, &dlg, [&] {
                SendKey(dlg, Qt::Key_Space);
                clock.start();
                if (keypad)
                    SendKey(dlg, Qt::Key_Enter, Qt::KeypadModifier);
                else
                    SendKey(dlg, Qt::Key_Return);
            });
            return CHomeDlg::kMainScreens;
        };
        dlg.exec();
        EXPECT_DOUBLE_EQ(motion.MaxSpeed(), 0.0) << "the action key acted";
        ASSERT_EQ(reasons.size(), 2u);
        EXPECT_EQ(reasons[1], kPauseUser) << "the OK command, not the data-loss pause";
        EXPECT_LT(homeAfter, 1500);
    }
}

// Qt reports a double tap as press, release, double click, release; the
// second half must not act again.
TEST_F(MainDisplayWindow, DoubleTapActsOnlyOnce)
{
    CMainDisplayDlg dlg(model, resources, gps, home, workers);
    int upperAfter = 0;
    int lowerAfter = 0;
    int homes = 0;
    dlg.m_runHome = [&](CHomeDlg&) {
        if (++homes > 1)
            return CHomeDlg::kExit;
        QTimer::singleShot(20, &dlg, [&] {
            const QPointF upperRight(200, 90);  // the upper right pad: next screen
            const QPointF lowerRight(200, 270);  // the lower right pad
            for (const QPointF at : {upperRight, lowerRight}) {
                SendMouse(dlg, QEvent::MouseButtonPress, at);
                SendMouse(dlg, QEvent::MouseButtonRelease, at);
                SendMouse(dlg, QEvent::MouseButtonDblClick, at);
                SendMouse(dlg, QEvent::MouseButtonRelease, at);
            }
            // A plain tap after it still works.
            SendMouse(dlg, QEvent::MouseButtonPress, upperRight);
            SendMouse(dlg, QEvent::MouseButtonRelease, upperRight);
            upperAfter = dlg.Display().UpperShown();
            lowerAfter = dlg.Display().LowerShown();
            dlg.RequestExit();
        });
        return CHomeDlg::kMainScreens;
    };
    dlg.exec();
    EXPECT_EQ(upperAfter, 3) << "one step for the double tap, one for the tap";
    EXPECT_EQ(lowerAfter, 2) << "one step for the double tap";
}

// A pad held while the home screen comes (data lost, Enter, the focus gone)
// lets go over the home screen; back on the screens, no redraw may show it
// still pressed.
TEST_F(MainDisplayWindow, APadHeldWhenTheHomeScreenComesIsNotDrawnPressedAfterIt)
{
    enum class Leave { DataLost, Enter, FocusGone };
    for (const Leave leave : {Leave::DataLost, Leave::Enter, Leave::FocusGone}) {
        SCOPED_TRACE(static_cast<int>(leave));
        CMainDisplayDlg dlg(model, resources, gps, home, workers);
        QWidget elsewhere;
        char gsv[] = "$GPGSV,1,1,02,07,44,164,42,09,27,254,38*78";
        gps.ParseSentence(gsv, false);
        const auto redraw = [&dlg] {
            for (unsigned event : {WM_GPS_GSV, WM_GPS_EPOCH_END}) {
                platform::PostedMessageEvent e({event, 0, 0});
                QCoreApplication::sendEvent(&dlg, &e);
            }
        };
        QImage unpressed;
        QImage held;
        QImage after;
        int homes = 0;
        dlg.m_runHome = [&](CHomeDlg&) {
            ++homes;
            if (homes > 2)
                return CHomeDlg::kExit;
            QTimer::singleShot(0, &dlg, [&] {
                if (homes == 2) {
                    redraw();
                    after = resources.m_upperSurface.Image().copy();
                    dlg.RequestExit();
                    return;
                }
                redraw();
                redraw();  // as it stands from the second picture on
                unpressed = resources.m_upperSurface.Image().copy();
                SendMouse(dlg, QEvent::MouseButtonPress, QPointF(120, 30));  // the up pad, held
                redraw();
                held = resources.m_upperSurface.Image().copy();
                switch (leave) {
                case Leave::DataLost: windows.Post(dlg.m_hOwnWnd, WM_GPS_PAUSED, kPauseDataLost, 0); break;
                case Leave::Enter: SendKey(dlg, Qt::Key_Return); break;
                case Leave::FocusGone:
                    elsewhere.show();
                    elsewhere.activateWindow();
                    QApplication::setActiveWindow(&elsewhere);
                    break;
                }
            });
            return CHomeDlg::kMainScreens;
        };
        QTimer::singleShot(8000, &dlg, [&] { dlg.done(QDialog::Rejected); });  // a stuck test fails, not hangs
        dlg.exec();
        ASSERT_EQ(homes, 2) << "the home screen came and went";
        ASSERT_FALSE(unpressed.isNull());
        // The highlight's grey dashes on the up pad's edges; the rest of
        // the picture may differ in the gaps of other dashed lines.
        const auto padGrey = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y <= 60; ++y)
                for (int x = 80; x <= 160; ++x)
                    n += image.pixel(x, y) == qRgb(128, 128, 128);
            return n;
        };
        EXPECT_GT(padGrey(held), padGrey(unpressed) + 20) << "the held pad shows while the screens are up";
        EXPECT_EQ(padGrey(after), padGrey(unpressed)) << "and no longer once they are back";
    }
}

// The worker's answer to the data-loss pause and the window's own fallback
// may both arrive: one home screen, never one inside another.
TEST_F(MainDisplayWindow, ASecondPauseWhileHomeShowsStacksNoSecondHome)
{
    CMainDisplayDlg dlg(model, resources, gps, home, workers);
    int depth = 0;
    int deepest = 0;
    int runs = 0;
    dlg.m_runHome = [&](CHomeDlg&) {
        ++runs;
        ++depth;
        deepest = std::max(deepest, depth);
        if (runs == 1) {
            --depth;
            return CHomeDlg::kMainScreens;
        }
        // A second pause arrives while this home screen is up.
        windows.Post(dlg.m_hOwnWnd, WM_GPS_PAUSED, kPauseDataLost, 0);
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        --depth;
        return CHomeDlg::kExit;
    };
    QTimer::singleShot(100, &dlg, [&] { windows.Post(dlg.m_hOwnWnd, WM_GPS_PAUSED, kPauseDataLost, 0); });
    dlg.exec();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(deepest, 1);
}

// SIGTERM at ignition off while a message box waits for an answer: the box
// goes, the program leaves as Exit does, well within two seconds.
TEST_F(MainDisplayWindow, ExitRequestClosesAnOpenMessageBox)
{
    platform::QtUi boxes;
    HomeContext withBoxes{settings, registry, boxes, windows};
    // Box of the home screen ("Unable to find GPS data", the port is missing),
    // and the warning before it ("GPS Data Lost.").
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "GPS Data Lost." : "Unable to find GPS data");
        CMainDisplayDlg dlg(model, resources, gps, withBoxes, workers);
        boxes.SetParent(&dlg);
        int homes = 0;
        if (lost) {
            dlg.m_runHome = [&](CHomeDlg& h) { return ++homes == 1 ? CHomeDlg::kMainScreens : h.Run(); };
        }
        QElapsedTimer clock;
        qint64 exitAfter = -1;
        QString boxText;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || clock.isValid())
                return;
            boxText = box->text();
            clock.start();
            dlg.RequestExit();
        });
        poll.start(20);
        QTimer::singleShot(8000, &dlg, [&] { dlg.done(QDialog::Rejected); });  // a stuck box fails, not hangs
        dlg.exec();
        exitAfter = clock.isValid() ? clock.elapsed() : -1;
        poll.stop();
        boxes.SetParent(nullptr);
        EXPECT_TRUE(boxText.startsWith(lost ? "GPS Data Lost." : "Unable to find GPS data")) << boxText.toStdString();
        EXPECT_GE(exitAfter, 0);
        EXPECT_LT(exitAfter, 500) << "the window ended at once";
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.ExitCode(), 0);
    }
}

}  // namespace

// Runs the loop until the window has painted `more` times beyond `from`, or
// until a generous time has passed; then a little longer, so that a paint too
// many would be seen.
int PaintsAfter(const CMainDisplayDlg& dlg, int from, int more)
{
    QElapsedTimer clock;
    clock.start();
    while (dlg.PaintCount() < from + more && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 settled = clock.elapsed();
    while (clock.elapsed() < settled + 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return dlg.PaintCount() - from;
}

// The events of one burst of sentences are drawn one by one but painted once;
// an event that leaves every pixel as it was costs no paint; what is on the
// window is the surfaces' picture after each step.
TEST_F(MainDisplayWindow, ABurstOfOneEpochIsPaintedOnceAndAnUnchangedPictureNotAtAll)
{
    // The display's own size, and a landscape window drawn at its scale.
    for (const QSize size : {QSize(240, 320), QSize(600, 360)}) {
        SCOPED_TRACE(size.width());
        CMainDisplayDlg dlg(model, resources, gps, home, workers);
        dlg.resize(size);
        // On an X server the window is painted straight on it, and what it holds
        // below is read back from the server.
        EXPECT_EQ(dlg.PaintsStraightOnServer(), QGuiApplication::platformName() == QLatin1String("xcb"));
        struct Step {
            const char* what;
            std::vector<const char*> sentences;
            std::vector<unsigned> events;
            int paints;
        };
        const std::vector<Step> steps = {
            {"a whole epoch",
             {"$GPGGA,083000.000,5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,*69",
              "$GPGSV,1,1,02,07,44,164,42,09,27,254,38*7D",
              "$GPRMC,083000.000,A,5212.3078,N,00007.1232,E,0.0,74.0,150626,,,A*5D"},
             {WM_GPS_GGA, WM_GPS_GSV, WM_GPS_RMC},
             1},
            // A fresh surface's first picture draws the gaps of its dashed lines
            // in the surface's initial opaque background; every later one draws
            // over what the last left, so the second picture may differ (not counted).
            {"the epoch drawn a second time", {}, {WM_GPS_GGA, WM_GPS_GSV, WM_GPS_RMC}, -1},
            {"the same epoch again", {}, {WM_GPS_GGA, WM_GPS_GSV, WM_GPS_RMC}, 0},
            {"one satellite's signal changes", {"$GPGSV,1,1,02,07,44,164,30,09,27,254,38*78"}, {WM_GPS_GSV}, 1},
        };
        std::vector<int> paints;
        std::vector<bool> asComposed;
        int homes = 0;
        dlg.m_runHome = [&](CHomeDlg&) {
            if (++homes > 1)
                return CHomeDlg::kExit;
            QTimer::singleShot(0, &dlg, [&] {
                PaintsAfter(dlg, 0, 1);  // the window's first paint, whenever it comes
                for (const Step& step : steps) {
                    const int before = dlg.PaintCount();
                    for (const char* sentence : step.sentences) {
                        char line[100] = {};
                        std::snprintf(line, sizeof line, "%s", sentence);
                        gps.ParseSentence(line, false);
                    }
                    for (unsigned event : step.events)
                        windows.Post(dlg.m_hOwnWnd, event, 0, 0);
                    paints.push_back(PaintsAfter(dlg, before, std::max(step.paints, 0)));
                    // What the window really holds, not a fresh rendering of it:
                    // only the parts that changed are painted.
                    const QPixmap held = dlg.screen()->grabWindow(dlg.winId());
                    asComposed.push_back(held.toImage().convertToFormat(QImage::Format_RGB32) ==
                                         resources.Compose().convertToFormat(QImage::Format_RGB32));
                }
                dlg.RequestExit();
            });
            return CHomeDlg::kMainScreens;
        };
        dlg.exec();
        ASSERT_EQ(paints.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].paints >= 0) {
                EXPECT_EQ(paints[i], steps[i].paints) << steps[i].what;
            }
            EXPECT_TRUE(asComposed[i]) << steps[i].what;
        }
        EXPECT_EQ(resources.Compose().size(), size);
    }
}

// The taps' zones lie where their areas are drawn, on a landscape panel (the
// band and lower area right of the upper) as on a portrait one (stacked, in
// the middle of the height); a press there is the zone's press.
TEST_F(MainDisplayWindow, TapsReachTheirZonesWhereverTheLayoutPutsThem)
{
    enum Zone { UpperPad, LowerPad, Band, Home };
    struct Tap {
        QPoint at;
        Zone zone;
        int pad;  // pad number, or the band zone
    };
    const int lights = static_cast<int>(BandZone::Lights);
    const int centre = static_cast<int>(BandZone::Centre);
    const int lock = static_cast<int>(BandZone::Lock);
    const struct {
        QSize size;
        std::vector<Tap> taps;
    } kPanels[] = {
        // Scale 5/3: upper at (0, 90) 400 x 300, band at (400, 123) 400 x 67,
        // lower at (400, 190) 400 x 167.
        {QSize(800, 480),
         {{{200, 120}, UpperPad, 1}, {{350, 240}, UpperPad, 2}, {{200, 360}, UpperPad, 3}, {{50, 240}, UpperPad, 4},
          {{200, 240}, UpperPad, 5}, {{390, 100}, Home, 0},
          {{430, 150}, Band, lights}, {{600, 150}, Band, centre}, {{770, 150}, Band, lock},
          {{600, 210}, LowerPad, 1}, {{750, 300}, LowerPad, 2}, {{600, 340}, LowerPad, 3}, {{450, 300}, LowerPad, 4}}},
        // Scale 2: upper at (0, 80) 480 x 360, band at (0, 440) 480 x 80,
        // lower at (0, 520) 480 x 200.
        {QSize(480, 800),
         {{{240, 100}, UpperPad, 1}, {{400, 260}, UpperPad, 2}, {{240, 420}, UpperPad, 3}, {{60, 260}, UpperPad, 4},
          {{240, 260}, UpperPad, 5}, {{470, 90}, Home, 0},
          {{40, 480}, Band, lights}, {{240, 480}, Band, centre}, {{440, 480}, Band, lock},
          {{240, 540}, LowerPad, 1}, {{400, 620}, LowerPad, 2}, {{240, 700}, LowerPad, 3}, {{60, 620}, LowerPad, 4}}},
    };
    for (const auto& panel : kPanels) {
        SCOPED_TRACE(panel.size.width());
        CMainDisplayDlg dlg(model, resources, gps, home, workers);
        dlg.resize(panel.size);
        std::vector<int> pressed;
        int upperAfterTap = 0;
        int homes = 0;
        dlg.m_runHome = [&](CHomeDlg&) {
            if (++homes > 1)
                return CHomeDlg::kExit;
            QTimer::singleShot(0, &dlg, [&] {
                for (const Tap& tap : panel.taps) {
                    SendMouse(dlg, QEvent::MouseButtonPress, tap.at);
                    CMainDisplay& d = dlg.Display();
                    pressed.push_back(tap.zone == UpperPad   ? d.UpperPadPressed()
                                      : tap.zone == LowerPad ? d.LowerPadPressed()
                                      : tap.zone == Band     ? static_cast<int>(d.BandPressed())
                                                             : (d.HomePressed() ? 0 : -1));
                    d.ClearPresses();  // no release: nothing acts
                }
                // A whole tap on the upper right pad steps the upper screen.
                const int before = dlg.Display().UpperShown();
                SendMouse(dlg, QEvent::MouseButtonPress, panel.taps[1].at);
                SendMouse(dlg, QEvent::MouseButtonRelease, panel.taps[1].at);
                upperAfterTap = dlg.Display().UpperShown() - before;
                dlg.RequestExit();
            });
            return CHomeDlg::kMainScreens;
        };
        dlg.exec();
        ASSERT_EQ(pressed.size(), panel.taps.size());
        for (std::size_t i = 0; i < pressed.size(); ++i)
            EXPECT_EQ(pressed[i], panel.taps[i].pad)
                << "tap at " << panel.taps[i].at.x() << "," << panel.taps[i].at.y();
        EXPECT_EQ(upperAfterTap, 1);
    }
}
