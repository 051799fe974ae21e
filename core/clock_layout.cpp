/*
 * Turns the settings into a clock window size, fits a stored position to the screen and times the
 * next tick, all in pure functions without shared state.
 */
#include "clock_layout.h"

#include "core/codes.h"

#include "core/clock_face.h"
#include "core/config.h"
#include "core/digit_layouts.h"
#include "core/tick_path.h"

#include <algorithm>
#include <limits>

int digitalCellCount(bool hour24, bool showDate, bool showSecond)
{
    // With the date, without seconds and in 24-hour mode this gives 10 - 3 - 1 = 6 cells.
    return 10 - (showSecond ? 0 : 3) - (hour24 ? 1 : 0) - (showDate ? 0 : 1);
}

int stopwatchCellCount(bool twoDecimals)
{
    return twoDecimals ? 11 : 8;
}

QSize clockWindowSize(const Config &config)
{
    auto cells = [](int n) { return QSize(n * CellWidth, CellHeight); };
    switch (showModeOf(config.ShowMode)) {
    case ShowMode::Clock:
        if (config.PointerStyle)
            return {FaceSize, FaceSize};
        return cells(digitalCellCount(config.Hour24, config.ShowDate, config.ShowSecond));
    case ShowMode::Stopwatch: return cells(stopwatchCellCount(config.Stopwatch2dp));
    case ShowMode::Countdown: return cells(CountdownCellCount);
    case ShowMode::None: break;
    }
    return {};
}

QPoint placeClockWindow(QPoint stored, QSize size, const QRect &screen)
{
    // The stored values come from a file and may be anywhere in the int range, so the edges are
    // summed in 64 bits and the result is brought back into the int range.
    auto place = [](int edge, int extent, int start, int length) {
        const qint64 end = qint64(start) + length;
        // The near edge is applied first, so the far edge wins: a window larger than the screen
        // ends flush with the far edge and starts before the near one. With start 0, length 1920
        // and extent 160, a stored 1900 becomes 1760.
        qint64 pos = std::max<qint64>(edge, start);
        if (pos + extent > end)
            pos = end - extent;
        return int(std::clamp<qint64>(pos, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    return {place(stored.x(), size.width(), screen.left(), screen.width()),
            place(stored.y(), size.height(), screen.top(), screen.height())};
}

TICK_PATH int nextTickDelayMs(qint64 intoSecondMs)
{
    // The second modulo brings a negative remainder into 0..999: -1 becomes 999 and waits 4 ms,
    // while 0 waits 1003 ms.
    const qint64 into = ((intoSecondMs % 1000) + 1000) % 1000;
    return int(1000 - into) + TickMarginMs;
}
