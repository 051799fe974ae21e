#include "x11_window_surface.h"

#include "core/tick_path.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int BytesPerPixel = 4;
// A PutImage request's fixed part.
constexpr qsizetype PutImageHeader = 24;
// Requests are kept below this even where the server takes more: a band this big is sent in
// well under a millisecond, and a larger request would hold the connection for longer.
constexpr qsizetype LargestRequest = 256 * 1024;

xcb_connection_t *x11Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// True when the server keeps pixels of `depth` as 32-bit words in the machine's byte order.
bool takes32BitPixels(xcb_connection_t *connection, quint8 depth)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool machineLittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != machineLittleEndian)
        return false;
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup);
    for (; format.rem; xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    }
    return false;
}

} // namespace

std::unique_ptr<X11WindowSurface> X11WindowSurface::create(WId window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window || xcb_connection_has_error(connection))
        return nullptr;
    // The window's depth: one round trip, once per window.
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_drawable_t(window)), nullptr);
    if (!geometry)
        return nullptr;
    const quint8 depth = geometry->depth;
    std::free(geometry);
    if ((depth != 24 && depth != 32) || !takes32BitPixels(connection, depth))
        return nullptr;
    // In 4-byte units, with BIG-REQUESTS when the server has it.
    const qsizetype maxRequest = std::min<qsizetype>(
        qsizetype(xcb_get_maximum_request_length(connection)) * 4, LargestRequest);
    if (maxRequest <= PutImageHeader + BytesPerPixel)
        return nullptr;
    return std::unique_ptr<X11WindowSurface>(
        new X11WindowSurface(connection, quint32(window), depth, maxRequest));
}

X11WindowSurface::X11WindowSurface(xcb_connection_t *connection, quint32 window, quint8 depth,
                                   qsizetype maxRequestBytes)
    : m_connection(connection), m_window(window), m_gc(xcb_generate_id(connection)), m_depth(depth),
      m_maxRequestBytes(maxRequestBytes)
{
    // PutImage makes no exposure events; the flag is off so that no request here ever does.
    const uint32_t noExposures = 0;
    xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11WindowSurface::~X11WindowSurface()
{
    xcb_free_gc(m_connection, m_gc);
}

TICK_PATH void X11WindowSurface::show(const PixelRows &picture, const QRect &area)
{
    const QRect rect = area & QRect(QPoint(0, 0), picture.size);
    if (rect.isEmpty() || !picture.bits)
        return;
    const qsizetype rowBytes = qsizetype(rect.width()) * BytesPerPixel;
    const int bandRows =
        int(std::max<qsizetype>(1, (m_maxRequestBytes - PutImageHeader) / rowBytes));
    // Rows that lie one after the other in the picture go as they are; others are packed.
    const bool packed = rowBytes == picture.bytesPerLine;
    for (int top = rect.top(); top <= rect.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, rect.bottom() + 1 - top);
        const uchar *first = picture.bits + qsizetype(top) * picture.bytesPerLine +
                             qsizetype(rect.left()) * BytesPerPixel;
        const uchar *data = first;
        if (!packed) {
            m_rows.resize(size_t(rowBytes) * size_t(rows));
            for (int row = 0; row < rows; ++row)
                std::memcpy(m_rows.data() + qsizetype(row) * rowBytes,
                            first + qsizetype(row) * picture.bytesPerLine, size_t(rowBytes));
            data = m_rows.data();
        }
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc,
                      uint16_t(rect.width()), uint16_t(rows), int16_t(rect.left()), int16_t(top), 0,
                      m_depth, uint32_t(rowBytes * rows), data);
    }
    xcb_flush(m_connection);
}
