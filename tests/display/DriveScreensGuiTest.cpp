// The Speed screen, the g-meter and the band as a person sees them: drawn on
// the program's own Qt surfaces and checked at a few telling pixels.
#include <gtest/gtest.h>

#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "display/AccelerationScreen.h"
#include "display/SpeedScreen.h"
#include "display/StatusBand.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "platform/qt/QtSurface.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeClock.h"
#include "support/FakeSerialPort.h"
#include "support/QtApp.h"

namespace {

// Start reports success but begins no search, so the band can be drawn with a complete sky model
// and no search running behind the test.
class NoMoonSearch : public CMoonSearch {
public:
    using CMoonSearch::CMoonSearch;
    bool Start() override { return true; }
};

// Holds the settings and models the drawings read, with speed limits chosen so that a test can
// tell which colour a given speed falls in.
class DriveScreens : public ::testing::Test {
protected:
    DriveScreens() : settings(day, night), gps(ports, settings, windows)
    {
        // Comes before the bitmaps and surfaces, as Qt needs an application object before pixmaps
        // and text can be used.
        testsupport::QtApp();
        platform::LoadBitmapResources();
        settings.SetUnits(0);  // kph
        // The limits are stored in metres per second, hence the division: green ends at 60 km/h,
        // and the dial's top is 200 km/h.
        settings.m_greenEnd = 60 / 3.6;
        settings.m_yellowStart = 70 / 3.6;
        settings.m_yellowEnd = 90 / 3.6;
        settings.m_redStart = 100 / 3.6;
        settings.m_dialTop = 200 / 3.6;
        // Taken last, and not refreshed afterwards: a later change of the settings does not reach
        // these colours.
        colours = ScreenColours::From(settings);
    }

    // A Colour holds red in its lowest byte and blue in its third, the reverse of Qt's QRgb, so
    // the channels are repacked before comparing.
    QRgb Expected(Colour c) const { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::FakeSerialOpener ports;
    platform::WindowTable windows;
    // Must stay below settings, ports and windows: members are built in the order they are
    // declared, and this one's constructor takes all three.
    CGpsInterface gps;
    CCarSetup car;
    ScreenColours colours{};
};

TEST_F(DriveScreens, SpeedScreenShowsBandNeedleAndBrakeBar)
{
    platform::QtSurface surface(240, 180);
    SpeedScreenInput in;
    // The two speeds are in the displayed unit, km/h here, unlike the limits in the settings; the
    // acceleration is in m/s2.
    in.speed = 50;
    in.maxSpeed = 150;
    in.longitudinal = -4.0;
    const CSpeedGauge gauge(settings, car);
    gauge.Draw(surface, colours, in);
    const QImage& image = surface.Image();

    // DialPoint turns a speed into a pixel, so the samples follow the dial's geometry. 25 lies
    // inside the band up to 50; 122 lies beyond it but short of the needle at 150.
    const platform::Point green = gauge.DialPoint(25, 100);
    EXPECT_EQ(image.pixel(green.x, green.y), qRgb(0, 255, 0)) << "the band up to 50 km/h";
    const platform::Point empty = gauge.DialPoint(122, 100);
    EXPECT_EQ(image.pixel(empty.x, empty.y), Expected(colours.background)) << "no band beyond the speed";
    const platform::Point needle = gauge.DialPoint(150, 100);
    EXPECT_EQ(image.pixel(needle.x, needle.y), Expected(colours.lines)) << "the top-speed needle";
    EXPECT_EQ(image.pixel(86, 169), qRgb(255, 0, 0)) << "braking at 4 m/s2 fills 28 pixels red";
    EXPECT_EQ(image.pixel(120, 159), qRgb(0, 0, 0)) << "the bar's black inside";
}

TEST_F(DriveScreens, MarkedSpeedOctagonIsRed)
{
    platform::QtSurface surface(240, 180);
    SpeedScreenInput in;
    in.speed = 62;
    // In metres per second, while the speed beside it is in km/h. 62 is over the marked 50 and
    // fills the sign red; exactly 50 is not over it.
    in.markedSpeed = 50 / 3.6;
    CSpeedGauge(settings, car).Draw(surface, colours, in);
    EXPECT_EQ(surface.Image().pixel(95, 120), qRgb(255, 0, 0));
    EXPECT_EQ(surface.Image().pixel(120, 92), qRgb(255, 0, 0));

    in.speed = 50;
    // Draws over the first picture on the same surface, so the white disc must also cover the red
    // that was there.
    CSpeedGauge(settings, car).Draw(surface, colours, in);
    EXPECT_EQ(surface.Image().pixel(96, 120), qRgb(255, 255, 255)) << "a white disc at the marked speed";
    EXPECT_EQ(surface.Image().pixel(87, 120), qRgb(255, 0, 0)) << "inside its red ring";
}

TEST_F(DriveScreens, AccelerationScreenShowsCrossAndBar)
{
    platform::QtSurface surface(240, 180);
    AccelerationInput in;
    in.longitudinal = 2.5;
    DrawAccelerationScreen(surface, colours, in);
    const QImage& image = surface.Image();
    // The two samples lie on the cross's middle column, so the bar for 2.5 m/s2 has to end between
    // rows 110 and 125.
    EXPECT_EQ(image.pixel(120, 110), Expected(colours.hands1)) << "speeding up fills downwards";
    EXPECT_EQ(image.pixel(120, 125), qRgb(255, 255, 255)) << "the cross is white below the bar";
    EXPECT_EQ(image.pixel(50, 30), Expected(colours.background));
    EXPECT_EQ(image.pixel(108, 30), Expected(colours.lines)) << "the cross's outline";
}

TEST_F(DriveScreens, BandByNightWithAFix)
{
    // On the equator at longitude 0 the sun sets near 18:00 UTC all year, so a fix at 20:00 is
    // surely by night.
    const std::string rmc = NmeaSentence("GPRMC,200000,A,0000.0000,N,00000.0000,E,10.0,90.0,210306,,", false);
    gps.ParseSentence(rmc.c_str(), false);
    testsupport::FakeClock clock;
    LocalTimeOffset offset;
    CAstronomy astronomy;
    NoMoonSearch search(astronomy);
    CBodyPosition sun(clock);
    CBodyPosition moon(clock);
    const SkyModel sky{astronomy, search, sun, moon, offset};
    platform::QtSurface surface(240, 40);
    // The band as an event draws it: the upkeep first, the band in the colours
    // in use before it.
    KeepSkyCurrent(settings, gps, &sky, nullptr);
    DrawStatusBand(surface, colours, settings, gps, &sky, {});
    const QImage& image = surface.Image();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0)) << "the headlight cell turns green by night";
    EXPECT_EQ(image.pixel(239, 0), Expected(colours.background));
    // Counts text-coloured pixels between the two end cells. The low limit proves that large
    // digits are there without depending on how the font is rendered.
    int textPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 200; ++x)
            textPixels += image.pixel(x, y) == Expected(colours.text) ? 1 : 0;
    EXPECT_GT(textPixels, 100) << "the local time in large digits";
}

}  // namespace
