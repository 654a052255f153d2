// Pictures put straight into a widget's window on an X server. An epoch
// changes a few small rectangles; sent this way they skip Qt's backing store
// (a clipped copy into it, a put into its server-side pixmap and a copy from
// there to the window), which at ten fixes a second cost more than the
// drawing itself.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class XcbWindowPut {
public:
    // Null unless the widget's window is on an X server at one device pixel
    // per logical pixel, in a 24-bit true-colour visual whose pixels are laid
    // out as those of a Format_RGB32 image; the caller then paints through Qt.
    // Creates the widget's window.
    static std::unique_ptr<XcbWindowPut> For(QWidget& widget);
    ~XcbWindowPut();
    XcbWindowPut(const XcbWindowPut&) = delete;
    XcbWindowPut& operator=(const XcbWindowPut&) = delete;

    // The part `source` of a Format_RGB32 image to the window at `at`;
    // the part must lie inside the image.
    void Put(const QImage& image, const QRect& source, const QPoint& at);
    void FillBlack(const QRect& rect);
    // What was put goes to the server now, not at the next turn of the loop.
    void Flush();

private:
    XcbWindowPut(void* connection, std::uint32_t window, std::uint32_t gc, std::uint32_t maxRequestBytes);

    void* m_connection;  // Qt's own connection, shared
    std::uint32_t m_window;
    std::uint32_t m_gc;
    std::uint32_t m_maxRequestBytes;
    // Rows narrower than the image are gathered here: made once, reused.
    std::vector<std::uint8_t> m_rows;
};

}  // namespace platform
