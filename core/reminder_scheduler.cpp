#include "reminder_scheduler.h"

#include "core/codes.h"
#include "core/message_sink.h"
#include "core/missed_reminders.h"
#include "core/notices.h"
#include "core/snoozes.h"
#include "core/time_source.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScheduler, "chronelle.scheduler")

ReminderScheduler::ReminderScheduler(ITimeSource &time, const SchedulerOutputs &outputs)
    : m_time(time), m_outputs(outputs)
{
}

namespace {

QList<MissedReminder> missedSnoozes(const QList<Snooze> &snoozes)
{
    QList<MissedReminder> missed;
    for (const Snooze &s : snoozes)
        missed << MissedReminder{s.title.trimmed().isEmpty() ? QStringLiteral("Snoozed reminder")
                                                             : s.title.trimmed(),
                                 s.due};
    return missed;
}

} // namespace

void ReminderScheduler::start()
{
    const QDateTime now = m_time.now();
    m_minutes.start(now, m_time.bootTimeMs());
    if (!m_snoozes)
        return;
    // The program was not running when these came due: told, never shown late. Those the file
    // kept only because their removal could not be saved were shown when they came: they are
    // shown again, marked so, and never called missed.
    const QDateTime shownBy = m_snoozes->shownBy();
    QString error;
    QList<Snooze> passed = m_snoozes->takeBefore(now, &error);
    const auto firstNotShown =
        std::stable_partition(passed.begin(), passed.end(), [&shownBy](const Snooze &s) {
            return shownBy.isValid() && s.due <= shownBy;
        });
    const QList<Snooze> shownEarlier(passed.begin(), firstNotShown);
    passed.erase(passed.begin(), firstNotShown);
    for (const Snooze &s : shownEarlier)
        m_outputs.messages.showMessageWindow(
            QCoreApplication::translate("ReminderScheduler", "%1 (shown earlier)").arg(s.title),
            s.text, s.icon, s.sound, false, s.closeSecs);
    if (!passed.isEmpty()) {
        qCInfo(lcScheduler, "%d snoozed reminders came due while the program was not running",
               int(passed.size()));
        m_outputs.notices.showNotice(
            QStringLiteral("Missed reminders"),
            missedRemindersText(missedSnoozes(passed), MissReason::NotRunning, now.date()));
    }
    if (!error.isEmpty())
        tellSnoozesNotSaved(error);
}

void ReminderScheduler::tellSnoozesNotSaved(const QString &error)
{
    m_outputs.notices.showError(QStringLiteral("Not saved"), error);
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
                                     const QDateTime &last, MissReason reason, const QDate &today,
                                     const QList<MissedReminder> &alsoMissed)
{
    // The readings are local wall-clock fields (kept in UTC only to count minutes).
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const char *why = reason == MissReason::Asleep         ? "passed over, after a sleep"
                      : reason == MissReason::ClockForward ? "passed over, after a clock change"
                                                           : "caught up late, no shut-down";
    qCInfo(lcScheduler, "minutes %s to %s %s", qPrintable(first.toString(format)),
           qPrintable(last.toString(format)), why);
    QList<MissedReminder> missed = findMissedReminders(tasks, first, last);
    if (!alsoMissed.isEmpty()) {
        missed += alsoMissed;
        std::stable_sort(
            missed.begin(), missed.end(),
            [](const MissedReminder &a, const MissedReminder &b) { return a.at < b.at; });
    }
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
    QString snoozesError;
    // A save of the snoozes that failed is tried again each minute until it is done; its failure
    // was told once.
    if (m_snoozes && m_snoozes->hasUnsavedChanges() && !m_snoozes->retrySave(&snoozesError)) {
        qCInfo(lcScheduler).noquote()
            << "the snoozed reminders are still not saved:" << snoozesError;
        snoozesError.clear();
    }
    if (step.reason != MissReason::None) {
        // Snoozes passed over are reported with the tasks and dropped, never shown late.
        const QList<Snooze> passed =
            m_snoozes ? m_snoozes->dropDueBy(step.skippedLast, &snoozesError) : QList<Snooze>();
        reportMissed(tasks, step.skippedFirst, step.skippedLast, step.reason, today,
                     missedSnoozes(passed));
    }
    for (qsizetype i = 0; i < step.minutes.size(); ++i) {
        runDueTasks(tasks, step.minutes[i], m_outputs,
                    i < step.late ? MinuteTiming::Late : MinuteTiming::OnTime);
        if (!m_snoozes)
            continue;
        // Those due in this minute; and any older one left from the hour the clocks went back,
        // which the rule does not evaluate twice, comes with the first minute evaluated after.
        QString error;
        for (const Snooze &s : m_snoozes->takeDueBy(step.minutes[i], &error))
            m_outputs.messages.showMessageWindow(s.title, s.text, s.icon, s.sound, s.soundOn,
                                                 s.closeSecs);
        if (!error.isEmpty())
            snoozesError = error;
    }
    if (!snoozesError.isEmpty())
        tellSnoozesNotSaved(snoozesError);
    // A shut-down that came due in a minute caught up late was not run: say so.
    if (step.late > 0)
        reportMissed(shutDownTasks(tasks), step.minutes.first(), step.minutes[step.late - 1],
                     MissReason::Late, today);
    return nextMinuteStartMs(m_time.now());
}
