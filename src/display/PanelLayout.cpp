#include "display/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The landscape arrangement in logical pixels: the band and the lower area
// (140 high together) stand in the middle of the upper area's height.
constexpr int kSideWidth = 480;
constexpr int kSideHeight = 180;
constexpr int kSideColumnTop = 20;

int Scaled(int logical, double scale)
{
    return static_cast<int>(std::lround(logical * scale));
}

}  // namespace

PanelLayout LayOutPanel(int width, int height)
{
    PanelLayout layout;
    layout.width = std::max(1, width);
    layout.height = std::max(1, height);
    layout.sideBySide = layout.width > layout.height;
    const int logicalWidth = layout.sideBySide ? kSideWidth : 240;
    const int logicalHeight = layout.sideBySide ? kSideHeight : 320;
    layout.scale = std::min(static_cast<double>(layout.width) / logicalWidth,
                            static_cast<double>(layout.height) / logicalHeight);
    const double s = layout.scale;
    const int left = (layout.width - Scaled(logicalWidth, s)) / 2;
    const int top = (layout.height - Scaled(logicalHeight, s)) / 2;
    PanelBox* a = layout.areas;
    for (int i = 0; i < kPanelAreas; ++i) {
        a[i].width = Scaled(kLogicalAreas[i].width, s);
        a[i].height = Scaled(kLogicalAreas[i].height, s);
    }
    // Each area starts where its neighbour ends, so that rounding leaves
    // neither a gap nor an overlap between them.
    a[0].x = left;
    a[0].y = top;
    if (layout.sideBySide) {
        a[1].x = a[0].x + a[0].width;
        a[1].y = top + Scaled(kSideColumnTop, s);
        a[2].x = a[1].x;
    } else {
        a[1].x = left;
        a[1].y = a[0].y + a[0].height;
        a[2].x = left;
    }
    a[2].y = a[1].y + a[1].height;
    return layout;
}

AreaPoint PanelToArea(const PanelLayout& layout, int x, int y)
{
    AreaPoint point;
    for (int i = 0; i < kPanelAreas; ++i) {
        const PanelBox& box = layout.areas[i];
        if (!box.Holds(x, y))
            continue;
        // The logical pixel whose scaled block holds the point.
        point.area = i;
        point.x = std::clamp(static_cast<int>(std::floor((x - box.x) / layout.scale)), 0,
                             kLogicalAreas[i].width - 1);
        point.y = std::clamp(static_cast<int>(std::floor((y - box.y) / layout.scale)), 0,
                             kLogicalAreas[i].height - 1);
        break;
    }
    return point;
}

void PanelToDisplay(const PanelLayout& layout, int x, int y, int& displayX, int& displayY)
{
    const AreaPoint point = PanelToArea(layout, x, y);
    if (point.area < 0) {
        displayX = -1;
        displayY = -1;
        return;
    }
    displayX = kLogicalAreas[point.area].x + point.x;
    displayY = kLogicalAreas[point.area].y + point.y;
}

namespace {

// Digits only, no sign or blank; the end is where they stop.
bool ReadSide(const char*& text, int& side)
{
    long value = 0;
    const char* at = text;
    while (*at >= '0' && *at <= '9' && value <= kMaxPanelSide)
        value = value * 10 + (*at++ - '0');
    if (at == text || (*at >= '0' && *at <= '9') || value < kMinPanelSide || value > kMaxPanelSide)
        return false;
    side = static_cast<int>(value);
    text = at;
    return true;
}

}  // namespace

bool ReadPanelSize(const char* text, int& width, int& height)
{
    int w = 0;
    int h = 0;
    if (text == nullptr || !ReadSide(text, w) || *text++ != 'x' || !ReadSide(text, h) || *text != '\0')
        return false;
    width = w;
    height = h;
    return true;
}
