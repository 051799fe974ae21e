#pragma once

#include "core/scheduler.h"
#include "core/tasks.h"

#include <QDateTime>
#include <QList>

// A reminder that came due while the scheduler was not looking (the computer asleep, or the
// clock set forward over it), or a shut-down whose minute had passed when the tick caught it up:
// it was not run, and it is reported, never run late.
struct MissedReminder {
    QString name;
    QDateTime at; // its first missed occurrence, local wall-clock time
    friend bool operator==(const MissedReminder &, const MissedReminder &) = default;
};

// Only the most recent days of a long gap are searched: a week holds every weekly reminder, and
// a clock set years ahead must not stall the tick.
inline constexpr qint64 MissedSearchMinutes = 7 * 24 * 60;

// Every enabled task whose action came due in the local minutes first..last (inclusive), each
// once with its first missed occurrence, in the order of those occurrences.
QList<MissedReminder> findMissedReminders(const TaskList &tasks, const QDateTime &first,
                                          const QDateTime &last);

// One line for the tray: "Missed while the computer was asleep: Standup 09:00, Pills 10:00" (or
// "Missed when the clock was set forward: ...", "Missed because the reminder check came late:
// ..."), at most five names, then "and N more". An occurrence on another day than `today` carries
// its date.
QString missedRemindersText(const QList<MissedReminder> &missed, MissReason reason,
                            const QDate &today);
