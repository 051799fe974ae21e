#pragma once

#include "core/scheduler.h"

class ITimeSource;

// The minute tick's work: reads the clock once, evaluates the minutes the rule gives, runs what
// is due, and reports what a sleep or a clock set forward made it pass over, and the shut-downs
// it did not run because it came late.
class ReminderScheduler
{
public:
    ReminderScheduler(ITimeSource &time, const SchedulerOutputs &outputs);

    void start();
    // One tick over `tasks`; returns the moment (ms since the epoch) for the next tick.
    qint64 tick(const TaskList &tasks);

private:
    // Logs the local minutes first..last and tells the user which of `tasks` came due in them.
    void reportMissed(const TaskList &tasks, const QDateTime &first, const QDateTime &last,
                      MissReason reason, const QDate &today);

    ITimeSource &m_time;
    SchedulerOutputs m_outputs;
    MinuteTracker m_minutes;
};
