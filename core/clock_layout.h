#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

struct Config;

// The clock window's size by mode and settings, where it goes on the screen, and when its next
// tick is due.

// Digital clock cells: 10, less 3 without seconds, less 1 in 24-hour mode, less 1 without date.
int digitalCellCount(bool hour24, bool showDate, bool showSecond);
// Stopwatch cells: HH:MM:SS:hh (11) or HH:MM:SS (8). The countdown always has 8.
int stopwatchCellCount(bool twoDecimals);
inline constexpr int CountdownCellCount = 8;

// The window size for ShowMode (analog face 130 x 130, or n cells of 16 x 21); empty for a mode
// that has no window.
QSize clockWindowSize(const Config &config);

// The stored top-left pulled onto the screen: a coordinate before the screen's start moves to it,
// a window running past the far edge is set flush with it.
QPoint placeClockWindow(QPoint stored, QSize size, const QRect &screen);

// How long to wait from `intoSecondMs` milliseconds into the current second until a tick lands
// just after the next second begins, so a display never skips or repeats a second.
inline constexpr int TickMarginMs = 3;
int nextTickDelayMs(qint64 intoSecondMs);
