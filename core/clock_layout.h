#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

struct TConfig;

// The clock window's size by mode and settings, where it goes on the screen, and when its next
// tick is due.

// Digital clock cells: 10, less 3 without seconds, less 1 in 24-hour mode, less 1 without date.
int DigitalCellCount(bool Hour24, bool ShowDate, bool ShowSecond);
// Stopwatch cells: HH:MM:SS:hh (11) or HH:MM:SS (8). The countdown always has 8.
int StopwatchCellCount(bool TwoDecimals);
inline constexpr int CountdownCellCount = 8;

// The window size for ShowMode (analog face 130 x 130, or n cells of 16 x 21); empty for a mode
// that has no window.
QSize ClockWindowSize(const TConfig &Config);

// The stored top-left pulled onto the screen: a coordinate before the screen's start moves to it,
// a window running past the far edge is set flush with it.
QPoint PlaceClockWindow(QPoint Stored, QSize Size, const QRect &Screen);

// How long to wait from `IntoSecondMs` milliseconds into the current second until a tick lands
// just after the next second begins, so a display never skips or repeats a second.
inline constexpr int TickMarginMs = 3;
int NextTickDelayMs(qint64 IntoSecondMs);
