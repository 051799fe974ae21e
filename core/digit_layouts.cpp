#include "digit_layouts.h"

#include "core/tick_path.h"

#include <algorithm>

namespace {

void twoDigits(CellList &cells, int value)
{
    cells << value / 10 << value % 10;
}

// An empty row with room for the longest: a row is made at every tick, a hundred a second for
// the stopwatch, and growing it cell by cell would allocate again and again.
CellList emptyRow()
{
    constexpr qsizetype LongestCellList = 11;
    CellList cells;
    cells.reserve(LongestCellList);
    return cells;
}

// HH:MM:SS from a count of whole seconds, clamped to what two hour digits can show.
TICK_PATH void hoursMinutesSeconds(CellList &cells, qint64 seconds)
{
    constexpr qint64 largest = 99 * 3600 + 59 * 60 + 59;
    seconds = std::clamp<qint64>(seconds, 0, largest);
    twoDigits(cells, int(seconds / 3600));
    cells << CellColon;
    twoDigits(cells, int(seconds / 60 % 60));
    cells << CellColon;
    twoDigits(cells, int(seconds % 60));
}

} // namespace

CellList digitalTimeCells(const QTime &time, bool hour24, bool showDate, bool showSecond)
{
    CellList cells = emptyRow();
    if (showDate)
        cells << CellBlank;
    int hour = time.hour();
    if (!hour24) {
        cells << (hour < 12 ? CellAm : CellPm);
        if (hour > 12)
            hour -= 12;
    }
    twoDigits(cells, hour);
    cells << (!showSecond && time.second() % 2 == 1 ? CellBlank : CellColon);
    twoDigits(cells, time.minute());
    if (showSecond) {
        cells << CellColon;
        twoDigits(cells, time.second());
    }
    return cells;
}

TICK_PATH CellList stopwatchCells(qint64 hundredths, bool twoDecimals)
{
    constexpr qint64 largest = (99 * 3600 + 59 * 60 + 59) * qint64(100) + 99;
    const qint64 count = std::clamp<qint64>(hundredths, 0, largest);
    CellList cells = emptyRow();
    hoursMinutesSeconds(cells, count / 100);
    if (twoDecimals) {
        cells << CellColon;
        twoDigits(cells, int(count % 100));
    }
    return cells;
}

CellList countdownCells(qint64 seconds)
{
    CellList cells = emptyRow();
    hoursMinutesSeconds(cells, seconds);
    return cells;
}
