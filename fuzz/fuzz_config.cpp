// The settings file: any bytes load into the record, the record saves and reloads unchanged, and
// whatever it holds goes through what the clock window computes from it without a fault.

#include "fuzz_check.h"

#include "core/clock_layout.h"
#include "core/clock_runs.h"
#include "core/config.h"
#include "core/digit_layouts.h"
#include "core/resource_names.h"

#include <QByteArray>
#include <QRect>

#include <algorithm>
#include <cstdint>

namespace {

bool cellsInStrip(const CellList &cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](int cell) { return cell >= 0 && cell < StripCells; });
}

// The clock is pulled onto every kind of screen: the first one, one left of it, a far one.
void checkPlacement(const Config &config)
{
    const QSize size = clockWindowSize(config);
    // Modes past the countdown show no window.
    FUZZ_CHECK(size.isEmpty() == (quint8(config.ShowMode) > 2));
    if (size.isEmpty())
        return;
    const QRect screens[] = {
        {0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}, {2'000'000'000, 2'000'000'000, 3840, 2160}};
    for (const QRect &screen : screens) {
        const QPoint at = placeClockWindow({config.ClockLeft, config.ClockTop}, size, screen);
        FUZZ_CHECK(at.x() >= screen.left() &&
                   qint64(at.x()) + size.width() <= qint64(screen.left()) + screen.width());
        FUZZ_CHECK(at.y() >= screen.top() &&
                   qint64(at.y()) + size.height() <= qint64(screen.top()) + screen.height());
    }
}

void checkDisplays(const Config &config)
{
    FUZZ_CHECK(cellsInStrip(
        digitalTimeCells(QTime(13, 7, 9), config.Hour24, config.ShowDate, config.ShowSecond)));
    FUZZ_CHECK(cellsInStrip(stopwatchCells(0, config.Stopwatch2dp)));
    FUZZ_CHECK(cellsInStrip(countdownCells(config.CountdownStart)));
    for (const quint8 sound : {config.HourSound, config.StopwatchSound, config.CountdownSound})
        FUZZ_CHECK(ResourceTables::soundPath(sound).isEmpty() == (sound >= 24));
    FUZZ_CHECK(ResourceTables::pointerSkinPath(config.PointerSkin).isEmpty() ==
               (config.PointerSkin >= 8));
    for (const quint8 skin : {config.DigitalSkin, config.StopwatchSkin, config.CountdownSkin})
        FUZZ_CHECK(ResourceTables::digitalSkinPath(skin).isEmpty() == (skin >= 4));
}

// A run of each timer over a day, ticked the way the window ticks them, with the stored alarms.
void checkRuns(const Config &config)
{
    FUZZ_CHECK(alarmPeriod(config.StopwatchAlarmMins) >= 1);
    FUZZ_CHECK(alarmPeriod(config.CountdownAlarmMins) >= 1);
    Stopwatch stopwatch;
    stopwatch.start(1000);
    Countdown countdown(config.CountdownStart);
    countdown.start(1000);
    for (const qint64 ms : {1000LL, 1990LL, 61'000LL, 3'601'000LL, 86'401'000LL}) {
        const Stopwatch::Tick watch =
            stopwatch.tick(ms, config.StopwatchAlarm, config.StopwatchAlarmMins);
        FUZZ_CHECK(cellsInStrip(stopwatchCells(watch.hundredths, config.Stopwatch2dp)));
        const Countdown::Tick count = countdown.tick(
            ms, config.CountdownAlarm, config.CountdownZeroOnly, config.CountdownAlarmMins);
        FUZZ_CHECK(cellsInStrip(countdownCells(count.remaining)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Config config;
    configFromBytes(bytes, config);

    // The record holds the file's first 68 bytes; a short file leaves the defaults after them.
    const QByteArray saved = configToBytes(config);
    FUZZ_CHECK(saved.size() == qsizetype(sizeof(Config)));
    FUZZ_CHECK(saved.startsWith(bytes.left(saved.size())));
    FUZZ_CHECK(saved.mid(bytes.size()).count('\0') == saved.mid(bytes.size()).size());
    Config reloaded;
    configFromBytes(saved, reloaded);
    FUZZ_CHECK(reloaded == config);
    FUZZ_CHECK(configToBytes(reloaded) == saved);

    checkPlacement(config);
    checkDisplays(config);
    checkRuns(config);
    return 0;
}
