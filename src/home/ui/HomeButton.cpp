#include "home/ui/HomeButton.h"

#include <QPainter>
#include <QPolygon>
#include <QPolygonF>

namespace {

constexpr int kEdge = 2;
// A raised edge: lit from the top left.
const QColor kEdgeLit(192, 192, 192);
const QColor kEdgeShaded(128, 128, 128);

}  // namespace

CHomeButton::CHomeButton(const QString& text, const QColor& colour, QWidget* parent)
    : QPushButton(text, parent), m_colour(colour)
{
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    setFont(bold);
}

void CHomeButton::SetColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void CHomeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), m_colour);
    // Each side a trapezoid, so the corners are cut on the diagonal.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kEdgeLit);
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w - kEdge, kEdge), QPoint(kEdge, kEdge)}));
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(kEdge, kEdge), QPoint(kEdge, h - kEdge), QPoint(0, h)}));
    p.setBrush(kEdgeShaded);
    p.drawPolygon(QPolygon({QPoint(w, 0), QPoint(w, h), QPoint(w - kEdge, h - kEdge), QPoint(w - kEdge, kEdge)}));
    p.drawPolygon(QPolygon({QPoint(0, h), QPoint(kEdge, h - kEdge), QPoint(w - kEdge, h - kEdge), QPoint(w, h)}));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(kEdge, kEdge, -kEdge, -kEdge), Qt::AlignCenter, text());
}

void CHomeBarButton::paintEvent(QPaintEvent*)
{
    // The bar's blue shows through; only the caption is drawn.
    QPainter p(this);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
    // The arrow under the caption's end says that a menu drops from it.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    const double right = width() - 2.0;
    p.drawPolygon(QPolygonF({QPointF(right - 9.0, 17.5), QPointF(right, 17.5), QPointF(right - 4.5, 22.0)}));
}
