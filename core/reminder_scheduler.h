#pragma once

#include "core/missed_reminders.h"
#include "core/scheduler.h"

class ITimeSource;
class SnoozeBook;

// The minute tick's work: reads the clock once, evaluates the minutes the rule gives, runs what
// is due, and reports what a sleep or a clock set forward made it pass over, and the shut-downs
// it did not run because it came late.
// Snoozed reminders follow the same minutes: each evaluated minute shows the snoozes due in it
// (after that minute's tasks), a snooze whose minute was passed over is reported with the tasks
// and dropped, never shown late, and so is one that came due before the program started.
class ReminderScheduler
{
public:
    ReminderScheduler(ITimeSource &time, const SchedulerOutputs &outputs);

    // The snoozed reminders the ticks look after (none when not given); kept by the caller.
    void setSnoozes(SnoozeBook *snoozes) { m_snoozes = snoozes; }
    // Starts counting minutes; snoozes due before the current minute are reported as missed.
    void start();
    // One tick over `tasks`; returns the moment (ms since the epoch) for the next tick.
    qint64 tick(const TaskList &tasks);

private:
    // Logs the local minutes first..last and tells the user which of `tasks` came due in them,
    // and the snoozes `alsoMissed`.
    void reportMissed(const TaskList &tasks, const QDateTime &first, const QDateTime &last,
                      MissReason reason, const QDate &today,
                      const QList<MissedReminder> &alsoMissed = {});
    // Tells that a change to the snoozes could not be saved.
    void tellSnoozesNotSaved(const QString &error);

    ITimeSource &m_time;
    SchedulerOutputs m_outputs;
    MinuteTracker m_minutes;
    SnoozeBook *m_snoozes = nullptr;
};
