#pragma once

#include <QDateTime>

#include <optional>

// The clock window's alarms and its stopwatch and countdown, on plain numbers: the wall-clock time
// for the hourly chime, milliseconds of the monotonic clock for the two runs (so midnight, clock
// changes and runs of a day or more need no special case).

// An inclusive span of seconds; empty when First > Last.
struct SecondSpan {
    qint64 first = 0;
    qint64 last = -1;
    bool isEmpty() const { return first > last; }
    friend bool operator==(const SecondSpan &, const SecondSpan &) = default;
};

// A gap of up to this many seconds since the last tick is caught up second by second.
inline constexpr qint64 AlarmCatchUpSeconds = 60;
// A clock set back by up to this many seconds evaluates nothing until it passes the last
// evaluated second again (clocks going back an hour sound nothing twice).
inline constexpr qint64 ClockBackHoldSeconds = 3600;

// Which seconds a tick evaluates for its alarms, so that every alarm second is tested once: the
// seconds since the last evaluated one up to the tick's own (a late tick catches up what it
// skipped); only the tick's own second on the first tick or after a long gap; none when that
// second was evaluated already or the clock went back a little.
class AlarmSeconds
{
public:
    SecondSpan advance(qint64 now);
    void reset() { m_last.reset(); }
    // Counts `second` as evaluated already: the next tick starts after it.
    void startAfter(qint64 second) { m_last = second; }

private:
    std::optional<qint64> m_last;
};

// A period of 0 minutes (only a damaged settings file holds one) counts as 1.
int alarmPeriod(int minutes);

// Local seconds counted linearly over dates (they jump when the clock or the offset does).
qint64 localSecond(const QDateTime &time);
// hh:00:00.
bool hourlyAlarmSecond(qint64 localSecond);
// The elapsed time's seconds part is 0 and its minutes within the hour are a multiple of the
// period.
bool stopwatchAlarmSecond(qint64 elapsedSecond, int periodMinutes);
// Zero only: the remaining time has reached zero. Otherwise a remaining time of whole minutes
// whose minutes within the hour are a multiple of the period (zero included).
bool countdownAlarmSecond(qint64 remaining, bool zeroOnly, int periodMinutes);

// The hourly chime: true once for each hour begun since the previous tick.
class HourlyChime
{
public:
    bool tick(const QDateTime &now);

private:
    AlarmSeconds m_seconds;
};

// The stopwatch: Idle -> Running (start) -> Paused (pause) -> Running (resume) ...; Paused ->
// Idle (reset). Marks are monotonic milliseconds; a pause moves the start mark on by its length.
class Stopwatch
{
public:
    enum class State { Idle, Running, Paused };
    struct Tick {
        qint64 hundredths = 0;
        bool sound = false;
    };

    State state() const { return m_state; }
    bool startEnabled() const { return m_state == State::Idle; }
    bool pauseResumeEnabled() const { return m_state != State::Idle; }
    bool resetEnabled() const { return m_state == State::Paused; }

    void start(qint64 nowMs);
    void pauseResume(qint64 nowMs);
    void reset();
    // Pause or resume when that command is enabled, else start.
    void doubleClick(qint64 nowMs);

    qint64 elapsedMs(qint64 nowMs) const;
    // A tick of the running stopwatch: the elapsed hundredths, and whether an alarm second passed
    // since the previous tick (the run's first second included).
    Tick tick(qint64 nowMs, bool alarm, int periodMinutes);

private:
    State m_state = State::Idle;
    qint64 m_startMark = 0;
    qint64 m_pauseMark = 0;
    AlarmSeconds m_alarmSeconds;
};

// The countdown: Ready -> Running (start) -> Finished (remaining time reached zero); Running or
// Finished -> Ready (reset).
class Countdown
{
public:
    enum class State { Ready, Running, Finished };
    struct Tick {
        qint64 remaining = 0; // whole seconds; negative when the tick landed past zero
        bool sound = false;
        bool finished = false;
    };

    explicit Countdown(qint64 startSeconds = 0) : m_startSeconds(startSeconds) {}

    State state() const { return m_state; }
    bool startEnabled() const { return m_state == State::Ready; }
    bool resetEnabled() const { return m_state != State::Ready; }
    qint64 startSeconds() const { return m_startSeconds; }

    void start(qint64 nowMs);
    void reset();
    // Start when that command is enabled, else nothing.
    void doubleClick(qint64 nowMs);

    qint64 elapsedMs(qint64 nowMs) const;
    qint64 remaining(qint64 nowMs) const;
    // A tick of the running countdown. The tick that first sees zero or less finishes the run;
    // its alarm (zero always matches) sounds even when the tick landed past zero.
    Tick tick(qint64 nowMs, bool alarm, bool zeroOnly, int periodMinutes);

private:
    State m_state = State::Ready;
    qint64 m_startSeconds;
    qint64 m_startMark = 0;
    qint64 m_lastRemaining = 0;
    AlarmSeconds m_alarmSeconds;
};
