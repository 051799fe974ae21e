// The schedule rule and the minute tracker.
//
// isTaskDue over any task fields: a task set for a moment is due at it, whatever its frequency,
// and a repeating task is due again one period later. The due tasks of any list run without a
// fault.
//
// MinuteTracker over a run of real clock readings (valid dates and times in a real time zone,
// daylight-saving changes included): ticks a few seconds to hours apart, sleeps of up to a month
// and clock changes of up to two days either way. At each tick the minutes evaluated follow one
// another, end at the tick's own minute, and none is evaluated twice unless the clock went back
// more than 60 minutes; while awake no minute is lost to a late tick, a minute that a clock set
// forward or a sleep passed over is reported, and only the minutes the clocks skipped right
// before the tick's own may run a shut-down with it.

#include "fuzz_check.h"
#include "fuzz_zones.h"

#include "core/message_sink.h"
#include "core/notices.h"
#include "core/scheduler.h"
#include "fakes/core_fakes.h"

#include <QTimeZone>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

class CountingMessages : public IMessageSink
{
public:
    void showMessageWindow(const QString &, const QString &, quint8, quint8, bool, qint32) override
    {
        ++shown;
    }
    int shown = 0;
};

class CountingNotices : public INotices
{
public:
    void showNotice(const QString &, const QString &) override { ++shown; }
    int shown = 0;
};

// A local wall-clock reading's minute, numbered like the tracker numbers them.
qint64 minuteOf(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::UTC)
               .toSecsSinceEpoch() /
           60;
}

QDate someDate(FuzzedDataProvider &in)
{
    // 1900-01-01 .. 2199-12-31
    return QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(2415021, 2524593));
}

void checkTaskDue(FuzzedDataProvider &in)
{
    Task task;
    task.Frequency = Frequency(in.ConsumeIntegral<quint8>());
    task.Year = in.ConsumeIntegral<quint16>();
    task.Month = in.ConsumeIntegral<quint8>();
    task.Day = in.ConsumeIntegral<quint8>();
    task.Hour = in.ConsumeIntegral<quint8>();
    task.Minute = in.ConsumeIntegral<quint8>();
    const QDate date = someDate(in);
    const QTime time(in.ConsumeIntegralInRange(0, 23), in.ConsumeIntegralInRange(0, 59),
                     in.ConsumeIntegralInRange(0, 59));
    const bool due = isTaskDue(task, date, time);
    FUZZ_CHECK(due == isTaskDue(task.Frequency, task.Year, task.Month, task.Day, task.Hour,
                                task.Minute, QDateTime(date, time)));
    FUZZ_CHECK(!due || frequencyOf(task.Frequency));
    FUZZ_CHECK(!due || time.minute() == task.Minute);

    // Repeats: the same minute an hour, a day or a week on.
    const QDateTime moment(date, time, Qt::UTC);
    const auto dueAt = [&](const QDateTime &t) { return isTaskDue(task, t.date(), t.time()); };
    if (task.Frequency == Frequency::Hourly)
        FUZZ_CHECK(dueAt(moment.addSecs(3600)) == due);
    if (task.Frequency == Frequency::Daily)
        FUZZ_CHECK(dueAt(moment.addDays(1)) == due);
    if (task.Frequency == Frequency::Weekly)
        FUZZ_CHECK(dueAt(moment.addDays(7)) == due);

    // A task set for this moment is due at it.
    Task set = task;
    set.Frequency = Frequency(quint8(set.Frequency) % 6);
    set.Year = quint16(date.year());
    set.Month = quint8(date.month());
    set.Day = quint8(date.day());
    set.Hour = quint8(time.hour());
    set.Minute = quint8(time.minute());
    FUZZ_CHECK(isTaskDue(set, date, time));

    // Whatever the task holds, running it reaches only fakes and does not fault.
    task.Enabled = in.ConsumeBool();
    task.Action = TaskAction(in.ConsumeIntegral<quint8>());
    task.RunMsgOn = in.ConsumeBool();
    task.ShutMsgOn = in.ConsumeBool();
    task.RunLeadMins = in.ConsumeIntegral<qint32>();
    task.ShutLeadMins = in.ConsumeIntegral<qint32>();
    task.MsgIcon = in.ConsumeIntegral<quint8>();
    task.MsgSound = in.ConsumeIntegral<quint8>();
    task.RunSound = in.ConsumeIntegral<quint8>();
    task.ShutSound = in.ConsumeIntegral<quint8>();
    task.RunSoundOn = task.ShutSoundOn = true;
    task.FileName = QStringLiteral("/nonexistent/chronelle-fuzz");
    CountingMessages messages;
    CountingNotices notices;
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    const AppPaths data;
    runDueTasks({task}, moment, {messages, shell, power, sound, data, notices});
    FUZZ_CHECK(messages.shown <= 1 && power.powerOffs <= 1);
    FUZZ_CHECK(task.Enabled ||
               (messages.shown == 0 && power.powerOffs == 0 && shell.opened.isEmpty()));
}

void checkMinuteTracker(FuzzedDataProvider &in)
{
    const QTimeZone zone =
        fuzzZones()[in.ConsumeIntegralInRange<int>(0, int(fuzzZones().size()) - 1)];
    constexpr qint64 kMinMs = -2'208'988'800'000; // 1900
    constexpr qint64 kMaxMs = 7'258'118'400'000;  // 2200
    constexpr qint64 kMinute = 60'000;
    qint64 real = in.ConsumeIntegralInRange(kMinMs + 86'400'000, kMaxMs - 86'400'000);
    qint64 clockOffset = 0; // the wall clock set away from the real time
    qint64 boot = in.ConsumeIntegralInRange<qint64>(0, 10'000'000'000);
    const auto now = [&] {
        return QDateTime::fromMSecsSinceEpoch(std::clamp(real + clockOffset, kMinMs, kMaxMs), zone);
    };

    MinuteTracker tracker;
    std::optional<qint64> last; // the last minute evaluated
    if (in.ConsumeBool()) {
        tracker.start(now(), boot);
        last = minuteOf(now()) - 1;
    }
    qint64 lastTickBoot = boot;
    qint64 lastTickUtc = now().toMSecsSinceEpoch();
    int lastTickOffset = now().offsetFromUtc();
    for (int tick = 0; tick < 64 && in.remaining_bytes() > 0; ++tick) {
        qint64 passed = 0; // real time, counted by the boot-time clock too
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: passed = in.ConsumeIntegralInRange<qint64>(0, 2 * kMinute); break;   // on time
        case 1: passed = in.ConsumeIntegralInRange<qint64>(0, 360 * kMinute); break; // late
        case 2: passed = in.ConsumeIntegralInRange<qint64>(0, 31 * 1440 * kMinute); break; // asleep
        case 3: // the clock is set either way, and the timer fires at once
            clockOffset +=
                in.ConsumeIntegralInRange<qint64>(-2 * 1440 * kMinute, 2 * 1440 * kMinute);
            break;
        default: // the clock is set back by up to two hours
            clockOffset -= in.ConsumeIntegralInRange<qint64>(0, 120 * kMinute);
            break;
        }
        real += passed;
        boot += passed;
        const QDateTime reading = now();
        const qint64 m = minuteOf(reading);
        const MinuteStep step = tracker.step(reading, boot);
        const bool awake = boot - lastTickBoot <= 5 * kMinute;
        // The wall clock moved more than a minute further than real time: it was set forward.
        const bool setForward =
            reading.toMSecsSinceEpoch() - lastTickUtc - (boot - lastTickBoot) > kMinute;
        const qint64 offsetChange = std::abs(reading.offsetFromUtc() - lastTickOffset) / 60;
        lastTickBoot = boot;
        lastTickUtc = reading.toMSecsSinceEpoch();
        lastTickOffset = reading.offsetFromUtc();

        QList<qint64> minutes;
        for (const QDateTime &t : step.minutes)
            minutes << minuteOf(t);
        for (qsizetype i = 1; i < minutes.size(); ++i)
            FUZZ_CHECK(minutes[i] == minutes[i - 1] + 1);
        FUZZ_CHECK(minutes.isEmpty() || minutes.last() == m);
        // The current minute is never late; the others are, unless the clocks skipped them.
        FUZZ_CHECK(step.late >= 0 && (minutes.isEmpty() || step.late < minutes.size()));
        FUZZ_CHECK(offsetChange != 0 || step.late == qMax<qsizetype>(0, minutes.size() - 1));

        if (!last) {
            FUZZ_CHECK(minutes == QList<qint64>{m});
        } else if (m > *last) {
            FUZZ_CHECK(!minutes.isEmpty());
            if (awake && !setForward) {
                FUZZ_CHECK(minutes.first() == *last + 1); // nothing lost
                FUZZ_CHECK(step.reason == MissReason::None);
                // Real time and the local offset's change bound what a tick catches up.
                FUZZ_CHECK(minutes.size() <= 9 + offsetChange);
            } else {
                FUZZ_CHECK(minutes.size() == 1);
                FUZZ_CHECK(m - *last == 1 || (step.reason != MissReason::None &&
                                              minuteOf(step.skippedFirst) == *last + 1 &&
                                              minuteOf(step.skippedLast) == m - 1));
            }
        } else if (*last - m <= 60) {
            FUZZ_CHECK(minutes.isEmpty()); // nothing twice
        } else {
            FUZZ_CHECK(minutes == QList<qint64>{m}); // set far back: the count goes on from m
        }
        if (!minutes.isEmpty())
            last = minutes.last();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    fuzzZones();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        checkTaskDue(in);
    else
        checkMinuteTracker(in);
    return 0;
}
