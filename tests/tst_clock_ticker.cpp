#include "core/clock_layout.h"
#include "core/clock_ticker.h"
#include "core/codes.h"
#include "core/config.h"
#include "core/steady_ticks.h"
#include "fakes/core_fakes.h"
#include "fixtures/clock_cells.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// What the ticks showed: a reading as its cells, the clock's time as hh:mm:ss.
class RecordingDisplay : public ClockDisplay
{
public:
    void showTime(const QDateTime &now) override
    {
        shown << now.toString(QStringLiteral("hh:mm:ss"));
    }
    void showCells(const CellList &cells) override
    {
        shown << displayOf(cells);
        lastCells = cells;
    }
    // A display that `follows` shows a running stopwatch itself once asked.
    bool follow(std::function<CellList()> cellsNow, int periodMs) override
    {
        if (follows) {
            followed = std::move(cellsNow);
            followedPeriodMs = periodMs;
        }
        return follows;
    }
    void stopFollowing() override { followed = nullptr; }
    QString last() const { return shown.value(shown.size() - 1); }
    // What the window shows now: the followed reading, or the last one shown.
    QString reading() const { return followed ? displayOf(followed()) : last(); }
    QStringList shown;
    CellList lastCells;
    bool follows = false;
    std::function<CellList()> followed;
    int followedPeriodMs = 0;
};

// The menu the mode would show, each item as enabled by the ticker, a disabled one marked '-'.
QString menuOf(const ClockTicker &ticker, ShowMode mode)
{
    auto item = [](bool enabled, const char *text) {
        return (enabled ? QString() : QStringLiteral("-")) + QLatin1String(text);
    };
    if (mode == ShowMode::Stopwatch) {
        const Stopwatch &s = ticker.stopwatch();
        return QStringList{item(s.startEnabled(), "Start"),
                           item(s.pauseResumeEnabled(), "Pause/Resume"),
                           item(s.resetEnabled(), "Reset")}
            .join('|');
    }
    if (mode == ShowMode::Countdown) {
        const Countdown &c = ticker.countdown();
        return item(c.startEnabled(), "Start") + '|' + item(c.resetEnabled(), "Reset");
    }
    return QStringLiteral("no menu");
}

} // namespace

class TestClockTicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstDisplayFillsTheWindow_data();
    void firstDisplayFillsTheWindow();
    void stopwatchCommands_data();
    void stopwatchCommands();
    void followedStopwatchSoundsItsAlarms();
    void steadyTicksRepeatUntilStopped();
    void steadyTicksStopWaitsForTheTick();
    void countdownRunsToZero();
    void countdownAcrossSleep();
    void hourlyChime_data();
    void hourlyChime();
    void secondTickKeepsItsPlace_data();
    void secondTickKeepsItsPlace();
    void damagedSettings_data();
    void damagedSettings();

private:
    ClockTicker &start();
    // Lets the armed tick fire as the event loop would, `count` times, on the fake clock.
    QList<QString> runTicks(int count);
    bool ticking() const { return m_ticker->tickTimer().isActive(); }
    // The armed tick's interval, -1 when stopped.
    int tickInterval() const { return ticking() ? m_ticker->tickTimer().interval() : -1; }

    Config m_config;
    FakeTime m_time;
    RecordingSound m_sound;
    RecordingDisplay m_display;
    std::unique_ptr<ClockTicker> m_ticker;
};

void TestClockTicker::init()
{
    m_ticker.reset();
    m_config = Config{};
    m_time = FakeTime(QDateTime(QDate(2026, 1, 7), QTime(12, 0, 0, 250)));
    m_sound = RecordingSound{};
    m_display = RecordingDisplay{};
}

ClockTicker &TestClockTicker::start()
{
    m_ticker = std::make_unique<ClockTicker>(m_time, m_sound, m_config, m_display);
    m_ticker->begin();
    return *m_ticker;
}

QList<QString> TestClockTicker::runTicks(int count)
{
    QList<QString> shown;
    for (int i = 0; i < count && ticking(); ++i) {
        m_time.advanceMs(m_ticker->tickTimer().interval());
        m_ticker->onTick();
        shown << m_display.last();
    }
    return shown;
}

void TestClockTicker::firstDisplayFillsTheWindow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("twoDecimals");

    QTest::newRow("stopwatch") << 1 << false;
    QTest::newRow("stopwatch hundredths") << 1 << true;
    QTest::newRow("countdown") << 2 << false;
}

void TestClockTicker::firstDisplayFillsTheWindow()
{
    QFETCH(int, mode);
    QFETCH(bool, twoDecimals);
    m_config.ShowMode = ShowMode(mode);
    m_config.Stopwatch2dp = twoDecimals;
    start();
    QCOMPARE(m_display.shown.size(), 1);
    QCOMPARE(m_display.lastCells.size() * CellWidth, clockWindowSize(m_config).width());
}

void TestClockTicker::stopwatchCommands_data()
{
    QTest::addColumn<bool>("twoDecimals");
    // "start", "pause" (the Pause/Resume item), "reset", "dbl", or "+ms": time passes and the
    // tick runs if it is armed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("tick");     // the armed tick's interval, -1 when stopped
    QTest::addColumn<bool>("follows"); // the display follows a running stopwatch itself

    const QString idle = "Start|-Pause/Resume|-Reset";
    const QString running = "-Start|Pause/Resume|-Reset";
    const QString paused = "-Start|Pause/Resume|Reset";
    QTest::newRow("shown") << true << QStringList{"+5000"} << "00:00:00:00" << idle << -1 << false;
    QTest::newRow("running, hundredths")
        << true << QStringList{"start", "+1234"} << "00:00:01:23" << running << 10 << false;
    QTest::newRow("running, whole seconds")
        << false << QStringList{"start", "+400"} << "00:00:00" << running << 603 << false;
    QTest::newRow("pause holds the display")
        << true << QStringList{"start", "+5007", "pause", "+10000"} << "00:00:05:00" << paused << -1
        << false;
    QTest::newRow("pause 10 s and resume")
        << true << QStringList{"start", "+5000", "pause", "+10000", "pause", "+1000"}
        << "00:00:06:00" << running << 10 << false;
    QTest::newRow("reset") << true << QStringList{"start", "+5000", "pause", "reset"}
                           << "00:00:00:00" << idle << -1 << false;
    QTest::newRow("reset refused while running") << false << QStringList{"start", "+2000", "reset"}
                                                 << "00:00:02" << running << 1003 << false;
    QTest::newRow("double-click idle starts")
        << true << QStringList{"dbl", "+20"} << "00:00:00:02" << running << 10 << false;
    QTest::newRow("double-click running pauses")
        << true << QStringList{"dbl", "+3000", "dbl", "+3000"} << "00:00:03:00" << paused << -1
        << false;
    QTest::newRow("double-click paused resumes")
        << false << QStringList{"dbl", "+3000", "dbl", "+9000", "dbl", "+1000"} << "00:00:04"
        << running << 1003 << false;
    QTest::newRow("a day and more")
        << false << QStringList{"start", "+90000000"} << "25:00:00" << running << 1003 << false;

    // A display that follows the hundredths itself: the ticks here keep the run's seconds.
    QTest::newRow("followed, running")
        << true << QStringList{"start", "+1234"} << "00:00:01:23" << running << 769 << true;
    QTest::newRow("followed, pause holds the display")
        << true << QStringList{"start", "+5007", "pause", "+10000"} << "00:00:05:00" << paused << -1
        << true;
    QTest::newRow("followed, pause 10 s and resume")
        << true << QStringList{"start", "+5000", "pause", "+10000", "pause", "+1234"}
        << "00:00:06:23" << running << 769 << true;
    QTest::newRow("followed, reset") << true << QStringList{"start", "+5000", "pause", "reset"}
                                     << "00:00:00:00" << idle << -1 << true;
    QTest::newRow("followed, double-clicks")
        << true << QStringList{"dbl", "+3000", "dbl", "+9000", "dbl", "+20"} << "00:00:03:02"
        << running << 983 << true;
    QTest::newRow("whole seconds: not followed")
        << false << QStringList{"start", "+400"} << "00:00:00" << running << 603 << true;
}

void TestClockTicker::stopwatchCommands()
{
    QFETCH(bool, twoDecimals);
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(QString, menu);
    QFETCH(int, tick);
    QFETCH(bool, follows);
    m_config.ShowMode = ShowMode::Stopwatch;
    m_config.Stopwatch2dp = twoDecimals;
    m_display.follows = follows;
    ClockTicker &ticker = start();
    for (const QString &step : steps) {
        if (step == "start")
            ticker.startStopwatch();
        else if (step == "pause")
            ticker.pauseResumeStopwatch();
        else if (step == "reset")
            ticker.resetStopwatch(); // as if clicked, enabled or not
        else if (step == "dbl")
            ticker.startOrPause();
        else {
            m_time.advanceMs(step.toLongLong());
            if (ticking())
                ticker.onTick();
        }
    }
    QCOMPARE(m_display.reading(), display);
    QCOMPARE(menuOf(ticker, ShowMode::Stopwatch), menu);
    QCOMPARE(tickInterval(), tick);
    // Followed while running (every 10 ms), and only then.
    const bool followed =
        follows && twoDecimals && ticker.stopwatch().state() == Stopwatch::State::Running;
    QCOMPARE(bool(m_display.followed), followed);
    if (followed)
        QCOMPARE(m_display.followedPeriodMs, 10);
}

void TestClockTicker::followedStopwatchSoundsItsAlarms()
{
    // The display shows the hundredths; the run's seconds still tick here, and the alarm at each
    // minute sounds on its second.
    m_config.ShowMode = ShowMode::Stopwatch;
    m_config.Stopwatch2dp = 1;
    m_config.StopwatchAlarm = 1;
    m_config.StopwatchAlarmMins = 1;
    m_display.follows = true;
    start().startStopwatch();
    runTicks(59);
    QCOMPARE(m_display.reading(), "00:00:59:00");
    QVERIFY(m_sound.played.isEmpty());
    runTicks(1);
    QCOMPARE(m_display.reading(), "00:01:00:00");
    QCOMPARE(m_sound.played.size(), 1);
}

void TestClockTicker::steadyTicksRepeatUntilStopped()
{
    std::atomic<int> ticks = 0;
    SteadyTicks steady(std::chrono::milliseconds(5), [&] { ++ticks; });
    QTRY_VERIFY(ticks >= 3);
    steady.stop();
    steady.stop(); // again: nothing to do
    // A stop does not wait for the next tick: an hour's period ends at once.
    SteadyTicks hourly(std::chrono::hours(1), [] {});
}

void TestClockTicker::steadyTicksStopWaitsForTheTick()
{
    // A tick under way when stop() is called has ended when it returns: what the tick uses may
    // go right after.
    std::atomic<bool> began = false;
    std::atomic<bool> ended = false;
    std::optional<SteadyTicks> steady;
    steady.emplace(std::chrono::milliseconds(1), [&] {
        began = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = true;
    });
    QTRY_VERIFY(began);
    steady.reset();
    QVERIFY(ended);
}

void TestClockTicker::secondTickKeepsItsPlace_data()
{
    QTest::addColumn<int>("arrivesAtMs"); // where in its second the tick after the first comes
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<int>("interval");

    QTest::newRow("on time") << 3 << true << 1000;
    QTest::newRow("a little late, still on time") << 12 << true << 1000;
    QTest::newRow("late: set again") << 40 << false << 963;
    QTest::newRow("early, the clock slewed: set again") << 998 << false << 5;
}

void TestClockTicker::secondTickKeepsItsPlace()
{
    // A tick on time leaves the timer repeating once a second; one that strayed sets it again
    // for just after the next second begins.
    QFETCH(int, arrivesAtMs);
    QFETCH(bool, repeats);
    QFETCH(int, interval);
    m_config.ShowMode = ShowMode::Clock;
    m_config.ShowSecond = 1;
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(9, 0, 0, 500));
    ClockTicker &ticker = start();
    QVERIFY(ticker.tickTimer().isSingleShot());
    QCOMPARE(ticker.tickTimer().interval(), 503);
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(9, 0, 1, 3));
    ticker.onTick(); // on time: repeating from here
    QVERIFY(!ticker.tickTimer().isSingleShot());
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(9, 0, 1, 0)).addMSecs(1000 + arrivesAtMs);
    ticker.onTick();
    QCOMPARE(!ticker.tickTimer().isSingleShot(), repeats);
    QCOMPARE(ticker.tickTimer().interval(), interval);
    QVERIFY(ticker.tickTimer().isActive());
}

void TestClockTicker::countdownRunsToZero()
{
    m_config.ShowMode = ShowMode::Countdown;
    m_config.CountdownStart = 65;
    m_config.CountdownAlarm = 1;
    m_config.CountdownAlarmMins = 1;
    m_config.CountdownSound = 7; // chord
    ClockTicker &ticker = start();
    QCOMPARE(m_display.last(), "00:01:05");
    QCOMPARE(menuOf(ticker, ShowMode::Countdown), "Start|-Reset");

    m_time.advanceMs(337); // started a little into a second of the wall clock
    ticker.startOrPause();
    QCOMPARE(menuOf(ticker, ShowMode::Countdown), "-Start|Reset");
    const QList<QString> shown = runTicks(100);

    // Every second from 64 down to 0 shown once, each a few milliseconds after it began.
    QList<QString> expected;
    for (int s = 64; s >= 0; --s)
        expected << displayOf(countdownCells(s));
    QCOMPARE(shown, expected);
    QCOMPARE(m_sound.played, QStringList(2, ":/sounds/chord.wav")); // at 60 and at 0
    QVERIFY(!ticking());
    QCOMPARE(ticker.countdown().state(), Countdown::State::Finished);
    QCOMPARE(menuOf(ticker, ShowMode::Countdown), "-Start|Reset");

    // A double-click does nothing now; Reset brings the start value back.
    ticker.startOrPause();
    QCOMPARE(ticker.countdown().state(), Countdown::State::Finished);
    ticker.resetCountdown();
    QCOMPARE(m_display.last(), "00:01:05");
    QCOMPARE(menuOf(ticker, ShowMode::Countdown), "Start|-Reset");
    QCOMPARE(m_sound.played.size(), 2);
}

void TestClockTicker::countdownAcrossSleep()
{
    // A 10-minute countdown started before a one-hour sleep: on waking the first tick shows it
    // finished at zero and sounds its final alarm once.
    m_config.ShowMode = ShowMode::Countdown;
    m_config.CountdownStart = 600;
    m_config.CountdownAlarm = 1;
    m_config.CountdownZeroOnly = 1;
    m_config.CountdownSound = 7; // chord
    ClockTicker &ticker = start();
    ticker.startCountdown();
    runTicks(3);
    QCOMPARE(m_display.last(), "00:09:57");

    m_time.sleepMs(3600 * 1000);
    ticker.onTick(); // the pending tick fires as the computer wakes
    QCOMPARE(m_display.last(), "00:00:00");
    QCOMPARE(ticker.countdown().state(), Countdown::State::Finished);
    QCOMPARE(m_sound.played, QStringList{":/sounds/chord.wav"});
    QVERIFY(!ticking());
}

void TestClockTicker::hourlyChime_data()
{
    QTest::addColumn<bool>("hourAlarm");
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<QStringList>("played");

    QTest::newRow("digital, chime on") << true << false << QStringList{":/sounds/cuckoo.wav"};
    QTest::newRow("analog, chime on") << true << true << QStringList{":/sounds/cuckoo.wav"};
    QTest::newRow("chime off") << false << false << QStringList{};
}

void TestClockTicker::hourlyChime()
{
    QFETCH(bool, hourAlarm);
    QFETCH(bool, pointer);
    QFETCH(QStringList, played);
    m_config.ShowMode = ShowMode::Clock;
    m_config.PointerStyle = pointer;
    m_config.Hour24 = 1;
    m_config.ShowSecond = 1;
    m_config.HourAlarm = hourAlarm;
    m_config.HourSound = 9; // cuckoo
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(0, 59, 57, 200));
    ClockTicker &ticker = start();
    QCOMPARE(ticker.tickTimer().interval(), 803);
    QVERIFY(ticker.tickTimer().isSingleShot());
    const QList<QString> shown = runTicks(4);
    QCOMPARE(shown, (QList<QString>{"00:59:58", "00:59:59", "01:00:00", "01:00:01"}));
    QCOMPARE(m_time.current.time(), QTime(1, 0, 1, 3));
    QCOMPARE(m_sound.played, played);
}

void TestClockTicker::damagedSettings_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("stopwatch") << 1;
    QTest::newRow("countdown") << 2;
}

void TestClockTicker::damagedSettings()
{
    // Sounds outside their table, periods of 0 and a negative start: the run starts, ticks and
    // stays silent; the countdown finishes at once, showing zero.
    QFETCH(int, mode);
    m_config.ShowMode = ShowMode(mode);
    m_config.Stopwatch2dp = 1;
    m_config.StopwatchAlarm = m_config.CountdownAlarm = 1;
    m_config.StopwatchAlarmMins = m_config.CountdownAlarmMins = 0;
    m_config.StopwatchSound = m_config.CountdownSound = 99;
    m_config.CountdownStart = -30;
    ClockTicker &ticker = start();
    ticker.startOrPause();
    runTicks(3);
    QVERIFY(m_sound.played.isEmpty());
    if (mode == 2) {
        QCOMPARE(ticker.countdown().state(), Countdown::State::Finished);
        QCOMPARE(m_display.last(), "00:00:00");
    } else {
        QCOMPARE(ticker.stopwatch().state(), Stopwatch::State::Running);
        QCOMPARE(m_display.last(), "00:00:00:03");
    }
}

QTEST_GUILESS_MAIN(TestClockTicker)
#include "tst_clock_ticker.moc"
