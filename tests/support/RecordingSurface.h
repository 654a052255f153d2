// A drawing surface that records every call with its coordinates and the state
// in force, so screen geometry can be checked without pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/Surface.h"

namespace testsupport {

struct DrawCall {
    std::string op;  // "FillRect", "Line", "Polygon", "Ellipse", "Rectangle", "Pixel", "Text", "Bitmap", "Polyline"
    std::vector<platform::Point> points;  // corners or vertices
    platform::Rect rect;
    std::string text;
    unsigned format = 0;
    int bitmapId = 0;
    Colour colour = 0;  // fill colour, pixel colour or text colour
    platform::Pen pen;
    bool brushNull = false;
    Colour brush = 0;
    platform::FontId font = platform::FontId::Default;
    bool backgroundOpaque = true;
    Colour background = 0;
};

class RecordingSurface : public platform::Surface {
public:
    RecordingSurface(int width, int height) : m_width(width), m_height(height) {}

    std::vector<DrawCall> calls;

    // The calls of one kind, in order.
    std::vector<DrawCall> Calls(const std::string& op) const;
    // The text calls whose text is exactly this.
    std::vector<DrawCall> Texts(const std::string& text) const;

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetPen(const platform::Pen& pen) override { m_pen = pen; }
    void SetBrush(Colour colour) override { m_brush = colour; m_brushNull = false; }
    void SetNullBrush() override { m_brushNull = true; }
    void SelectFont(platform::FontId font) override { m_font = font; }
    void SetTextColour(Colour colour) override { m_text = colour; }
    void SetBackgroundColour(Colour colour) override { m_background = colour; }
    void SetBackgroundOpaque(bool opaque) override { m_opaque = opaque; }
    void FillRect(const platform::Rect& rect, Colour colour) override;
    void Line(platform::Point from, platform::Point to) override;
    void Polyline(const platform::Point* points, int count) override;
    void Polygon(const platform::Point* points, int count) override;
    void Ellipse(const platform::Rect& bounds) override;
    void Rectangle(const platform::Rect& bounds) override;
    void SetPixel(platform::Point at, Colour colour) override;
    void DrawText(const char* text, const platform::Rect& rect, unsigned format) override;
    void DrawBitmap(int bitmapId, int x, int y) override;

private:
    DrawCall Make(const char* op) const;

    int m_width;
    int m_height;
    platform::Pen m_pen;
    Colour m_brush = 0;
    bool m_brushNull = false;
    platform::FontId m_font = platform::FontId::Default;
    Colour m_text = 0;
    Colour m_background = 0xFFFFFF;
    bool m_opaque = true;
};

}  // namespace testsupport
