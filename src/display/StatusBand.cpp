#include "display/StatusBand.h"

#include <cmath>
#include <cstdio>

#include "astro/BodyPosition.h"
#include "astro/SunMoonUpdate.h"
#include "astro/TimeDate.h"
#include "display/PressedFeedback.h"
#include "display/ScreenColours.h"
#include "display/ScreenMoment.h"
#include "display/Screens.h"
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
    case BandMode::Speed:
        settings.GetSpeedUnitName(text);
        surface.DrawText(text, kCentre, platform::kTextRight | platform::kTextBottom | kOneLine);
        std::snprintf(text, sizeof text, "%.1f", std::isfinite(in.speed) ? in.speed : 0.0);
        surface.SelectFont(platform::FontId::Large);
        surface.DrawText(text, kCentre, platform::kTextCenter | platform::kTextVCenter | kOneLine);
        return;
    case BandMode::Route: {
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

struct ReceiverTexts {
    char time[9];
    char date[9];
};

ReceiverTexts ReadTexts(const CGpsInterface& gps)
{
    ReceiverTexts texts;
    gps.GetTimeText(texts.time);
    gps.GetDateText(texts.date);
    return texts;
}

// The receiver's moment: its texts and, from them, the local time.
struct GpsMoment {
    GpsMoment(const CGpsInterface& gps, const SkyModel* sky, const platform::Clock* clock)
        : texts(ReadTexts(gps)),
          local(ScreenMoment(texts.time, texts.date, clock, sky != nullptr ? &sky->offset : nullptr))
    {
    }

    // A date and a time to decide by and the sun's rise and set to decide against.
    bool CanTellNight(const SkyModel* sky) const
    {
        return sky != nullptr && IsCompleteTimeText(texts.time) && IsCompleteDateText(texts.date) &&
               sky->sun.HasRiseSet();
    }
    bool IsNight(const SkyModel* sky) const { return CanTellNight(sky) && ::IsNight(local, sky->sun); }

    ReceiverTexts texts;
    CTimeDate local;
};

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

void KeepSkyCurrent(CSettings& settings, const CGpsInterface& gps, const SkyModel* sky, const platform::Clock* clock)
{
    if (sky == nullptr)
        return;
    const GpsMoment moment(gps, sky, clock);
    if (gps.IsFixValid()) {
        char lat[12];
        char lon[13];
        gps.GetLatText(lat);
        gps.GetLonText(lon);
        const GpsTexts texts{moment.texts.date, moment.texts.time, lat, lon};
        UpdateSunAndMoon(sky->astronomy, sky->moonSearch, texts, moment.local, sky->offset, sky->sun, sky->moon);
    }
    // Until the receiver has given a date and a time there is no moment to
    // decide by, and until a fix has given the sun's rise and set nothing to
    // decide against: the colours stay as they are.
    if (moment.CanTellNight(sky))
        settings.SetNight(moment.IsNight(sky) ? 1 : 0);
}

void DrawStatusBand(platform::Surface& surface, const ScreenColours& colours, const CSettings& settings,
                    const CGpsInterface& gps, const SkyModel* sky, const StatusBandInput& in)
{
    const GpsMoment moment(gps, sky, in.clock);
    surface.FillRect({0, 0, 240, 40}, colours.background);
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(colours.text);
    surface.SetBackgroundOpaque(false);
    DrawCentreText(surface, settings, in, moment.local);
    if (in.notice != nullptr) {
        surface.FillRect(kNotice, colours.background);
        surface.SelectFont(platform::FontId::Small);
        surface.SetTextColour(colours.text);
        surface.DrawText(in.notice, kNotice, platform::kTextCenter | kOneLine);
    }

    // The headlight tells night whatever the colour mode.
    if (moment.IsNight(sky))
        DrawButtonCell(surface, 0, 0, kBitmapHeadlightGreen, in.lightsPressed, Rgb(0, 255, 0));
    else
        DrawButtonCell(surface, 0, 0, kBitmapHeadlightGrey, in.lightsPressed, colours.background);

    DrawButtonCell(surface, 200, 0, gps.IsFixValid() ? kBitmapSatelliteSignal : kBitmapSatelliteCrossed,
                   in.lockPressed, colours.background);
}
