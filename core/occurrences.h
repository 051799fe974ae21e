#pragma once

#include "core/tasks.h"

#include <QDateTime>
#include <QList>

// One run of a task, as the scheduler's minute tick will make it.
struct Occurrence {
    // How the wall clock passes the minute the schedule names.
    enum class Clock {
        Normal,   // once
        Skipped,  // never: the clocks go forward over it
        Repeated, // twice: the clocks go back over it
    };

    QDate date; // the local wall-clock minute the schedule names
    QTime time;
    Clock clock = Clock::Normal;
    // When the tick runs it, in the time zone asked about; invalid when it never runs (a skipped
    // minute the tick does not catch up).
    QDateTime runsAt;
    // A repeated minute may run once or twice: which run this is, of how many.
    int run = 1;
    int runs = 1;

    friend bool operator==(const Occurrence &, const Occurrence &) = default;
};

// The task's next `count` occurrences after the minute that holds `from` (the tick has already
// looked at that minute), in the order the tick runs them, in from's time zone. The schedule is
// matched by the scheduler's own rule, and where a clock change is near, the scheduler's own
// minute tracker is run through it to see when, and whether, the minute is evaluated. Whether the
// task is enabled plays no part. The search ends when nothing matches within eight years of
// `from`, of the task's own date or of the last match (a schedule that matches at all matches
// again within that time: the 29th of February can skip a century year).
QList<Occurrence> nextOccurrences(const Task &task, const QDateTime &from, int count);

// The tool tip of a task's row: its next `count` occurrences from `now`, one a line, saying what
// happens to one that falls in a clock change ("Sun 29 Mar 2026 02:30 does not exist: runs at
// 03:00"), or that it will not occur again.
QString occurrencesText(const Task &task, const QDateTime &now, int count = 3);
