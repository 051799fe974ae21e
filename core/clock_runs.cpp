#include "clock_runs.h"

#include <algorithm>

SecondSpan AlarmSeconds::advance(qint64 Now)
{
    if (!m_last) {
        m_last = Now;
        return {Now, Now};
    }
    const qint64 last = *m_last;
    if (Now == last)
        return {};
    if (Now < last && last - Now <= ClockBackHoldSeconds)
        return {}; // wait until the clock passes the last evaluated second again
    m_last = Now;
    if (Now > last && Now - last <= AlarmCatchUpSeconds)
        return {last + 1, Now};
    return {Now, Now};
}

int AlarmPeriod(int Minutes)
{
    return Minutes < 1 ? 1 : Minutes;
}

qint64 LocalSecond(const QDateTime &Time)
{
    return Time.date().toJulianDay() * 86400 + Time.time().msecsSinceStartOfDay() / 1000;
}

bool HourlyAlarmSecond(qint64 LocalSecond)
{
    return LocalSecond % 3600 == 0;
}

bool StopwatchAlarmSecond(qint64 ElapsedSecond, int PeriodMinutes)
{
    return ElapsedSecond >= 0 && ElapsedSecond % 60 == 0 &&
           (ElapsedSecond / 60 % 60) % AlarmPeriod(PeriodMinutes) == 0;
}

bool CountdownAlarmSecond(qint64 Remaining, bool ZeroOnly, int PeriodMinutes)
{
    if (ZeroOnly)
        return Remaining <= 0;
    return Remaining >= 0 && Remaining % 60 == 0 &&
           (Remaining / 60 % 60) % AlarmPeriod(PeriodMinutes) == 0;
}

bool HourlyChime::tick(const QDateTime &Now)
{
    const SecondSpan span = m_seconds.advance(LocalSecond(Now));
    for (qint64 s = span.First; s <= span.Last; ++s) {
        if (HourlyAlarmSecond(s))
            return true;
    }
    return false;
}

void Stopwatch::start(qint64 NowMs)
{
    if (m_state != State::Idle)
        return;
    StartMark = NowMs;
    // The moment of Start is no alarm: the first periodic alarm comes one period later.
    m_alarmSeconds.startAfter(0);
    m_state = State::Running;
}

void Stopwatch::pauseResume(qint64 NowMs)
{
    if (m_state == State::Running) {
        PauseMark = NowMs;
        m_state = State::Paused;
    } else if (m_state == State::Paused) {
        StartMark += NowMs - PauseMark;
        m_state = State::Running;
    }
}

void Stopwatch::reset()
{
    if (m_state != State::Paused)
        return;
    m_state = State::Idle;
}

void Stopwatch::doubleClick(qint64 NowMs)
{
    if (pauseResumeEnabled())
        pauseResume(NowMs);
    else
        start(NowMs);
}

qint64 Stopwatch::elapsedMs(qint64 NowMs) const
{
    switch (m_state) {
    case State::Running: return NowMs - StartMark;
    case State::Paused: return PauseMark - StartMark;
    default: return 0;
    }
}

Stopwatch::Tick Stopwatch::tick(qint64 NowMs, bool Alarm, int PeriodMinutes)
{
    const qint64 elapsed = std::max<qint64>(elapsedMs(NowMs), 0);
    Tick result{elapsed / 10, false};
    if (m_state != State::Running)
        return result;
    const SecondSpan span = m_alarmSeconds.advance(elapsed / 1000);
    for (qint64 s = span.First; Alarm && s <= span.Last && !result.Sound; ++s)
        result.Sound = StopwatchAlarmSecond(s, PeriodMinutes);
    return result;
}

void Countdown::start(qint64 NowMs)
{
    if (m_state != State::Ready)
        return;
    StartMark = NowMs;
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

void Countdown::doubleClick(qint64 NowMs)
{
    if (startEnabled())
        start(NowMs);
}

qint64 Countdown::elapsedMs(qint64 NowMs) const
{
    return m_state == State::Running ? std::max<qint64>(NowMs - StartMark, 0) : 0;
}

qint64 Countdown::remaining(qint64 NowMs) const
{
    switch (m_state) {
    case State::Running: return m_startSeconds - elapsedMs(NowMs) / 1000;
    case State::Finished: return m_lastRemaining;
    default: return m_startSeconds;
    }
}

Countdown::Tick Countdown::tick(qint64 NowMs, bool Alarm, bool ZeroOnly, int PeriodMinutes)
{
    Tick result{remaining(NowMs), false, false};
    if (m_state != State::Running)
        return result;
    const SecondSpan span = m_alarmSeconds.advance(m_startSeconds - result.Remaining);
    for (qint64 s = span.First; Alarm && s <= span.Last && !result.Sound; ++s) {
        // A second past zero is tested as zero: it is the end of the run.
        result.Sound = CountdownAlarmSecond(std::max<qint64>(m_startSeconds - s, 0), ZeroOnly,
                                            PeriodMinutes);
    }
    if (result.Remaining <= 0) {
        m_state = State::Finished;
        m_lastRemaining = result.Remaining;
        result.Finished = true;
    }
    return result;
}
