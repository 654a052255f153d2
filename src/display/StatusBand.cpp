#include "display/StatusBand.h"

#include <cmath>
#include <cstdio>

#include "astro/BodyPosition.h"
#include "astro/SunMoonUpdate.h"
#include "astro/TimeDate.h"
#include "display/PressedFeedback.h"
#include "display/ScreenColours.h"
#include "display/ScreenMoment.h"
#include "gps/GpsInterface.h"
#include "settings/Settings.h"

namespace {

constexpr platform::Rect kCentre{40, 0, 200, 40};
// The top strip of the centre, over the tops of the large figures: the band
// has no other room, and the figures stay readable below it.
constexpr platform::Rect kNotice{40, 0, 200, 11};
constexpr unsigned kOneLine = platform::kTextSingleLine | platform::kTextNoClip;

void DrawCentreText(platform::Surface& surface, const CSettings& settings, const StatusBandInput& in,
                    const CTimeDate& localNow)
{
    char text[64];
    switch (in.mode) {
    case 2:
        settings.GetSpeedUnitName(text);
        surface.DrawText(text, kCentre, platform::kTextRight | platform::kTextBottom | kOneLine);
        std::snprintf(text, sizeof text, "%.1f", std::isfinite(in.speed) ? in.speed : 0.0);
        surface.SelectFont(platform::FontId::Large);
        surface.DrawText(text, kCentre, platform::kTextCenter | platform::kTextVCenter | kOneLine);
        return;
    case 3: {
        settings.GetDistanceUnitName(text);
        surface.DrawText(text, kCentre, platform::kTextRight | platform::kTextBottom | kOneLine);
        const double factor = settings.m_distFactor;
        FormatBandDistance(in.distToNext * factor, text, sizeof text);
        surface.SelectFont(platform::FontId::Large);
        surface.DrawText(text, kCentre, platform::kTextLeft | kOneLine);
        FormatBandDistance(in.distFromPrev * factor, text, sizeof text);
        surface.SelectFont(platform::FontId::Medium);
        surface.DrawText(text, kCentre, platform::kTextRight | kOneLine);
        return;
    }
    default:
        surface.SelectFont(platform::FontId::Large);
        surface.DrawText(localNow.TimeText(), kCentre, platform::kTextCenter | platform::kTextVCenter | kOneLine);
        return;
    }
}

}  // namespace

void FormatBandDistance(double distance, char* text, int size)
{
    // Beyond a million units the band has no room anyway; the cap keeps the
    // text short.
    if (!std::isfinite(distance))
        distance = 0.0;
    if (distance > 999999.0)
        distance = 999999.0;
    const char* format = distance < 10.0 ? "%.2f" : distance < 100.0 ? "%.1f" : "%.0f";
    std::snprintf(text, static_cast<std::size_t>(size), format, distance);
}

void DrawStatusBand(platform::Surface& surface, CSettings& settings, const CGpsInterface& gps, const SkyModel* sky,
                    const StatusBandInput& in)
{
    char timeText[9];
    char dateText[9];
    gps.GetTimeText(timeText);
    gps.GetDateText(dateText);
    const CTimeDate localNow = ScreenMoment(timeText, dateText, in.clock, sky != nullptr ? &sky->offset : nullptr);

    // One colour set for the whole band: a switch at sunset shows from the next redraw.
    const ScreenColours colours = ScreenColours::From(settings);
    surface.FillRect({0, 0, 240, 40}, colours.background);
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(colours.text);
    surface.SetBackgroundOpaque(false);
    DrawCentreText(surface, settings, in, localNow);
    if (in.notice != nullptr) {
        surface.FillRect(kNotice, colours.background);
        surface.SelectFont(platform::FontId::Small);
        surface.SetTextColour(colours.text);
        surface.DrawText(in.notice, kNotice, platform::kTextCenter | kOneLine);
    }

    const bool fix = gps.IsFixValid();
    if (fix && sky != nullptr) {
        char lat[12];
        char lon[13];
        gps.GetLatText(lat);
        gps.GetLonText(lon);
        const GpsTexts texts{dateText, timeText, lat, lon};
        UpdateSunAndMoon(sky->astronomy, sky->moonSearch, texts, localNow, sky->offset, sky->sun, sky->moon);
    }

    // Until the receiver has given a date and a time there is no moment to
    // decide by, and until a fix has given the sun's rise and set nothing to
    // decide against: the colours stay as they are.
    const bool known = sky != nullptr && IsCompleteTimeText(timeText) && IsCompleteDateText(dateText) &&
                       sky->sun.HasRiseSet();
    const bool night = known && IsNight(localNow, sky->sun);
    if (known)
        settings.SetNight(night ? 1 : 0);
    if (night)
        DrawButtonCell(surface, 0, 0, kBitmapHeadlightGreen, in.lightsPressed, Rgb(0, 255, 0));
    else
        DrawButtonCell(surface, 0, 0, kBitmapHeadlightGrey, in.lightsPressed, colours.background);

    DrawButtonCell(surface, 200, 0, fix ? kBitmapSatelliteSignal : kBitmapSatelliteCrossed, in.lockPressed,
                   colours.background);
}
