#include "clock_layout.h"

#include "core/clock_face.h"
#include "core/config.h"
#include "core/digit_layouts.h"

#include <algorithm>
#include <limits>

int DigitalCellCount(bool Hour24, bool ShowDate, bool ShowSecond)
{
    return 10 - (ShowSecond ? 0 : 3) - (Hour24 ? 1 : 0) - (ShowDate ? 0 : 1);
}

int StopwatchCellCount(bool TwoDecimals)
{
    return TwoDecimals ? 11 : 8;
}

QSize ClockWindowSize(const TConfig &Config)
{
    auto cells = [](int n) { return QSize(n * CellWidth, CellHeight); };
    switch (Config.ShowMode) {
    case 0:
        if (Config.PointerStyle)
            return {FaceSize, FaceSize};
        return cells(DigitalCellCount(Config.Hour24, Config.ShowDate, Config.ShowSecond));
    case 1:
        return cells(StopwatchCellCount(Config.Stopwatch2dp));
    case 2:
        return cells(CountdownCellCount);
    default:
        return {};
    }
}

QPoint PlaceClockWindow(QPoint Stored, QSize Size, const QRect &Screen)
{
    // The stored values come from a file and may be anywhere in the int range, so the edges are
    // summed in 64 bits and the result is brought back into the int range.
    auto place = [](int stored, int extent, int start, int length) {
        const qint64 end = qint64(start) + length;
        qint64 pos = std::max<qint64>(stored, start);
        if (pos + extent > end)
            pos = end - extent;
        return int(std::clamp<qint64>(pos, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    return {place(Stored.x(), Size.width(), Screen.left(), Screen.width()),
            place(Stored.y(), Size.height(), Screen.top(), Screen.height())};
}

int NextTickDelayMs(qint64 IntoSecondMs)
{
    const qint64 into = ((IntoSecondMs % 1000) + 1000) % 1000;
    return int(1000 - into) + TickMarginMs;
}
