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
    ScheduleRule(quint8 frequency, quint16 year, quint8 month, quint8 day, quint8 hour,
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
bool isTaskDue(quint8 frequency, quint16 year, quint8 month, quint8 day, quint8 hour, quint8 minute,
               const QDateTime &moment);
bool isTaskDue(const Task &task, const QDate &date, const QTime &time);

// Why a tick passed over minutes without evaluating them.
enum class MissReason { None, Asleep, ClockForward };

// What one scheduler tick evaluates, and what it passes over.
struct MinuteStep {
    QList<QDateTime> minutes; // to evaluate, oldest first, as local wall-clock readings
    // minutes passed over without being evaluated (after a sleep or a clock set far forward),
    // inclusive; only meaningful when `reason` is not None.
    QDateTime skippedFirst, skippedLast;
    MissReason reason = MissReason::None;
};

// Decides which local minutes a scheduler tick evaluates, so that no reminder is lost to a late
// tick or to the hour skipped when clocks go forward, and none fires twice when clocks go back:
// - the same minute as the last one evaluated: nothing;
// - later: every minute since the last one, when the previous tick was at most 5 real minutes
//   ago and at most 180 minutes were missed; otherwise (sleep, a clock set far forward) the
//   current minute alone, so missed occurrences are not fired late;
// - earlier by at most 60 minutes (clocks went back): nothing until the clock passes the last
//   minute evaluated again; earlier by more (a clock set far back): the current minute, and the
//   count goes on from it.
// Real time is measured on the boot-time clock, which keeps counting while the computer sleeps:
// a sleep is a long gap, not a late tick.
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
    std::optional<qint64> m_last; // last local minute evaluated, counted from the epoch
    qint64 m_lastTickMs = 0;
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

// Fires every enabled task of `tasks` due in the local minute `T`, in list order: its message,
// its advance warning (shown before the action), its program or document, or the power-off.
void runDueTasks(const TaskList &tasks, const QDateTime &T, const SchedulerOutputs &out);

// Milliseconds from `now` until just after the next minute begins.
int msToNextMinute(const QDateTime &now);
// The moment (milliseconds since the epoch) just after the minute following `now` begins.
qint64 nextMinuteStartMs(const QDateTime &now);
