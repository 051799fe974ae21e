#pragma once

#include <QDateTime>

#include <time.h>

// Wall-clock time and a clock for durations, injectable so tests control time.
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    // Local wall-clock time: what the clock shows and what reminders are due at.
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never jumps with the wall clock and keeps counting while the
    // computer sleeps: for the stopwatch, the countdown and the gap between scheduler ticks.
    virtual qint64 bootTimeMs() const = 0;
};

class SystemTimeSource : public ITimeSource
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 bootTimeMs() const override
    {
        // CLOCK_BOOTTIME, not CLOCK_MONOTONIC (QElapsedTimer's): the latter stops during
        // suspend, so a countdown would lose the time asleep.
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};
