#pragma once

#include "core/codes.h"
#include "core/config.h"
#include "core/tasks.h"

#include <QDateTime>
#include <QList>
#include <optional>

class IMessageSink;
class INotices;
class IPower;
class IShell;
class ISoundPlayer;
class ITimeSource;

// A schedule's matching rule, split into what it asks of a local minute's day, of its hour and of
// its minute of the hour: a minute is due exactly when all three match. The scheduler's tick and
// the search for a task's next occurrences ask this one rule, so they cannot disagree. A weekly
// schedule on a date that does not exist, and a frequency outside 0..5, match no day.
class ScheduleRule
{
public:
    ScheduleRule(Frequency frequency, quint16 year, quint8 month, quint8 day, quint8 hour,
                 quint8 minute);
    explicit ScheduleRule(const Task &task)
        : ScheduleRule(task.Frequency, task.Year, task.Month, task.Day, task.Hour, task.Minute)
    {
    }

    bool matchesDay(const QDate &date) const;
    bool matchesHour(int hour) const;
    bool matchesMinute(int minute) const { return minute == m_minute; }
    bool matches(const QDate &date, const QTime &time) const
    {
        return matchesDay(date) && matchesHour(time.hour()) && matchesMinute(time.minute());
    }

private:
    std::optional<Frequency> m_frequency;
    int m_year, m_month, m_day, m_hour, m_minute;
    int m_weekday = 0; // of a weekly schedule's date; 0 when that date does not exist
};

// Whether a schedule matches the minute that holds moment. Only moment's date, hour and minute
// count; they are taken as they stand (a local wall-clock reading), so a minute that the clock
// skips when it goes forward can still be evaluated. A weekly schedule on a date that does not
// exist, and a frequency outside 0..5, never match.
bool isTaskDue(Frequency frequency, quint16 year, quint8 month, quint8 day, quint8 hour,
               quint8 minute, const QDateTime &moment);
bool isTaskDue(const Task &task, const QDate &date, const QTime &time);

// Why a tick passed over minutes without evaluating them, or (Late) did not power off for a
// minute it caught up after that minute had passed, or (NotRunning) why a snoozed reminder came
// due while the program was not running.
enum class MissReason { None, Asleep, ClockForward, Late, NotRunning };

// What one scheduler tick evaluates, and what it passes over.
struct MinuteStep {
    QList<QDateTime> minutes; // to evaluate, oldest first, as local wall-clock readings
    // How many of `minutes`, from the first, are caught up after their real minute had passed (a
    // late tick, a stall): they run no shut-down. The others belong to the tick's own real
    // minute: its current minute, and the minutes the clocks skipped just before it when they
    // went forward for daylight saving.
    qsizetype late = 0;
    // minutes passed over without being evaluated (after a sleep or a clock set forward),
    // inclusive; only meaningful when `reason` is Asleep or ClockForward.
    QDateTime skippedFirst, skippedLast;
    MissReason reason = MissReason::None;
};

// Decides which local minutes a scheduler tick evaluates, so that no reminder is lost to a late
// tick or to the hour skipped when clocks go forward, none fires twice when clocks go back, and
// none runs because the clock was set forward over it:
// - the same minute as the last one evaluated: nothing;
// - later, with the previous tick at most 5 real minutes ago and UTC having moved no more than
//   a minute further than the boot-time clock: every minute since the last one (a late tick, a
//   stall, or daylight saving, which moves the local time but not UTC);
// - later otherwise (a sleep, or the clock set forward by hand or by time synchronisation): the
//   current minute alone, and the ones passed over are reported, so none runs late;
// - earlier by at most 60 minutes (clocks went back): nothing until the clock passes the last
//   minute evaluated again; earlier by more (a clock set far back): the current minute, and the
//   count goes on from it.
// Real time is measured on the boot-time clock, which keeps counting while the computer sleeps
// and never moves when the wall clock is set.
class MinuteTracker
{
public:
    // Starts counting: the first tick also evaluates the minute the program started in.
    void start(const QDateTime &now, qint64 bootTimeMs);
    MinuteStep step(const QDateTime &now, qint64 bootTimeMs);
    // The minutes to evaluate at a tick, oldest first.
    QList<QDateTime> minutesFor(const QDateTime &now, qint64 bootTimeMs)
    {
        return step(now, bootTimeMs).minutes;
    }

private:
    void remember(const QDateTime &now, qint64 bootTimeMs);

    std::optional<qint64> m_last; // last local minute evaluated, counted from the epoch
    // The previous tick: its boot-time reading, its UTC time and its offset from UTC.
    qint64 m_lastTickMs = 0;
    qint64 m_lastTickUtcMs = 0;
    int m_lastTickOffset = 0;
};

// The services a due task uses.
struct SchedulerOutputs {
    IMessageSink &messages;
    IShell &shell;
    IPower &power;
    ISoundPlayer &sound;
    const AppPaths &data;
    INotices &notices;
};

// Whether a tick evaluates a minute in time, or catches it up after its real minute has passed.
enum class MinuteTiming { OnTime, Late };

// Fires every enabled task of `tasks` due in the local `minute`, in list order: its message,
// its advance warning (shown before the action), its program or document, or the power-off. A
// minute caught up late shows its messages and runs its programs, but never powers off: a
// shut-down happens in its own minute or not at all.
void runDueTasks(const TaskList &tasks, const QDateTime &minute, const SchedulerOutputs &out,
                 MinuteTiming timing = MinuteTiming::OnTime);

// Milliseconds from `now` until just after the next minute begins.
int msToNextMinute(const QDateTime &now);
// The moment (milliseconds since the epoch) just after the minute following `now` begins.
qint64 nextMinuteStartMs(const QDateTime &now);
