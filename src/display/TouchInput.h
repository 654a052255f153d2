// Taps and the device keys on the main display: a press records its zone and
// shows pressed feedback, the release in the same zone acts. Screen numbers,
// zoom, marked speed and band mode change; the screens show it with the next
// GPS event.
#pragma once

class CMainDisplay;

// What the window must do after a release or a key.
enum class TouchAction { None, GoHome };

// Virtual key codes of the device's keys.
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyAction = 134;

// Returns the display areas (DisplayArea bits) whose feedback was drawn.
unsigned TouchPress(CMainDisplay& display, int x, int y);
TouchAction TouchRelease(CMainDisplay& display, int x, int y);
void KeyDown(CMainDisplay& display, int key);
