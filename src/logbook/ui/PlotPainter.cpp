/*
 * Paints a finished plot picture into an image of the same size: background first, then the lines,
 * then the texts, so that labels lie on top. Coordinates are used as pixels just as the picture
 * gives them.
 */
#include "logbook/ui/PlotPainter.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

QColor ToQColor(std::uint32_t rgb)
{
    return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}

}  // namespace

QImage PaintPlot(const logbook::PlotPicture& pic)
{
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    image.fill(ToQColor(pic.background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const logbook::PlotLine& line : pic.lines) {
        // xy holds x and y in turn, so fewer than four numbers make no segment.
        if (line.xy.size() < 4)
            continue;
        QPainterPath shape(QPointF(line.xy[0], line.xy[1]));
        for (std::size_t i = 2; i + 1 < line.xy.size(); i += 2)
            shape.lineTo(line.xy[i], line.xy[i + 1]);
        painter.strokePath(shape, QPen(ToQColor(line.rgb), line.width));
    }
    painter.setPen(ToQColor(0x303030));
    for (const logbook::PlotText& t : pic.texts) {
        QFont font(QStringLiteral("Liberation Sans"));
        // Qt refuses a pixel size of zero or less, so a tiny size is held at 1.
        font.setPixelSize(std::max(1, static_cast<int>(t.size)));
        painter.setFont(font);
        const QString text = QString::fromUtf8(t.text.c_str());
        const double width = painter.fontMetrics().horizontalAdvance(text);
        // drawText starts at the left end of the baseline, so a middle anchor moves a 40 pixel
        // text by -20.
        const double shift = t.anchor == logbook::PlotText::Anchor::Start    ? 0.0
                             : t.anchor == logbook::PlotText::Anchor::Middle ? -width / 2
                                                                             : -width;
        painter.save();
        // The origin moves to the anchor before the turn, so shift then runs along the text,
        // upright or not.
        painter.translate(t.x, t.y);
        if (t.upright)
            painter.rotate(-90);
        painter.drawText(QPointF(shift, 0), text);
        painter.restore();
    }
    return image;
}
