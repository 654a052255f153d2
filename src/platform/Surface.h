// The drawing service: a context on an off-screen picture with a current pen,
// fill, font and text settings, in the manner of the device's drawing contexts.
// Screens compose into one, then the window copies it to the display whole.
#pragma once

#include "platform/Colour.h"

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
};

// Right and bottom are exclusive, as the device's rectangles are.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class PenStyle { Solid, Dashed, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = 0;
};

// Text placement in a rectangle; flags combine. Horizontal: left unless
// kTextCenter or kTextRight; vertical: top unless kTextVCenter or kTextBottom
// (both need kTextSingleLine). A zero-size rectangle with kTextNoClip aligns
// the text on that point.
enum TextFormat : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextSingleLine = 0x20,
    kTextNoClip = 0x100,
};

// The five fonts of the display resources plus the surface's own default.
enum class FontId { Default, Huge, Large, Medium, Small, Tiny };

class Surface {
public:
    virtual ~Surface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(Colour colour) = 0;  // solid fill for closed shapes
    virtual void SetNullBrush() = 0;  // closed shapes are outlined only
    virtual void SelectFont(FontId font) = 0;
    virtual void SetTextColour(Colour colour) = 0;
    // The background fills behind text and in the gaps of dashed lines when
    // opaque; transparent leaves what is there.
    virtual void SetBackgroundColour(Colour colour) = 0;
    virtual void SetBackgroundOpaque(bool opaque) = 0;

    virtual void FillRect(const Rect& rect, Colour colour) = 0;  // ignores pen and brush
    virtual void Line(Point from, Point to) = 0;  // the end point is not drawn
    virtual void Polyline(const Point* points, int count) = 0;
    virtual void Polygon(const Point* points, int count) = 0;  // pen outline, brush fill
    virtual void Ellipse(const Rect& bounds) = 0;
    virtual void Rectangle(const Rect& bounds) = 0;
    virtual void SetPixel(Point at, Colour colour) = 0;
    virtual void DrawText(const char* text, const Rect& rect, unsigned format) = 0;
    // Copies a compiled-in bitmap (by resource number) with its top left at (x, y).
    virtual void DrawBitmap(int bitmapId, int x, int y) = 0;

    // Drawing kept inside a rectangle (null: the whole surface again). A
    // surface that cannot keep it there says false, and then a caller draws
    // everything whole.
    virtual bool SetClip(const Rect* rect) { return rect == nullptr; }
    // Whether drawing inside the rectangle would be cut away whole by the
    // clip, so that a caller may leave out what it would cost to draw there.
    virtual bool OutsideClip(const Rect& /*rect*/) const { return false; }
    // How many drawing operations the surface has carried out, so that a
    // screen repainting only what changed can tell that nothing else drew
    // over it meanwhile; 0 where nobody counts.
    virtual unsigned long long Operations() const { return 0; }
};

}  // namespace platform
