/*
 * Checks the clock's calculations without opening a window: hand end points, digit cells, window
 * size and placement, tick delays, and the stopwatch, countdown and chime. The tests are tables of
 * rows in which time is passed in as a number or a date, so no test waits and sleep or a changed
 * clock is just another value. Displays are written as short strings that cellsOf() turns into
 * cells. The run tests feed a list of steps or ticks to a single object, because its answer to one
 * tick depends on those before it.
 */
#include "core/clock_face.h"
#include "core/clock_layout.h"
#include "core/clock_runs.h"
#include "core/config.h"
#include "core/digit_layouts.h"

#include <QTest>

#include <cmath>

#include <limits>

namespace {

// A display written as text: digits, ':' the colon, 'A' / 'P' the AM / PM marks, 'D' the blank
// date cell, '_' a blank colon.
CellList cellsOf(const QString &text)
{
    // Digits are stored as their values. Whatever is not a digit, ':', 'A' or 'P' becomes a blank,
    // so 'D' and '_' give the same cell and differ only for the reader of a row.
    CellList cells;
    for (QChar c : text) {
        if (c.isDigit())
            cells << c.digitValue();
        else if (c == ':')
            cells << CellColon;
        else if (c == 'A')
            cells << CellAm;
        else if (c == 'P')
            cells << CellPm;
        else
            cells << CellBlank;
    }
    return cells;
}

// "hh:mm:ss.zzz" on 1 January 2026, or "yyyy-MM-dd hh:mm:ss.zzz".
QDateTime at(const QString &text)
{
    // A time alone is exactly 12 characters long, so anything longer must carry a date.
    if (text.size() > 12)
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    return QDateTime(QDate(2026, 1, 1), QTime::fromString(text, QStringLiteral("hh:mm:ss.zzz")));
}

} // namespace

class TestClockLogic : public QObject
{
    Q_OBJECT

private slots:
    void handEnds_data();
    void handEnds();
    void handsInDrawingOrder();
    void everyHandEndAsComputedWithTheMathsLibrary();
    void dateLabels_data();
    void dateLabels();
    void digitalLayouts_data();
    void digitalLayouts();
    void durationDisplays_data();
    void durationDisplays();
    void windowSizes_data();
    void windowSizes();
    void placement_data();
    void placement();
    void tickLandsJustAfterTheSecond_data();
    void tickLandsJustAfterTheSecond();
    void stopwatchStates_data();
    void stopwatchStates();
    void countdownStates_data();
    void countdownStates();
    void hourlyChime_data();
    void hourlyChime();
    void stopwatchAlarms_data();
    void stopwatchAlarms();
    void countdownAlarms_data();
    void countdownAlarms();
};

void TestClockLogic::handEnds_data()
{
    // Points are in pixels with y growing downwards, so a hand pointing up has a smaller y than
    // the centre at 65.
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("stroke"); // 0 hour, 1 hour tail, 2 minute, 3 minute tail, 4 second
    QTest::addColumn<QPoint>("end");

    QTest::newRow("00:00:00 hour") << QTime(0, 0) << 0 << QPoint(65, 35);
    QTest::newRow("00:00:00 minute") << QTime(0, 0) << 2 << QPoint(65, 25);
    QTest::newRow("00:00:00 second") << QTime(0, 0) << 4 << QPoint(65, 15);
    // At 03:30 the hour hand stands at 105 degrees, 15 below the horizontal. With length 30 that
    // is 29 across and 8 down, so (65 + 29, 65 + 8).
    QTest::newRow("03:30 hour") << QTime(3, 30) << 0 << QPoint(94, 73);
    // The tail points the opposite way, at 285 degrees with length 6: 6 to the left and 2 up from
    // the centre.
    QTest::newRow("03:30 hour tail") << QTime(3, 30) << 1 << QPoint(59, 63);
    QTest::newRow("03:30 minute") << QTime(3, 30) << 2 << QPoint(65, 105);
    // The angle is a whole number of degrees: 359 puts the tip 0.52 left of the centre, which
    // rounds to 1. An exact 359.5 would give 0.26 and leave x at 65.
    QTest::newRow("11:59 hour") << QTime(11, 59) << 0 << QPoint(64, 35);
    QTest::newRow("11:59 minute") << QTime(11, 59) << 2 << QPoint(61, 25);
    QTest::newRow("12:20 hour") << QTime(12, 20) << 0 << QPoint(70, 35);
    // Midnight and noon share a position on the dial, so this must equal the 12:20 row.
    QTest::newRow("00:20 hour") << QTime(0, 20) << 0 << QPoint(70, 35);
    QTest::newRow("second 15") << QTime(0, 0, 15) << 4 << QPoint(115, 65);
    QTest::newRow("second 30") << QTime(0, 0, 30) << 4 << QPoint(65, 115);
    // The hand points down at 180 degrees, so its tail of length 12 points up and ends at 65 - 12
    // = 53.
    QTest::newRow("second 30 tail") << QTime(0, 0, 30) << 5 << QPoint(65, 53);
}

void TestClockLogic::handEnds()
{
    QFETCH(QTime, time);
    QFETCH(int, stroke);
    QFETCH(QPoint, end);
    // The true asks for the second hand, which strokes 4 and 5 need. value() yields a default
    // stroke for an index past the end, so a list that is too short does not stop the run with an
    // assertion.
    const QList<HandStroke> hands = pointerHands(time.hour(), time.minute(), time.second(), true);
    QCOMPARE(hands.value(stroke).End, end);
}

// The face works from a table of sines made at compile time; every end point of every hand length
// at every angle is the one that the maths library's sin and cos give, rounded half to even.
void TestClockLogic::everyHandEndAsComputedWithTheMathsLibrary()
{
    // nearbyint() follows the current rounding mode, which by default takes halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    const auto roundHalfEven = [](double value) { return int(std::nearbyint(value)); };
    // The lengths of the three tails and the three hands, as the drawing order test lists them.
    for (const int length : {6, 8, 12, 30, 40, 50}) {
        // Two full turns are covered because a tail's angle is its hand's angle plus 180 and is
        // not wrapped, so it can pass 359.
        for (int angle = 0; angle < 720; ++angle) {
            const int a = angle % 360, quadrant = a / 90 + 1;
            // d is the angle to the horizontal, from 0 to 90, so the sine gives the vertical
            // offset and the cosine the horizontal one. Angle 105 falls in quadrant 2 with d = 15.
            const int d = quadrant == 1   ? 90 - a
                          : quadrant == 2 ? a - 90
                          : quadrant == 3 ? 270 - a
                                          : a - 270;
            // The conversion uses 3.142, not a closer value of pi. A product near a half could
            // round the other way with another constant, so this has to agree with the one behind
            // the table.
            const double r = d / 180.0 * 3.142;
            const int u = roundHalfEven(length * std::sin(r)),
                      v = roundHalfEven(length * std::cos(r));
            // The quadrant only decides the signs: right of the centre in 1 and 2, left in 3 and
            // 4, above it in 1 and 4, below it in 2 and 3.
            const QPoint expected = quadrant == 1   ? QPoint(FaceCentre + v, FaceCentre - u)
                                    : quadrant == 2 ? QPoint(FaceCentre + v, FaceCentre + u)
                                    : quadrant == 3 ? QPoint(FaceCentre - v, FaceCentre + u)
                                                    : QPoint(FaceCentre - v, FaceCentre - u);
            // Only the end point is compared, so the first and last arguments have no part in the
            // result.
            QCOMPARE(drawHand(1, length, angle, 0).End, expected);
        }
    }
}

void TestClockLogic::handsInDrawingOrder()
{
    // Hour, minute, then second strokes, each hand before its tail; no second hand when hidden.
    const QList<HandStroke> withSeconds = pointerHands(3, 30, 15, true);
    // Strokes are flattened to width, length, angle and colour, which leaves their end points to
    // the tests above.
    QList<QList<int>> described;
    for (const HandStroke &h : withSeconds)
        described << QList<int>{h.Width, h.Length, h.Angle, int(h.Colour)};
    // At 3:30:15 the hour hand is at 3 * 30 + 30 / 2 = 105, the minute hand at 30 * 6 = 180 and
    // the second hand at 15 * 6 = 90. The minute hand does not creep with the seconds, and its
    // tail is kept as 360, not folded to 0.
    const QList<QList<int>> expected{{3, 30, 105, 0x00FF00}, {3, 6, 285, 0x00FF00},
                                     {3, 40, 180, 0x0000FF}, {3, 8, 360, 0x0000FF},
                                     {1, 50, 90, 0xFF0000},  {1, 12, 270, 0xFF0000}};
    QCOMPARE(described, expected);
    // Hiding the second hand must drop just the last two strokes and leave the first four as they
    // were.
    QCOMPARE(pointerHands(3, 30, 15, false), withSeconds.mid(0, 4));
}

void TestClockLogic::dateLabels_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("weekday");

    // The day is padded to two digits and the weekday cut to two letters.
    QTest::newRow("Sunday 4th") << QDate(2026, 1, 4) << "04"
                                << "Su";
    QTest::newRow("Wednesday 7th") << QDate(2026, 1, 7) << "07"
                                   << "We";
    QTest::newRow("Saturday 3rd") << QDate(2026, 1, 3) << "03"
                                  << "Sa";
    QTest::newRow("Thursday 23rd") << QDate(2026, 4, 23) << "23"
                                   << "Th";
    // An invalid date gives two empty labels.
    QTest::newRow("invalid") << QDate() << ""
                             << "";
}

void TestClockLogic::dateLabels()
{
    QFETCH(QDate, date);
    QFETCH(QString, day);
    QFETCH(QString, weekday);
    QCOMPARE(dayOfMonth(date), day);
    QCOMPARE(weekDay(date), weekday);
}

void TestClockLogic::digitalLayouts_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("hour24");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<QString>("display");

    // The second is even on purpose: in rows without seconds the colon blinks, and an odd second
    // would blank it.
    const QTime t(13, 5, 8);
    // Cells run from the left as date, AM or PM mark, then time. A part that is switched off takes
    // no cell at all.
    QTest::newRow("date 12h seconds") << t << false << true << true << "DP01:05:08";
    QTest::newRow("date 12h") << t << false << true << false << "DP01:05";
    QTest::newRow("date 24h seconds") << t << true << true << true << "D13:05:08";
    QTest::newRow("date 24h") << t << true << true << false << "D13:05";
    QTest::newRow("12h seconds") << t << false << false << true << "P01:05:08";
    QTest::newRow("12h") << t << false << false << false << "P01:05";
    QTest::newRow("24h seconds") << t << true << false << true << "13:05:08";
    QTest::newRow("24h") << t << true << false << false << "13:05";

    // The hour after midnight is written 00 on the 12-hour display, while noon below stays 12 with
    // the PM mark.
    QTest::newRow("12h 00:30:15") << QTime(0, 30, 15) << false << false << true << "A00:30:15";
    QTest::newRow("12h 11:59:59") << QTime(11, 59, 59) << false << false << true << "A11:59:59";
    QTest::newRow("12h 12:00:00") << QTime(12, 0) << false << false << true << "P12:00:00";
    QTest::newRow("12h 13:05:00") << QTime(13, 5) << false << false << true << "P01:05:00";
    QTest::newRow("12h 23:59:59") << QTime(23, 59, 59) << false << false << true << "P11:59:59";
    QTest::newRow("24h leading zeros") << QTime(9, 5, 7) << true << false << true << "09:05:07";
    QTest::newRow("colon on even second") << QTime(10, 15, 42) << true << false << false << "10:15";
    // Without seconds the colon shows on even seconds and is blank on odd ones. The blank still
    // fills a cell, so the width does not change as it blinks.
    QTest::newRow("colon off odd second") << QTime(10, 15, 43) << true << false << false << "10_15";
    QTest::newRow("colon stays with seconds")
        << QTime(10, 15, 43) << true << false << true << "10:15:43";
}

void TestClockLogic::digitalLayouts()
{
    QFETCH(QTime, time);
    QFETCH(bool, hour24);
    QFETCH(bool, showDate);
    QFETCH(bool, showSecond);
    QFETCH(QString, display);
    const CellList cells = digitalTimeCells(time, hour24, showDate, showSecond);
    // The size check after this ties two separate functions together: a change to the cells
    // without one to the count would leave the window too wide or too narrow.
    QCOMPARE(cells, cellsOf(display));
    // The window is as wide as its display.
    QCOMPARE(cells.size(), digitalCellCount(hour24, showDate, showSecond));
}

void TestClockLogic::durationDisplays_data()
{
    QTest::addColumn<bool>("stopwatch");
    QTest::addColumn<qint64>("count"); // hundredths for the stopwatch, seconds for the countdown
    QTest::addColumn<bool>("twoDecimals");
    QTest::addColumn<QString>("display");

    // 372345 hundredths are 3723 seconds and 45 hundredths, or 1 h 2 min 3 s. The 45 is cut off,
    // not rounded, when hundredths are hidden.
    QTest::newRow("stopwatch 372345") << true << qint64(372345) << false << "01:02:03";
    QTest::newRow("stopwatch 372345 hundredths") << true << qint64(372345) << true << "01:02:03:45";
    QTest::newRow("stopwatch 0") << true << qint64(0) << false << "00:00:00";
    QTest::newRow("stopwatch 0 hundredths") << true << qint64(0) << true << "00:00:00:00";
    // An hour is 360000 hundredths. Hours run on past 24 and do not start again as they would on a
    // clock.
    QTest::newRow("stopwatch 25 hours") << true << qint64(25 * 360000) << false << "25:00:00";
    // Two digits hold at most 99 hours, so a longer run stays at the highest value that fits.
    QTest::newRow("stopwatch past 99 hours")
        << true << qint64(100 * 360000) << true << "99:59:59:99";
    QTest::newRow("stopwatch negative") << true << qint64(-5) << true << "00:00:00:00";
    QTest::newRow("countdown 3661") << false << qint64(3661) << false << "01:01:01";
    QTest::newRow("countdown 86400") << false << qint64(86400) << false << "24:00:00";
    QTest::newRow("countdown 24:59:59") << false << qint64(89999) << false << "24:59:59";
    // A countdown can be a little below zero when a late tick ends it, and the display then shows
    // zeros.
    QTest::newRow("countdown past zero") << false << qint64(-1) << false << "00:00:00";
    QTest::newRow("countdown far past zero") << false << qint64(-86401) << false << "00:00:00";
}

void TestClockLogic::durationDisplays()
{
    QFETCH(bool, stopwatch);
    QFETCH(qint64, count);
    QFETCH(bool, twoDecimals);
    QFETCH(QString, display);
    QCOMPARE(stopwatch ? stopwatchCells(count, twoDecimals) : countdownCells(count),
             cellsOf(display));
}

void TestClockLogic::windowSizes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<bool>("hour24");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<bool>("twoDecimals");
    QTest::addColumn<QSize>("size");

    QTest::newRow("analog") << 0 << true << true << false << false << false << QSize(130, 130);
    QTest::newRow("analog, digital settings ignored")
        << 0 << true << false << true << true << true << QSize(130, 130);
    // The three low bits of the counter stand for the three settings, so the eight passes cover
    // all combinations.
    for (int bits = 0; bits < 8; ++bits) {
        const bool hour24 = bits & 1, showDate = bits & 2, showSecond = bits & 4;
        // The full display has 10 cells: date, mark and eight for hh:mm:ss. Seconds take three
        // with their colon, the mark and the date one each. With all three left out, 10 - 3 - 1 -
        // 1 = 5 cells, 80 pixels wide.
        const int cells = 10 - (showSecond ? 0 : 3) - (hour24 ? 1 : 0) - (showDate ? 0 : 1);
        QTest::addRow("digital 24h=%d date=%d seconds=%d", hour24, showDate, showSecond)
            << 0 << false << hour24 << showDate << showSecond << false << QSize(16 * cells, 21);
    }
    // Eight cells of 16 pixels make 128; the hundredths add a colon and two digits, so 11 cells
    // make 176.
    QTest::newRow("stopwatch") << 1 << true << false << false << false << false << QSize(128, 21);
    QTest::newRow("stopwatch hundredths")
        << 1 << false << false << false << false << true << QSize(176, 21);
    // The clock's date and seconds settings and the stopwatch's hundredths are all on here and
    // must not widen the countdown.
    QTest::newRow("countdown") << 2 << true << false << true << true << true << QSize(128, 21);
    QTest::newRow("no window") << 3 << true << false << false << false << false << QSize();
    // The mode is cast from a plain number, so a value outside the known ones can arrive. It gives
    // an invalid size, like the mode without a window.
    QTest::newRow("damaged mode") << 200 << false << false << false << false << false << QSize();
}

void TestClockLogic::windowSizes()
{
    QFETCH(int, mode);
    QFETCH(bool, pointer);
    QFETCH(bool, hour24);
    QFETCH(bool, showDate);
    QFETCH(bool, showSecond);
    QFETCH(bool, twoDecimals);
    QFETCH(QSize, size);
    // Fields that are not set below keep their defaults.
    Config config;
    config.ShowMode = ShowMode(mode);
    config.PointerStyle = pointer;
    config.Hour24 = hour24;
    config.ShowDate = showDate;
    config.ShowSecond = showSecond;
    config.Stopwatch2dp = twoDecimals;
    QCOMPARE(clockWindowSize(config), size);
}

void TestClockLogic::placement_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");

    const QSize face(130, 130), digits(160, 21);
    const QRect desk(0, 0, 1024, 768);
    QTest::newRow("on screen") << QPoint(300, 200) << face << desk << QPoint(300, 200);
    QTest::newRow("left -40") << QPoint(-40, 200) << face << desk << QPoint(0, 200);
    QTest::newRow("above the top") << QPoint(10, -1) << digits << desk << QPoint(10, 0);
    // The window is moved just far enough to fit: 1024 - 130 = 894. The vertical position was fine
    // and stays.
    QTest::newRow("beyond the right edge") << QPoint(5000, 100) << face << desk << QPoint(894, 100);
    QTest::newRow("partly past the right edge")
        << QPoint(900, 100) << digits << desk << QPoint(864, 100);
    // 768 - 21 = 747 is the lowest top edge at which the digits still fit.
    QTest::newRow("below the bottom") << QPoint(10, 760) << digits << desk << QPoint(10, 747);
    // A window that touches both far edges is wholly on the screen, so the limit itself counts as
    // inside.
    QTest::newRow("flush corner stays") << QPoint(864, 747) << digits << desk << QPoint(864, 747);

    // A damaged settings file can hold any value: the sums must not overflow.
    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    QTest::newRow("left INT_MAX") << QPoint(maxInt, 100) << face << desk << QPoint(894, 100);
    QTest::newRow("top INT_MAX") << QPoint(100, maxInt) << digits << desk << QPoint(100, 747);
    QTest::newRow("both INT_MAX") << QPoint(maxInt, maxInt) << face << desk << QPoint(894, 638);
    // The stored value is a valid int, but adding the width of 130 to it would pass INT_MAX.
    QTest::newRow("left near INT_MAX")
        << QPoint(maxInt - 100, 100) << face << desk << QPoint(894, 100);
    QTest::newRow("top near INT_MAX")
        << QPoint(100, maxInt - 20) << digits << desk << QPoint(100, 747);
    QTest::newRow("both INT_MIN") << QPoint(minInt, minInt) << face << desk << QPoint(0, 0);
    QTest::newRow("near INT_MIN") << QPoint(minInt + 1, minInt + 130) << digits << desk
                                  << QPoint(0, 0);
    // A screen left of and above the primary one, and one at the far end of the coordinates.
    const QRect west(-1920, -200, 1920, 1080);
    // The limit is the screen's own corner, not 0, so negative positions are right here.
    QTest::newRow("west screen, INT_MIN")
        << QPoint(minInt, minInt) << face << west << QPoint(-1920, -200);
    // The screen's right edge is at -1920 + 1920 = 0 and its bottom edge at -200 + 1080 = 880, so
    // the face ends up at -130 and 750.
    QTest::newRow("west screen, INT_MAX")
        << QPoint(maxInt, maxInt) << face << west << QPoint(-130, 750);
    const QRect far(maxInt - 1024, maxInt - 768, 1024, 768); // its far edges end at INT_MAX
    QTest::newRow("far screen, on it") << QPoint(maxInt - 1000, maxInt - 700) << digits << far
                                       << QPoint(maxInt - 1000, maxInt - 700);
    // The largest position allowed is the far edge minus the window's size, which stays within int
    // even when the edge is INT_MAX.
    QTest::newRow("far screen, INT_MAX")
        << QPoint(maxInt, maxInt) << digits << far << QPoint(maxInt - 160, maxInt - 21);
}

void TestClockLogic::placement()
{
    QFETCH(QPoint, stored);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    QCOMPARE(placeClockWindow(stored, size, screen), placed);
}

void TestClockLogic::tickLandsJustAfterTheSecond_data()
{
    QTest::addColumn<int>("intoSecond");
    QTest::newRow("on the second") << 0;
    QTest::newRow("just after") << 2;
    QTest::newRow("mid second") << 500;
    // A timer that fires a millisecond early must not count as the next second. The delay here is
    // that one millisecond plus TickMarginMs.
    QTest::newRow("early timer") << 999;
    // The argument may be a whole running count, not just a part of a second: 61250 must lead to
    // TickMarginMs after 62000.
    QTest::newRow("a run's count") << 61250;
}

void TestClockLogic::tickLandsJustAfterTheSecond()
{
    QFETCH(int, intoSecond);
    const int delay = nextTickDelayMs(intoSecond);
    const int next = intoSecond + delay;
    // The next tick is in the following second, a few milliseconds in.
    QCOMPARE(next / 1000, intoSecond / 1000 + 1);
    // Together with the check above this fixes the delay exactly: from 500 it is 500 +
    // TickMarginMs.
    QCOMPARE(next % 1000, TickMarginMs);
}

// Runs a list of "command milliseconds" steps.
void TestClockLogic::stopwatchStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("state");      // Stopwatch::State
    QTest::addColumn<QString>("items");  // Start, Pause/Resume, Reset: letter enabled, '-' not
    QTest::addColumn<qint64>("elapsed"); // at 100 000 ms

    using S = Stopwatch::State;
    QTest::newRow("idle") << QStringList{} << int(S::Idle) << "S--" << qint64(0);
    QTest::newRow("running") << QStringList{"start 1000"} << int(S::Running) << "-P-"
                             << qint64(99000);
    // The count stands still while paused: asked at 100000, it is still 6000 - 1000 = 5000.
    QTest::newRow("paused") << QStringList{"start 1000", "pause 6000"} << int(S::Paused) << "-PR"
                            << qint64(5000);
    // The pause is left out of the sum: 5 s before it and 5 s from 95000 to 100000 make 10 s.
    QTest::newRow("pause 10 s and resume")
        << QStringList{"start 80000", "pause 85000", "pause 95000"} << int(S::Running) << "-P-"
        << qint64(10000);
    QTest::newRow("reset") << QStringList{"start 0", "pause 5000", "reset 6000"} << int(S::Idle)
                           << "S--" << qint64(0);
    // A refused command changes nothing, so the count still runs from 0.
    QTest::newRow("reset refused while running")
        << QStringList{"start 0", "reset 3000"} << int(S::Running) << "-P-" << qint64(100000);
    QTest::newRow("start refused while paused")
        << QStringList{"start 0", "pause 1000", "start 2000"} << int(S::Paused) << "-PR"
        << qint64(1000);
    QTest::newRow("start again after reset")
        << QStringList{"start 0", "pause 1000", "reset 2000", "start 90000"} << int(S::Running)
        << "-P-" << qint64(10000);
    QTest::newRow("double-click idle starts")
        << QStringList{"dbl 60000"} << int(S::Running) << "-P-" << qint64(40000);
    QTest::newRow("double-click running pauses")
        << QStringList{"start 0", "dbl 3000"} << int(S::Paused) << "-PR" << qint64(3000);
    // 3000 ms before the pause and 7000 ms after resuming at 93000 add up to 10000.
    QTest::newRow("double-click paused resumes") << QStringList{"start 0", "dbl 3000", "dbl 93000"}
                                                 << int(S::Running) << "-P-" << qint64(10000);
}

void TestClockLogic::stopwatchStates()
{
    QFETCH(QStringList, steps);
    QFETCH(int, state);
    QFETCH(QString, items);
    QFETCH(qint64, elapsed);
    Stopwatch watch;
    for (const QString &step : steps) {
        // A step is a word, a space and a time. Any word but the three named ones is taken as a
        // double-click, and the time of a reset is read but not used.
        const QString command = step.section(' ', 0, 0);
        const qint64 ms = step.section(' ', 1).toLongLong();
        if (command == "start")
            watch.start(ms);
        else if (command == "pause")
            watch.pauseResume(ms);
        else if (command == "reset")
            watch.reset();
        else
            watch.doubleClick(ms);
    }
    QCOMPARE(int(watch.state()), state);
    // Puts the three menu states in one string, so a row shows at a glance which commands are on
    // offer.
    const QString enabled = QString(watch.startEnabled() ? "S" : "-") +
                            (watch.pauseResumeEnabled() ? "P" : "-") +
                            (watch.resetEnabled() ? "R" : "-");
    QCOMPARE(enabled, items);
    // The fixed moment of 100000 ms lies after the last step of the rows, so a running watch has
    // gone on counting.
    QCOMPARE(watch.elapsedMs(100000), elapsed);
}

void TestClockLogic::countdownStates_data()
{
    QTest::addColumn<qint64>("startSeconds");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("state");        // Countdown::State
    QTest::addColumn<QString>("items");    // Start, Reset
    QTest::addColumn<qint64>("remaining"); // at the last step's time

    using S = Countdown::State;
    // Ticks before the start do not count down, so the full time remains.
    QTest::newRow("ready") << qint64(65) << QStringList{"tick 5000"} << int(S::Ready) << "S-"
                           << qint64(65);
    // Whole seconds are counted: after 1500 ms one second is gone and 64 are left.
    QTest::newRow("running") << qint64(65) << QStringList{"start 0", "tick 1500"} << int(S::Running)
                             << "-R" << qint64(64);
    QTest::newRow("reset while running") << qint64(65) << QStringList{"start 0", "reset 3000"}
                                         << int(S::Ready) << "S-" << qint64(65);
    QTest::newRow("finished at zero") << qint64(65) << QStringList{"start 0", "tick 65003"}
                                      << int(S::Finished) << "-R" << qint64(0);
    // The tick at 66500 comes 66 s after the start, which leaves -1. That value is frozen: at
    // 90000 it is still -1, not -25.
    QTest::newRow("finished keeps its last value")
        << qint64(65) << QStringList{"start 0", "tick 66500", "tick 90000"} << int(S::Finished)
        << "-R" << qint64(-1);
    QTest::newRow("reset after finishing")
        << qint64(65) << QStringList{"start 0", "tick 65003", "reset 70000"} << int(S::Ready)
        << "S-" << qint64(65);
    // A second start must not restart the run: at 10000, 10 s are gone since the first start, so
    // 55 remain.
    QTest::newRow("start refused while running")
        << qint64(65) << QStringList{"start 0", "start 5000", "tick 10000"} << int(S::Running)
        << "-R" << qint64(55);
    QTest::newRow("double-click ready starts")
        << qint64(65) << QStringList{"dbl 0", "tick 2000"} << int(S::Running) << "-R" << qint64(63);
    QTest::newRow("double-click running does nothing")
        << qint64(65) << QStringList{"start 0", "dbl 2000", "tick 3000"} << int(S::Running) << "-R"
        << qint64(62);
    // Ten seconds are not the point here but the state: a double-click neither resets nor restarts
    // a finished run, and the remaining time stays 0.
    QTest::newRow("double-click finished does nothing")
        << qint64(65) << QStringList{"start 0", "tick 65003", "dbl 70000"} << int(S::Finished)
        << "-R" << qint64(0);
    QTest::newRow("a day and more reaches zero")
        << qint64(89999) << QStringList{"start 0", "tick 89999003"} << int(S::Finished) << "-R"
        << qint64(0);
}

void TestClockLogic::countdownStates()
{
    QFETCH(qint64, startSeconds);
    QFETCH(QStringList, steps);
    QFETCH(int, state);
    QFETCH(QString, items);
    QFETCH(qint64, remaining);
    Countdown countdown(startSeconds);
    // Kept outside the loop because the last step's time is also the moment at which the remaining
    // time is read.
    qint64 ms = 0;
    for (const QString &step : steps) {
        // Unlike in the stopwatch test, the fallback is a tick. It runs with the alarm off, since
        // sounds have their own test.
        const QString command = step.section(' ', 0, 0);
        ms = step.section(' ', 1).toLongLong();
        if (command == "start")
            countdown.start(ms);
        else if (command == "reset")
            countdown.reset();
        else if (command == "dbl")
            countdown.doubleClick(ms);
        else
            countdown.tick(ms, false, false, 1);
    }
    QCOMPARE(int(countdown.state()), state);
    const QString enabled =
        QString(countdown.startEnabled() ? "S" : "-") + (countdown.resetEnabled() ? "R" : "-");
    QCOMPARE(enabled, items);
    QCOMPARE(countdown.remaining(ms), remaining);
}

void TestClockLogic::hourlyChime_data()
{
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QList<int>>("sounding"); // indices of the ticks that sound

    // The second tick falls in the first second of the hour and sounds. The third falls in that
    // same second and must stay silent.
    QTest::newRow("on the hour, once per second")
        << QStringList{"00:59:59.003", "01:00:00.003", "01:00:00.500", "01:00:01.003"}
        << QList<int>{1};
    QTest::newRow("ten-millisecond ticks")
        << QStringList{"01:00:00.000", "01:00:00.010", "01:00:00.990", "01:00:01.000"}
        << QList<int>{0};
    // No tick fell in the second 01:00:00, but the one before it was still in the old hour, so the
    // chime comes a little late and is not lost.
    QTest::newRow("late tick skips the hour's second")
        << QStringList{"00:59:59.003", "01:00:01.020", "01:00:02.003"} << QList<int>{1};
    QTest::newRow("not on the hour") << QStringList{"01:00:01.003", "01:30:00.003"} << QList<int>{};
    QTest::newRow("across midnight")
        << QStringList{"2026-01-01 23:59:59.003", "2026-01-02 00:00:00.003"} << QList<int>{1};
    // The clock reaches 01:00:00 twice because it was set back. The hour has already sounded, so
    // the second pass is silent.
    QTest::newRow("clock set back after the hour")
        << QStringList{"01:00:00.003", "00:50:00.003", "00:59:59.003", "01:00:00.003",
                       "01:00:01.003"}
        << QList<int>{0};
    // The jump back lands exactly on an hour, which is no reason to sound. The next hour reached
    // by running forward does.
    QTest::newRow("clock set back an hour")
        << QStringList{"01:59:59.003", "01:00:00.003", "01:59:59.003", "02:00:00.003"}
        << QList<int>{3};
    // Five minutes after the hour is too late to make up for it, unlike the one-second delay
    // above.
    QTest::newRow("long gap after the hour (sleep)")
        << QStringList{"00:59:00.003", "01:05:00.003"} << QList<int>{};
}

void TestClockLogic::hourlyChime()
{
    QFETCH(QStringList, ticks);
    QFETCH(QList<int>, sounding);
    // One object sees the whole list, as it has to remember earlier ticks to tell a repeat or a
    // jump from a new hour.
    HourlyChime chime;
    QList<int> sounded;
    for (int i = 0; i < ticks.size(); ++i) {
        if (chime.tick(at(ticks[i])))
            sounded << i;
    }
    QCOMPARE(sounded, sounding);
}

void TestClockLogic::stopwatchAlarms_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QList<qint64>>("ticks"); // monotonic ms; the stopwatch starts at 0
    QTest::addColumn<QList<int>>("sounding");

    // Index 5 is the tick at 60000 ms. The tick at 0 is a whole minute too but must not sound, nor
    // must the later ones within the same second.
    QTest::newRow("hundredths around a minute: none at Start")
        << 1 << QList<qint64>{0, 10, 990, 1000, 59990, 60000, 60010, 60990, 61000} << QList<int>{5};
    QTest::newRow("two-minute period")
        << 2 << QList<qint64>{0, 60003, 120003, 180003, 240003} << QList<int>{2, 4};
    // The tick at 61020 is the first after the minute was passed, so it sounds in place of the
    // missed one.
    QTest::newRow("late tick skips the minute")
        << 1 << QList<qint64>{0, 59003, 61020, 62003} << QList<int>{2};
    // The period counts minutes within the hour. Minute 56 is a multiple of 7 and sounds, minute
    // 60 is minute 0 of the next hour and sounds, but minute 63 is only minute 3 and is silent
    // although 63 is a multiple of 7.
    QTest::newRow("period restarts each hour")
        << 7 << QList<qint64>{3360003, 3600003, 3780003, 3780010} << QList<int>{0, 1};
    QTest::newRow("period 0 counts as 1") << 0 << QList<qint64>{0, 30003, 60003} << QList<int>{2};
    // Waking at 2 h 1 s, the minutes passed in sleep are dropped. The next full minute, 7260 s
    // after the start, sounds as usual.
    QTest::newRow("across a two-hour sleep: no burst on waking, then on time")
        << 1 << QList<qint64>{0, 1003, 7201003, 7202003, 7260003} << QList<int>{4};
}

void TestClockLogic::stopwatchAlarms()
{
    QFETCH(int, period);
    QFETCH(QList<qint64>, ticks);
    QFETCH(QList<int>, sounding);
    Stopwatch watch;
    watch.start(0);
    QList<int> sounded;
    for (int i = 0; i < ticks.size(); ++i) {
        if (watch.tick(ticks[i], true, period).sound)
            sounded << i;
    }
    QCOMPARE(sounded, sounding);

    // Without the alarm switched on nothing sounds.
    Stopwatch quiet;
    // A second watch is used so that nothing remembered from the first run can hide a sound.
    quiet.start(0);
    for (qint64 ms : ticks)
        QVERIFY(!quiet.tick(ms, false, period).sound);
}

void TestClockLogic::countdownAlarms_data()
{
    QTest::addColumn<qint64>("startSeconds");
    QTest::addColumn<bool>("zeroOnly");
    QTest::addColumn<int>("period");
    QTest::addColumn<QList<qint64>>("ticks"); // monotonic ms; the countdown starts at 0
    QTest::addColumn<QList<int>>("sounding");
    QTest::addColumn<int>("finishing"); // the tick that finishes the run, -1 for none

    // Alarms go by the time left, not the time gone: 5 s after the start 60 s remain, so index 2
    // sounds, and index 5 reaches 0.
    QTest::newRow("65 s, every minute: at 60 and 0")
        << qint64(65) << false << 1 << QList<qint64>{0, 4003, 5003, 6003, 64003, 65003}
        << QList<int>{2, 5} << 5;
    // The last tick is late and finds -1, having never seen 0. Passing zero is enough to finish
    // and sound.
    QTest::newRow("jump from 1 to -1, every minute")
        << qint64(65) << false << 1 << QList<qint64>{0, 64003, 66020} << QList<int>{2} << 2;
    QTest::newRow("jump from 1 to -1, zero only")
        << qint64(65) << true << 1 << QList<qint64>{0, 64003, 66020} << QList<int>{2} << 2;
    QTest::newRow("zero only: one sound")
        << qint64(65) << true << 1 << QList<qint64>{0, 5003, 64003, 65003} << QList<int>{3} << 3;
    // 121 s are left at one tick and 119 at the next. The mark at 120 was passed in between, so
    // the later tick sounds.
    QTest::newRow("late tick skips the minute")
        << qint64(125) << false << 1 << QList<qint64>{0, 4003, 6020, 7003} << QList<int>{2} << -1;
    // 120 s is a multiple of the two-minute period, yet the starting value must stay silent. After
    // a minute 60 s are left, which is no multiple of it.
    QTest::newRow("no alarm at Start")
        << qint64(120) << false << 2 << QList<qint64>{0, 1003, 60003} << QList<int>{} << -1;
    // Tick number s comes s seconds and 3 ms after the start, so an index in this row equals the
    // seconds gone: 60 is 4:00 left.
    QList<qint64> everySecond;
    for (qint64 s = 0; s <= 300; ++s)
        everySecond << s * 1000 + 3;
    QTest::newRow("5 minutes, every minute: 4:00 3:00 2:00 1:00 0:00")
        << qint64(300) << false << 1 << everySecond << QList<int>{60, 120, 180, 240, 300} << 300;
    // Here the starting value is also the end, and the rule that the end sounds wins over the rule
    // of silence at the start.
    QTest::newRow("started at zero: the end sounds")
        << qint64(0) << false << 1 << QList<qint64>{0} << QList<int>{0} << 0;
    // Nine full minutes and the end all pass during the sleep, and they give one sound between
    // them. The tick after it adds nothing.
    QTest::newRow("10 minutes across a one-hour sleep: finished, one sound")
        << qint64(600) << false << 1 << QList<qint64>{0, 1003, 3601003, 3602003} << QList<int>{2}
        << 2;
    QTest::newRow("period 0 counts as 1")
        << qint64(65) << false << 0 << QList<qint64>{0, 5003, 6003} << QList<int>{1} << -1;
    // At 300000 ms the end is 235 s in the past, and it must still be announced.
    QTest::newRow("long gap still ends with a sound")
        << qint64(65) << false << 5 << QList<qint64>{0, 300000} << QList<int>{1} << 1;
    QTest::newRow("started at 24:59:59")
        << qint64(89999) << true << 1 << QList<qint64>{0, 89998003, 89999003} << QList<int>{2} << 2;
}

void TestClockLogic::countdownAlarms()
{
    QFETCH(qint64, startSeconds);
    QFETCH(bool, zeroOnly);
    QFETCH(int, period);
    QFETCH(QList<qint64>, ticks);
    QFETCH(QList<int>, sounding);
    QFETCH(int, finishing);
    Countdown countdown(startSeconds);
    countdown.start(0);
    QList<int> sounded;
    // Later ticks overwrite this, so in a row with ticks after the end, finishing twice would show
    // as a wrong index.
    int finished = -1;
    for (int i = 0; i < ticks.size(); ++i) {
        const Countdown::Tick tick = countdown.tick(ticks[i], true, zeroOnly, period);
        if (tick.sound)
            sounded << i;
        if (tick.finished)
            finished = i;
    }
    QCOMPARE(sounded, sounding);
    QCOMPARE(finished, finishing);
}

// No GUI application is created, so these tests need no display.
QTEST_GUILESS_MAIN(TestClockLogic)
#include "tst_clock_logic.moc"
