/*
 * Stateless arithmetic for the clock window: its size from the mode and options, a stored position
 * fitted to a screen, and the delay to the next second.
 */
#include "clock_layout.h"

#include "clock_face.h"
#include "common/config.h"
#include "digit_layouts.h"

int DigitalCellCount(bool Hour24, bool ShowDate, bool ShowSecond)
{
    // With 24 hours, no date and no seconds: 10 - 3 - 1 - 1 = 5 cells.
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
    int left = qMax(Stored.x(), Screen.left());
    int top = qMax(Stored.y(), Screen.top());
    // Runs after the left clamp, so a window too wide overhangs on the left: 2000 wide on a screen
    // 1920 wide from 0 gives -80.
    if (left + Size.width() > Screen.left() + Screen.width())
        left = Screen.left() + Screen.width() - Size.width();
    if (top + Size.height() > Screen.top() + Screen.height())
        top = Screen.top() + Screen.height() - Size.height();
    return {left, top};
}

int NextTickDelayMs(qint64 IntoSecondMs)
{
    // The second modulo lifts negative input into 0..999: -1 becomes 999, a 1 ms wait plus the
    // margin.
    const qint64 into = ((IntoSecondMs % 1000) + 1000) % 1000;
    return int(1000 - into) + TickMarginMs;
}
