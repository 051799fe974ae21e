#include "reminder_scheduler.h"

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

qint64 ReminderScheduler::tick(const TaskList &tasks)
{
    // One reading of the clock per tick; a late tick also covers the minutes it missed.
    const QDateTime now = m_time.now();
    const MinuteStep step = m_minutes.step(now, m_time.bootTimeMs());
    if (step.reason != MissReason::None) {
        // The readings are local wall-clock fields (kept in UTC only to count minutes).
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        qCInfo(lcScheduler, "passed over the minutes %s to %s %s",
               qPrintable(step.skippedFirst.toString(format)),
               qPrintable(step.skippedLast.toString(format)),
               step.reason == MissReason::Asleep ? "after a sleep" : "after a clock change");
        const QList<MissedReminder> missed =
            findMissedReminders(tasks, step.skippedFirst, step.skippedLast);
        if (!missed.isEmpty())
            m_outputs.notices.showNotice(
                QStringLiteral("Missed reminders"),
                missedRemindersText(missed, step.reason, step.minutes.value(0).date()));
    }
    for (const QDateTime &minute : step.minutes)
        runDueTasks(tasks, minute, m_outputs);
    return nextMinuteStartMs(m_time.now());
}
