// The main display's screens in one table each for the upper and the lower
// area: a screen's number, its name, the step that draws it, the GPS events
// that redraw it, what its pads do and the settings flag that selects it.
// The numbers are the ones kept outside the program (the start-up options,
// the render command, the tests' pictures) and the order of the Displays
// window's boxes; they never change.
#pragma once

#include <span>

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct SpeedDialShown;

struct MainDisplayModel;
class CLowerScreens;

// Named in a scope of their own, the numbers stay plain ints where they are
// kept and stepped (the settings step through 1..5).
struct UpperScreen {
    enum : int { Satellites = 1, Map = 2, Speed = 3, Acceleration = 4, Clock = 5 };
};
struct LowerScreen {
    enum : int { Satellites = 1, Speed = 2, Altitude = 3, Date = 4, Heading = 5 };
};
// What the status band's centre shows, stepped by a tap on it.
struct BandMode {
    enum : int { LocalTime = 1, Speed = 2, Route = 3 };
};
inline constexpr int kBandModes = 3;

// The GPS events a screen is redrawn on. kRedrawOnFixChange: an RMC whose
// fix flag differs from the last RMC's (the bars' colour shows the flag, and
// a receiver heard from mid-epoch sends its first GSV before any RMC).
enum RedrawEvent : unsigned {
    kRedrawNever = 0,
    kRedrawOnGga = 1,
    kRedrawOnGsv = 2,
    kRedrawOnRmc = 4,
    kRedrawOnFixChange = 8,
};
// The RedrawEvent bit of a WM_GPS_* event; 0 for any other.
unsigned RedrawEventOf(unsigned event);

// The pads (and keys) a screen may act on; left and right step the screens.
enum class Pad { Up, Down, Centre };

// What an upper screen's draw step reads.
struct UpperScreenView {
    platform::Surface& surface;
    const ScreenColours& colours;
    const MainDisplayModel& model;
    float mapZoom;
    double markedSpeed;  // on the Speed screen; negative: none
    bool homePressed;
    int padZone;
    // What the Speed screen last drew on this surface; null: always drawn whole.
    SpeedDialShown* speedShown = nullptr;
};

// What an upper screen's pads may change besides the models.
struct UpperPadTarget {
    const MainDisplayModel& model;
    float& mapZoom;
    double& markedSpeed;
};

// What a lower screen's draw step reads.
struct LowerScreenView {
    platform::Surface& surface;
    const ScreenColours& colours;
    const MainDisplayModel& model;
    const CLowerScreens& state;
};

template <typename View, typename PadTarget>
struct ScreenEntry {
    int id;
    const char* name;  // as the Displays window lists it
    void (*draw)(const View& view);
    unsigned redrawnBy;  // RedrawEvent bits
    void (*pad)(PadTarget& target, Pad pad);  // null: its pads only step the screens
    int flag;  // its index in CSettings::m_upperScreens or m_lowerScreens; -1: none
};

using UpperScreenEntry = ScreenEntry<UpperScreenView, UpperPadTarget>;
using LowerScreenEntry = ScreenEntry<LowerScreenView, CLowerScreens>;

// The screens of each area, in the order of their numbers.
inline constexpr int kScreensPerArea = 5;
std::span<const UpperScreenEntry> UpperScreenTable();
std::span<const LowerScreenEntry> LowerScreenTable();

// The entry of a screen number; a number no screen has gets an empty area
// that no event redraws and no pad acts on.
const UpperScreenEntry& UpperScreenOf(int id);
const LowerScreenEntry& LowerScreenOf(int id);
