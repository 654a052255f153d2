// A dial repainted only where its inputs changed must be the very picture of
// the dial drawn whole, after every step of a drive: speeding up and slowing
// down across the zones and past the top, needles moving, the readout giving
// way to a marked-speed sign, the throttle bar, presses, other colours, and
// something else drawing on the surface in between.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

#include "display/SpeedScreen.h"
#include "motion/CarSetup.h"
#include "platform/qt/QtSurface.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/PixelCount.h"
#include "support/QtApp.h"

namespace {

const ScreenColours kDay{Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                         Rgb(255, 255, 0), Rgb(0, 200, 0),   Rgb(200, 0, 200)};
const ScreenColours kNight{Rgb(20, 0, 0),  Rgb(90, 0, 0),  Rgb(255, 60, 60), Rgb(120, 40, 40),
                           Rgb(200, 90, 0), Rgb(0, 90, 0), Rgb(90, 0, 90)};

struct Step {
    const char* what;
    SpeedScreenInput in;
    bool night = false;
    bool drawnOver = false;  // something else draws on the surface first
};

SpeedScreenInput Moving(int speed, double peak, double top, double accel = 0.0)
{
    SpeedScreenInput in;
    in.speed = speed;
    in.recentPeak = peak;
    in.maxSpeed = top;
    in.longitudinal = accel;
    return in;
}

std::vector<Step> Drive()
{
    std::vector<Step> steps;
    // Away from a stop, through every zone and past the dial's top, and back.
    double top = 0.0;
    for (int v = 0; v <= 280; v += 7) {
        top = std::max(top, static_cast<double>(v));
        steps.push_back({"speeding up", Moving(v, v * 0.9, top, 2.5)});
    }
    for (int v = 280; v >= -3; v -= 11)
        steps.push_back({"slowing down", Moving(v, v + 4.0, top, -3.0)});
    steps.push_back({"same again", Moving(40, 44.0, top)});
    steps.push_back({"same again", Moving(40, 44.0, top)});
    steps.push_back({"one unit up", Moving(41, 44.0, top, 0.6)});
    steps.push_back({"peak only", Moving(41, 47.3, top, 0.6)});
    steps.push_back({"top only", Moving(41, 47.3, top + 0.1, 0.6)});
    steps.push_back({"throttle fades", Moving(41, 47.3, top + 0.1, 0.2)});
    steps.push_back({"hard braking", Moving(41, 47.3, top + 0.1, -9.9)});
    SpeedScreenInput marked = Moving(41, 47.3, top + 0.1);
    for (double m : {20.0, 11.0, 11.5, 30.0}) {  // m/s: the sign's every look
        marked.markedSpeed = m;
        steps.push_back({"marked speed", marked});
        marked.speed += 3;
    }
    steps.push_back({"readout back", Moving(60, 61.0, top + 0.1)});
    SpeedScreenInput pressed = Moving(61, 61.0, top + 0.1);
    pressed.homePressed = true;
    steps.push_back({"home pressed", pressed});
    pressed.homePressed = false;
    pressed.padZone = 2;
    steps.push_back({"pad pressed", pressed});
    steps.push_back({"let go", Moving(62, 62.0, top + 0.1)});
    steps.push_back({"night colours", Moving(63, 62.0, top + 0.1), true});
    steps.push_back({"day colours", Moving(64, 62.0, top + 0.1)});
    steps.push_back({"drawn over", Moving(65, 62.0, top + 0.1), false, true});
    steps.push_back({"huge readout", Moving(1200, 1300.0, 15000.0)});
    steps.push_back({"back to normal", Moving(66, 62.0, 15000.0)});
    return steps;
}

}  // namespace

TEST(SpeedDial, RepaintingWhatChangedGivesTheWholeDrawing)
{
    testsupport::QtApp();
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.SetUnits(0);
    settings.m_economy = true;
    settings.m_performance = true;
    CCarSetup car;
    for (int g = 0; g < 4; ++g) {
        car.m_gearInUse[g] = 1;
        car.m_gearRpm[g] = 3000;
        car.m_gearSpeed[kGears - 1 - g] = 8.0 + 9.0 * g;
    }
    car.m_torqueRpm = 2200;
    car.m_powerRpm = 5200;

    for (double scale : {1.0, 2.0}) {
        platform::QtSurface repainted(240, 180);
        platform::QtSurface whole(240, 180);
        repainted.SetScale(scale);
        whole.SetScale(scale);
        SpeedDialShown shown;
        for (const Step& step : Drive()) {
            const ScreenColours& colours = step.night ? kNight : kDay;
            if (step.drawnOver) {
                for (platform::QtSurface* s : {&repainted, &whole})
                    s->FillRect({100, 20, 140, 170}, Rgb(9, 9, 9));
            }
            const CSpeedGauge gauge(settings, car);
            gauge.DrawOver(repainted, colours, step.in, shown);
            gauge.Draw(whole, colours, step.in);
            ASSERT_EQ(testsupport::DifferentPixels(repainted.Image(), whole.Image()), 0)
                << step.what << " at speed " << step.in.speed << ", scale " << scale;
        }
        // Redrawing the same dial must cost nothing, or the repainting saved nothing.
        const CSpeedGauge gauge(settings, car);
        const SpeedScreenInput same = Moving(50, 52.0, 120.0);
        gauge.DrawOver(repainted, kDay, same, shown);
        const unsigned long long before = repainted.Operations();
        gauge.DrawOver(repainted, kDay, same, shown);
        EXPECT_EQ(repainted.Operations(), before) << "scale " << scale;
    }
}
