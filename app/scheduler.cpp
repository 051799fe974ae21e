/*
 * Works out which tasks fall on a given minute and carries them out. MinuteTracker turns clock
 * readings into the local minutes still to be handled, RunDueTasks puts one such minute to TaskDue
 * for each enabled task, and MsToNextMinute gives the wait until the next reading. The minutes are
 * local wall-clock fields under a UTC label, so adding to them is unaffected by clock changes.
 */
#include "scheduler.h"

#include "common/message_sink.h"
#include "common/resource_names.h"
#include "common/system.h"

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

constexpr qint64 kMaxTickGapMs = 5 * 60 * 1000;
constexpr qint64 kMaxCatchUpMinutes = 180;
constexpr qint64 kMaxSetBackMinutes = 60;

} // namespace

// Case 3 takes the weekday from the task's date. In case 4 a task on day 31 skips the shorter
// months, and in case 5 one on 29 February waits for a leap year.
bool TaskDue(quint8 Frequency, quint16 Year, quint8 Month, quint8 Day, quint8 Hour, quint8 Minute,
             const QDateTime &Moment)
{
    const QDate date = Moment.date();
    const QTime time = Moment.time();
    const bool minute = time.minute() == Minute;
    const bool hourMinute = minute && time.hour() == Hour;
    switch (Frequency) {
    case 0:
        return hourMinute && date.year() == Year && date.month() == Month && date.day() == Day;
    case 1:
        return minute;
    case 2:
        return hourMinute;
    case 3: {
        const QDate taskDate(Year, Month, Day);
        return hourMinute && taskDate.isValid() && taskDate.dayOfWeek() == date.dayOfWeek();
    }
    case 4:
        return hourMinute && date.day() == Day;
    case 5:
        return hourMinute && date.month() == Month && date.day() == Day;
    default:
        return false;
    }
}

void MinuteTracker::start(const QDateTime &now, qint64 monotonicMs)
{
    // One minute back, so that the first reading still returns the starting minute itself.
    m_last = localMinute(now) - 1;
    m_lastTickMs = monotonicMs;
}

QList<QDateTime> MinuteTracker::minutesFor(const QDateTime &now, qint64 monotonicMs)
{
    const qint64 m = localMinute(now);
    const qint64 sincePrevious = monotonicMs - m_lastTickMs;
    m_lastTickMs = monotonicMs;
    if (!m_last) {
        m_last = m;
        return {fromLocalMinute(m)};
    }
    const qint64 last = *m_last;
    QList<QDateTime> minutes;
    if (m > last) {
        // After 10:00, a reading of 10:03 three minutes later gives 10:01, 10:02 and 10:03; after
        // a gap of over five minutes it gives 10:03 alone. A spring jump from 01:59 to 03:00 is
        // caught up too, so tasks in the skipped hour still run.
        const bool catchUp = sincePrevious <= kMaxTickGapMs && m - last <= kMaxCatchUpMinutes;
        for (qint64 i = catchUp ? last + 1 : m; i <= m; ++i)
            minutes << fromLocalMinute(i);
        m_last = m;
    } else if (m < last && last - m > kMaxSetBackMinutes) {
        // Set back by an hour or less, the clock yields nothing and m_last stays, so repeated
        // minutes do not run twice. Further back, counting restarts here.
        minutes << fromLocalMinute(m);
        m_last = m;
    }
    return minutes;
}

void RunDueTasks(const TTaskList &tasks, const QDateTime &T, const SchedulerOutputs &out)
{
    for (const TTask &task : tasks) {
        if (!task.Enabled)
            continue;
        const bool due =
            TaskDue(task.Frequency, task.Year, task.Month, task.Day, task.Hour, task.Minute, T);
        bool warn = false;
        if ((task.Action == 1 && task.RunMsgOn) || (task.Action == 2 && task.ShutMsgOn)) {
            const int lead = task.Action == 1 ? task.RunLeadMins : task.ShutLeadMins;
            // With a lead of 10, a 14:00 task warns at 13:50; the sum carries across midnight too.
            warn = TaskDue(task.Frequency, task.Year, task.Month, task.Day, task.Hour,
                           task.Minute, T.addSecs(qint64(lead) * 60));
        }
        if ((due && task.Action == 0) || warn)
            out.messages.ShowMessageWindow(task.MsgTitle, task.MsgText, task.MsgIcon,
                                           task.MsgSound, task.MsgSoundOn, task.MsgCloseSecs);
        QString name;
        if (due && task.Action == 1) {
            if (task.RunSoundOn)
                PlaySoundByIndex(out.sound, task.RunSound, true, name);
            OpenDocument(out.shell, out.data, 0, task.FileName);
        }
        if (due && task.Action == 2) {
            if (task.ShutSoundOn)
                PlaySoundByIndex(out.sound, task.ShutSound, true, name);
            ShutDownComputer(out.power);
        }
    }
}

// The result lies between 26 and 60025: at 59.990 seconds it is 60000 - 59990 + 25 = 35.
int MsToNextMinute(const QDateTime &now)
{
    const QTime t = now.time();
    const int intoMinute = t.second() * 1000 + t.msec();
    // A few milliseconds late on purpose, so the tick's own reading is in the new minute.
    return 60000 - intoMinute + 25;
}
