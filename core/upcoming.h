#pragma once

#include "core/snoozes.h"
#include "core/tasks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The lines that `--list` prints: one per pending reminder or task, tab-separated fields
//   <local minute, yyyy-MM-dd HH:mm> TAB <kind> TAB <title>
// where kind is "snoozed" for a message window put off, "reminder" for a one-off reminder set with
// --remind, and "message", "run" or "shut down" for a task. A tab or line break inside a title is
// printed as a space, so every line keeps its three fields.
QString upcomingLine(const QDateTime &when, const QString &kind, const QString &title);

// A line for each pending snooze and one-off reminder, in the order given (the book's: due order).
QStringList upcomingSnoozeLines(const QList<Snooze> &pending);

// The next run of each enabled task after `now`, by the rule of the reminder page's tool tip
// (nextOccurrences; a minute that the clocks skip and that does not run is passed over), the
// earliest first. A task that will not run again has no line. Its title is the task's name, or
// its message title when it has no name.
QStringList upcomingTaskLines(const TaskList &tasks, const QDateTime &now);

// What --list prints when no copy of the program runs: the pending reminders and the tasks as they
// are stored in the state folder `appPath` (nothing is changed there, not even a damaged file,
// which the program itself deals with when it starts). A file that cannot be read is named in
// `problems`, a line each; what reads of it is listed.
QStringList storedUpcomingLines(const QString &appPath, const QDateTime &now,
                                QStringList *problems);
