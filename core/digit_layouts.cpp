#include "digit_layouts.h"

#include <algorithm>

namespace {

void twoDigits(CellList &cells, int value)
{
    cells << value / 10 << value % 10;
}

// HH:MM:SS from a count of whole seconds, clamped to what two hour digits can show.
void hoursMinutesSeconds(CellList &cells, qint64 seconds)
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

CellList DigitalTimeCells(const QTime &Time, bool Hour24, bool ShowDate, bool ShowSecond)
{
    CellList cells;
    if (ShowDate)
        cells << CellBlank;
    int hour = Time.hour();
    if (!Hour24) {
        cells << (hour < 12 ? CellAm : CellPm);
        if (hour > 12)
            hour -= 12;
    }
    twoDigits(cells, hour);
    cells << (!ShowSecond && Time.second() % 2 == 1 ? CellBlank : CellColon);
    twoDigits(cells, Time.minute());
    if (ShowSecond) {
        cells << CellColon;
        twoDigits(cells, Time.second());
    }
    return cells;
}

CellList StopwatchCells(qint64 Hundredths, bool TwoDecimals)
{
    constexpr qint64 largest = (99 * 3600 + 59 * 60 + 59) * qint64(100) + 99;
    const qint64 count = std::clamp<qint64>(Hundredths, 0, largest);
    CellList cells;
    hoursMinutesSeconds(cells, count / 100);
    if (TwoDecimals) {
        cells << CellColon;
        twoDigits(cells, int(count % 100));
    }
    return cells;
}

CellList CountdownCells(qint64 Seconds)
{
    CellList cells;
    hoursMinutesSeconds(cells, Seconds);
    return cells;
}
