#include "platform/qt/QtSurface.h"

#include <QHash>
#include <QPolygon>
#include <QString>

#include <cmath>

// A resource compiled into a static library registers itself only when asked,
// and the registration function lives outside any namespace.
static void InitBitmaps()
{
    Q_INIT_RESOURCE(bitmaps);
}

namespace platform {

namespace {

constexpr int kMaxPoints = 512;

QRect OutlineRect(const Rect& r)
{
    // The device's shapes cover right - 1 and bottom - 1; Qt's outline of a
    // QRect reaches one pixel further, so the rectangle is one pixel smaller.
    return QRect(r.left, r.top, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
}

QPolygon ToPolygon(const Point* points, int count)
{
    QPolygon polygon;
    polygon.reserve(std::min(count, kMaxPoints));
    for (int i = 0; i < count && i < kMaxPoints; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

}  // namespace

void LoadBitmapResources();

namespace {

const QImage* BitmapResource(int id)
{
    LoadBitmapResources();
    // Bitmaps are decoded once and kept for the life of the process.
    static QHash<int, QImage> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, QImage(QStringLiteral(":/bitmaps/%1.png").arg(id)));
    return it->isNull() ? nullptr : &*it;
}

}  // namespace

void LoadBitmapResources()
{
    static const bool once = (InitBitmaps(), true);
    (void)once;
}

QColor ToQColor(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QFont QtSurface::FontForPoints(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Whole pixels in the colours asked for, as on the device's panel.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    return font;
}

QtSurface::QtSurface(int width, int height)
    : m_image(width, height, QImage::Format_RGB32)
{
    m_image.fill(Qt::black);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setFont(FontForPoints(9));
    m_pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::white);
    m_painter.setBackground(Qt::white);
    m_painter.setBackgroundMode(Qt::OpaqueMode);
    m_textColour = Qt::black;
}

QtSurface::~QtSurface()
{
    m_painter.end();
}

void QtSurface::SetPen(const Pen& pen)
{
    const Qt::PenStyle style = pen.style == PenStyle::Null     ? Qt::NoPen
                               : pen.style == PenStyle::Dashed ? Qt::DashLine
                                                               : Qt::SolidLine;
    m_pen = QPen(ToQColor(pen.colour), std::max(1, pen.width), style, Qt::SquareCap, Qt::MiterJoin);
    m_painter.setPen(m_pen);
}

void QtSurface::SetBrush(Colour colour)
{
    m_painter.setBrush(ToQColor(colour));
}

void QtSurface::SetNullBrush()
{
    m_painter.setBrush(Qt::NoBrush);
}

void QtSurface::SelectFont(FontId font)
{
    static const double kPoints[] = {9.0, 32.0, 25.0, 16.0, 8.0, 6.5};
    m_painter.setFont(FontForPoints(kPoints[static_cast<int>(font)]));
}

void QtSurface::SetTextColour(Colour colour)
{
    m_textColour = ToQColor(colour);
}

void QtSurface::SetBackgroundColour(Colour colour)
{
    m_painter.setBackground(ToQColor(colour));
}

void QtSurface::SetBackgroundOpaque(bool opaque)
{
    m_painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

void QtSurface::UsePenForShapes()
{
    m_painter.setPen(m_pen);
}

void QtSurface::FillRect(const Rect& r, Colour colour)
{
    m_painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(colour));
}

void QtSurface::Line(Point from, Point to)
{
    UsePenForShapes();
    m_painter.drawLine(from.x, from.y, to.x, to.y);
}

void QtSurface::Polyline(const Point* points, int count)
{
    if (count < 2)
        return;
    UsePenForShapes();
    m_painter.drawPolyline(ToPolygon(points, count));
}

void QtSurface::Polygon(const Point* points, int count)
{
    if (count < 2)
        return;
    UsePenForShapes();
    m_painter.drawPolygon(ToPolygon(points, count));
}

void QtSurface::Ellipse(const Rect& bounds)
{
    UsePenForShapes();
    m_painter.drawEllipse(OutlineRect(bounds));
}

void QtSurface::Rectangle(const Rect& bounds)
{
    UsePenForShapes();
    m_painter.drawRect(OutlineRect(bounds));
}

void QtSurface::SetPixel(Point at, Colour colour)
{
    if (at.x < 0 || at.y < 0 || at.x >= m_image.width() || at.y >= m_image.height())
        return;
    // Written into the very pixels the raster painter draws in (it keeps no
    // copy of them), never through QImage::setPixel or scanLine: those would
    // detach the picture from the painter as soon as anyone held a shallow
    // copy. A map of full Traks sets thousands of pixels per redraw, and a
    // one-pixel fill through the painter costs a brush each.
    auto* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(m_image.constScanLine(at.y)));
    line[at.x] = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

void QtSurface::DrawText(const char* text, const Rect& r, unsigned format)
{
    if (text == nullptr)
        return;
    int flags = (format & kTextCenter) ? Qt::AlignHCenter : (format & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & kTextSingleLine)
        flags |= (format & kTextVCenter) ? Qt::AlignVCenter : (format & kTextBottom) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    if (format & kTextNoClip)
        flags |= Qt::TextDontClip;
    m_painter.setPen(m_textColour);
    m_painter.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), flags, QString::fromUtf8(text));
    m_painter.setPen(m_pen);
}

void QtSurface::DrawBitmap(int bitmapId, int x, int y)
{
    if (const QImage* bitmap = BitmapResource(bitmapId))
        m_painter.drawImage(x, y, *bitmap);
}

}  // namespace platform
