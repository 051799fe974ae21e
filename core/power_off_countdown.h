#pragma once

#include <QtGlobal>

// The minute between a shut-down task coming due and the power-off, counted on the boot-time
// clock: it does not drift with the timer that drives it, nor jump with the wall clock. The
// timer that drives it (Qt's, which stands still while the computer sleeps) ticks at least once
// a second; a gap of more than MaxTickGapMs between two ticks means the computer slept (or the
// program was stopped) with the countdown on the screen. The user cannot have seen those seconds
// pass, so the countdown is then interrupted and never runs out by itself, however much of it
// was left.
class PowerOffCountdown
{
public:
    enum class State { Counting, Due, Interrupted };

    static constexpr int Seconds = 60;
    // The longest gap between two ticks of a countdown that kept running.
    static constexpr qint64 MaxTickGapMs = 5000;

    explicit PowerOffCountdown(qint64 startBootMs)
        : m_startMs(startBootMs), m_lastTickMs(startBootMs)
    {
    }

    // A tick at `bootMs` on the boot-time clock: Due once the minute has run out, Interrupted after
    // a gap; either one is final.
    State tick(qint64 bootMs);
    State state() const { return m_state; }
    // The whole seconds left, rounded up: 60 at the start, 1 in the last second.
    int secondsLeft() const { return m_secondsLeft; }
    // Milliseconds from `bootMs` until the number of seconds left changes (1..1000).
    int msToNextSecond(qint64 bootMs) const;

private:
    qint64 m_startMs;
    qint64 m_lastTickMs;
    int m_secondsLeft = Seconds;
    State m_state = State::Counting;
};
