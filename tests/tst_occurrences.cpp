#include "core/occurrences.h"
#include "core/scheduler.h"

#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone &berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

QDateTime inBerlin(QDate date, QTime time)
{
    return QDateTime(date, time, berlin());
}

Task task(quint8 frequency, QDate date, int hour, int minute, bool enabled = true)
{
    Task t;
    t.Enabled = enabled ? 1 : 0;
    t.Frequency = Frequency(frequency);
    t.Year = quint16(date.year());
    t.Month = quint8(date.month());
    t.Day = quint8(date.day());
    t.Hour = quint8(hour);
    t.Minute = quint8(minute);
    return t;
}

// One run as "yyyy-MM-dd HH:mm -> run moment in UTC", so a table reads both at once.
QString describe(const Occurrence &o)
{
    return o.date.toString(QStringLiteral("yyyy-MM-dd ")) +
           o.time.toString(QStringLiteral("HH:mm")) + QStringLiteral(" -> ") +
           (o.runsAt.isValid() ? o.runsAt.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                               : QStringLiteral("never"));
}

} // namespace

class TestOccurrences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithTheTickForAYear();
    void toolTip_data();
    void toolTip();
    void localTimeReadsTheSystemZone();
};

void TestOccurrences::initTestCase()
{
    QVERIFY(berlin().isValid());
}

// The scheduler's own tick, run a minute at a time through a whole year in Berlin (both clock
// changes, 29 February, the 31st in short months), fires exactly the runs the search predicts,
// at the same moments.
void TestOccurrences::agreesWithTheTickForAYear()
{
    const QList<Task> tasks = {
        task(0, {2028, 3, 26}, 2, 30),  // once, in the hour the clocks skip
        task(0, {2028, 10, 29}, 2, 30), // once, in the hour that comes twice
        task(0, {2028, 6, 15}, 12, 0),  // once, an ordinary day
        task(0, {2027, 6, 1}, 9, 0),    // once, already past
        task(1, {2028, 1, 1}, 0, 30),   // hourly at :30
        task(1, {2028, 1, 1}, 0, 0),    // hourly on the hour
        task(2, {2028, 1, 1}, 2, 30),   // daily, through both changes
        task(2, {2028, 1, 1}, 2, 0),    // daily, the first skipped minute
        task(2, {2028, 1, 1}, 3, 0),    // daily, the first minute after the jump
        task(2, {2028, 1, 1}, 1, 59),   // daily, the last minute before the jump
        task(3, {2028, 3, 5}, 2, 15),   // weekly on Sundays
        task(3, {2028, 2, 30}, 9, 0),   // weekly on a date that does not exist: never
        task(4, {2028, 1, 31}, 9, 0),   // monthly on the 31st
        task(4, {2028, 1, 26}, 2, 0),   // monthly on the 26th, in the skipped hour in March
        task(5, {2028, 2, 29}, 8, 0),   // yearly on 29 February
        task(5, {2028, 10, 29}, 2, 59), // yearly, the last repeated minute
        task(9, {2028, 1, 1}, 9, 0),    // a frequency outside the table: never
    };
    const QDateTime start = inBerlin({2027, 12, 1}, {0, 0});
    const QDateTime end = inBerlin({2028, 12, 1}, {0, 0});

    QList<QStringList> fired(tasks.size());
    MinuteTracker tracker;
    qint64 bootMs = 0;
    tracker.start(start, bootMs);
    for (qint64 tick = start.toSecsSinceEpoch(); tick < end.toSecsSinceEpoch(); tick += 60) {
        const QList<QDateTime> minutes =
            tracker.minutesFor(QDateTime::fromSecsSinceEpoch(tick, berlin()), bootMs);
        bootMs += 60000;
        for (const QDateTime &minute : minutes) {
            for (qsizetype i = 0; i < tasks.size(); ++i) {
                if (!isTaskDue(tasks[i], minute.date(), minute.time()))
                    continue;
                Occurrence o;
                o.date = minute.date();
                o.time = minute.time();
                o.runsAt = QDateTime::fromSecsSinceEpoch(tick, Qt::UTC);
                fired[i] << describe(o);
            }
        }
    }

    for (qsizetype i = 0; i < tasks.size(); ++i) {
        QStringList predicted;
        // One more than the year holds, so a run predicted inside the year that the tick does not
        // make shows.
        const int count = int(fired[i].size()) + 1;
        for (const Occurrence &o : nextOccurrences(tasks[i], start.addSecs(-60), count)) {
            if (o.runsAt < end)
                predicted << describe(o);
        }
        QVERIFY2(
            predicted == fired[i],
            qPrintable(QStringLiteral("task %1: predicted %2 ... fired %3 ...")
                           .arg(i)
                           .arg(predicted.mid(0, 4).join(", "), fired[i].mid(0, 4).join(", "))));
    }
    // The year held what it was meant to: the daily 02:30 ran 366 times, the yearly 29 February
    // once, the monthly 31st in seven months.
    QCOMPARE(fired[6].size(), 366);
    QCOMPARE(fired[14].size(), 1);
    QCOMPARE(fired[12].size(), 7);
}

void TestOccurrences::toolTip_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");

    QTest::newRow("clocks go forward")
        << task(2, {2026, 1, 1}, 2, 30) << inBerlin({2026, 3, 28}, {12, 0})
        << "Next:\nSun 29 Mar 2026 02:30 does not exist: runs at 03:00\n"
           "Mon 30 Mar 2026 02:30\nTue 31 Mar 2026 02:30";
    QTest::newRow("clocks go back")
        << task(2, {2026, 1, 1}, 2, 30) << inBerlin({2026, 10, 24}, {12, 0})
        << "Next:\nSun 25 Oct 2026 02:30 comes twice: runs the first time only\n"
           "Mon 26 Oct 2026 02:30\nTue 27 Oct 2026 02:30";
    // 01:15 UTC is 02:15 the second time round: the tick has already looked at 02:30.
    QTest::newRow("inside the repeated hour")
        << task(1, {2026, 1, 1}, 0, 30)
        << QDateTime(QDate(2026, 10, 25), QTime(1, 15), Qt::UTC).toTimeZone(berlin())
        << "Next:\nSun 25 Oct 2026 03:30\nSun 25 Oct 2026 04:30\nSun 25 Oct 2026 05:30";
    QTest::newRow("hourly across the jump")
        << task(1, {2026, 1, 1}, 0, 30) << inBerlin({2026, 3, 29}, {1, 10})
        << "Next:\nSun 29 Mar 2026 01:30\nSun 29 Mar 2026 02:30 does not exist: runs at 03:00\n"
           "Sun 29 Mar 2026 03:30";
    QTest::newRow("once, past") << task(0, {2026, 3, 1}, 9, 0) << inBerlin({2026, 3, 28}, {12, 0})
                                << "Will not occur again.";
    QTest::newRow("once, this very minute")
        << task(0, {2026, 3, 28}, 12, 0) << inBerlin({2026, 3, 28}, {12, 0, 40})
        << "Will not occur again.";
    QTest::newRow("once, the next minute")
        << task(0, {2026, 3, 28}, 12, 1) << inBerlin({2026, 3, 28}, {12, 0, 40})
        << "Next:\nSat 28 Mar 2026 12:01";
    QTest::newRow("once, beyond eight years")
        << task(0, {2040, 5, 1}, 9, 0) << inBerlin({2026, 3, 28}, {12, 0})
        << "Next:\nTue 1 May 2040 09:00";
    QTest::newRow("disabled") << task(5, {2000, 2, 29}, 8, 0, false)
                              << inBerlin({2026, 3, 28}, {12, 0})
                              << "Disabled: it does not run until it is enabled.\n"
                                 "When enabled, next:\nTue 29 Feb 2028 08:00\n"
                                 "Sun 29 Feb 2032 08:00\nFri 29 Feb 2036 08:00";
    QTest::newRow("monthly 31st skips short months")
        << task(4, {2026, 1, 31}, 7, 45) << inBerlin({2026, 3, 31}, {8, 0})
        << "Next:\nSun 31 May 2026 07:45\nFri 31 Jul 2026 07:45\nMon 31 Aug 2026 07:45";
    QTest::newRow("weekly on a date that does not exist")
        << task(3, {2026, 2, 30}, 9, 0) << inBerlin({2026, 3, 28}, {12, 0})
        << "Never occurs: no date matches.";
    QTest::newRow("frequency out of the table")
        << task(9, {2026, 5, 1}, 9, 0) << inBerlin({2026, 3, 28}, {12, 0})
        << "Never occurs: no date matches.";
    QTest::newRow("minute out of range")
        << task(2, {2026, 5, 1}, 9, 75) << inBerlin({2026, 3, 28}, {12, 0})
        << "Never occurs: no date matches.";
}

void TestOccurrences::toolTip()
{
    QFETCH(Task, task);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QCOMPARE(occurrencesText(task, now), text);
}

// The program asks with the system's local time: the same answer as with the zone spelled out.
void TestOccurrences::localTimeReadsTheSystemZone()
{
    const Task daily = task(2, {2026, 1, 1}, 2, 30);
    QCOMPARE(occurrencesText(daily, QDateTime(QDate(2026, 3, 28), QTime(12, 0))),
             occurrencesText(daily, inBerlin({2026, 3, 28}, {12, 0})));
}

int main(int argc, char *argv[])
{
    // The local-time case reads Berlin's clock changes, whatever this machine's zone.
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    TestOccurrences test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_occurrences.moc"
