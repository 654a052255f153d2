// The drawing service on a QImage, painted with QPainter with antialiasing off
// so that pixels land where the screens' coordinates put them.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/Surface.h"

namespace platform {

class QtSurface : public Surface {
public:
    QtSurface(int width, int height);
    ~QtSurface() override;

    // The picture, to be drawn from directly. A copy kept while the painter is
    // active would share its pixels with later drawing.
    const QImage& Image() const { return m_image; }

    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    void SetPen(const Pen& pen) override;
    void SetBrush(Colour colour) override;
    void SetNullBrush() override;
    void SelectFont(FontId font) override;
    void SetTextColour(Colour colour) override;
    void SetBackgroundColour(Colour colour) override;
    void SetBackgroundOpaque(bool opaque) override;
    void FillRect(const Rect& rect, Colour colour) override;
    void Line(Point from, Point to) override;
    void Polyline(const Point* points, int count) override;
    void Polygon(const Point* points, int count) override;
    void Ellipse(const Rect& bounds) override;
    void Rectangle(const Rect& bounds) override;
    void SetPixel(Point at, Colour colour) override;
    void DrawText(const char* text, const Rect& rect, unsigned format) override;
    void DrawBitmap(int bitmapId, int x, int y) override;

    // "Arial" at the given points, as the display resources make their fonts:
    // Liberation Sans (metric-compatible) at 96 dots per inch.
    static QFont FontForPoints(double points);

private:
    void UsePenForShapes();

    QImage m_image;
    QPainter m_painter;
    QPen m_pen;
    QColor m_textColour;
};

QColor ToQColor(Colour colour);

// Makes the compiled-in bitmaps (":/bitmaps/<number>.png") available.
void LoadBitmapResources();

}  // namespace platform
