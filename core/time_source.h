#pragma once

#include <QDateTime>

// Wall-clock time and a clock for durations, injectable so tests control time.
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    // Local wall-clock time: what the clock shows and what reminders are due at.
    virtual QDateTime now() const = 0;
    // The same moment for showing it: date() and time() are now()'s, made in a way that may be
    // cheaper (the clock asks at every tick) and that keeps the offset of the moment, so that
    // adding to it does not follow the zone across a change of offset.
    virtual QDateTime clockTime() const { return now(); }
    // Milliseconds on a clock that never jumps with the wall clock and keeps counting while the
    // computer sleeps: for the stopwatch, the countdown and the gap between scheduler ticks.
    // Called from any thread (a display that follows the stopwatch by itself reads it on its own).
    virtual qint64 bootTimeMs() const = 0;
};
