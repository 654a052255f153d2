// Every screen and band mode, drawn event after event from real receiver logs
// on surfaces that repaint remembered pixels, must equal the same drawing done
// by the painter alone: one display draws through a surface that hands each
// call to both, so the two see the same moments, colours and switches.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <string>

#include "app/cli/LogPlayer.h"
#include "display/MainDisplay.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "platform/qt/QtSurface.h"
#include "replay/ReplayFeeder.h"
#include "support/QtApp.h"
#include "support/TestPaths.h"

namespace {

// Pen, brush, font and colours are passed on to both surfaces as well as the drawing calls; a
// state set on one alone would make later shapes differ for a reason that has nothing to do with
// stamping.
class TeeSurface : public platform::Surface {
public:
    TeeSurface(int width, int height, double scale) : stamped(width, height), reference(width, height)
    {
        // Stamping is the one setting in which the two surfaces differ; size and scale are the
        // same, so the images can be compared directly.
        reference.SetStamping(false);
        stamped.SetScale(scale);
        reference.SetScale(scale);
    }

    bool Same() const
    {
        const QImage& a = stamped.Image();
        const QImage& b = reference.Image();
        // The sizes are compared first because memcmp reads a's length from both images and would
        // run past the end of a smaller b.
        return a.sizeInBytes() == b.sizeInBytes() && std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
    }

    // Size questions go to one surface; both were built with the same width and height, so the
    // answer holds for the other too.
    int Width() const override { return stamped.Width(); }
    int Height() const override { return stamped.Height(); }
    void SetPen(const platform::Pen& pen) override { stamped.SetPen(pen), reference.SetPen(pen); }
    void SetBrush(Colour c) override { stamped.SetBrush(c), reference.SetBrush(c); }
    void SetNullBrush() override { stamped.SetNullBrush(), reference.SetNullBrush(); }
    void SelectFont(platform::FontId f) override { stamped.SelectFont(f), reference.SelectFont(f); }
    void SetTextColour(Colour c) override { stamped.SetTextColour(c), reference.SetTextColour(c); }
    void SetBackgroundColour(Colour c) override { stamped.SetBackgroundColour(c), reference.SetBackgroundColour(c); }
    void SetBackgroundOpaque(bool o) override { stamped.SetBackgroundOpaque(o), reference.SetBackgroundOpaque(o); }
    void FillRect(const platform::Rect& r, Colour c) override { stamped.FillRect(r, c), reference.FillRect(r, c); }
    void Line(platform::Point a, platform::Point b) override { stamped.Line(a, b), reference.Line(a, b); }
    void Polyline(const platform::Point* p, int n) override { stamped.Polyline(p, n), reference.Polyline(p, n); }
    void Polygon(const platform::Point* p, int n) override { stamped.Polygon(p, n), reference.Polygon(p, n); }
    void Ellipse(const platform::Rect& r) override { stamped.Ellipse(r), reference.Ellipse(r); }
    void Rectangle(const platform::Rect& r) override { stamped.Rectangle(r), reference.Rectangle(r); }
    void SetPixel(platform::Point p, Colour c) override { stamped.SetPixel(p, c), reference.SetPixel(p, c); }
    void DrawText(const char* t, const platform::Rect& r, unsigned f) override
    {
        stamped.DrawText(t, r, f);
        reference.DrawText(t, r, f);
    }
    void DrawBitmap(int id, int x, int y) override { stamped.DrawBitmap(id, x, y), reference.DrawBitmap(id, x, y); }

    // Public so that the test can ask for the stamp count.
    platform::QtSurface stamped;
    platform::QtSurface reference;
};

// The numbers are handed to ShowUpper, ShowLower and SetBandMode.
struct ScreenSet {
    int upper;
    int lower;
    int band;
};

// The first five sets go through upper and lower screens 1 to 5 and band modes 1 to 3; the last
// pairs an upper screen with a different lower one.
const ScreenSet kSets[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 1}, {5, 5, 2}, {3, 1, 2}};

// A stretch of a log, counted in epochs from 0: 150 and 70 feed epochs 150 to 219.
struct Drive {
    const char* log;
    int firstEpoch;
    int epochs;
};

// A car on the move, a boat's multi-system receiver with dozens of labels,
// and a night recording.
const Drive kDrives[] = {{"bu353s4.nmea", 150, 70}, {"unicore-um621.nmea", 0, 40}, {"bt451-long.nmea", 20, 40}};

// The surfaces live for a whole scale, across drives and screen sets, so pixels remembered under
// one screen are still there when another draws. Player, display and history are new for each set.
TEST(StampedScreens, EveryScreenEqualsThePaintersDrawingEventAfterEvent)
{
    testsupport::QtApp();
    platform::LoadBitmapResources();
    const std::string dir = testsupport::NmeaDir();
    if (dir.empty())
        GTEST_SKIP() << "no real receiver logs";
    // The display's own pixels, and those of an 800 x 480 and a 1024 x 600 panel.
    for (const double scale : {1.0, 800.0 / 480.0, 1024.0 / 480.0}) {
        SCOPED_TRACE(scale);
        TeeSurface upper(240, 180, scale);
        TeeSurface band(240, 40, scale);
        TeeSurface lower(240, 100, scale);
        const DisplaySurfaces surfaces{upper, band, lower};
        int events = 0;
        for (const Drive& drive : kDrives) {
            CReplayFeeder feeder;
            std::string error;
            ASSERT_TRUE(feeder.Load(dir + "/" + drive.log, error)) << error;
            for (const ScreenSet& set : kSets) {
                // The player needs its callback before the display exists, and the display's model
                // needs the player's settings and receiver data. The pointer breaks that circle:
                // it must be set before the first Feed, or the callback would go through null.
                CMainDisplay* display = nullptr;
                std::string failure;
                cli::LogPlayer player([&](unsigned event, platform::WParam fix) {
                    display->OnGpsEvent(event, fix);
                    ++events;
                    // Day and night colours take turns, so a stamp made in one is
                    // repainted in the other.
                    player.Settings().SetNight(events / 7 % 2);
                    // The images are compared after each event until the first mismatch, which is
                    // the one kept; later differences may just follow from it. The message names
                    // the areas that differ.
                    if (failure.empty() && !(upper.Same() && band.Same() && lower.Same()))
                        failure = std::string(upper.Same() ? "" : "upper ") + (band.Same() ? "" : "band ") +
                                  (lower.Same() ? "" : "lower ") + "after event " + std::to_string(events);
                });
                CSettings& settings = player.Settings();
                // StatusBandTest.cpp calls mode 2 Auto; there mode 0 puts m_night back to 0 at the
                // next OnRmc, which would work against the callback's switching.
                settings.m_colourMode = 2;
                CColourSet& night = settings.NightSet();
                // Night needs colours of its own, or taking turns would not show a stamp repainted
                // in the wrong ones.
                night.SetBackground(Rgb(40, 0, 0));
                night.SetLines(Rgb(160, 0, 0));
                night.SetText(Rgb(255, 64, 0));
                night.SetTicks(Rgb(90, 90, 90));
                night.SetGraphs(Rgb(200, 200, 0));
                CMotionHistory motion(settings);
                CTrakStore trak;
                CLowerScreens lowerScreens;
                CWaypointList waypoints;
                // The model is built from objects declared above it, so they are destroyed after
                // the display that uses them.
                MainDisplayModel model{settings, player.Gps(), motion, trak,
                                       lowerScreens, nullptr, nullptr, &waypoints};
                CMainDisplay main(model, surfaces);
                display = &main;
                main.ShowUpper(set.upper);
                main.ShowLower(set.lower);
                main.SetBandMode(set.band);
                // The second condition ends the stretch early when a log has fewer epochs than
                // asked for.
                for (int i = drive.firstEpoch; i < drive.firstEpoch + drive.epochs && i < feeder.EpochCount(); ++i)
                    player.Feed(feeder.Epoch(i).data(), feeder.Epoch(i).size());
                EXPECT_EQ(failure, "") << drive.log << " screens " << set.upper << '/' << set.lower << '/' << set.band;
            }
        }
        // With no events the failure text would stay empty and the test would pass without
        // comparing anything. The count starts again for each scale.
        EXPECT_GT(events, 1000);
        // Drawn from stamps, not merely beside them.
        EXPECT_GT(upper.stamped.StampCount(), 50u);
        // The minimum is lower for the smaller areas. Both counts are for this scale alone, as the
        // surfaces are made anew for each.
        EXPECT_GT(lower.stamped.StampCount(), 20u);
        EXPECT_GT(band.stamped.StampCount(), 5u);
    }
}

}  // namespace
