#pragma once

#include <QList>
#include <QTime>

// The digit-strip displays as sequences of strip cells, left to right. A strip holds 14 cells of
// 16 x 21 pixels: the digits 0 to 9, then the colon, the AM mark, the PM mark and a blank cell.

inline constexpr int CellWidth = 16;
inline constexpr int CellHeight = 21;
inline constexpr int StripCells = 14;
enum StripCell : int { CellColon = 10, CellAm = 11, CellPm = 12, CellBlank = 13 };

using CellList = QList<int>;

// The digital clock: [blank date cell] [AM/PM] HH : MM [: SS]. With seconds hidden the colon is
// blank on odd seconds, so it blinks. In 12-hour mode hour 0 stays 00 and 12 stays 12; 13 to 23
// show as 01 to 11.
CellList digitalTimeCells(const QTime &time, bool hour24, bool showDate, bool showSecond);

// The stopwatch: HH:MM:SS, and :hh with hundredths. The hours are not wrapped at a day; the
// display stops at 99:59:59(:99), and a negative count shows as zero.
CellList stopwatchCells(qint64 hundredths, bool twoDecimals);

// The countdown: HH:MM:SS, hours not wrapped at a day, stopping at 99:59:59; a negative
// remaining time (a last tick that landed past zero) shows as 00:00:00.
CellList countdownCells(qint64 seconds);
