/*
 * Turns points on the 240 x 320 display and device key codes into calls on the main display. A
 * press hands the display the pad and band zone it hit; the release reads them back and acts on a
 * pad or band zone only if it falls in that same zone. The pressed state therefore lives in the
 * display, not here. Keys need no such pair: they act at once, through the same move step as the
 * pads.
 */
#include "display/TouchInput.h"

#include <cstddef>

#include "display/MainDisplay.h"
#include "display/Screens.h"

namespace {

struct Zone {
    int left;
    int top;
    int right;
    int bottom;

    // Right and bottom edges lie outside, so neighbours can share an edge value: (160, 60) belongs
    // to upper pad 2, not to pad 5.
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Upper pads 1 up, 2 right, 3 down, 4 left, 5 centre.
constexpr Zone kUpperPads[5] = {{80, 0, 160, 60}, {160, 60, 240, 120}, {80, 120, 160, 180}, {0, 60, 80, 120},
                                {80, 60, 160, 120}};
// Lower pads 1 up, 2 right, 3 down, 4 left, in screen coordinates.
constexpr Zone kLowerPads[4] = {{80, 220, 160, 270}, {160, 220, 240, 320}, {80, 270, 160, 320}, {0, 220, 80, 320}};
constexpr Zone kUpperArea{0, 0, 240, 180};
constexpr Zone kLowerArea{0, 220, 240, 320};
constexpr Zone kHomePress{220, 0, 240, 20};
constexpr Zone kHomeRelease{200, 0, 240, 40};
constexpr Zone kSaveButton{0, 0, 40, 40};
constexpr Zone kLightsButton{0, 180, 40, 220};
constexpr Zone kBandCentre{40, 180, 200, 220};
constexpr Zone kLockButton{200, 180, 240, 220};

// The zone of a pad set holding the point, numbered from 1; 0 for none.
template <std::size_t N>
int PadAt(const Zone (&pads)[N], int x, int y)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (pads[i].Holds(x, y))
            return static_cast<int>(i) + 1;
    }
    // Reached in the corners the upper cross leaves free, such as (200, 150), and for points
    // outside the set's area.
    return 0;
}

BandZone BandAt(int x, int y)
{
    if (kLightsButton.Holds(x, y))
        return BandZone::Lights;
    if (kBandCentre.Holds(x, y))
        return BandZone::Centre;
    if (kLockButton.Holds(x, y))
        return BandZone::Lock;
    return BandZone::None;
}

// What a pad or a key asks of an area; pad zone n is move n - 1.
enum class Move { Up, Right, Down, Left, Centre };

// Up, down and the centre go to the screen shown, as its table entry says
// (no lower screen acts on the centre); left and right step the screens.
void MoveOn(CMainDisplay& d, bool upper, Move move)
{
    const auto pad = [&d, upper](Pad p) { upper ? d.UpperPad(p) : d.LowerPad(p); };
    const auto step = [&d, upper](bool next) { upper ? d.StepUpper(next) : d.StepLower(next); };
    switch (move) {
    case Move::Up: pad(Pad::Up); return;
    case Move::Right: step(true); return;
    case Move::Down: pad(Pad::Down); return;
    case Move::Left: step(false); return;
    case Move::Centre: pad(Pad::Centre); return;
    }
}

// For an unknown key it returns false and leaves move unset, so test the result first.
bool MoveOfKey(int key, Move& move)
{
    switch (key) {
    case kKeyUp: move = Move::Up; return true;
    case kKeyRight: move = Move::Right; return true;
    case kKeyDown: move = Move::Down; return true;
    case kKeyLeft: move = Move::Left; return true;
    case kKeyAction: move = Move::Centre; return true;
    default: return false;
    }
}

}  // namespace

unsigned TouchPress(CMainDisplay& d, int x, int y)
{
    unsigned drawn = kAreaNone;
    // Rows 180 to 219 are in neither area, so a tap on the band makes no AimKeys call.
    if (kUpperArea.Holds(x, y))
        d.AimKeys(true);
    if (kLowerArea.Holds(x, y))
        d.AimKeys(false);
    if (kHomePress.Holds(x, y))
        drawn |= d.PressHome();
    if (kSaveButton.Holds(x, y))
        drawn |= d.PressSave();
    // Both sets are told of every press, with 0 for a miss: (100, 240) gives upper pad 0 and lower
    // pad 1.
    drawn |= d.PressUpperPad(PadAt(kUpperPads, x, y));
    drawn |= d.PressLowerPad(PadAt(kLowerPads, x, y));
    d.PressBand(BandAt(x, y));
    return drawn;
}

TouchAction TouchRelease(CMainDisplay& d, int x, int y)
{
    TouchAction action = TouchAction::None;
    // Zero means no pad, so it must be ruled out before pad - 1 is used as an index.
    const int pad = d.UpperPadPressed();
    const int lower = d.LowerPadPressed();
    const BandZone band = d.BandPressed();
    if (kHomeRelease.Holds(x, y))
        action = TouchAction::GoHome;
    else if (pad != 0 && kUpperPads[pad - 1].Holds(x, y))
        MoveOn(d, true, static_cast<Move>(pad - 1));
    else if (lower != 0 && kLowerPads[lower - 1].Holds(x, y))
        MoveOn(d, false, static_cast<Move>(lower - 1));
    else if (band == BandZone::Lights && kLightsButton.Holds(x, y))
        d.ShowClockAndDate();
    else if (band == BandZone::Centre && kBandCentre.Holds(x, y))
        d.NextBandMode();
    else if (band == BandZone::Lock && kLockButton.Holds(x, y))
        d.ShowSatellites();
    // Runs whichever branch was taken: pressed at (100, 30) and released at (100, 70), pad 1 does
    // nothing and its press still ends.
    d.ClearPresses();
    return action;
}

void KeyDown(CMainDisplay& d, int key)
{
    Move move = Move::Centre;
    if (!MoveOfKey(key, move))
        return;
    MoveOn(d, d.KeysOnUpper(), move);
}
