#include "surfaces/DisplayResources.h"

#include <QPainter>

CDisplayResources::CDisplayResources()
    : m_upperSurface(240, 180), m_bandSurface(240, 40), m_lowerSurface(240, 100)
{
    platform::LoadBitmapResources();
}

QImage CDisplayResources::Compose() const
{
    QImage picture(240, 320, QImage::Format_RGB32);
    QPainter p(&picture);
    p.drawImage(0, 0, m_upperSurface.Image());
    p.drawImage(0, 180, m_bandSurface.Image());
    p.drawImage(0, 220, m_lowerSurface.Image());
    return picture;
}
