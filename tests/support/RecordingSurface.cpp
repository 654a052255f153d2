/*
 * Turns each drawing call into a DrawCall appended to one public list. The setters only change the
 * current pen, brush, font and colours. Make copies that state into a new record, and the drawing
 * method then adds its own geometry, so a later setter never alters what was recorded earlier.
 */
#include "support/RecordingSurface.h"

namespace testsupport {

// Kinds are matched by the recorded name, which can differ from the method's: SetPixel is stored
// as "Pixel", DrawText as "Text" and DrawBitmap as "Bitmap".
std::vector<DrawCall> RecordingSurface::Calls(const std::string& op) const
{
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls) {
        if (c.op == op)
            out.push_back(c);
    }
    return out;
}

std::vector<DrawCall> RecordingSurface::Texts(const std::string& text) const
{
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls) {
        if (c.op == "Text" && c.text == text)
            out.push_back(c);
    }
    return out;
}

DrawCall RecordingSurface::Make(const char* op) const
{
    DrawCall c;
    c.op = op;
    c.pen = m_pen;
    c.brush = m_brush;
    // A null brush leaves the last brush colour in place, so brush means something only when this
    // is false.
    c.brushNull = m_brushNull;
    c.font = m_font;
    c.backgroundOpaque = m_opaque;
    c.background = m_background;
    // Starts as the text colour. FillRect and SetPixel replace it with their own argument; for a
    // line or outline the drawing colour is in pen.
    c.colour = m_text;
    return c;
}

void RecordingSurface::FillRect(const platform::Rect& rect, Colour colour)
{
    DrawCall c = Make("FillRect");
    c.rect = rect;
    c.colour = colour;
    calls.push_back(c);
}

void RecordingSurface::Line(platform::Point from, platform::Point to)
{
    DrawCall c = Make("Line");
    c.points = {from, to};
    calls.push_back(c);
}

void RecordingSurface::Polyline(const platform::Point* points, int count)
{
    DrawCall c = Make("Polyline");
    // The points are copied, so the caller's array need not outlive the call. A count of 0 records
    // a call without points.
    c.points.assign(points, points + count);
    calls.push_back(c);
}

void RecordingSurface::Polygon(const platform::Point* points, int count)
{
    DrawCall c = Make("Polygon");
    c.points.assign(points, points + count);
    calls.push_back(c);
}

void RecordingSurface::Ellipse(const platform::Rect& bounds)
{
    DrawCall c = Make("Ellipse");
    c.rect = bounds;
    calls.push_back(c);
}

void RecordingSurface::Rectangle(const platform::Rect& bounds)
{
    DrawCall c = Make("Rectangle");
    c.rect = bounds;
    calls.push_back(c);
}

void RecordingSurface::SetPixel(platform::Point at, Colour colour)
{
    DrawCall c = Make("Pixel");
    c.points = {at};
    c.colour = colour;
    calls.push_back(c);
}

void RecordingSurface::DrawText(const char* text, const platform::Rect& rect, unsigned format)
{
    DrawCall c = Make("Text");
    // A null pointer is recorded as empty text, since a std::string cannot be built from null.
    c.text = text != nullptr ? text : "";
    c.rect = rect;
    c.format = format;
    calls.push_back(c);
}

void RecordingSurface::DrawBitmap(int bitmapId, int x, int y)
{
    DrawCall c = Make("Bitmap");
    c.bitmapId = bitmapId;
    // The position is kept as a single point, and rect stays at its default.
    c.points = {{x, y}};
    calls.push_back(c);
}

}  // namespace testsupport
