// The upper Speed screen: a 240-degree dial whose scale follows the dial top,
// a band coloured through the green, yellow and red zones up to the current
// speed, the gear marks of the car setup, the top-speed and recent-peak
// needles, the centre readout or marked speed sign, and the brake/throttle bar.
#pragma once

#include <optional>

#include "display/ScreenColours.h"
#include "motion/CarSetup.h"
#include "platform/Surface.h"

class CSettings;

struct SpeedScreenInput {
    int speed = 0;  // the current speed in display units, rounded
    double maxSpeed = 0.0;  // display units
    double recentPeak = 0.0;  // display units
    double longitudinal = 0.0;  // m/s², positive while speeding up
    double markedSpeed = -1.0;  // m/s; negative when no speed is marked
    bool homePressed = false;
    int padZone = 0;
};

struct SpeedDialShown;

// Made for one redraw: everything that follows from the settings and the car
// setup is worked out once at construction.
class CSpeedGauge {
public:
    CSpeedGauge(const CSettings& settings, const CCarSetup& car);
    virtual ~CSpeedGauge() = default;

    void Draw(platform::Surface& surface, const ScreenColours& colours, const SpeedScreenInput& in) const;
    // The same picture, but where `shown` says the surface still holds this
    // dial as drawn before, only the parts that differ are drawn again (the
    // scale and the band up to the lower speed stay); `shown` then describes
    // the new picture.
    void DrawOver(platform::Surface& surface, const ScreenColours& colours, const SpeedScreenInput& in,
                  SpeedDialShown& shown) const;
    // The same look: everything but the inputs that decides the dial's pixels.
    bool operator==(const CSpeedGauge& other) const = default;

    // Where the dial puts speed v at radius r (upper-screen pixels).
    platform::Point DialPoint(double v, double radius) const;
    // The points of one value at several radii share one angle's sine and cosine.
    struct DialRay {
        double sine;
        double cosine;
        platform::Point At(double radius) const;
    };
    DialRay Ray(double v) const;
    // The band's colour of the segment ending at whole speed i.
    Colour BandColour(int i) const;
    // The dial top in display units.
    double DialTop() const { return m_dialTop; }

    double m_degPerUnit = 0.0;
    int m_riseStep = 0;
    int m_riseOffset = 0;
    int m_fallStep = 0;
    int m_fallOffset = 0;
    int m_economySpeed[kGears] = {};
    int m_torqueSpeed[kGears] = {};
    int m_powerSpeed[kGears] = {};

private:
    // The bounds of what an input puts on the dial, in upper-screen pixels.
    platform::Rect BandBounds(int from, int to) const;
    platform::Rect NeedleBounds(double v, double width) const;

    void DrawScale(platform::Surface& surface, const ScreenColours& colours) const;
    void DrawGearMarks(platform::Surface& surface, const ScreenColours& colours) const;
    void DrawBand(platform::Surface& surface, int speed) const;
    void DrawNeedle(platform::Surface& surface, double v, double width, Colour colour) const;
    void DrawReadout(platform::Surface& surface, const ScreenColours& colours, const SpeedScreenInput& in) const;
    void DrawMarkedSpeed(platform::Surface& surface, int speed, double markedSpeed) const;
    void DrawAccelerationBar(platform::Surface& surface, const ScreenColours& colours, double a) const;

    double m_factor = 1.0;
    double m_dialTop = 1.0;
    int m_greenEnd = 0;
    int m_yellowStart = 0;
    int m_yellowEnd = 0;
    int m_redStart = 0;
    bool m_economy = false;
    bool m_performance = false;
    char m_unitName[8] = {};
};

// What the last dial drawn on a surface showed.
struct SpeedDialShown {
    const platform::Surface* surface = nullptr;
    unsigned long long operations = 0;  // the surface's count just after the dial
    std::optional<CSpeedGauge> gauge;
    ScreenColours colours{};
    SpeedScreenInput in;
};
