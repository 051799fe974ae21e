/*
 * Searches a span of past minutes for enabled tasks that came due in it, and words such a list as
 * one line. findMissedReminders() tests the tasks against each minute with isTaskDue() and records
 * a label and time for the first hit. missedRemindersText() puts the lead for the reason before
 * those entries. Nothing here runs a task.
 */
#include "missed_reminders.h"

#include <QLocale>

namespace {

constexpr int MaxNamed = 5;

QString taskLabel(const Task &task)
{
    // A blank task name falls back to the message title; when both are blank the label is empty
    // and only the time is shown.
    if (!task.TaskName.trimmed().isEmpty())
        return task.TaskName.trimmed();
    return task.MsgTitle.trimmed();
}

QString leadOf(MissReason reason)
{
    switch (reason) {
    case MissReason::Asleep: return QStringLiteral("Missed while the computer was asleep: ");
    case MissReason::ClockForward: return QStringLiteral("Missed when the clock was set forward: ");
    case MissReason::Late: return QStringLiteral("Missed because the reminder check came late: ");
    case MissReason::NotRunning: return QStringLiteral("Missed while Chronelle was not running: ");
    case MissReason::None: break;
    }
    return {};
}

} // namespace

QList<MissedReminder> findMissedReminders(const TaskList &tasks, const QDateTime &first,
                                          const QDateTime &last)
{
    QList<MissedReminder> missed;
    if (!first.isValid() || !last.isValid() || last < first)
        return missed;
    QDateTime from = first;
    // Both ends are searched, hence the minus one: a gap of 10080 minutes or more starts 10079
    // minutes before `last`, which makes 10080 minutes tested.
    if (from.secsTo(last) / 60 >= MissedSearchMinutes)
        from = last.addSecs(-(MissedSearchMinutes - 1) * 60);

    // Flags run parallel to `tasks` by index, so two tasks with the same name are still reported
    // separately.
    QList<bool> found(tasks.size(), false);
    // Minute by minute, so the list comes out in the order the reminders fell due. The
    // readings are local wall-clock fields kept in UTC, so adding a minute never skips one.
    for (QDateTime t = from; t <= last; t = t.addSecs(60)) {
        const QDate date = t.date();
        const QTime time = t.time();
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (found[i] || !tasks[i].Enabled || !isTaskDue(tasks[i], date, time))
                continue;
            found[i] = true;
            missed << MissedReminder{taskLabel(tasks[i]), t};
        }
    }
    return missed;
}

QString missedRemindersText(const QList<MissedReminder> &missed, MissReason reason,
                            const QDate &today)
{
    if (missed.isEmpty() || reason == MissReason::None)
        return {};
    const QLocale english(QLocale::English);
    QStringList names;
    for (qsizetype i = 0; i < missed.size() && i < MaxNamed; ++i) {
        const MissedReminder &m = missed[i];
        const QString when = m.at.date() == today
                                 ? m.at.toString(QStringLiteral("HH:mm"))
                                 : english.toString(m.at, QStringLiteral("d MMM HH:mm"));
        names << (m.name.isEmpty() ? when : m.name + QLatin1Char(' ') + when);
    }
    QString list = names.join(QStringLiteral(", "));
    // With seven missed, five are named and " and 2 more" follows.
    if (missed.size() > MaxNamed)
        list += QStringLiteral(" and %1 more").arg(missed.size() - MaxNamed);
    return leadOf(reason) + list;
}
