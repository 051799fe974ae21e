/*
 * Runs the timer against the real system clock and event loop, so the waits are real milliseconds.
 * A moment is given as milliseconds since the epoch, and the signal spies count how often the
 * timer fires. The last test compares the boot-time clock with the monotonic one.
 */
#include "platform/system_time_source.h"
#include "platform/timerfd_wall_clock_timer.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <time.h>

class TestWallClockTimer : public QObject
{
    Q_OBJECT

private slots:
    void firesAtTheMoment_data();
    void firesAtTheMoment();
    void stopAndRearm();
    void bootClockCountsLikeMonotonic();
};

void TestWallClockTimer::firesAtTheMoment_data()
{
    QTest::addColumn<qint64>("offsetMs");
    QTest::newRow("soon") << qint64(30);
    QTest::newRow("already past") << qint64(-5000);
}

void TestWallClockTimer::firesAtTheMoment()
{
    QFETCH(qint64, offsetMs);
    TimerFdWallClockTimer timer;
    QSignalSpy fired(&timer, &IWallClockTimer::fired);
    const qint64 moment = QDateTime::currentMSecsSinceEpoch() + offsetMs;
    timer.startAt(moment);
    // Holds for the past moment too: the timer stays active until the event loop runs and it
    // fires.
    QVERIFY(timer.isActive());
    QTRY_COMPARE(fired.size(), 1);
    // Never early, and one-shot.
    QVERIFY(QDateTime::currentMSecsSinceEpoch() >= moment);
    QVERIFY(!timer.isActive());
    // Waits past the first firing so that a repeated one would be counted.
    QTest::qWait(60);
    QCOMPARE(fired.size(), 1);
}

void TestWallClockTimer::stopAndRearm()
{
    TimerFdWallClockTimer timer;
    QSignalSpy fired(&timer, &IWallClockTimer::fired);
    timer.startAt(QDateTime::currentMSecsSinceEpoch() + 20);
    timer.stop();
    QVERIFY(!timer.isActive());
    // Runs well beyond the 20 ms moment, so a timer that was still armed would show up.
    QTest::qWait(80);
    QCOMPARE(fired.size(), 0);

    // A later moment replaces an earlier one.
    timer.startAt(QDateTime::currentMSecsSinceEpoch() + 10);
    timer.startAt(QDateTime::currentMSecsSinceEpoch() + 40);
    QTRY_COMPARE(fired.size(), 1);
}

void TestWallClockTimer::bootClockCountsLikeMonotonic()
{
    // Awake, the boot-time clock advances with the monotonic one (it only adds the time asleep).
    SystemTimeSource source;
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    // Rounds down to whole milliseconds. The monotonic clock is read first, so the boot time read
    // after it cannot be smaller.
    const qint64 monoMs = qint64(mono.tv_sec) * 1000 + mono.tv_nsec / 1000000;
    QVERIFY(source.bootTimeMs() >= monoMs);
    const qint64 before = source.bootTimeMs();
    QTest::qWait(20);
    QVERIFY(source.bootTimeMs() - before >= 20);
}

QTEST_GUILESS_MAIN(TestWallClockTimer)
#include "tst_wall_clock_timer.moc"
