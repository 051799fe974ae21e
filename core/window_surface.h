#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

// A picture as a window surface takes it: 32-bit pixels 0xffRRGGBB in the machine's byte order
// (a QImage of Format_RGB32), `size` in device pixels, rows `bytesPerLine` bytes apart.
struct PixelRows {
    const uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    QSize size;
};

// A window's pixels on the screen, written directly: a rectangle of a picture goes to the same
// place in the window at once, with no paint pass of the toolkit in between. A window that keeps
// its own picture uses it for each change and for each exposure.
class IWindowSurface
{
public:
    virtual ~IWindowSurface() = default;
    // Shows `area` of `picture` (device pixels; the part inside the picture) at the same place
    // in the window.
    virtual void show(const PixelRows &picture, const QRect &area) = 0;
};
