#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the program's own notice balloon goes (its top-left corner, in screen coordinates):
// - beside the tray icon when its place is known (`trayIcon` not empty): above it when the icon
//   is in the lower half of the screen, else below it, and lined up with the icon's right edge
//   when it is in the right half, else with its left edge;
// - else in the corner of the screen where the panel is, found by comparing the screen's full
//   `screen` area with its `available` area (the panel takes its edge out of it): bottom-right for
//   a bottom or right panel or none found, top-right for a top panel, bottom-left for a left one.
// Always inside `available`, `margin` pixels from its edges where the balloon fits.
QPoint noticeBalloonPosition(const QSize &balloon, const QRect &trayIcon, const QRect &screen,
                             const QRect &available, int margin);
