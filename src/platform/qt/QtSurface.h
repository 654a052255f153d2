// The drawing service on a QImage, painted with QPainter with antialiasing off
// so that pixels land where the screens' coordinates put them.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <string>

#include "platform/Surface.h"
#include "platform/qt/DigitTexts.h"
#include "platform/qt/PixelStamps.h"

namespace platform {

class QtSurface : public Surface {
public:
    QtSurface(int width, int height);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    // Off: every operation goes through the painter, as the reference that
    // remembered pixels are checked against.
    void SetStamping(bool on) { m_stamping = on; }
    // Panel pixels per logical pixel, one for x and y: the picture grows to
    // the scaled size (cleared to black) and everything is drawn at the scale
    // (shapes through the painter's transform, fonts at the scaled size,
    // bitmaps and pixels as blocks), never enlarged afterwards. Remembered
    // pixels start again at a new scale.
    void SetScale(double scale);
    double Scale() const { return m_scale; }
    std::size_t StampCount() const { return m_stamps.UsableCount(); }  // stamps that repaint
    std::size_t ComposedTexts() const { return m_digits.Composed(); }  // texts put together from digits

    // The picture at the scale, to be drawn from directly. A copy kept while the painter is
    // active would share its pixels with later drawing.
    const QImage& Image() const { return m_image; }

    // In logical pixels, whatever the scale.
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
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
    bool SetClip(const Rect* rect) override;
    bool OutsideClip(const Rect& rect) const override;
    unsigned long long Operations() const override { return m_operations; }

    // "Arial" at the given points, as the display resources make their fonts:
    // Liberation Sans (metric-compatible) at 96 dots per inch.
    static QFont FontForPoints(double points, double scale = 1.0);

private:
    static constexpr int kMaxPoints = 512;

    void BeginPainting();
    // The panel pixels a logical rectangle covers; neighbours share edges.
    QRect Scaled(const Rect& rect) const;
    void FillScaled(const QRect& area, Colour colour);
    // At a scale: panel pixels for text and bitmaps, logical ones for
    // shapes, strokes moved by half a logical pixel (a one-pixel line at
    // scale 1 covers the pixel to the right of and below its points).
    enum class Frame { Panel, Logical, Stroke };
    QTransform FrameTransform(Frame frame) const;
    Frame ShapeFrame() const;  // the frame shapes are drawn in with the pen as it is
    void UseFrame(Frame frame);
    void UsePenForShapes();
    void ApplyPenAndBrush();
    void ApplyFont();
    void ApplyBackground();
    // The key's stamp for drawing now, captured if due; null to draw directly.
    template <typename Paint>
    const Stamp* ShapeStamp(const QRect& bounds, const Paint& paint);
    const Stamp* TextStamp(const QString& text, const QRect& rect, int flags);
    Stamp CaptureText(const QString& text, const QSize& size, int flags);
    void BeginKey(char operation);
    void AddToKey(int value);
    void PaintShapeStamp(const Stamp& stamp);
    // Whether a shape within these logical bounds (and margin) misses the clip
    // entirely, so that it need not be looked up or drawn at all.
    bool MissesClip(int left, int top, int right, int bottom, int margin) const;
    // The same for a shape drawn with the pen, whose stroke reaches past them.
    bool ShapeMissesClip(int left, int top, int right, int bottom) const;
    // How far a stroke reaches at most past its outline: its width, twice
    // over at a mitre at the limit of 2.
    int StrokeReach() const { return 2 * std::max(1, m_penSpec.width); }
    QRect PaintArea() const { return m_clipOn ? m_clip : m_image.rect(); }

    int m_width;
    int m_height;
    double m_scale = 1.0;
    int m_scratchFactor = 1;  // of the shared capture pictures, for the scale
    Frame m_frame = Frame::Panel;
    QImage m_image;
    QPainter m_painter;
    QFont m_fonts[6];
    FontId m_font = FontId::Default;
    bool m_fontApplied = true;
    Pen m_penSpec;
    bool m_nullBrush = false;
    Colour m_brush = 0;
    bool m_penBrushApplied = false;
    Colour m_background = 0;
    bool m_backgroundApplied = false;
    bool m_opaque = true;
    Colour m_textColour = 0;

    bool m_stamping = true;
    bool m_clipOn = false;
    QRect m_clip;  // panel pixels, inside the picture
    Stamp m_oneOff;  // a shape drawn under the clip but not kept
    unsigned long long m_operations = 0;
    StampCache m_stamps;
    std::string m_key;  // reused: no allocation per operation
    std::string m_shapeKey;
    DigitTexts m_digits;
    QImage m_scratch;  // only for a surface larger than the shared scratch; all kStampUntouched between captures
    QPoint m_points[kMaxPoints];
};

QColor ToQColor(Colour colour);

// Makes the compiled-in bitmaps (":/bitmaps/<number>.png") available.
void LoadBitmapResources();

// The compiled-in bitmap of that number, decoded; null if there is none.
QImage ReadBitmap(int id);

}  // namespace platform
