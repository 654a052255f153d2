#include "display/TouchInput.h"

#include "display/MainDisplay.h"
#include "display/Screens.h"

namespace {

struct Zone {
    int left;
    int top;
    int right;
    int bottom;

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

void StepUpper(CMainDisplay& d, bool next)
{
    d.m_upperScreen = next ? d.Settings().NextUpperScreen(d.m_upperScreen) : d.Settings().PrevUpperScreen(d.m_upperScreen);
}

void StepLower(CMainDisplay& d, bool next)
{
    d.m_lowerScreen = next ? d.Settings().NextLowerScreen(d.m_lowerScreen) : d.Settings().PrevLowerScreen(d.m_lowerScreen);
}

}  // namespace

unsigned TouchPress(CMainDisplay& d, int x, int y)
{
    unsigned drawn = kAreaNone;
    if (kUpperArea.Holds(x, y))
        d.m_keysOnUpper = true;
    if (kLowerArea.Holds(x, y))
        d.m_keysOnUpper = false;
    if (kHomePress.Holds(x, y)) {
        d.m_homePressed = true;
        drawn |= d.DrawHomeButton();
    }
    if (kSaveButton.Holds(x, y) && d.m_upperScreen == UpperScreen::Map) {
        d.m_mapButtonPressed = true;
        drawn |= d.DrawSaveButton();
    }
    for (int i = 0; i < 5; ++i) {
        if (kUpperPads[i].Holds(x, y))
            d.m_padZone = i + 1;
    }
    if (d.m_padZone != 0)
        drawn |= d.DrawUpperPad();
    for (int i = 0; i < 4; ++i) {
        if (kLowerPads[i].Holds(x, y))
            d.LowerScreens().m_pressedZone = i + 1;
    }
    if (d.LowerScreens().m_pressedZone != 0)
        drawn |= d.DrawLowerPad();
    if (kLightsButton.Holds(x, y)) {
        d.m_lightsButtonPressed = true;
        d.m_bandZone = 4;
    }
    if (kBandCentre.Holds(x, y))
        d.m_bandZone = 5;
    if (kLockButton.Holds(x, y)) {
        d.m_lockButtonPressed = true;
        d.m_bandZone = 2;
    }
    return drawn;
}

TouchAction TouchRelease(CMainDisplay& d, int x, int y)
{
    TouchAction action = TouchAction::None;
    const int pad = d.m_padZone;
    const int lower = d.LowerScreens().m_pressedZone;
    if (kHomeRelease.Holds(x, y))
        action = TouchAction::GoHome;
    else if (pad != 0 && kUpperPads[pad - 1].Holds(x, y)) {
        switch (pad) {
        case 1: d.UpperPad(Pad::Up); break;
        case 2: StepUpper(d, true); break;
        case 3: d.UpperPad(Pad::Down); break;
        case 4: StepUpper(d, false); break;
        default: d.CentreAction(); break;
        }
    } else if (lower != 0 && kLowerPads[lower - 1].Holds(x, y)) {
        switch (lower) {
        case 1: d.LowerPad(Pad::Up); break;
        case 2: StepLower(d, true); break;
        case 3: d.LowerPad(Pad::Down); break;
        default: StepLower(d, false); break;
        }
    } else if (d.m_bandZone == 4 && kLightsButton.Holds(x, y)) {
        d.m_upperScreen = UpperScreen::Clock;
        d.m_lowerScreen = LowerScreen::Date;
    } else if (d.m_bandZone == 5 && kBandCentre.Holds(x, y)) {
        d.m_bandMode = d.m_bandMode % kBandModes + 1;
    } else if (d.m_bandZone == 2 && kLockButton.Holds(x, y)) {
        d.m_upperScreen = UpperScreen::Satellites;
        d.m_lowerScreen = LowerScreen::Satellites;
    }
    d.ClearPresses();
    return action;
}

void KeyDown(CMainDisplay& d, int key)
{
    if (d.m_keysOnUpper) {
        switch (key) {
        case kKeyLeft: StepUpper(d, false); break;
        case kKeyRight: StepUpper(d, true); break;
        case kKeyUp: d.UpperPad(Pad::Up); break;
        case kKeyDown: d.UpperPad(Pad::Down); break;
        case kKeyAction: d.CentreAction(); break;
        default: break;
        }
        return;
    }
    switch (key) {
    case kKeyLeft: StepLower(d, false); break;
    case kKeyRight: StepLower(d, true); break;
    case kKeyUp: d.LowerPad(Pad::Up); break;
    case kKeyDown: d.LowerPad(Pad::Down); break;
    default: break;
    }
}
