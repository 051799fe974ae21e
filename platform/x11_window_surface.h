#pragma once

#include "core/window_surface.h"

#include <QtGui/qwindowdefs.h>

#include <memory>
#include <vector>

struct xcb_connection_t;

// A window's surface on X11: each rectangle is one PutImage request (split in bands only past
// the server's request size) on the toolkit's own connection, then the connection is flushed.
// No reply is awaited and nothing waits on the server. Made for 24- and 32-bit windows on a
// server that takes 32-bit pixels in the machine's byte order, which is what a TrueColor X
// server on a little-endian machine does; elsewhere `create` finds none.
class X11WindowSurface final : public IWindowSurface
{
public:
    // The surface of the native window `window`; nullptr when the program does not run on X11
    // or the window's pixels are not laid out as PixelRows holds them.
    static std::unique_ptr<X11WindowSurface> create(WId window);
    ~X11WindowSurface() override;

    void show(const PixelRows &picture, const QRect &area) override;

private:
    X11WindowSurface(xcb_connection_t *connection, quint32 window, quint8 depth,
                     qsizetype maxRequestBytes);

    xcb_connection_t *m_connection;
    quint32 m_window;
    quint32 m_gc;
    quint8 m_depth;
    qsizetype m_maxRequestBytes;
    std::vector<uchar> m_rows; // a rectangle's rows, packed, when the picture's rows are wider
};
