/*
 * Checks which reminders run at which moment, from the due rule for one task up to a scheduler
 * taken through sleeps, stalls, clock settings and daylight saving. Time comes in as plain values
 * or from a fake clock, and effects land in a Recorder, which turns them into strings to compare.
 * isTaskDue, runDueTasks and MinuteTracker are called directly by the earlier tests, while
 * clockChanges drives a ReminderScheduler through start() and then tick(), whose result says when
 * the next tick is due. Most tests are tables: a _data slot fills rows, and its partner fetches
 * them by column name.
 */
#include "core/message_sink.h"
#include "core/missed_reminders.h"
#include "core/notices.h"
#include "core/reminder_scheduler.h"
#include "core/scheduler.h"
#include "fakes/core_fakes.h"

#include <QTest>
#include <QTimeZone>

namespace {

// Keeps the title and drops the other arguments, so tests can tell messages apart by MsgTitle
// alone.
class RecordingMessages : public IMessageSink
{
public:
    void showMessageWindow(const QString &Title, const QString &, quint8, quint8, bool,
                           qint32) override
    {
        log << "message " + Title;
    }
    QStringList log;
};

class RecordingNotices : public INotices
{
public:
    void showNotice(const QString &, const QString &text) override { log << "notice " + text; }
    QStringList log;
};

// Everything a tick does: notices, messages, programs, sounds, power-offs.
struct Recorder {
    RecordingMessages messages;
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    RecordingNotices notices;
    AppPaths data{"/app/", "/app/", "/app/chronelle"};
    // What is done through these outputs is read back from this recorder's own members, so the
    // recorder must outlive whatever holds them.
    SchedulerOutputs outputs() { return {messages, shell, power, sound, data, notices}; }
    // Groups the effects by kind, not by time: notices, messages, opened files, sounds,
    // power-offs. Expected lists must follow that order, and they say nothing about which kind
    // came first.
    QStringList all() const
    {
        QStringList out = notices.log + messages.log;
        for (const QString &s : shell.opened)
            out << "open " + s;
        for (const QString &s : sound.played)
            out << "sound " + s;
        // Power-offs become one entry with a count, so a second one shows as "power off x2" and
        // breaks a row that expects x1.
        if (power.powerOffs)
            out << QStringLiteral("power off x%1").arg(power.powerOffs);
        return out;
    }
};

// Builds an enabled task. Frequencies 0 to 5 are once, hourly, daily, weekly, monthly and yearly;
// actions 0, 1 and 2 show a message, run a program and shut down. Warnings, sounds and file names
// stay at the Task defaults until a test sets them.
Task task(quint8 frequency, QDate date, int hour, int minute, quint8 action = 0,
          const QString &title = "T")
{
    Task t;
    t.Enabled = 1;
    t.Frequency = Frequency(frequency);
    t.Year = quint16(date.year());
    t.Month = quint8(date.month());
    t.Day = quint8(date.day());
    t.Hour = quint8(hour);
    t.Minute = quint8(minute);
    t.Action = TaskAction(action);
    t.MsgTitle = title;
    return t;
}

// Text without an offset is read as local time, and text that does not parse gives an invalid
// QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

QDateTime inBerlin(const QString &text)
{
    QDateTime t = at(text);
    // setTimeZone keeps the clock reading and changes the instant it stands for: 09:05 stays
    // 09:05, now in Berlin. toTimeZone would keep the instant and shift the reading.
    t.setTimeZone(QTimeZone("Europe/Berlin"));
    return t;
}

// Sets both names alike, so a task shows up under the same word whether a message prints its title
// or a notice lists what was missed.
Task named(Task t, const QString &name)
{
    t.TaskName = name;
    t.MsgTitle = name;
    return t;
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a _data partner runs once per row of that
// table, and the two are matched by name, so they must be renamed together.
class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
    void taskDue_data();
    void taskDue();
    void ticks_data();
    void ticks();
    void runAndShutDown();
    void runFailureIsTold();
    void minuteRule_data();
    void minuteRule();
    void daylightSaving_data();
    void daylightSaving();
    void nextMinute_data();
    void nextMinute();
    void clockChanges_data();
    void clockChanges();
    void missedText_data();
    void missedText();
};

void TestScheduler::taskDue_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("taskDate"); // y-m-d, may be a date that does not exist
    QTest::addColumn<QString>("taskTime");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("due");

    QTest::newRow("once: exact minute, any second") << 0 << "2026-12-15"
                                                    << "08:30"
                                                    << "2026-12-15T08:30:59" << true;
    QTest::newRow("once: next minute") << 0 << "2026-12-15"
                                       << "08:30"
                                       << "2026-12-15T08:31:00" << false;
    QTest::newRow("once: in the past") << 0 << "2025-12-15"
                                       << "08:30"
                                       << "2026-12-15T08:30:00" << false;
    // Hourly compares the minute and nothing else: a task dated 2030 at 23:05 is due at 03:05 in
    // 2026.
    QTest::newRow("hourly: minute only") << 1 << "2030-01-01"
                                         << "23:05"
                                         << "2026-12-15T03:05:10" << true;
    QTest::newRow("hourly: other minute") << 1 << "2030-01-01"
                                          << "23:05"
                                          << "2026-12-15T03:06:00" << false;
    // The date is not a starting date for a daily task; hour and minute decide.
    QTest::newRow("daily") << 2 << "1999-05-05"
                           << "08:30"
                           << "2026-12-15T08:30:00" << true;
    QTest::newRow("daily: other hour") << 2 << "1999-05-05"
                                       << "08:30"
                                       << "2026-12-15T09:30:00" << false;
    QTest::newRow("weekly: same weekday") << 3 << "2026-12-22"
                                          << "08:30"
                                          << "2026-12-15T08:30:00" << true;
    // The date supplies just the weekday. 22 and 15 December 2026 are both Tuesdays, so the task
    // is due a week before its own date.
    QTest::newRow("weekly: a week before its date") << 3 << "2026-12-22"
                                                    << "08:30"
                                                    << "2026-12-15T08:30:00" << true;
    QTest::newRow("weekly: other weekday") << 3 << "2026-12-22"
                                           << "08:30"
                                           << "2026-12-16T08:30:00" << false;
    // 30 February has no weekday to compare with, so the task is not due.
    QTest::newRow("weekly: date that does not exist") << 3 << "2026-02-30"
                                                      << "08:30"
                                                      << "2026-12-15T08:30:00" << false;
    QTest::newRow("monthly: day 15") << 4 << "2020-01-15"
                                     << "08:30"
                                     << "2026-12-15T08:30:00" << true;
    QTest::newRow("monthly: day 31 in April") << 4 << "2020-01-31"
                                              << "08:30"
                                              << "2026-04-30T08:30:00" << false;
    QTest::newRow("monthly: day 31 in May") << 4 << "2020-01-31"
                                            << "08:30"
                                            << "2026-05-31T08:30:00" << true;
    // Monthly compares the day number without asking whether the stored date exists, unlike
    // weekly: 31 February still gives day 31.
    QTest::newRow("monthly: day 31 of a bad date") << 4 << "2020-02-31"
                                                   << "08:30"
                                                   << "2026-05-31T08:30:00" << true;
    QTest::newRow("yearly: 29 Feb in a leap year") << 5 << "2024-02-29"
                                                   << "07:00"
                                                   << "2028-02-29T07:00:00" << true;
    // A yearly 29 February is skipped in a common year, not moved to 1 March.
    QTest::newRow("yearly: 29 Feb, not a leap year") << 5 << "2024-02-29"
                                                     << "07:00"
                                                     << "2027-03-01T07:00:00" << false;
    QTest::newRow("yearly: other month") << 5 << "2024-02-15"
                                         << "07:00"
                                         << "2026-03-15T07:00:00" << false;
    QTest::newRow("frequency 6 never") << 6 << "2026-12-15"
                                       << "08:30"
                                       << "2026-12-15T08:30:00" << false;
    QTest::newRow("frequency 255 never") << 255 << "2026-12-15"
                                         << "08:30"
                                         << "2026-12-15T08:30:00" << false;
}

void TestScheduler::taskDue()
{
    QFETCH(int, frequency);
    QFETCH(QString, taskDate);
    QFETCH(QString, taskTime);
    QFETCH(QString, moment);
    QFETCH(bool, due);
    // The date is split as text because a QDate cannot hold 2026-02-30: it would be invalid and
    // hand over zeros instead of the numbers under test.
    const QStringList d = taskDate.split('-');
    const QStringList t = taskTime.split(':');
    QCOMPARE(isTaskDue(Frequency(frequency), quint16(d[0].toInt()), quint8(d[1].toInt()),
                       quint8(d[2].toInt()), quint8(t[0].toInt()), quint8(t[1].toInt()),
                       at(moment)),
             due);
}

void TestScheduler::ticks_data()
{
    QTest::addColumn<TaskList>("tasks");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QStringList>("done");

    const QDate day(2026, 12, 15);
    Task disabled = task(2, day, 8, 30);
    disabled.Enabled = 0;
    // Its warning would fall at 08:30, ten minutes before 08:40, so the 08:30 row shows that
    // disabling a task silences the warning too.
    Task disabledRun = task(2, day, 8, 40, 1);
    disabledRun.Enabled = 0;
    disabledRun.RunMsgOn = 1;
    disabledRun.RunLeadMins = 10;
    // Ten minutes before 00:05 is 23:55 on the previous day, so the lead has to carry across
    // midnight.
    Task run = task(2, day, 0, 5, 1, "ahead");
    run.RunMsgOn = 1;
    run.RunLeadMins = 10;
    run.FileName = "/usr/bin/backup";
    // For an hourly task the lead wraps within the hour: minute 5 less 10 gives minute 55, so
    // 13:55 warns of 14:05.
    Task hourly = task(1, day, 0, 5, 2, "hourly");
    hourly.ShutMsgOn = 1;
    hourly.ShutLeadMins = 10;
    Task leadZero = task(2, day, 8, 30, 1, "now");
    leadZero.RunMsgOn = 1;
    leadZero.FileName = "/usr/bin/x";
    // 08:30 is where a ten-minute warning for 08:40 would fall. A lead time without RunMsgOn must
    // produce nothing.
    Task noWarning = task(2, day, 8, 40, 1, "quiet");
    noWarning.RunLeadMins = 10; // warning switched off
    noWarning.FileName = "/usr/bin/y";

    QTest::newRow("disabled never fires")
        << TaskList{disabled} << "2026-12-15T08:30:00" << QStringList();
    QTest::newRow("disabled never warns")
        << TaskList{disabledRun} << "2026-12-15T08:30:00" << QStringList();
    QTest::newRow("run warns the day before")
        << TaskList{run} << "2026-12-14T23:55:00" << QStringList{"message ahead"};
    QTest::newRow("run runs at 00:05")
        << TaskList{run} << "2026-12-15T00:05:00" << QStringList{"open /usr/bin/backup"};
    QTest::newRow("hourly warns at minute 55")
        << TaskList{hourly} << "2026-12-15T13:55:00" << QStringList{"message hourly"};
    QTest::newRow("lead 0 warns before running") << TaskList{leadZero} << "2026-12-15T08:30:00"
                                                 << QStringList{"message now", "open /usr/bin/x"};
    QTest::newRow("warning off") << TaskList{noWarning} << "2026-12-15T08:30:00" << QStringList();
    // Due tasks act in list order within one tick. "b" drops out because its minute is 29, while
    // the hourly "c" matches on minute 30 although its hour is 0.
    QTest::newRow("list order, one time")
        << TaskList{task(2, day, 8, 30, 0, "a"), task(1, day, 0, 29, 0, "b"),
                    task(1, day, 0, 30, 0, "c"), task(0, day, 8, 30, 0, "d")}
        << "2026-12-15T08:30:00" << QStringList{"message a", "message c", "message d"};
}

void TestScheduler::ticks()
{
    QFETCH(TaskList, tasks);
    QFETCH(QString, minute);
    QFETCH(QStringList, done);
    Recorder r;
    // The minute goes straight to runDueTasks without a tracker, so a row tests what one minute
    // does and not which minutes are chosen.
    runDueTasks(tasks, at(minute), r.outputs());
    QCOMPARE(r.all(), done);
}

// Two tasks due in the same minute both act: the shut-down does not suppress the program listed
// before it. The sounds play in list order, and the power call receives the TaskName.
void TestScheduler::runAndShutDown()
{
    const QDate day(2026, 12, 15);
    Task run = task(2, day, 9, 0, 1);
    run.RunSoundOn = 1;
    run.RunSound = 6;
    run.FileName = "/home/me/report.ods";
    Task shut = task(2, day, 9, 0, 2);
    shut.ShutSoundOn = 1;
    shut.ShutSound = 17;
    shut.TaskName = "Night";
    Recorder r;
    runDueTasks({run, shut}, at("2026-12-15T09:00:00"), r.outputs());
    QCOMPARE(r.shell.opened, QStringList{"/home/me/report.ods"});
    QCOMPARE(r.sound.played, (QStringList{":/sounds/chime.wav", ":/sounds/siren.wav"}));
    QCOMPARE(r.power.taskNames, QStringList{"Night"});
}

// A failed open must reach the user as a notice with the shell's own text. The attempt is logged
// as well, hence two entries.
void TestScheduler::runFailureIsTold()
{
    Task run = task(2, QDate(2026, 12, 15), 9, 0, 1);
    run.FileName = "calc.exe";
    Recorder r;
    r.shell.failWith = "Could not open calc.exe: it does not exist.";
    runDueTasks({run}, at("2026-12-15T09:00:00"), r.outputs());
    QCOMPARE(r.all(),
             (QStringList{"notice Could not open calc.exe: it does not exist.", "open calc.exe"}));
}

void TestScheduler::minuteRule_data()
{
    // Each tick: seconds since the previous one on the monotonic clock, and the wall clock.
    QTest::addColumn<QList<qint64>>("gaps");
    QTest::addColumn<QStringList>("clock");
    QTest::addColumn<QStringList>("evaluated"); // hh:mm of every minute evaluated, in order

    // The first tick also covers 08:28, the minute of the start, so a reminder due in that minute
    // is not lost.
    QTest::newRow("on time") << QList<qint64>{60, 60} << QStringList{"08:29:00", "08:30:00"}
                             << QStringList{"08:28", "08:29", "08:30"};
    QTest::newRow("a tick 70 s late catches up once")
        << QList<qint64>{60, 130} << QStringList{"08:29:00", "08:31:10"}
        << QStringList{"08:28", "08:29", "08:30", "08:31"};
    // The second tick falls at 08:30:20, in a minute already evaluated, and must add nothing;
    // otherwise a reminder would run twice.
    QTest::newRow("two ticks in one minute")
        << QList<qint64>{90, 20} << QStringList{"08:30:00", "08:30:20"}
        << QStringList{"08:28", "08:29", "08:30"};
    // Both clocks agree here, so the length of the gap alone decides: 130 s is caught up, two
    // hours are not.
    QTest::newRow("a 2-hour gap: only the current minute")
        << QList<qint64>{60, 7200} << QStringList{"08:29:00", "10:29:00"}
        << QStringList{"08:28", "08:29", "10:29"};
    // 70 s passed but the wall clock moved 125 s. A lead of 55 s still counts as a late tick, so
    // 08:30 is made up.
    QTest::newRow("a late tick with the clock corrected 55 s forward catches up")
        << QList<qint64>{60, 70} << QStringList{"08:29:00", "08:31:05"}
        << QStringList{"08:28", "08:29", "08:30", "08:31"};
    // 10 s passed but the wall clock moved 130 s. A lead of 120 s counts as a set clock, so 08:30
    // is skipped.
    QTest::newRow("clock set forward 2 minutes: only the current minute")
        << QList<qint64>{60, 10} << QStringList{"08:29:00", "08:31:10"}
        << QStringList{"08:28", "08:29", "08:31"};
    QTest::newRow("clock set forward 4 hours")
        << QList<qint64>{60, 60} << QStringList{"08:29:00", "12:30:00"}
        << QStringList{"08:28", "08:29", "12:30"};
    // After 08:30 the clock reads 08:21 and 08:25. Those minutes are held back as already passed,
    // and evaluation goes on at 08:31.
    QTest::newRow("clock set back 10 minutes waits")
        << QList<qint64>{90, 60, 240, 300}
        << QStringList{"08:30:00", "08:21:00", "08:25:00", "08:31:00"}
        << QStringList{"08:28", "08:29", "08:30", "08:31"};
    // Waiting for the old time to return would silence reminders for a day, so a jump this large
    // starts afresh from the new reading.
    QTest::newRow("clock set back a day resumes at once")
        << QList<qint64>{60, 60, 60} << QStringList{"2026-12-16T08:30:00", "08:31:00", "08:32:00"}
        << QStringList{"08:28", "08:29", "08:30", "08:31", "08:32"};
}

void TestScheduler::minuteRule()
{
    QFETCH(QList<qint64>, gaps);
    QFETCH(QStringList, clock);
    QFETCH(QStringList, evaluated);

    // The program started at 08:28:30 on 15 Dec 2026 (or 90 s before the first reading when
    // that has a date); its first tick also evaluates the minute it started in.
    QDateTime start = at("2026-12-15T08:28:30");
    if (clock[0].contains('T'))
        start = at(clock[0]).addSecs(-90);
    MinuteTracker tracker;
    qint64 boot = 0;
    tracker.start(start, boot);
    QStringList got;
    for (int i = 0; i < gaps.size(); ++i) {
        // The gaps are in seconds and the tracker takes milliseconds.
        boot += gaps[i] * 1000;
        const QDateTime now = clock[i].contains('T')
                                  ? at(clock[i])
                                  : QDateTime(QDate(2026, 12, 15), QTime::fromString(clock[i]));
        // The minutes of successive ticks are joined into one list, so a repeated, missing or
        // misordered minute fails the comparison.
        for (const QDateTime &m : tracker.minutesFor(now, boot))
            got << m.time().toString("hh:mm");
    }
    QCOMPARE(got, evaluated);
}

void TestScheduler::daylightSaving_data()
{
    QTest::addColumn<QDate>("day");
    // Noted in UTC because the Berlin reading is ambiguous or missing on these nights. In spring
    // 02:30 is not on the clock at all, and the tick at 01:00 UTC, which reads 03:00, must fire
    // it.
    QTest::addColumn<QString>("firedAt"); // UTC time of the tick in which the task fired

    // Berlin: 29 Mar 2026 02:00 CET jumps to 03:00 CEST; 25 Oct 2026 03:00 CEST goes back to
    // 02:00 CET, so 02:30 comes twice.
    QTest::newRow("spring forward fires at 03:00") << QDate(2026, 3, 29) << "01:00";
    // 02:30 comes at 00:30 UTC in summer time and again at 01:30 UTC in winter time; the first one
    // counts.
    QTest::newRow("fall back fires once") << QDate(2026, 10, 25) << "00:30";
}

void TestScheduler::daylightSaving()
{
    QFETCH(QDate, day);
    QFETCH(QString, firedAt);
    const QTimeZone berlin("Europe/Berlin");
    // On a system without time zone data the zone is invalid, and the conversions below would mean
    // nothing.
    QVERIFY(berlin.isValid());
    const TaskList tasks{task(2, day, 2, 30, 0, "daily")};

    // Minute ticks from 23:00 UTC the evening before to 03:00 UTC, read as Berlin time.
    QDateTime utc(day.addDays(-1), QTime(23, 0), Qt::UTC);
    MinuteTracker tracker;
    qint64 boot = 0;
    tracker.start(utc.toTimeZone(berlin), boot);
    QStringList fired;
    for (; utc < QDateTime(day, QTime(3, 0), Qt::UTC); utc = utc.addSecs(60)) {
        // The monotonic clock gains 60 s per step just as UTC does, so the one-hour jump shows in
        // the local reading alone.
        boot += 60000;
        for (const QDateTime &m : tracker.minutesFor(utc.toTimeZone(berlin), boot)) {
            // A fresh recorder per minute ties a message to the tick that caused it. The time
            // noted is that of the tick, not of the minute it made up.
            Recorder r;
            runDueTasks(tasks, m, r.outputs());
            if (!r.messages.log.isEmpty())
                fired << utc.time().toString("hh:mm");
        }
    }
    // Comparing with a list of one entry catches a second firing as well as a missing one.
    QCOMPARE(fired, QStringList{firedAt});
}

void TestScheduler::nextMinute_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("ms");
    // The result is the rest of the minute plus 25 ms, so the tick lands just inside the next
    // minute: 60000 + 25 here, 29500 + 25 from 08:30:30.500, and 1 + 25 in the last millisecond.
    // Exactly on a minute the wait is a whole minute, not zero.
    QTest::newRow("start of a minute") << QTime(8, 30, 0, 0) << 60025;
    QTest::newRow("middle") << QTime(8, 30, 30, 500) << 29525;
    QTest::newRow("last millisecond") << QTime(8, 30, 59, 999) << 26;
}

void TestScheduler::nextMinute()
{
    QFETCH(QTime, now);
    QFETCH(int, ms);
    QCOMPARE(msToNextMinute(QDateTime(QDate(2026, 12, 15), now)), ms);
}

void TestScheduler::clockChanges_data()
{
    // The program starts at `start` (Berlin time) and its first tick evaluates that minute.
    // Then each step lets time pass and the minute timer fire once:
    //   "awake MS"    MS milliseconds pass with the computer awake (a late or an early tick)
    //   "ticks N"     N ticks a minute apart
    //   "sleep MS"    the computer sleeps MS milliseconds; the timer fires on waking
    //   "forward MIN" the wall clock is set MIN minutes forward; the timer fires at once
    //   "back MIN"    the wall clock is set MIN minutes back; the timer fires at once
    // The tasks, every day: the message Standup, the program Backup and the shut-down Power off
    // at 09:10, the message Pills at 10:00, the message Night and the shut-down Night off at
    // 02:30. `done` is what the ticks did, notices first.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("done");

    const QStringList all09{"message Standup", "open /usr/bin/backup", "power off x1"};
    const QString setForward = "notice Missed when the clock was set forward: ";
    // Three tasks share 09:10, and a notice names them in task-list order.
    const QString came09 = "Standup 09:10, Backup 09:10, Power off 09:10";
    const QString cameLate = "notice Missed because the reminder check came late: ";

    // 09:09:30 plus 30025 ms is 09:10:00.025, the moment an on-time tick is expected.
    QTest::newRow("on time") << "2026-12-15T09:09:30" << QStringList{"awake 30025"} << all09;
    QTest::newRow("two ticks in one minute run once")
        << "2026-12-15T09:09:30" << QStringList{"awake 30025", "awake 100", "awake 20000"} << all09;
    // The ticks come at 09:09:00 and 09:11:05. The message and the program of 09:10 are made up,
    // but a late power-off could hit someone at work, so it is reported instead.
    QTest::newRow("a late tick catches up, but powers nothing off late")
        << "2026-12-15T09:08:30" << QStringList{"awake 30025", "awake 125000"}
        << QStringList{cameLate + "Power off 09:10", "message Standup", "open /usr/bin/backup"};
    QTest::newRow("a stall of 3 minutes catches up, but powers nothing off late")
        << "2026-12-15T09:07:30" << QStringList{"awake 30025", "awake 180000", "ticks 3"}
        << QStringList{cameLate + "Power off 09:10", "message Standup", "open /usr/bin/backup"};
    QTest::newRow("a first tick 150 s late catches up the minute it started in")
        << "2026-12-15T09:09:00" << QStringList{"awake 150000"}
        << QStringList{cameLate + "Power off 09:10", "message Standup", "open /usr/bin/backup"};

    // Set forward while awake: whatever the size of the jump, nothing it passed over runs.
    for (const int minutes : {30, 120, 179, 181}) {
        // The jump starts at 09:05:20. Thirty minutes lead to 09:35, short of Pills at 10:00; 120
        // minutes or more lead past 11:00 and take Pills in.
        const QString listed = minutes < 60 ? came09 : came09 + ", Pills 10:00";
        QTest::addRow("clock set forward %d minutes", minutes)
            << "2026-12-15T09:04:30"
            << QStringList{"awake 30025", "awake 20000", QString("forward %1").arg(minutes),
                           "ticks 3"}
            << QStringList{setForward + listed};
    }
    // The jump is measured from start(), so it is noticed even when no tick has come yet.
    QTest::newRow("clock set forward 30 minutes before the first tick")
        << "2026-12-15T09:05:30" << QStringList{"forward 30", "ticks 3"}
        << QStringList{setForward + came09};
    // Six reminders were passed over: five are named and one is counted. Those of 15 December
    // carry their date because the clock now shows the 16th. The twentieth tick then reaches
    // 09:10, where the day's reminders run as usual.
    QTest::newRow("clock set forward a day: says what was passed over, then goes on")
        << "2026-12-15T08:50:00" << QStringList{"forward 1440", "ticks 20"}
        << QStringList{setForward + "Standup 15 Dec 09:10, Backup 15 Dec 09:10, Power off 15 Dec "
                                    "09:10, Pills 15 Dec 10:00, Night 02:30 and 1 more",
                       "message Standup", "open /usr/bin/backup", "power off x1"};

    // Daylight saving moves the local time, not UTC: the skipped hour is caught up, and 02:30
    // powers off at 03:00, the real minute the clocks jumped over it.
    QTest::newRow("clocks forward: 02:30 comes at 03:00")
        << "2026-03-29T01:59:30" << QStringList{"awake 30025", "ticks 5"}
        << QStringList{"message Night", "power off x1"};
    // Four real minutes after 01:58 the clock reads 03:02. The change of hour does not excuse the
    // stall, so the power-off counts as late.
    QTest::newRow("clocks forward during a stall: the message comes, the power-off does not")
        << "2026-03-29T01:57:30" << QStringList{"awake 30025", "awake 240000", "ticks 2"}
        << QStringList{cameLate + "Night off 02:30", "message Night"};
    // The second 02:30 follows 60 minutes after the first, so 70 ticks go past it.
    QTest::newRow("clocks back: 02:30 comes once")
        << "2026-10-25T02:29:30" << QStringList{"awake 30025", "ticks 70"}
        << QStringList{"message Night", "power off x1"};

    // Back at 08:40, the forty ticks pass 09:10 a second time, and it must stay silent.
    QTest::newRow("clock set back 30 minutes: nothing twice")
        << "2026-12-15T09:09:30" << QStringList{"awake 30025", "back 30", "ticks 40"} << all09;
    QTest::newRow("clock set back a day: resumes at once, nothing twice")
        << "2026-12-16T09:05:00" << QStringList{"back 1440", "ticks 30"} << all09;

    // The computer wakes at 10:50, past both 09:10 and 10:00. Unlike a short stall, a sleep does
    // not make up messages or programs either.
    QTest::newRow("a two-hour sleep runs nothing late and says what was missed")
        << "2026-12-15T08:50:00" << QStringList{"sleep 7200025", "ticks 2"}
        << QStringList{"notice Missed while the computer was asleep: " + came09 + ", Pills 10:00"};
    QTest::newRow("a sleep with nothing due says nothing")
        << "2026-12-15T11:00:00" << QStringList{"sleep 3600025"} << QStringList{};
    // Waking at 09:10:00.025 is still inside the minute, so even the power-off counts as on time.
    QTest::newRow("waking in a reminder's minute runs it")
        << "2026-12-15T09:00:00" << QStringList{"sleep 600025"} << all09;
}

void TestScheduler::clockChanges()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, done);

    // Any date will do, since daily tasks ignore it.
    const QDate day(2026, 1, 1);
    Task backup = named(task(2, day, 9, 10, 1), "Backup");
    backup.FileName = "/usr/bin/backup";
    const TaskList tasks{
        named(task(2, day, 9, 10), "Standup"),      backup,
        named(task(2, day, 9, 10, 2), "Power off"), named(task(2, day, 10, 0), "Pills"),
        named(task(2, day, 2, 30), "Night"),        named(task(2, day, 2, 30, 2), "Night off")};

    FakeTime time(inBerlin(start));
    time.boot = 1000000;
    Recorder r;
    // The scheduler reads the same fake clock that the steps below move, and start() must come
    // before the first tick so that there is a moment to measure from.
    ReminderScheduler scheduler(time, r.outputs());
    scheduler.start();
    // The first tick comes in the minute after the start, as armed.
    qint64 nextTick = 0;
    auto tick = [&] {
        nextTick = scheduler.tick(tasks);
        // The next tick must lie in the future; a moment already past would make the timer fire
        // again at once.
        QVERIFY(nextTick > time.current.toMSecsSinceEpoch());
    };
    for (const QString &step : steps) {
        const QString verb = step.section(' ', 0, 0);
        const qint64 arg = step.section(' ', 1).toLongLong();
        if (verb == "awake") {
            time.advanceMs(arg);
        } else if (verb == "sleep") {
            time.sleepMs(arg);
        } else if (verb == "forward" || verb == "back") {
            time.setWallClock(time.current.addSecs((verb == "back" ? -60 : 60) * arg));
        } else if (verb == "ticks") {
            // The wait is derived from the last tick's answer, which is 0 before any tick. A row
            // therefore has to begin with some other step.
            for (int i = 0; i < arg; ++i) {
                // On time: the wall-clock timer fires at the moment it was armed for.
                time.advanceMs(nextTick - time.current.toMSecsSinceEpoch());
                tick();
            }
            // These steps have ticked already; falling through would add an extra tick at the same
            // moment.
            continue;
        } else {
            // A misspelt step fails the row instead of passing as a step that does nothing.
            QFAIL(qPrintable("unknown step " + step));
        }
        tick();
    }
    QCOMPARE(r.all(), done);
}

void TestScheduler::missedText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "Missed while the computer was asleep: R1 09:01";
    QTest::newRow("five, all named") << 5
                                     << "Missed while the computer was asleep: R1 09:01, R2 09:02, "
                                        "R3 09:03, R4 09:04, R5 09:05";
    // A notice names five reminders at most and counts the rest: 8 - 5 = 3.
    QTest::newRow("eight: five and the rest counted")
        << 8
        << "Missed while the computer was asleep: R1 09:01, R2 09:02, R3 09:03, R4 09:04, "
           "R5 09:05 and 3 more";
}

void TestScheduler::missedText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    TaskList tasks;
    // Filled from the last to the first, so the text comes out right only if the reminders are
    // sorted by the time they fell due.
    for (int i = count; i >= 1; --i) // list order is not the order they fell due
        tasks << named(task(2, QDate(2026, 1, 1), 9, i), QStringLiteral("R%1").arg(i));
    tasks << named(task(2, QDate(2026, 1, 1), 12, 0), "Later"); // outside the gap
    const QList<MissedReminder> missed =
        findMissedReminders(tasks, at("2026-12-15T08:30:00"), at("2026-12-15T11:59:00"));
    QCOMPARE(missed.size(), count);
    // The date passed is the day of the gap itself, so the times appear without a date.
    QCOMPARE(missedRemindersText(missed, MissReason::Asleep, QDate(2026, 12, 15)), text);
}

// Starts a QCoreApplication, so the tests run without a display. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
