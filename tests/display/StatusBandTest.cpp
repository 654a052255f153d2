#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "display/PressedFeedback.h"
#include "display/StatusBand.h"
#include "navigation/RouteProgress.h"
#include "DisplayFixture.h"
#include "support/FakeClock.h"

using testsupport::DrawCall;

namespace {

// Counts the searches the band asks for without starting threads.
class CountingMoonSearch : public CMoonSearch {
public:
    using CMoonSearch::CMoonSearch;
    // Reports success, so the caller goes on as if a search were running.
    bool Start() override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

constexpr int kDayMode = 0;
constexpr int kAutoMode = 2;
constexpr int kKm = 0;

class StatusBand : public DisplayFixture {
protected:
    StatusBand()
        : search(astronomy),
          sun(clock),
          moon(clock),
          sky{astronomy, search, sun, moon, offset},
          banded(BandedModel(), {upper, band, lower})
    {
    }

    MainDisplayModel BandedModel()
    {
        MainDisplayModel model{settings, gps, motion, trak, lowerScreens, nullptr, &alarms, &waypoints};
        model.sky = &sky;
        model.routeProgress = &progress;
        model.clock = &clock;
        return model;
    }

    // The bitmap of the button cell drawn at x on the band, the last one drawn.
    int ButtonIcon(int x) const
    {
        // The bitmap sits 5 pixels inside its cell. 0 comes back when nothing was drawn there.
        int icon = 0;
        for (const DrawCall& c : band.Calls("Bitmap"))
            if (c.points[0].x == x + 5)
                icon = c.bitmapId;
        return icon;
    }

    Colour ButtonFill(int x) const
    {
        // Only a fill of the full cell width of 40 counts, so the band's own background is passed
        // over.
        Colour fill = 0;
        for (const DrawCall& c : band.Calls("FillRect"))
            if (c.rect.left == x && c.rect.top == 0 && c.rect.right == x + 40)
                fill = c.colour;
        return fill;
    }

    // This order is the order of construction: the astronomy precedes the search that takes it,
    // and the sky model follows the parts it is built from.
    testsupport::FakeClock clock;
    LocalTimeOffset offset;
    CAstronomy astronomy;
    CountingMoonSearch search;
    CBodyPosition sun;
    CBodyPosition moon;
    CRouteProgress progress;
    SkyModel sky;
    CMainDisplay banded;
};

TEST_F(StatusBand, RouteDistancesInModeThree)
{
    settings.SetUnits(kKm);
    StatusBandInput in;
    in.mode = 3;
    // Distances come in metres: 9876 m is 9.876 km and shows as 9.88, while 123400 m is 123.4 km
    // and shows as 123.
    in.distToNext = 9876.0;
    in.distFromPrev = 123400.0;
    DrawStatusBand(band, settings, gps, nullptr, in);

    const auto next = band.Texts("9.88");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].font, platform::FontId::Large);
    EXPECT_EQ(next[0].rect.left, 40);
    EXPECT_EQ(next[0].format & (platform::kTextCenter | platform::kTextRight), 0u) << "top left";
    const auto previous = band.Texts("123");
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_EQ(previous[0].font, platform::FontId::Medium);
    EXPECT_TRUE(previous[0].format & platform::kTextRight);
    const auto unit = band.Texts("km");
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].font, platform::FontId::Small);
    EXPECT_TRUE(unit[0].format & platform::kTextBottom);
    EXPECT_TRUE(unit[0].format & platform::kTextRight);

    // Two decimals below 10, one below 100, none from there on. The values are already in display
    // units, and the last digit is rounded, as in 12345.6 to 12346.
    const struct {
        double d;
        const char* text;
    } rows[] = {{0.0, "0.00"}, {9.994, "9.99"}, {10.0, "10.0"}, {99.94, "99.9"}, {100.0, "100"}, {12345.6, "12346"}};
    for (const auto& row : rows) {
        char text[32];
        FormatBandDistance(row.d, text, sizeof text);
        EXPECT_EQ(std::string(text), row.text) << row.d;
    }
}

TEST_F(StatusBand, TimeAndSpeedModes)
{
    Feed("GPRMC,123456,A,4807.038,N,01131.000,E,010.0,084.4,230394,,");
    // 12:34:56 UTC plus 2 hours gives the expected 14:34:56.
    offset.hours = 2;
    StatusBandInput in;
    DrawStatusBand(band, settings, gps, &sky, in);
    ASSERT_EQ(band.Texts("14:34:56").size(), 1u) << "local time";
    EXPECT_EQ(band.Texts("14:34:56")[0].font, platform::FontId::Large);

    band.calls.clear();
    settings.SetUnits(kKm);
    in.mode = 2;
    // Already in km/h; the band only cuts the decimals and does not take the speed from the
    // sentence.
    in.speed = 18.52;
    DrawStatusBand(band, settings, gps, &sky, in);
    EXPECT_EQ(band.Texts("18.5").size(), 1u);
    EXPECT_EQ(band.Texts("kph").size(), 1u);
}

// A cold start at 13:22:41 in Paris in winter: the band shows the device's
// time, moved to local time once. Until a fix has given the sun's rise and
// set, whether the receiver has a time yet or not, the Auto colours stay the
// set last used and the headlight stays grey.
TEST_F(StatusBand, ColdStartShowsTheDevicesTimeAndKeepsTheColours)
{
    clock.SetLocal(2026, 12, 18, 13, 22, 41);
    clock.SetUtc(2026, 12, 18, 12, 22, 41);
    clock.SetZone(1, -60, "Central European Standard Time", 0, "Central European Summer Time", -60);
    offset.InitLocalTimeOffset(clock);
    settings.m_colourMode = kAutoMode;
    const struct {
        const char* rmc;
        const char* shown;
    } receivers[] = {
        {"GPRMC,,V,,,,,,,,,,N", "13:22:41"},  // no time yet
        {"GPRMC,120000.000,V,,,,,,,181226,,,N", "13:00:00"},  // a time, no fix
    };
    for (const auto& r : receivers) {
        for (const int lastUsed : {0, 1}) {
            SCOPED_TRACE(std::string(r.rmc) + (lastUsed != 0 ? " after night" : " after day"));
            Feed(r.rmc);
            settings.SetNight(lastUsed);
            band.calls.clear();
            banded.OnRmc();
            EXPECT_EQ(band.Texts(r.shown).size(), 1u);
            EXPECT_EQ(settings.m_night, lastUsed);
            EXPECT_EQ(ButtonIcon(0), kBitmapHeadlightGrey);
        }
    }
}

TEST_F(StatusBand, AFullDiskIsToldAlongTheTopInEveryMode)
{
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        StatusBandInput in;
        in.mode = mode;
        band.calls.clear();
        DrawStatusBand(band, settings, gps, nullptr, in);
        EXPECT_TRUE(band.Texts("Disk full: drive not kept").empty());

        in.notice = "Disk full: drive not kept";
        band.calls.clear();
        DrawStatusBand(band, settings, gps, nullptr, in);
        const auto notice = band.Texts("Disk full: drive not kept");
        ASSERT_EQ(notice.size(), 1u);
        EXPECT_EQ(notice[0].font, platform::FontId::Small);
        EXPECT_EQ(notice[0].rect.top, 0);
        EXPECT_LE(notice[0].rect.bottom, 12);
        EXPECT_EQ(notice[0].rect.left, 40) << "between the two buttons";
        EXPECT_EQ(notice[0].rect.right, 200);
    }
}

TEST_F(StatusBand, SatelliteButtonFollowsTheFixFlag)
{
    Feed("GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,,");
    banded.OnRmc();
    EXPECT_EQ(ButtonIcon(200), kBitmapSatelliteSignal);
    Feed("GPRMC,120001,V,4807.038,N,01131.000,E,022.4,084.4,230394,,");
    // Otherwise the icon of the first drawing could still answer for the second.
    band.calls.clear();
    banded.OnRmc();
    EXPECT_EQ(ButtonIcon(200), kBitmapSatelliteCrossed);
}

// A drive at latitude 0, longitude 0 on 21/03/06 from 18:00 to 18:14 UTC: the
// sun sets at 18:07, and with the colour mode Auto the display turns to the
// night colours from then on.
TEST_F(StatusBand, ReplayedDriveAcrossSunsetSwitchesToNight)
{
    settings.m_colourMode = kAutoMode;
    settings.SetNight(0);
    night.SetBackground(Rgb(0, 0, 64));
    const Colour dayBackground = settings.GetBackgroundColour();
    ASSERT_NE(dayBackground, Rgb(0, 0, 64));

    // -1 until the first night minute is seen.
    int firstNight = -1;
    for (int minute = 0; minute < 15; ++minute) {
        char body[96];
        std::snprintf(body, sizeof body, "GPRMC,18%02d00.000,A,0000.0000,N,00000.0000,E,30.0,90.0,210306,,,A", minute);
        Feed(body);
        band.calls.clear();
        banded.OnRmc();
        // This flag hides the fixture's colour set of the same name inside the loop.
        const bool night = settings.m_night != 0;
        // Night begins strictly after sunset: at 18:07 itself it is still day, and 18:08 is the
        // first night fix.
        if (minute <= 7) {
            EXPECT_FALSE(night) << "18:" << minute;
            EXPECT_EQ(ButtonIcon(0), kBitmapHeadlightGrey) << "18:" << minute;
        } else {
            EXPECT_TRUE(night) << "18:" << minute;
            EXPECT_EQ(ButtonIcon(0), kBitmapHeadlightGreen) << "18:" << minute;
            EXPECT_EQ(ButtonFill(0), Rgb(0, 255, 0));
        }
        if (night && firstNight < 0)
            firstNight = minute;
        // The band's own background: the set that was in use when it began.
        const Colour expected = firstNight >= 0 && minute > firstNight ? Rgb(0, 0, 64) : dayBackground;
        // The background is painted before the switch takes effect, so at 18:08 it still has the
        // day colour while the button is already green; the night colour appears from 18:09.
        EXPECT_EQ(band.Calls("FillRect")[0].colour, expected) << "18:" << minute;
    }
    EXPECT_EQ(firstNight, 8);
    EXPECT_EQ(search.starts, 1) << "the first fix starts the moon search; the countdown runs from there";
    // The first of the 15 fixes sets the countdown to 10000 and the other 14 take one each,
    // leaving 9986.
    EXPECT_EQ(astronomy.SearchCountdown(), 10000 - 14);
    EXPECT_EQ(sun.Set().TimeText(), std::string("18:07:00"));

    // With the colour mode Day the headlight still tells night, the colours stay.
    settings.m_colourMode = kDayMode;
    // Draws again from the last sentence, 18:14, so only the colour mode has changed.
    banded.OnRmc();
    EXPECT_EQ(settings.m_night, 0);
    EXPECT_EQ(ButtonIcon(0), kBitmapHeadlightGreen);
}

// What each area's drawing puts on its surface, call by call: the colours
// that reach the pixels, not the state a call leaves unused.
std::string Picture(const testsupport::RecordingSurface& surface)
{
    std::ostringstream out;
    for (const DrawCall& c : surface.calls) {
        const bool text = c.op == "Text";
        const bool filled = c.op == "FillRect" || c.op == "Pixel";
        out << c.op << ' ' << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ',' << c.rect.bottom;
        for (const platform::Point& p : c.points)
            out << ' ' << p.x << ',' << p.y;
        if (text || filled)
            out << " colour " << c.colour;
        if (text)
            out << ' ' << c.text << " font " << static_cast<int>(c.font);
        if (!text && !filled)
            out << " pen " << c.pen.colour << " brush " << (c.brushNull ? -1L : static_cast<long>(c.brush))
                << " bitmap " << c.bitmapId;
        out << '\n';
    }
    return out.str();
}

// Past sunset with no event since: drawing the areas reads the sky and the
// colours and changes neither, so any order and any number of redraws give
// the same pictures; the next event's upkeep is what turns to night.
TEST_F(StatusBand, DrawingNeitherKeepsTheSkyNorSwitchesTheColours)
{
    settings.m_colourMode = kAutoMode;
    settings.SetNight(0);
    night.SetBackground(Rgb(0, 0, 64));
    Feed("GPRMC,180000.000,A,0000.0000,N,00000.0000,E,30.0,90.0,210306,,,A");
    banded.OnRmc();
    ASSERT_EQ(settings.m_night, 0);
    Feed("GPRMC,181000.000,A,0000.0000,N,00000.0000,E,30.0,90.0,210306,,,A");
    const int countdown = astronomy.SearchCountdown();

    const auto draw = [this](const auto& steps) {
        upper.calls.clear();
        band.calls.clear();
        lower.calls.clear();
        steps();
        return Picture(upper) + Picture(band) + Picture(lower);
    };
    const std::string bandFirst = draw([this] {
        banded.DrawBand();
        banded.DrawUpper();
        banded.DrawLower();
    });
    const std::string bandLast = draw([this] {
        banded.DrawUpper();
        banded.DrawLower();
        banded.DrawBand();
    });
    const std::string again = draw([this] {
        banded.DrawBand();
        banded.DrawUpper();
        banded.DrawLower();
    });
    EXPECT_EQ(bandLast, bandFirst);
    EXPECT_EQ(again, bandFirst);
    EXPECT_EQ(settings.m_night, 0) << "drawing switched the colours";
    EXPECT_EQ(astronomy.SearchCountdown(), countdown) << "drawing ran the sky's upkeep";

    banded.OnRmc();
    EXPECT_EQ(settings.m_night, 1) << "the event's upkeep turns to night";
}

TEST_F(StatusBand, WithoutAFixTheMomentsStayAndTheSearchWaits)
{
    settings.m_colourMode = kAutoMode;
    // A time after sunset and a date, but no position to search from; the countdown stays at -1,
    // its value before a first search.
    Feed("GPRMC,180900.000,V,,,,,,,210306,,,N");
    banded.OnRmc();
    EXPECT_EQ(search.starts, 0);
    EXPECT_EQ(astronomy.SearchCountdown(), -1);
}

}  // namespace
