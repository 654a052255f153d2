// Draws the program's bitmaps (button frames and icons, lamps, the home
// picture, the window icon) and writes them as PNGs named by resource number.
//
// Usage: make-bitmaps OUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

using Painter = std::function<void(QPainter&, int w, int h)>;

// Fills a w x h canvas with ground, lets paint draw on it and saves it under folder, so id 128
// gives 128.png. A failed save is reported on stderr and returned as false, which leaves the
// caller free to go on with the next picture.
bool Write(const QString& folder, int id, int w, int h, const QColor& ground, const Painter& paint)
{
    // RGB32 has no transparency, so ground stays visible wherever paint leaves pixels alone.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p, w, h);
    // Painting must be finished before the image is read for saving.
    p.end();
    const QString path = QStringLiteral("%1/%2.png").arg(folder).arg(id);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make-bitmaps: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void Frame(QPainter& p, int w, int h, bool pressed)
{
    // A bevelled key: light above-left and dark below-right, reversed when held.
    const QColor light(230, 230, 230);
    const QColor dark(70, 70, 70);
    // Write turned smoothing on; with it, one-pixel lines at whole coordinates would smear over
    // two pixel rows.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, w, h, pressed ? QColor(150, 150, 150) : QColor(192, 192, 192));
    // Three nested one-pixel rings make the bevel; at width 38 they span 0 to 37, 1 to 36 and 2 to
    // 35. The bottom and right edges are drawn last, so they take the corners shared with the left
    // and top edges.
    for (int i = 0; i < 3; ++i) {
        p.setPen(pressed ? dark : light);
        p.drawLine(i, i, w - 1 - i, i);
        p.drawLine(i, i, i, h - 1 - i);
        p.setPen(pressed ? light : dark);
        p.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
        p.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
    }
}

void Headlight(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(colour);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
    // at 90 and sweeping 180 gives the left half of the ellipse, with its flat side at x = 3 + 14
    // / 2 = 10.
    p.drawChord(QRectF(3, 7, 14, 16), 90 * 16, 180 * 16);
    p.drawLine(QPointF(10, 7), QPointF(10, 23));
    // The four beams start at y = 9, 13, 17 and 21, and each drops two pixels on its way right.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(14, 9 + i * 4), QPointF(27, 9 + i * 4 + 2));
}

// Both states share the body and panels; signal decides between green arcs below and a red cross
// over the whole icon.
void Satellite(QPainter& p, bool signal)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(60, 90, 200));
    p.drawRect(QRectF(2, 11, 8, 6));
    p.drawRect(QRectF(18, 11, 8, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(10, 9, 8, 10));
    if (signal) {
        p.setPen(QPen(QColor(0, 170, 0), 2));
        p.setBrush(Qt::NoBrush);
        // Sweeps from 200 to 340 degrees, passing the bottom at 270, so the arc opens upwards to
        // the body. Both arcs centre on x = 14, like the body.
        p.drawArc(QRectF(8, 18, 12, 10), 200 * 16, 140 * 16);
        p.drawArc(QRectF(4, 16, 20, 14), 210 * 16, 120 * 16);
    } else {
        p.setPen(QPen(QColor(220, 0, 0), 3));
        p.drawLine(QPointF(3, 3), QPointF(27, 27));
        p.drawLine(QPointF(27, 3), QPointF(3, 27));
    }
}

void Home(QPainter& p)
{
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 24, 24));
    p.drawLine(QPointF(10, 10), QPointF(20, 20));
    p.drawLine(QPointF(20, 10), QPointF(10, 20));
}

void Diskette(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(30, 60, 160));
    p.drawRect(QRectF(4, 4, 22, 22));
    // Painted over the body, so the order of these rectangles matters.
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(9, 4, 12, 8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 14, 10));
}

void HomePicture(QPainter& p, int w, int h)
{
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0.0, QColor(0, 0, 70));
    ground.setColorAt(1.0, QColor(110, 160, 255));
    p.fillRect(0, 0, w, h, ground);
    QFont title(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the text the same height whatever the screen resolution.
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 12, w, 34), Qt::AlignCenter, QStringLiteral("Dravona"));
    title.setPixelSize(15);
    title.setBold(false);
    // The painter holds its own copy of the font, so the changed size and weight need setting
    // again.
    p.setFont(title);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRect(0, 46, w, 20), Qt::AlignCenter, QStringLiteral("GPS Trip Computer"));
    // A road running to the horizon below the texts.
    QPainterPath road;
    // For w = 240 the road widens from 114..126 at y = 140 to 20..220 at the bottom edge.
    road.moveTo(w / 2 - 6, 140);
    road.lineTo(w / 2 + 6, 140);
    road.lineTo(w - 20, h);
    road.lineTo(20, h);
    road.closeSubpath();
    p.fillPath(road, QColor(40, 40, 60));
    p.setPen(QPen(QColor(255, 230, 120), 2, Qt::DashLine));
    p.drawLine(QPointF(w / 2.0, 142), QPointF(w / 2.0, h));
}

void Lamp(QPainter& p, const QColor& colour)
{
    // darker(180) divides the brightness by 1.8, so a green of 220 gets a rim of about 122.
    p.setPen(QPen(colour.darker(180), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 11, 11));
}

// The list windows' buttons, red on grey, 16 x 16 each: 0 add, 1 edit,
// 2 delete, 3 up, 4 down.
void ListStrip(QPainter& p, int, int)
{
    // Coordinates are absolute in the strip: image n starts at x = 16 * n, so the cross for image
    // 2 lies within 32..47.
    const QColor red(200, 0, 0);
    p.setPen(QPen(red, 3));
    p.drawLine(QPointF(8, 2), QPointF(8, 14));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    p.setPen(QPen(red, 2));
    p.setBrush(Qt::NoBrush);
    // Runs counter-clockwise from 30 to 270 degrees; the arrowhead below sits at the 30 degree
    // end.
    p.drawArc(QRectF(19, 3, 10, 10), 30 * 16, 240 * 16);
    p.setBrush(red);
    p.drawPolygon(QPolygonF({QPointF(27, 1), QPointF(31, 6), QPointF(25, 7)}));
    p.setPen(QPen(red, 3));
    p.drawLine(QPointF(35, 3), QPointF(45, 13));
    p.drawLine(QPointF(45, 3), QPointF(35, 13));
    // Without a pen the triangles keep their exact size.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(56, 3), QPointF(62, 13), QPointF(50, 13)}));
    p.drawPolygon(QPolygonF({QPointF(66, 3), QPointF(78, 3), QPointF(72, 13)}));
}

// The Trak window's buttons on grey, 16 x 16 each; 10 previous stop, 11 next
// stop, 14 add a waypoint (a red flag with a black plus).
void TrakStrip(QPainter& p, int, int)
{
    // Left edge of image n, so image 14 starts at 224. Images not drawn here keep the ground
    // colour.
    const auto image = [](int n) { return 16.0 * n; };
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const double a = image(10);
    p.fillRect(QRectF(a + 2, 3, 2, 10), Qt::black);
    p.drawPolygon(QPolygonF({QPointF(a + 9, 3), QPointF(a + 9, 13), QPointF(a + 4, 8)}));
    p.drawPolygon(QPolygonF({QPointF(a + 14, 3), QPointF(a + 14, 13), QPointF(a + 9, 8)}));
    const double b = image(11);
    p.drawPolygon(QPolygonF({QPointF(b + 2, 3), QPointF(b + 2, 13), QPointF(b + 7, 8)}));
    p.drawPolygon(QPolygonF({QPointF(b + 7, 3), QPointF(b + 7, 13), QPointF(b + 12, 8)}));
    p.fillRect(QRectF(b + 12, 3, 2, 10), Qt::black);
    const double c = image(14);
    p.fillRect(QRectF(c + 3, 1, 1.5, 14), Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawPolygon(QPolygonF({QPointF(c + 4.5, 1), QPointF(c + 14, 4.5), QPointF(c + 4.5, 8)}));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(c + 11, 9), QPointF(c + 11, 15));
    p.drawLine(QPointF(c + 8, 12), QPointF(c + 14, 12));
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-bitmaps OUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const QColor grey(192, 192, 192);
    const QColor black(0, 0, 0);
    bool ok = true;
    // &= still calls Write after an earlier failure, where && would skip it.
    ok &= Write(out, 128, 32, 32, QColor(0, 0, 90), [](QPainter& p, int, int) {
        p.setPen(QPen(QColor(0, 255, 255), 2));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(16, 16), QPointF(24, 9));
    });
    ok &= Write(out, 131, 30, 30, grey, [](QPainter& p, int, int) { Headlight(p, QColor(110, 110, 110)); });
    ok &= Write(out, 132, 30, 30, grey, [](QPainter& p, int, int) { Headlight(p, QColor(0, 200, 0)); });
    ok &= Write(out, 133, 30, 30, grey, [](QPainter& p, int, int) { Home(p); });
    ok &= Write(out, 134, 30, 30, grey, [](QPainter& p, int, int) { Satellite(p, true); });
    ok &= Write(out, 135, 30, 30, grey, [](QPainter& p, int, int) { Satellite(p, false); });
    ok &= Write(out, 141, 38, 38, grey, [](QPainter& p, int w, int h) { Frame(p, w, h, false); });
    ok &= Write(out, 142, 38, 38, grey, [](QPainter& p, int w, int h) { Frame(p, w, h, true); });
    ok &= Write(out, 151, 30, 30, grey, [](QPainter& p, int, int) { Diskette(p); });
    // The strips match Painter directly; 80 is five images of 16.
    ok &= Write(out, 156, 80, 16, grey, ListStrip);
    ok &= Write(out, 172, 240, 268, black, HomePicture);
    ok &= Write(out, 175, 240, 16, grey, TrakStrip);
    ok &= Write(out, 182, 13, 13, grey, [](QPainter& p, int, int) { Lamp(p, QColor(0, 220, 0)); });
    ok &= Write(out, 183, 13, 13, grey, [](QPainter& p, int, int) { Lamp(p, QColor(230, 0, 0)); });
    ok &= Write(out, 184, 13, 13, grey, [](QPainter& p, int, int) { Lamp(p, QColor(240, 220, 0)); });
    return ok ? 0 : 1;
}
