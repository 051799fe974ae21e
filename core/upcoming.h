#pragma once

#include "core/tasks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The lines that `--list` prints: one per pending reminder or task, tab-separated fields
//   <local minute, yyyy-MM-dd HH:mm> TAB <kind> TAB <title>
// where kind is "snoozed" for a pending snooze or one-off reminder, and "message", "run" or
// "shut down" for a task. A tab or line break inside a title is printed as a space, so every
// line keeps its three fields.
QString upcomingLine(const QDateTime &when, const QString &kind, const QString &title);

// The next run of each enabled task after `now`, by the rule of the reminder page's tool tip
// (nextOccurrences; a minute that the clocks skip and that does not run is passed over), the
// earliest first. A task that will not run again has no line. Its title is the task's name, or
// its message title when it has no name.
QStringList upcomingTaskLines(const TaskList &tasks, const QDateTime &now);
