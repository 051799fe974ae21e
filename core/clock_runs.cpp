/*
 * Decides which seconds a tick has to test for alarms, and runs a stopwatch and a countdown on
 * millisecond readings passed in by the caller. Each tick reduces its time to a whole second, has
 * AlarmSeconds turn that into a span of untested seconds, and tests the span with one of the alarm
 * predicates. Elapsed time is the difference of two marks, not a count of ticks, so late ticks
 * lose no time. Starting a run also sets up its alarm seconds, which have to be ready before the
 * first tick.
 */
#include "clock_runs.h"

#include "core/tick_path.h"

#include <algorithm>

TICK_PATH SecondSpan AlarmSeconds::advance(qint64 now)
{
    if (!m_last) {
        m_last = now;
        return {now, now};
    }
    const qint64 last = *m_last;
    // Several ticks can fall in one second, so a repeated second gives the default empty span and
    // cannot sound again.
    if (now == last)
        return {};
    // m_last stays as it is here, so the hold ends only when the clock has moved past it.
    if (now < last && last - now <= ClockBackHoldSeconds)
        return {}; // wait until the clock passes the last evaluated second again
    m_last = now;
    // After second 100, a tick at 103 yields 101..103, but one at 161 is 61 seconds on and yields
    // 161 alone.
    if (now > last && now - last <= AlarmCatchUpSeconds)
        return {last + 1, now};
    return {now, now};
}

int alarmPeriod(int minutes)
{
    return minutes < 1 ? 1 : minutes;
}

qint64 localSecond(const QDateTime &time)
{
    return time.date().toJulianDay() * 86400 + time.time().msecsSinceStartOfDay() / 1000;
}

bool hourlyAlarmSecond(qint64 localSecond)
{
    // Each day adds 86400 seconds, a multiple of 3600, so the remainder depends on the time of day
    // alone.
    return localSecond % 3600 == 0;
}

bool stopwatchAlarmSecond(qint64 elapsedSecond, int periodMinutes)
{
    // Minutes wrap at the hour: a period of 25 matches at minutes 0, 25 and 50, then again at 60.
    return elapsedSecond >= 0 && elapsedSecond % 60 == 0 &&
           (elapsedSecond / 60 % 60) % alarmPeriod(periodMinutes) == 0;
}

bool countdownAlarmSecond(qint64 remaining, bool zeroOnly, int periodMinutes)
{
    if (zeroOnly)
        return remaining <= 0;
    return remaining >= 0 && remaining % 60 == 0 &&
           (remaining / 60 % 60) % alarmPeriod(periodMinutes) == 0;
}

bool HourlyChime::tick(const QDateTime &now)
{
    const SecondSpan span = m_seconds.advance(localSecond(now));
    for (qint64 s = span.first; s <= span.last; ++s) {
        // Leaving early drops nothing for later, since advance has already recorded the whole span
        // as evaluated.
        if (hourlyAlarmSecond(s))
            return true;
    }
    return false;
}

TICK_PATH void Stopwatch::start(qint64 nowMs)
{
    if (m_state != State::Idle)
        return;
    m_startMark = nowMs;
    // The moment of Start is no alarm: the first periodic alarm comes one period later.
    m_alarmSeconds.startAfter(0);
    m_state = State::Running;
}

TICK_PATH void Stopwatch::pauseResume(qint64 nowMs)
{
    if (m_state == State::Running) {
        m_pauseMark = nowMs;
        m_state = State::Paused;
    } else if (m_state == State::Paused) {
        // Started at 1000, paused at 5000 and resumed at 9000, the mark moves to 5000, so elapsed
        // time continues from 4000 ms.
        m_startMark += nowMs - m_pauseMark;
        m_state = State::Running;
    }
}

void Stopwatch::reset()
{
    if (m_state != State::Paused)
        return;
    m_state = State::Idle;
}

TICK_PATH void Stopwatch::doubleClick(qint64 nowMs)
{
    if (pauseResumeEnabled())
        pauseResume(nowMs);
    else
        start(nowMs);
}

TICK_PATH qint64 Stopwatch::elapsedMs(qint64 nowMs) const
{
    switch (m_state) {
    case State::Running: return nowMs - m_startMark;
    case State::Paused: return m_pauseMark - m_startMark;
    default: return 0;
    }
}

TICK_PATH Stopwatch::Tick Stopwatch::tick(qint64 nowMs, bool alarm, int periodMinutes)
{
    const qint64 elapsed = std::max<qint64>(elapsedMs(nowMs), 0);
    Tick result{elapsed / 10, false};
    if (m_state != State::Running)
        return result;
    // The span is taken even with the alarm off, so switching it on later does not replay seconds
    // already passed.
    const SecondSpan span = m_alarmSeconds.advance(elapsed / 1000);
    for (qint64 s = span.first; alarm && s <= span.last && !result.sound; ++s)
        result.sound = stopwatchAlarmSecond(s, periodMinutes);
    return result;
}

void Countdown::start(qint64 nowMs)
{
    if (m_state != State::Ready)
        return;
    m_startMark = nowMs;
    // The moment of Start is no alarm, except for a countdown that starts at zero: its only
    // second is the end of the run.
    if (m_startSeconds > 0)
        m_alarmSeconds.startAfter(0);
    else
        m_alarmSeconds.reset();
    m_state = State::Running;
}

void Countdown::reset()
{
    m_state = State::Ready;
}

void Countdown::doubleClick(qint64 nowMs)
{
    if (startEnabled())
        start(nowMs);
}

qint64 Countdown::elapsedMs(qint64 nowMs) const
{
    return m_state == State::Running ? std::max<qint64>(nowMs - m_startMark, 0) : 0;
}

qint64 Countdown::remaining(qint64 nowMs) const
{
    switch (m_state) {
    // Division drops the unfinished second: a start of 10 still reads 10 at 999 ms and turns to 9
    // at 1000 ms.
    case State::Running: return m_startSeconds - elapsedMs(nowMs) / 1000;
    case State::Finished: return m_lastRemaining;
    default: return m_startSeconds;
    }
}

Countdown::Tick Countdown::tick(qint64 nowMs, bool alarm, bool zeroOnly, int periodMinutes)
{
    Tick result{remaining(nowMs), false, false};
    if (m_state != State::Running)
        return result;
    const SecondSpan span = m_alarmSeconds.advance(m_startSeconds - result.remaining);
    for (qint64 s = span.first; alarm && s <= span.last && !result.sound; ++s) {
        // A second past zero is tested as zero: it is the end of the run.
        result.sound =
            countdownAlarmSecond(std::max<qint64>(m_startSeconds - s, 0), zeroOnly, periodMinutes);
    }
    if (result.remaining <= 0) {
        m_state = State::Finished;
        // Once the state is Finished, elapsedMs returns 0, so the last reading has to be kept here
        // for remaining().
        m_lastRemaining = result.remaining;
        result.finished = true;
    }
    return result;
}
