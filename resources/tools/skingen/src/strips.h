// The digit strips: fourteen 16 x 21 cells side by side (digits 0-9, colon, AM mark, PM mark,
// blank). Displays are composed by copying cells next to each other, so every cell shares one
// uniform background and nothing is drawn on a cell's outer columns.
#pragma once

#include "quantize.h"

#include <QImage>
#include <QStringList>

namespace strips {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 21;
constexpr int kCells = 14;
constexpr int kColon = 10, kAm = 11, kPm = 12, kBlank = 13;

// Strip names in the order of the clock's strip list.
QStringList names();

// The most colours the named strip may use: 16 for a 4-bit strip, 256 for 8-bit, 0 for 24-bit.
int colourLimit(const QString &name);

// Renders the named strip at the given scale (1 or 2), full colour.
QImage render(const QString &name, int scale);

// Checks the composition rules: blank cell uniform and equal to the background of every other
// cell's edges, all cells different. Returns an empty string when they hold, else the fault.
QString check(const QImage &strip, int scale);

// A display composed from cells, e.g. {11, 1, 2, 10, 3, 4, 10, 5, 6}, for looking at seams.
QImage compose(const QImage &strip, int scale, const QList<int> &cells);

} // namespace strips
