/*
 * Sends parts of a Format_RGB32 image to a window as plain X put requests over Qt's own
 * connection. For does the checking once and hands out an object only when the window's pixels are
 * stored just as the image's are, so Put can copy rows without converting them. Put clips the part
 * and splits it into requests of whole rows within the server's size limit. Requests may wait in
 * xcb's buffer until Flush, the destructor or other traffic on the connection sends them.
 */
#include "platform/qt/XcbWindowPut.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace platform {

namespace {

// Starting size of the gather buffer. A part 800 pixels wide takes 3200 bytes a row, so 20 rows
// are gathered for each request.
constexpr std::size_t kGatherBytes = 64 * 1024;
constexpr std::uint32_t kPutImageHeaderBytes = 24;

// The header keeps the connection as void* and so needs no xcb header; this is the cast back.
xcb_connection_t* Connection(void* connection)
{
    return static_cast<xcb_connection_t*>(connection);
}

// The window's depth and visual, as the server reports them: Qt may have
// picked another visual than the screen's own.
bool WindowIsRgb32(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // A Format_RGB32 pixel is a 32-bit word in the host's byte order. Its bytes can go out
    // unchanged only if the server reads words in the same order, and just the little-endian
    // pairing is accepted.
    if (setup == nullptr || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        std::endian::native != std::endian::little)
        return false;
    bool format = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        // Depth 24 alone does not fix the storage, as a server may use three bytes for such a
        // pixel. Four-byte pixels also make each row a multiple of 32 bits, so rows need no
        // padding.
        if (it.data->depth == 24)
            format = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    if (!format)
        return false;

    // Each reply call waits for the server and gives null if the request failed. The replies
    // belong to the caller, so the two needed fields are copied out before both are freed.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool depth24 = geometry != nullptr && geometry->depth == 24;
    const xcb_visualid_t visual = attributes != nullptr ? attributes->visual : 0;
    std::free(geometry);
    std::free(attributes);
    if (!depth24 || visual == 0)
        return false;

    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem > 0; xcb_depth_next(&depth)) {
            if (depth.data->depth != 24)
                continue;
            for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem > 0; xcb_visualtype_next(&v)) {
                // A visual's id identifies it on the server, so the first match decides and the
                // search ends.
                if (v.data->visual_id != visual)
                    continue;
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000u &&
                       v.data->green_mask == 0xff00u && v.data->blue_mask == 0xffu;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<XcbWindowPut> XcbWindowPut::For(QWidget& widget)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || widget.devicePixelRatioF() != 1.0)
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr || xcb_connection_has_error(c) != 0)
        return nullptr;
    const auto window = static_cast<xcb_window_t>(widget.winId());
    if (window == 0 || !WindowIsRgb32(c, window))
        return nullptr;
    // Counted in four-byte units; BIG-REQUESTS, when there, raises it.
    const std::uint64_t maxBytes = std::uint64_t{xcb_get_maximum_request_length(c)} * 4u;
    // At least one pixel must fit after the header. This also keeps the subtraction in Put from
    // wrapping below zero.
    if (maxBytes <= kPutImageHeaderBytes + 4u)
        return nullptr;

    const xcb_gcontext_t gc = xcb_generate_id(c);
    // Black is pixel 0 in a 24-bit true-colour visual; no exposure events for puts.
    const std::uint32_t values[] = {0u, 0u};
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    // With BIG-REQUESTS the limit in bytes can exceed 32 bits; the clamp to 1 GiB keeps the cast
    // from cutting it short.
    const auto clamped = static_cast<std::uint32_t>(std::min<std::uint64_t>(maxBytes, 1u << 30));
    return std::unique_ptr<XcbWindowPut>(new XcbWindowPut(c, window, gc, clamped));
}

XcbWindowPut::XcbWindowPut(void* connection, std::uint32_t window, std::uint32_t gc, std::uint32_t maxRequestBytes)
    : m_connection(connection), m_window(window), m_gc(gc), m_maxRequestBytes(maxRequestBytes), m_rows(kGatherBytes)
{
}

XcbWindowPut::~XcbWindowPut()
{
    // The connection stays open after this object, so the server would keep the graphics context
    // if it were not freed here. The connection must still be alive at this point.
    xcb_free_gc(Connection(m_connection), m_gc);
    xcb_flush(Connection(m_connection));
}

void XcbWindowPut::Put(const QImage& image, const QRect& source, const QPoint& at)
{
    // Clipping may move the corner, and the target moves with it: a source starting at x = -10 and
    // put at 50 is clipped to start at 0 and lands at 60.
    const QRect part = source & image.rect();
    if (part.isEmpty() || image.format() != QImage::Format_RGB32)
        return;
    xcb_connection_t* c = Connection(m_connection);
    const auto rowBytes = static_cast<std::uint32_t>(part.width()) * 4u;
    // Whole rows per request: with a limit of 262140 bytes and 800 pixels across, (262140 - 24) /
    // 3200 gives 81. Zero means that not even one row fits, and nothing is put.
    const std::uint32_t requestRows = (m_maxRequestBytes - kPutImageHeaderBytes) / rowBytes;
    if (requestRows == 0)
        return;
    // Rows as wide as the image lie one after the other in it already.
    const bool inPlace = static_cast<std::uint32_t>(image.bytesPerLine()) == rowBytes;
    // When rows are gathered the buffer holds at least one, so gatherRows is at least 1 and the
    // loop below advances on each turn.
    if (!inPlace && m_rows.size() < rowBytes)
        m_rows.resize(rowBytes);
    const std::uint32_t gatherRows = static_cast<std::uint32_t>(m_rows.size()) / rowBytes;
    const auto left = static_cast<std::size_t>(part.left()) * 4u;

    // QRect::bottom() is the last row itself, not the one after it, hence the <= here and the + 1
    // in the row count.
    for (int y = part.top(); y <= part.bottom();) {
        std::uint32_t rows = std::min<std::uint32_t>(static_cast<std::uint32_t>(part.bottom() - y + 1), requestRows);
        const std::uint8_t* data = nullptr;
        if (inPlace) {
            // Here the part spans the full width of the image, so left is 0 and needs no adding.
            data = image.constScanLine(y);
        } else {
            rows = std::min(rows, gatherRows);
            for (std::uint32_t i = 0; i < rows; ++i)
                std::memcpy(m_rows.data() + i * rowBytes, image.constScanLine(y + static_cast<int>(i)) + left, rowBytes);
            data = m_rows.data();
        }
        // xcb has copied or written the rows when it returns, so the gather
        // buffer is free again for the next ones.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, static_cast<std::uint16_t>(part.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x() + part.left() - source.left()),
                      static_cast<std::int16_t>(at.y() + y - source.top()), 0, 24, rows * rowBytes, data);
        y += static_cast<int>(rows);
    }
}

void XcbWindowPut::FillBlack(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // The context's foreground was set to pixel 0 when it was made, so the fill needs no colour of
    // its own.
    const xcb_rectangle_t r{static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
    xcb_poly_fill_rectangle(Connection(m_connection), m_window, m_gc, 1, &r);
}

void XcbWindowPut::Flush()
{
    xcb_flush(Connection(m_connection));
}

}  // namespace platform
