#include "scheduler.h"

#include "core/codes.h"

#include "core/message_sink.h"
#include "core/notices.h"
#include "core/resource_names.h"
#include "core/system.h"

namespace {

// A local wall-clock reading as a count of minutes, the same for every time zone: the fields
// are read as if they were UTC, so every local minute has its own number, including the minutes
// that repeat or are skipped when the clocks change.
qint64 localMinute(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::UTC)
               .toSecsSinceEpoch() /
           60;
}

QDateTime fromLocalMinute(qint64 minute)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(minute * 60, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::UTC);
}

// Whether the clock of now's time zone ever shows the local minute `minute` with one of the two
// offsets from UTC seen at the ticks either side of it. A minute the clocks skip when they go
// forward shows with neither.
bool isShown(const QDateTime &now, qint64 minute, int offsetBefore, int offsetAfter)
{
    QDateTime probe = now;
    for (const int offset : {offsetBefore, offsetAfter}) {
        probe.setMSecsSinceEpoch((minute * 60 - offset) * 1000);
        if (probe.offsetFromUtc() == offset)
            return true;
    }
    return false;
}

constexpr qint64 kMaxTickGapMs = 5 * 60 * 1000;
// How much further than real time the wall clock may move between two ticks and still count as
// running normally: a small correction of the clock is not a clock set forward.
constexpr qint64 kClockSetToleranceMs = 60 * 1000;
constexpr qint64 kMaxSetBackMinutes = 60;

} // namespace

ScheduleRule::ScheduleRule(Frequency frequency, quint16 year, quint8 month, quint8 day, quint8 hour,
                           quint8 minute)
    : m_frequency(frequencyOf(frequency)), m_year(year), m_month(month), m_day(day), m_hour(hour),
      m_minute(minute)
{
    if (m_frequency == Frequency::Weekly) {
        const QDate date(year, month, day);
        m_weekday = date.isValid() ? date.dayOfWeek() : 0;
    }
}

bool ScheduleRule::matchesDay(const QDate &date) const
{
    if (!m_frequency)
        return false;
    switch (*m_frequency) {
    case Frequency::Once:
        return date.year() == m_year && date.month() == m_month && date.day() == m_day;
    case Frequency::Hourly:
    case Frequency::Daily: return true;
    case Frequency::Weekly: return m_weekday != 0 && date.dayOfWeek() == m_weekday;
    case Frequency::Monthly: return date.day() == m_day;
    case Frequency::Yearly: return date.month() == m_month && date.day() == m_day;
    }
    return false;
}

bool ScheduleRule::matchesHour(int hour) const
{
    return m_frequency && (m_frequency == Frequency::Hourly || hour == m_hour);
}

bool isTaskDue(Frequency frequency, quint16 year, quint8 month, quint8 day, quint8 hour,
               quint8 minute, const QDateTime &moment)
{
    return ScheduleRule(frequency, year, month, day, hour, minute)
        .matches(moment.date(), moment.time());
}

bool isTaskDue(const Task &task, const QDate &date, const QTime &time)
{
    return ScheduleRule(task).matches(date, time);
}

void MinuteTracker::remember(const QDateTime &now, qint64 bootTimeMs)
{
    m_lastTickMs = bootTimeMs;
    m_lastTickUtcMs = now.toMSecsSinceEpoch();
    m_lastTickOffset = now.offsetFromUtc();
}

void MinuteTracker::start(const QDateTime &now, qint64 bootTimeMs)
{
    m_last = localMinute(now) - 1;
    remember(now, bootTimeMs);
}

MinuteStep MinuteTracker::step(const QDateTime &now, qint64 bootTimeMs)
{
    const qint64 m = localMinute(now);
    const qint64 realMs = bootTimeMs - m_lastTickMs;
    const qint64 utcMs = now.toMSecsSinceEpoch() - m_lastTickUtcMs;
    const int offsetBefore = m_lastTickOffset;
    const int offsetNow = now.offsetFromUtc();
    remember(now, bootTimeMs);
    MinuteStep result;
    if (!m_last) {
        m_last = m;
        result.minutes << fromLocalMinute(m);
        return result;
    }
    const qint64 last = *m_last;
    if (m > last) {
        const bool awake = realMs <= kMaxTickGapMs;
        // The wall clock moved further than real time: it was set forward, and what it passed
        // over never came in real time.
        const bool setForward = utcMs - realMs > kClockSetToleranceMs;
        if (awake && !setForward) {
            for (qint64 i = last + 1; i <= m; ++i)
                result.minutes << fromLocalMinute(i);
            // The minutes before the current one came in real time earlier and are late, except
            // those the clocks skipped right before it: their real minute is this one.
            qint64 lastLate = m - 1;
            if (offsetNow != offsetBefore) {
                while (lastLate > last && !isShown(now, lastLate, offsetBefore, offsetNow))
                    --lastLate;
            }
            result.late = lastLate - last;
        } else {
            result.minutes << fromLocalMinute(m);
            if (m - last > 1) {
                result.skippedFirst = fromLocalMinute(last + 1);
                result.skippedLast = fromLocalMinute(m - 1);
                result.reason = awake ? MissReason::ClockForward : MissReason::Asleep;
            }
        }
        m_last = m;
    } else if (m < last && last - m > kMaxSetBackMinutes) {
        result.minutes << fromLocalMinute(m);
        m_last = m;
    }
    return result;
}

void runDueTasks(const TaskList &tasks, const QDateTime &minute, const SchedulerOutputs &out,
                 MinuteTiming timing)
{
    for (const Task &task : tasks) {
        if (!task.Enabled)
            continue;
        const bool due = isTaskDue(task.Frequency, task.Year, task.Month, task.Day, task.Hour,
                                   task.Minute, minute);
        bool warn = false;
        const std::optional<TaskAction> action = actionOf(task.Action);
        const bool runs = action == TaskAction::Run;
        const bool shutsDown = action == TaskAction::ShutDown;
        if ((runs && task.RunMsgOn) || (shutsDown && task.ShutMsgOn)) {
            const int lead = runs ? task.RunLeadMins : task.ShutLeadMins;
            warn = isTaskDue(task.Frequency, task.Year, task.Month, task.Day, task.Hour,
                             task.Minute, minute.addSecs(qint64(lead) * 60));
        }
        if ((due && action == TaskAction::Message) || warn)
            out.messages.showMessageWindow(task.MsgTitle, task.MsgText, task.MsgIcon, task.MsgSound,
                                           task.MsgSoundOn, task.MsgCloseSecs);
        if (due && runs) {
            if (task.RunSoundOn)
                playSound(out.sound, task.RunSound);
            QString error;
            if (!openDocument(out.shell, out.data, DocumentKind::Program, task.FileName, &error))
                out.notices.showNotice(QStringLiteral("Reminder"), error);
        }
        if (due && shutsDown && timing == MinuteTiming::OnTime) {
            if (task.ShutSoundOn)
                playSound(out.sound, task.ShutSound);
            shutDownComputer(out.power, task.TaskName);
        }
    }
}

qint64 nextMinuteStartMs(const QDateTime &now)
{
    return now.toMSecsSinceEpoch() + msToNextMinute(now);
}

int msToNextMinute(const QDateTime &now)
{
    const QTime t = now.time();
    const int intoMinute = t.second() * 1000 + t.msec();
    // A few milliseconds late on purpose, so the tick's own reading is in the new minute.
    return 60000 - intoMinute + 25;
}
