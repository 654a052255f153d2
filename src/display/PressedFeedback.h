// What the main display draws while a finger is down: button cells and the
// dashed highlights of the touch pads.
#pragma once

#include "platform/Surface.h"

// Bitmap numbers of the button frames and icons.
inline constexpr int kBitmapHeadlightGrey = 131;
inline constexpr int kBitmapHeadlightGreen = 132;
inline constexpr int kBitmapHome = 133;
inline constexpr int kBitmapSatelliteSignal = 134;
inline constexpr int kBitmapSatelliteCrossed = 135;
inline constexpr int kBitmapFrame = 141;
inline constexpr int kBitmapFramePressed = 142;
inline constexpr int kBitmapSave = 151;

// A 40 x 40 cell at (x, y): the fill, the frame (pressed or not) and the icon.
void DrawButtonCell(platform::Surface& surface, int x, int y, int iconBitmap, bool pressed, Colour fill);

// Upper pad zones 1 up, 2 right, 3 down, 4 left, 5 centre; 0 draws nothing.
// The interior takes the surface's current fill.
void DrawUpperPadHighlight(platform::Surface& surface, int zone, Colour background);
// Lower pad zones 1 up, 2 right, 3 down, 4 left, in lower-screen coordinates.
void DrawLowerPadHighlight(platform::Surface& surface, int zone, Colour background);
