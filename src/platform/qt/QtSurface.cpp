#include "platform/qt/QtSurface.h"

#include <QHash>
#include <QImageReader>
#include <QString>

#include <algorithm>

#include <cmath>

// A resource compiled into a static library registers itself only when asked,
// and the registration function lives outside any namespace.
static void InitBitmaps()
{
    Q_INIT_RESOURCE(bitmaps);
}

namespace platform {

namespace {

QRect OutlineRect(const Rect& r)
{
    // The device's shapes cover right - 1 and bottom - 1; Qt's outline of a
    // QRect reaches one pixel further, so the rectangle is one pixel smaller.
    return QRect(r.left, r.top, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
}

// Small polygons (dial segments, needles, hands) are stamped; a long one (a
// route) seldom repeats and is drawn directly.
constexpr int kMaxStampedPoints = 16;
// Texts are captured in one picture shared by all surfaces of a scale, with
// the text's box at a fixed place; a text reaching past it is drawn directly.
// The picture and the place grow with the scale (a factor for each whole
// step of it).
// The room around the box is one and a half to two and a half times the
// farthest the main screens' texts reach from its corner (seen: 50 pixels to
// the left, 150 to the right, 20 up, 55 down); the picture lives as long as
// the program, so it is kept to that and to the largest shape capture.
constexpr int kTextScratchWidth = 384;
constexpr int kTextScratchHeight = 128;
constexpr QPoint kTextOrigin{128, 40};
constexpr int kMaxScratchFactor = 8;
// Room around a text's laid-out box for glyphs that overhang it; a clipped
// text lies inside it too.
constexpr int kTextMargin = 4;
// Sightings before an operation is captured: a label is drawn again at the
// next redraw, a time of day or a moving shape mostly is not, and capturing
// costs more than drawing.
constexpr int kTextSightings = 2;
constexpr int kShapeSightings = 3;

// Surfaces are drawn on the user-interface thread; a thread of its own
// (a test's) gets its own picture.
QImage& TextScratch(int factor)
{
    thread_local QImage scratch[kMaxScratchFactor];
    QImage& image = scratch[factor - 1];
    if (image.isNull()) {
        image = QImage(kTextScratchWidth * factor, kTextScratchHeight * factor, QImage::Format_RGB32);
        image.fill(kStampUntouched);
    }
    return image;
}

QRgb PixelOf(Colour colour)
{
    return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Qt::PenStyle QtStyle(PenStyle style)
{
    return style == PenStyle::Null ? Qt::NoPen : style == PenStyle::Dashed ? Qt::DashLine : Qt::SolidLine;
}

int QtTextFlags(unsigned format)
{
    int flags = (format & kTextCenter) ? Qt::AlignHCenter : (format & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & kTextSingleLine)
        flags |= (format & kTextVCenter) ? Qt::AlignVCenter : (format & kTextBottom) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    if (format & kTextNoClip)
        flags |= Qt::TextDontClip;
    return flags;
}

void FillUntouched(QImage& image, const QRect& box)
{
    const QRect area = box.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        FillPixels(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(), area.width(), kStampUntouched);
    }
}

// A painter drawing as the surface's does, in the capture colours.
void SetUpCapture(QPainter& p, const QFont& font, const Pen& pen, bool nullBrush, bool opaque)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QPen(QColor::fromRgb(kStampFore), std::max(1, pen.width), QtStyle(pen.style), Qt::SquareCap,
                  Qt::MiterJoin));
    if (nullBrush)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(QColor::fromRgb(kStampBrush));
    p.setBackground(QColor::fromRgb(kStampBack));
    p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

}  // namespace

void LoadBitmapResources();

namespace {

const QImage* BitmapResource(int id)
{
    // Bitmaps are decoded once and kept for the life of the process.
    static QHash<int, QImage> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, ReadBitmap(id));
    return it->isNull() ? nullptr : &*it;
}

}  // namespace

void LoadBitmapResources()
{
    static const bool once = (InitBitmaps(), true);
    (void)once;
}

QImage ReadBitmap(int id)
{
    LoadBitmapResources();
    // Told the format and not to guess, the reader goes straight to its own
    // PNG decoder; left to guess, it first loads every image format plugin
    // (and their libraries) to ask each whether it reads PNG.
    QImageReader reader(QStringLiteral(":/bitmaps/%1.png").arg(id), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QColor ToQColor(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QFont QtSurface::FontForPoints(double points, double scale)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Whole pixels in the colours asked for, as on the device's panel.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * scale))));
    return font;
}

namespace {

constexpr double kFontPoints[6] = {9.0, 32.0, 25.0, 16.0, 8.0, 6.5};

}  // namespace

QtSurface::QtSurface(int width, int height)
    : m_width(width), m_height(height), m_image(width, height, QImage::Format_RGB32)
{
    for (int i = 0; i < 6; ++i)
        m_fonts[i] = FontForPoints(kFontPoints[i]);
    m_image.fill(Qt::black);
    m_penSpec = {PenStyle::Solid, 1, Rgb(0, 0, 0)};
    m_brush = Rgb(255, 255, 255);
    m_background = Rgb(255, 255, 255);
    m_textColour = Rgb(0, 0, 0);
    BeginPainting();
    m_key.reserve(256);
}

void QtSurface::BeginPainting()
{
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_frame = Frame::Panel;
    m_fontApplied = false;
    ApplyFont();
    m_penBrushApplied = false;
    ApplyPenAndBrush();
    m_backgroundApplied = false;
    ApplyBackground();
    m_painter.setBackgroundMode(m_opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_clipOn = false;
    ++m_operations;
}

bool QtSurface::SetClip(const Rect* rect)
{
    ++m_operations;
    if (rect == nullptr) {
        m_clipOn = false;
        m_painter.setClipping(false);
        return true;
    }
    m_clip = Scaled(*rect).intersected(m_image.rect());
    m_clipOn = true;
    // Set in panel pixels: the painter keeps a clip where it was set, whatever
    // frame it draws in afterwards.
    UseFrame(Frame::Panel);
    m_painter.setClipRect(m_clip);
    return true;
}

bool QtSurface::OutsideClip(const Rect& rect) const
{
    return MissesClip(rect.left, rect.top, rect.right - 1, rect.bottom - 1, 0);
}

bool QtSurface::ShapeMissesClip(int left, int top, int right, int bottom) const
{
    return MissesClip(left, top, right, bottom, StrokeReach() + 2);
}

bool QtSurface::MissesClip(int left, int top, int right, int bottom, int margin) const
{
    if (!m_clipOn)
        return false;
    return !Scaled({left - margin, top - margin, right + margin + 1, bottom + margin + 1}).intersects(m_clip);
}

void QtSurface::SetScale(double scale)
{
    if (!(scale > 0.0) || scale == m_scale)
        return;
    m_painter.end();
    m_scale = scale;
    m_image = QImage(std::max(1, static_cast<int>(std::lround(m_width * scale))),
                     std::max(1, static_cast<int>(std::lround(m_height * scale))), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    for (int i = 0; i < 6; ++i)
        m_fonts[i] = FontForPoints(kFontPoints[i], scale);
    // Remembered pixels are of panel pixels: those of another scale go.
    m_stamps = StampCache();
    m_digits = DigitTexts();
    m_scratchFactor = std::clamp(static_cast<int>(std::ceil(scale)), 1, kMaxScratchFactor);
    BeginPainting();
}

QRect QtSurface::Scaled(const Rect& r) const
{
    const auto at = [this](int v) { return static_cast<int>(std::lround(v * m_scale)); };
    return QRect(QPoint(at(r.left), at(r.top)), QPoint(at(r.right) - 1, at(r.bottom) - 1));
}

void QtSurface::FillScaled(const QRect& rect, Colour colour)
{
    // A solid fill of whole pixels, written as the painter would write it.
    const QRect area = rect.intersected(PaintArea());
    const QRgb pixel = PixelOf(colour);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(m_image.constScanLine(y)));
        FillPixels(line + area.left(), area.width(), pixel);
    }
}

QtSurface::~QtSurface()
{
    m_painter.end();
}

// The painter's pen, brush, background and font are brought up to date only
// before it draws: a redraw that is all stamps never builds a QPen or a QBrush.
void QtSurface::ApplyPenAndBrush()
{
    if (m_penBrushApplied)
        return;
    m_painter.setPen(QPen(ToQColor(m_penSpec.colour), std::max(1, m_penSpec.width), QtStyle(m_penSpec.style),
                          Qt::SquareCap, Qt::MiterJoin));
    if (m_nullBrush)
        m_painter.setBrush(Qt::NoBrush);
    else
        m_painter.setBrush(ToQColor(m_brush));
    m_penBrushApplied = true;
}

void QtSurface::ApplyBackground()
{
    if (m_backgroundApplied)
        return;
    m_painter.setBackground(ToQColor(m_background));
    m_backgroundApplied = true;
}

void QtSurface::ApplyFont()
{
    if (m_fontApplied)
        return;
    m_painter.setFont(m_fonts[static_cast<int>(m_font)]);
    m_fontApplied = true;
}

void QtSurface::SetPen(const Pen& pen)
{
    m_penSpec = pen;
    m_penBrushApplied = false;
}

void QtSurface::SetBrush(Colour colour)
{
    m_nullBrush = false;
    m_brush = colour;
    m_penBrushApplied = false;
}

void QtSurface::SetNullBrush()
{
    m_nullBrush = true;
    m_penBrushApplied = false;
}

void QtSurface::SelectFont(FontId font)
{
    const int index = static_cast<int>(font);
    if (index < 0 || index >= 6)
        return;
    if (font != m_font) {
        m_font = font;
        m_fontApplied = false;
    }
}

void QtSurface::SetTextColour(Colour colour)
{
    m_textColour = colour;
}

void QtSurface::SetBackgroundColour(Colour colour)
{
    if (colour != m_background) {
        m_background = colour;
        m_backgroundApplied = false;
    }
}

void QtSurface::SetBackgroundOpaque(bool opaque)
{
    m_opaque = opaque;
    m_painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

QTransform QtSurface::FrameTransform(Frame frame) const
{
    QTransform transform;
    if (frame != Frame::Panel) {
        transform.scale(m_scale, m_scale);
        if (frame == Frame::Stroke)
            transform.translate(0.5, 0.5);
    }
    return transform;
}

QtSurface::Frame QtSurface::ShapeFrame() const
{
    if (m_scale == 1.0)
        return Frame::Panel;
    return m_penSpec.style == PenStyle::Null ? Frame::Logical : Frame::Stroke;
}

void QtSurface::UseFrame(Frame frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    m_painter.setWorldTransform(FrameTransform(frame));
}

void QtSurface::UsePenForShapes()
{
    UseFrame(ShapeFrame());
    ApplyPenAndBrush();
    ApplyBackground();  // the gaps of a dashed line on an opaque background
}

void QtSurface::BeginKey(char operation)
{
    m_key.clear();
    m_key.push_back(operation);
    AddToKey(static_cast<int>(m_penSpec.style));
    AddToKey(std::max(1, m_penSpec.width));
    AddToKey(m_nullBrush ? 1 : 0);
    AddToKey(m_opaque ? 1 : 0);
}

void QtSurface::AddToKey(int value)
{
    m_key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename Paint>
const Stamp* QtSurface::ShapeStamp(const QRect& bounds, const Paint& paint)
{
    if (!m_stamping)
        return nullptr;
    if (const Stamp* stamp = m_stamps.Find(m_key))
        return stamp->usable ? stamp : nullptr;
    const bool keep = m_stamps.ShouldCapture(m_key, kShapeSightings);
    // Under a clip at a scale the painter may set a shape's pixels a little
    // differently (it cuts the outline before filling it), so such a shape is
    // captured whole and its stamp cut to the clip, kept or not.
    if (!keep && !(m_clipOn && m_scale != 1.0))
        return nullptr;
    // Shapes are captured where they are drawn, on a picture of the surface's
    // own size: the painter clips (and phases dashes) at the picture's edges.
    // The text scratch's memory holds such a picture for any surface of the
    // screen's size, so the surfaces share it; only a larger surface needs a
    // scratch of its own.
    QImage& shared = TextScratch(m_scratchFactor);
    QImage view;
    QImage* target = &m_scratch;
    // Laid out with rows as long as the surface's own, the picture needs no
    // more of the scratch's memory than the surface's size.
    const qsizetype rowBytes = static_cast<qsizetype>(m_image.width()) * 4;
    if (rowBytes * m_image.height() <= shared.sizeInBytes()) {
        view = QImage(shared.bits(), m_image.width(), m_image.height(), rowBytes, QImage::Format_RGB32);
        target = &view;
    } else if (m_scratch.size() != m_image.size()) {
        m_scratch = QImage(m_image.size(), QImage::Format_RGB32);
        m_scratch.fill(kStampUntouched);
    }
    QImage& scratch = *target;
    // The edge of the box must stay clean for the stamp to count.
    // At a scale the shape is captured through the transform it is drawn with.
    const int margin = StrokeReach() + 3;
    const QTransform transform = FrameTransform(ShapeFrame());
    QRect box = bounds.normalized().adjusted(-margin, -margin, margin, margin);
    if (m_scale != 1.0)
        box = transform.mapRect(QRectF(box)).toAlignedRect().adjusted(-1, -1, 1, 1);
    {
        QPainter capture(&scratch);
        SetUpCapture(capture, m_fonts[static_cast<int>(m_font)], m_penSpec, m_nullBrush, m_opaque);
        capture.setWorldTransform(transform);
        paint(capture);
    }
    Stamp stamp = StampFromCapture(scratch, box, 0, 0, true);
    if (stamp.usable)
        FillUntouched(scratch, box);
    else
        scratch.fill(kStampUntouched);
    if (!keep) {
        m_oneOff = std::move(stamp);
        return m_oneOff.usable ? &m_oneOff : nullptr;
    }
    const Stamp& stored = m_stamps.Store(m_key, std::move(stamp));
    return stored.usable ? &stored : nullptr;
}

void QtSurface::PaintShapeStamp(const Stamp& stamp)
{
    PaintStamp(m_image, stamp, 0, 0, {PixelOf(m_penSpec.colour), PixelOf(m_brush), PixelOf(m_background)},
               PaintArea());
}

void QtSurface::FillRect(const Rect& r, Colour colour)
{
    ++m_operations;
    if (m_scale != 1.0)
        return FillScaled(Scaled(r), colour);
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!m_stamping || rect.width() <= 0 || rect.height() <= 0) {
        m_painter.fillRect(rect, ToQColor(colour));
        return;
    }
    FillScaled(rect, colour);
}

void QtSurface::Line(Point from, Point to)
{
    ++m_operations;
    if (ShapeMissesClip(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)))
        return;
    BeginKey('L');
    AddToKey(from.x);
    AddToKey(from.y);
    AddToKey(to.x);
    AddToKey(to.y);
    const auto paint = [from, to](QPainter& p) { p.drawLine(from.x, from.y, to.x, to.y); };
    if (const Stamp* stamp = ShapeStamp(QRect(QPoint(from.x, from.y), QPoint(to.x, to.y)), paint))
        return PaintShapeStamp(*stamp);
    UsePenForShapes();
    m_painter.drawLine(from.x, from.y, to.x, to.y);
}

void QtSurface::Polyline(const Point* points, int count)
{
    ++m_operations;
    if (count < 2)
        return;
    UsePenForShapes();
    const int n = std::min(count, kMaxPoints);
    for (int i = 0; i < n; ++i)
        m_points[i] = QPoint(points[i].x, points[i].y);
    m_painter.drawPolyline(m_points, n);
}

void QtSurface::Polygon(const Point* points, int count)
{
    ++m_operations;
    if (count < 2)
        return;
    const int n = std::min(count, kMaxPoints);
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (int i = 0; i < n; ++i) {
        m_points[i] = QPoint(points[i].x, points[i].y);
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    if (ShapeMissesClip(left, top, right, bottom))
        return;
    if (n <= kMaxStampedPoints) {
        BeginKey('P');
        for (int i = 0; i < n; ++i) {
            AddToKey(points[i].x);
            AddToKey(points[i].y);
        }
        const QPoint* corners = m_points;
        const auto paint = [corners, n](QPainter& p) { p.drawPolygon(corners, n); };
        if (const Stamp* stamp = ShapeStamp(QRect(QPoint(left, top), QPoint(right, bottom)), paint))
            return PaintShapeStamp(*stamp);
    }
    UsePenForShapes();
    m_painter.drawPolygon(m_points, n);
}

void QtSurface::Ellipse(const Rect& bounds)
{
    ++m_operations;
    const QRect outline = OutlineRect(bounds);
    if (ShapeMissesClip(outline.left(), outline.top(), outline.right(), outline.bottom()))
        return;
    BeginKey('E');
    AddToKey(outline.x());
    AddToKey(outline.y());
    AddToKey(outline.width());
    AddToKey(outline.height());
    const auto paint = [outline](QPainter& p) { p.drawEllipse(outline); };
    if (const Stamp* stamp = ShapeStamp(outline, paint))
        return PaintShapeStamp(*stamp);
    UsePenForShapes();
    m_painter.drawEllipse(outline);
}

void QtSurface::Rectangle(const Rect& bounds)
{
    ++m_operations;
    const QRect outline = OutlineRect(bounds);
    if (ShapeMissesClip(outline.left(), outline.top(), outline.right(), outline.bottom()))
        return;
    BeginKey('R');
    AddToKey(outline.x());
    AddToKey(outline.y());
    AddToKey(outline.width());
    AddToKey(outline.height());
    const auto paint = [outline](QPainter& p) { p.drawRect(outline); };
    if (const Stamp* stamp = ShapeStamp(outline, paint))
        return PaintShapeStamp(*stamp);
    UsePenForShapes();
    m_painter.drawRect(outline);
}

void QtSurface::SetPixel(Point at, Colour colour)
{
    ++m_operations;
    if (at.x < 0 || at.y < 0 || at.x >= m_width || at.y >= m_height)
        return;
    if (m_scale != 1.0)
        return FillScaled(Scaled({at.x, at.y, at.x + 1, at.y + 1}), colour);
    // Written into the very pixels the raster painter draws in (it keeps no
    // copy of them), never through QImage::setPixel or scanLine: those would
    // detach the picture from the painter as soon as anyone held a shallow
    // copy. A map of full Traks sets thousands of pixels per redraw, and a
    // one-pixel fill through the painter costs a brush each.
    if (m_clipOn && !m_clip.contains(at.x, at.y))
        return;
    auto* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(m_image.constScanLine(at.y)));
    line[at.x] = PixelOf(colour);
}

Stamp QtSurface::CaptureText(const QString& text, const QSize& size, int flags)
{
    Stamp stamp;
    QImage& scratch = TextScratch(m_scratchFactor);
    // The layout depends on the box's size only, so the text is captured
    // with its box at the scratch's origin and repainted wherever it goes.
    const QPoint origin = kTextOrigin * m_scratchFactor;
    const QRect at(origin, size);
    if (size.width() >= 0 && size.height() >= 0 && scratch.rect().contains(at.topLeft()) &&
        scratch.rect().contains(at.topLeft() + QPoint(size.width(), size.height()))) {
        QRect laidOut;
        {
            QPainter capture(&scratch);
            SetUpCapture(capture, m_fonts[static_cast<int>(m_font)], m_penSpec, true, m_opaque);
            capture.drawText(at, flags, text, &laidOut);
        }
        const QRect box = laidOut.adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
        if (scratch.rect().contains(box))
            stamp = StampFromCapture(scratch, box, origin.x(), origin.y(), true);
        if (stamp.usable)
            FillUntouched(scratch, box);
        else
            scratch.fill(kStampUntouched);
    }
    return stamp;
}

const Stamp* QtSurface::TextStamp(const QString& text, const QRect& rect, int flags)
{
    if (!m_stamps.ShouldCapture(m_key, kTextSightings))
        return nullptr;
    const Stamp& stored = m_stamps.Store(m_key, CaptureText(text, rect.size(), flags));
    return stored.usable ? &stored : nullptr;
}

void QtSurface::DrawText(const char* text, const Rect& r, unsigned format)
{
    ++m_operations;
    if (text == nullptr)
        return;
    const int flags = QtTextFlags(format);
    // At a scale the text is laid out in panel pixels with the font at the
    // scaled size, so the glyphs are the font's own at that size rather than
    // enlarged ones; its stamps are of panel pixels too.
    const QRect rect = m_scale == 1.0 ? QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) : Scaled(r);
    const Stamp* stamp = nullptr;
    if (m_stamping) {
        m_key.clear();
        m_key.push_back('T');
        AddToKey(static_cast<int>(m_font));
        AddToKey(flags);
        AddToKey(rect.width());
        AddToKey(rect.height());
        AddToKey(m_opaque ? 1 : 0);
        const std::size_t layoutLength = m_key.size();
        m_key.append(text);
        const Stamp* exact = m_stamps.Find(m_key);
        if (exact == nullptr && !m_opaque && DigitTexts::Qualifies(text)) {
            // A number that changes at every redraw is put together from its digits.
            DigitTexts::ShapeKey(std::string_view(m_key).substr(0, layoutLength), text, m_shapeKey);
            struct Capturer final : DigitTexts::Capture {
                QtSurface& surface;
                QSize size;
                int flags;
                Capturer(QtSurface& s, QSize z, int f) : surface(s), size(z), flags(f) {}
                Stamp Text(const QString& t) override { return surface.CaptureText(t, size, flags); }
                const QPaintDevice* Device() const override { return &TextScratch(surface.m_scratchFactor); }
            } capture(*this, rect.size(), flags);
            stamp = m_digits.Compose(m_shapeKey, text, m_fonts[static_cast<int>(m_font)], capture);
        }
        if (stamp == nullptr) {
            if (exact == nullptr)
                stamp = TextStamp(QString::fromUtf8(text), rect, flags);
            else if (exact->usable)
                stamp = exact;
        }
    }
    if (stamp != nullptr)
        return PaintStamp(m_image, *stamp, rect.left(), rect.top(),
                          {PixelOf(m_textColour), 0, PixelOf(m_background)}, PaintArea());
    ApplyFont();
    ApplyBackground();
    m_painter.setPen(ToQColor(m_textColour));
    UseFrame(Frame::Panel);
    m_painter.drawText(rect, flags, QString::fromUtf8(text));
    m_penBrushApplied = false;
}

void QtSurface::DrawBitmap(int bitmapId, int x, int y)
{
    ++m_operations;
    const QImage* bitmap = BitmapResource(bitmapId);
    if (bitmap == nullptr)
        return;
    if (m_scale == 1.0) {
        m_painter.drawImage(x, y, *bitmap);
        return;
    }
    // Each of the bitmap's pixels as a block of the panel's, nearest neighbour.
    UseFrame(Frame::Panel);
    m_painter.drawImage(Scaled({x, y, x + bitmap->width(), y + bitmap->height()}), *bitmap);
}

}  // namespace platform
