// Pictures put straight into a window must reach the X server exactly, in
// whatever pieces they have to go; elsewhere the window is left to Qt.
// The X server cases run where the tests run under one (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <random>
#include <thread>

#include "platform/qt/XcbWindowPut.h"
#include "support/QtApp.h"

using platform::XcbWindowPut;

namespace {

// A window that Qt never paints: what it shows is only what was put.
class Canvas : public QWidget {
public:
    Canvas()
    {
        setFixedSize(300, 320);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

bool OnXServer()
{
    testsupport::QtApp();
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool ShownWithin(QWidget& widget, std::chrono::milliseconds limit)
{
    widget.show();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (widget.windowHandle() != nullptr && widget.windowHandle()->isExposed())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

QImage Noise(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

QImage Held(QWidget& widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(XcbWindowPut, AWindowNotOnAnXServerIsLeftToQt)
{
    if (OnXServer())
        GTEST_SKIP() << "runs where the platform is not xcb";
    Canvas canvas;
    EXPECT_EQ(XcbWindowPut::For(canvas), nullptr);
}

TEST(XcbWindowPut, PartsArriveExactlyWhereverTheyLieAndHoweverLarge)
{
    if (!OnXServer())
        GTEST_SKIP() << "needs an X server";
    Canvas canvas;
    auto put = XcbWindowPut::For(canvas);
    ASSERT_NE(put, nullptr) << "a 24-bit true-colour window on an X server";
    ASSERT_TRUE(ShownWithin(canvas, std::chrono::seconds(5)));

    const QImage picture = Noise(240, 320, 7);
    struct Case {
        const char* what;
        QRect source;
        QPoint at;
    };
    // Rows as wide as the picture go from it in place; narrower ones are
    // gathered, 64 KB at a time (the 200 x 120 part needs two gatherings).
    const Case cases[] = {
        {"the whole picture", {0, 0, 240, 320}, {30, 0}},
        {"a small part", {17, 33, 9, 5}, {47, 33}},
        {"a part wider than one gathering holds", {20, 100, 200, 120}, {50, 100}},
        {"a single pixel at the far corner", {239, 319, 1, 1}, {269, 319}},
        {"a part reaching past the picture, cut to it", {230, 310, 40, 40}, {260, 310}},
    };
    for (const Case& c : cases) {
        // The window first black, then the part: nothing else may change.
        put->FillBlack(QRect(0, 0, 300, 320));
        put->Put(picture, c.source, c.at);
        put->Flush();
        const QImage held = Held(canvas);
        ASSERT_EQ(held.size(), QSize(300, 320)) << c.what;
        const QRect part = c.source & picture.rect();
        const QRect target = part.translated(c.at - c.source.topLeft());
        int wrong = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 300; ++x) {
                const QPoint p(x, y);
                const QRgb want = target.contains(p) ? picture.pixel(p - target.topLeft() + part.topLeft())
                                                     : 0xFF000000u;
                wrong += held.pixel(p) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
