#include "reminder_scheduler.h"

#include "core/codes.h"
#include "core/missed_reminders.h"
#include "core/notices.h"
#include "core/time_source.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScheduler, "chronelle.scheduler")

ReminderScheduler::ReminderScheduler(ITimeSource &time, const SchedulerOutputs &outputs)
    : m_time(time), m_outputs(outputs)
{
}

void ReminderScheduler::start()
{
    m_minutes.start(m_time.now(), m_time.bootTimeMs());
}

namespace {

TaskList shutDownTasks(const TaskList &tasks)
{
    TaskList found;
    for (const Task &task : tasks) {
        if (actionOf(task.Action) == TaskAction::ShutDown)
            found << task;
    }
    return found;
}

} // namespace

void ReminderScheduler::reportMissed(const TaskList &tasks, const QDateTime &first,
                                     const QDateTime &last, MissReason reason, const QDate &today)
{
    // The readings are local wall-clock fields (kept in UTC only to count minutes).
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const char *why = reason == MissReason::Asleep         ? "passed over, after a sleep"
                      : reason == MissReason::ClockForward ? "passed over, after a clock change"
                                                           : "caught up late, no shut-down";
    qCInfo(lcScheduler, "minutes %s to %s %s", qPrintable(first.toString(format)),
           qPrintable(last.toString(format)), why);
    const QList<MissedReminder> missed = findMissedReminders(tasks, first, last);
    if (!missed.isEmpty())
        m_outputs.notices.showNotice(QStringLiteral("Missed reminders"),
                                     missedRemindersText(missed, reason, today));
}

qint64 ReminderScheduler::tick(const TaskList &tasks)
{
    // One reading of the clock per tick; a late tick also covers the minutes it missed.
    const QDateTime now = m_time.now();
    const MinuteStep step = m_minutes.step(now, m_time.bootTimeMs());
    const QDate today = step.minutes.isEmpty() ? QDate() : step.minutes.last().date();
    if (step.reason != MissReason::None)
        reportMissed(tasks, step.skippedFirst, step.skippedLast, step.reason, today);
    for (qsizetype i = 0; i < step.minutes.size(); ++i)
        runDueTasks(tasks, step.minutes[i], m_outputs,
                    i < step.late ? MinuteTiming::Late : MinuteTiming::OnTime);
    // A shut-down that came due in a minute caught up late was not run: say so.
    if (step.late > 0)
        reportMissed(shutDownTasks(tasks), step.minutes.first(), step.minutes[step.late - 1],
                     MissReason::Late, today);
    return nextMinuteStartMs(m_time.now());
}
