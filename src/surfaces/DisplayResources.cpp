/*
 * Owns the three drawing surfaces and joins them into one panel picture. SetLayout gives them a
 * common scale and keeps the boxes that Compose later uses as positions and sizes.
 */
#include "surfaces/DisplayResources.h"

#include <QPainter>

CDisplayResources::CDisplayResources()
    : m_upperSurface(240, 180), m_bandSurface(240, 40), m_lowerSurface(240, 100)
{
    platform::LoadBitmapResources();
}

void CDisplayResources::SetLayout(const PanelLayout& layout)
{
    m_layout = layout;
    m_upperSurface.SetScale(layout.scale);
    m_bandSurface.SetScale(layout.scale);
    m_lowerSurface.SetScale(layout.scale);
}

const platform::QtSurface& CDisplayResources::Area(int area) const
{
    return area == 0 ? m_upperSurface : area == 1 ? m_bandSurface : m_lowerSurface;
}

QImage CDisplayResources::Compose() const
{
    QImage picture(m_layout.width, m_layout.height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    for (int i = 0; i < kPanelAreas; ++i) {
        const PanelBox& box = m_layout.areas[i];
        // Copies from the surface's top-left corner without scaling, so a smaller box crops the
        // area.
        p.drawImage(QPoint(box.x, box.y), Area(i).Image(), QRect(0, 0, box.width, box.height));
    }
    return picture;
}
