/*
 * Paints the date line, a table with one column each for the sun and the moon, and the time zone
 * beside it. The row labels and the values in BodyColumn share the same fixed rows (38, 52, 66 and
 * 80), so a row must be moved in both places. A missing body or time offset leaves its values
 * blank under headings that are still drawn.
 */
#include "display/DateScreen.h"

#include <cstdio>

#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/TimeDate.h"
#include "display/MainDisplay.h"
#include "display/PressedFeedback.h"
#include "display/ScreenMoment.h"

namespace {

constexpr double kRadToDeg = 57.295827908797776;
constexpr unsigned kAt = platform::kTextLeft | platform::kTextSingleLine | platform::kTextNoClip;

void TextAt(platform::Surface& surface, const char* text, int x, int y)
{
    surface.DrawText(text, {x, y, x, y}, kAt);
}

// One column of the table: rise, set, azimuth and elevation, each left
// blank until a fix (or the moon's search) has made it known.
void BodyColumn(platform::Surface& surface, const CBodyPosition& body, int x)
{
    char text[32];
    // The times and the angles become known independently, so missing times must not end the
    // function here.
    if (body.HasRiseSet()) {
        // The precision cuts the time text to its first five characters.
        std::snprintf(text, sizeof text, "%.5s", body.Rise().TimeText());
        TextAt(surface, text, x, 38);
        std::snprintf(text, sizeof text, "%.5s", body.Set().TimeText());
        TextAt(surface, text, x, 52);
    }
    if (!body.HasAngles())
        return;
    const CBodyPosition::Angles angles = body.GetAngles();
    std::snprintf(text, sizeof text, "%4.1f", angles.azimuth * kRadToDeg);
    TextAt(surface, text, x, 66);
    std::snprintf(text, sizeof text, "%.1f", angles.elevation * kRadToDeg);
    TextAt(surface, text, x, 80);
}

}  // namespace

void DrawDateScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                    int pressedZone)
{
    const CTimeDate now = ReceiverMoment(model.gps, model.clock, model.timeOffset);

    surface.FillRect({0, 0, 240, 100}, colours.background);
    surface.SetTextColour(colours.text);
    surface.SetBackgroundOpaque(false);
    surface.SelectFont(platform::FontId::Medium);
    // The rectangle has no width, so the date is centred on x = 120, the middle of the surface.
    surface.DrawText(now.DateText(), {120, 0, 120, 0}, platform::kTextCenter | kAt);

    surface.SelectFont(platform::FontId::Default);
    TextAt(surface, "Sun", 65, 24);
    TextAt(surface, "Moon", 110, 24);
    TextAt(surface, "Rise", 0, 38);
    TextAt(surface, "Set", 0, 52);
    TextAt(surface, "Azimuth", 0, 66);
    TextAt(surface, "Elevation", 0, 80);
    if (model.sun != nullptr)
        BodyColumn(surface, *model.sun, 65);
    if (model.moon != nullptr)
        BodyColumn(surface, *model.moon, 110);

    TextAt(surface, "Time Zone", 160, 24);
    if (model.timeOffset != nullptr) {
        char zone[16];
        std::snprintf(zone, sizeof zone, "%02d:%02d", model.timeOffset->hours, model.timeOffset->minutes);
        TextAt(surface, zone, 160, 38);
        // Unlike the other texts this one has a real rectangle and no kTextNoClip, which keeps a
        // long zone name inside the surface.
        surface.DrawText(model.timeOffset->zoneName, {160, 52, 240, 100}, platform::kTextLeft);
    }

    surface.SetBrush(colours.background);
    DrawLowerPadHighlight(surface, pressedZone, colours.background);
}
