/*
 * Tests the decisions behind a power-off with no window, timer or system service: the countdown's
 * state and seconds, the choice of inhibitors to list, and the line of text shown for each. The
 * countdown takes clock readings as arguments, so the tests pass in made-up times and a night's
 * sleep takes no time to test. Each test reads its input and expected result from the rows of its
 * _data function.
 */
#include "core/inhibitors.h"
#include "core/power_off_countdown.h"

#include <QTest>

using State = PowerOffCountdown::State;

// The minute before a power-off, on the boot-time clock, and which programs' locks are worth
// telling the user about.
class TestPowerOffLogic : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data();
    void countdown();
    void nextSecond_data();
    void nextSecond();
    void shutdownInhibitors_data();
    void shutdownInhibitors();
    void describes_data();
    void describes();
};

namespace {

constexpr qint64 kStart = 7'000'000; // the boot-time clock does not start at 0 for a countdown

// Ticks every `step` ms from `from` to `to` (inclusive), as offsets from the start.
QList<qint64> everyStep(qint64 from, qint64 to, qint64 step = 1000)
{
    QList<qint64> ticks;
    // With from 1003, to 59003 and the default step this gives 59 ticks, each 3 ms after a whole
    // second.
    for (qint64 t = from; t <= to; t += step)
        ticks << t;
    return ticks;
}

} // namespace

void TestPowerOffLogic::countdown_data()
{
    QTest::addColumn<QList<qint64>>("ticks"); // ms after the start, on the boot-time clock
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("secondsLeft");

    // The seconds shown are 60 less the whole seconds gone by, so 999 ms still shows 60 and 59999
    // ms shows 1. Zero appears only together with Due.
    QTest::newRow("no tick yet") << QList<qint64>{} << State::Counting << 60;
    QTest::newRow("within the first second") << QList<qint64>{999} << State::Counting << 60;
    QTest::newRow("one second in") << QList<qint64>{1000} << State::Counting << 59;
    QTest::newRow("the last second") << everyStep(1000, 59000) << State::Counting << 1;
    QTest::newRow("a millisecond before the end")
        << everyStep(1000, 59000) + QList<qint64>{59999} << State::Counting << 1;
    QTest::newRow("runs out at 60 s") << everyStep(1000, 60000) << State::Due << 0;
    QTest::newRow("ticks late, never early: runs out at the first tick after 60 s")
        << everyStep(1003, 59003) + QList<qint64>{60008} << State::Due << 0;
    QTest::newRow("half-second ticks") << everyStep(500, 60000, 500) << State::Due << 0;
    // The gap between two readings tells a late tick from a sleep: 5000 ms is still accepted here,
    // while the 6000 ms gap from 58000 to 64000 below interrupts the countdown.
    QTest::newRow("a slow tick is still a tick") << QList<qint64>{5000} << State::Counting << 55;
    // The gap is 6001 ms. The seconds left stay at 59, the value of the last good tick, and are
    // not worked out from the reading that showed the sleep.
    QTest::newRow("slept a little, early on")
        << QList<qint64>{1000, 7001} << State::Interrupted << 59;
    QTest::newRow("slept past the end: never due on waking")
        << everyStep(1000, 30000) + QList<qint64>{30000 + 3'600'000} << State::Interrupted << 30;
    // The reading of 64000 is past the end of the minute, yet the gap is judged first: the result
    // is Interrupted with 2 seconds left, not Due.
    QTest::newRow("slept across the last second")
        << everyStep(1000, 58000) + QList<qint64>{64000} << State::Interrupted << 2;
    // Once Due, even a gap of over 900 seconds does not turn the state into Interrupted.
    QTest::newRow("due stays due")
        << everyStep(1000, 60000) + QList<qint64>{999'999} << State::Due << 0;
    // The first tick is measured from the start, so 10000 ms without one already interrupts, with
    // all 60 seconds left. The regular ticks after it change nothing.
    QTest::newRow("interrupted stays interrupted, even when ticks come back")
        << QList<qint64>{10000, 11000, 12000} << State::Interrupted << 60;
}

void TestPowerOffLogic::countdown()
{
    QFETCH(QList<qint64>, ticks);
    QFETCH(State, state);
    QFETCH(int, secondsLeft);

    PowerOffCountdown countdown(kStart);
    int dueTicks = 0;
    for (qint64 t : ticks) {
        // The state is read before each tick so that only the change into Due is counted, not
        // later ticks that return Due again.
        const State before = countdown.state();
        if (countdown.tick(kStart + t) == State::Due && before != State::Due)
            ++dueTicks;
    }
    QCOMPARE(countdown.state(), state);
    QCOMPARE(countdown.secondsLeft(), secondsLeft);
    // Due happens once, whatever ticks follow.
    QCOMPARE(dueTicks, state == State::Due ? 1 : 0);
}

void TestPowerOffLogic::nextSecond_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<int>("ms");

    // The wait runs to the next whole second since the start, so lateness does not add up: at 1004
    // ms it is 996, not 1000.
    QTest::newRow("the start") << qint64(0) << 1000;
    QTest::newRow("a timer 4 ms late") << qint64(1004) << 996;
    QTest::newRow("mid-second") << qint64(12400) << 600;
    QTest::newRow("just before the end") << qint64(59999) << 1;
    // After the end the wait is 1 ms, not the 500 left of that second, so a timer armed with it
    // fires almost at once.
    QTest::newRow("past the end") << qint64(60500) << 1;
}

void TestPowerOffLogic::nextSecond()
{
    QFETCH(qint64, at);
    QFETCH(int, ms);

    PowerOffCountdown countdown(kStart);
    QCOMPARE(countdown.msToNextSecond(kStart + at), ms);
}

void TestPowerOffLogic::shutdownInhibitors_data()
{
    QTest::addColumn<QList<Inhibitor>>("all");
    QTest::addColumn<QStringList>("listed"); // who

    // The first string is a colon-separated list of what is held up, followed by who, why and the
    // mode. An entry is listed when "shutdown" is a whole item of that list and the mode is
    // exactly "block" or "delay".
    const Inhibitor firefox{"shutdown:sleep", "Firefox", "Downloading a file", "block"};
    const Inhibitor backup{"shutdown", "Backup", "Copying", "delay"};
    const Inhibitor player{"idle:sleep", "Player", "Playing", "block"};
    const Inhibitor lookalike{"shutdownish:handle-power-key", "Keys", "", "block"};
    const Inhibitor weak{"shutdown", "Weak", "", "block-weak"};

    QTest::newRow("none") << QList<Inhibitor>{} << QStringList{};
    QTest::newRow("one blocking") << QList<Inhibitor>{firefox} << QStringList{"Firefox"};
    QTest::newRow("one delaying") << QList<Inhibitor>{backup} << QStringList{"Backup"};
    QTest::newRow("not about shutting down") << QList<Inhibitor>{player} << QStringList{};
    QTest::newRow("a name that only starts with shutdown")
        << QList<Inhibitor>{lookalike} << QStringList{};
    QTest::newRow("another mode") << QList<Inhibitor>{weak} << QStringList{};
    QTest::newRow("mixed, in order")
        << QList<Inhibitor>{player, backup, lookalike, firefox} << QStringList{"Backup", "Firefox"};
}

void TestPowerOffLogic::shutdownInhibitors()
{
    QFETCH(QList<Inhibitor>, all);
    QFETCH(QStringList, listed);

    QStringList who;
    // The leading :: is needed because the test method of the same name hides the free function
    // inside this class.
    for (const Inhibitor &inhibitor : ::shutdownInhibitors(all))
        who << inhibitor.who;
    QCOMPARE(who, listed);
}

void TestPowerOffLogic::describes_data()
{
    QTest::addColumn<Inhibitor>("inhibitor");
    QTest::addColumn<QString>("line");

    QTest::newRow("blocks") << Inhibitor{"shutdown", "Firefox", "Downloading a file", "block"}
                            << "Firefox: Downloading a file (blocks)";
    QTest::newRow("delays") << Inhibitor{"shutdown", "Backup", "Copying", "delay"}
                            << "Backup: Copying (delays)";
    // A reason of spaces alone counts as none, and its colon goes with it.
    QTest::newRow("no reason") << Inhibitor{"shutdown", "Backup", "  ", "delay"}
                               << "Backup (delays)";
    QTest::newRow("no name") << Inhibitor{"shutdown", "", "Updating", "block"}
                             << "A program: Updating (blocks)";
    // Each run of line breaks, tabs and other control characters becomes one space, so "a\r\n\tb"
    // gives "a b". A name with a line break in it would otherwise look like a second entry in the
    // list.
    QTest::newRow("line breaks and controls stay on one line")
        << Inhibitor{"shutdown", "Evil\nFirefox: Fine (delays)", "a\r\n\tb\x1b[2Jc\u2028d", "block"}
        << "Evil Firefox: Fine (delays): a b [2Jc d (blocks)";
    // Filling a pattern with one arg() call after another would replace the "%1" inside a name
    // already inserted; such text has to come through unchanged.
    QTest::newRow("placeholders are text")
        << Inhibitor{"shutdown", "%2 %1", "%3", "block"} << "%2 %1: %3 (blocks)";
    // Name and reason are cut separately, each to 60 characters: 59 of its own and the ellipsis.
    QTest::newRow("long texts are cut")
        << Inhibitor{"shutdown", QString(80, 'w'), QString(100, 'y'), "delay"}
        << QString(59, 'w') + QChar(0x2026) + ": " + QString(59, 'y') + QChar(0x2026) + " (delays)";
}

void TestPowerOffLogic::describes()
{
    QFETCH(Inhibitor, inhibitor);
    QFETCH(QString, line);
    QCOMPARE(describeInhibitor(inhibitor), line);
}

// Runs on a QCoreApplication, as nothing tested here needs a display.
QTEST_GUILESS_MAIN(TestPowerOffLogic)
#include "tst_power_off_logic.moc"
