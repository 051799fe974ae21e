#include "clock/clock_painter.h"
#include "core/config.h"
#include "fixtures/clock_cells.h"
#include "fixtures/picture_compare.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// A painter set up as the window sets it up for the clock: the analog face or the digital
// clock, showing `now`.
struct Clock {
    Clock(const Config &settings, const QDateTime &now) : painter(settings), config(settings)
    {
        if (config.PointerStyle) {
            painter.useAnalogFace(pointerSkinPicture(config.PointerSkin));
            window = QRect(0, 0, FaceSize, FaceSize);
        } else {
            painter.useDigits(digitalSkinPicture(config.DigitalSkin));
            window = QRect(0, 0, 10 * CellWidth, CellHeight);
        }
        show(now);
    }
    // What a tick does: the new time, and the area to repaint.
    QRect show(const QDateTime &now)
    {
        if (painter.showsAnalogFace())
            return painter.showAnalogTime(now);
        const QRect labels = painter.showDigitalLabels(now);
        return labels | painter.showCells(digitalTimeCells(now.time(), config.Hour24,
                                                           config.ShowDate, config.ShowSecond),
                                          window);
    }
    // Paints `area` over `picture`, as a repaint of that area does.
    void paint(QImage &picture, const QRect &area)
    {
        QPainter p(&picture);
        p.setClipRect(area);
        painter.paint(p, area, window, 1);
    }
    QImage picture()
    {
        QImage image(window.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        paint(image, window);
        return image;
    }

    ClockPainter painter;
    const Config &config;
    QRect window;
};

} // namespace

class TestClockPainter : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void digitalClockPainted();
    void analogLabelsPainted();
    void repaintedAreaFollowsTime_data();
    void repaintedAreaFollowsTime();
};

void TestClockPainter::labels_data()
{
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("analog, date and seconds")
        << true << true << true << QStringList{"07", "We", "", ""};
    QTest::newRow("analog, neither") << true << false << false << QStringList{"", "", "", ""};
    QTest::newRow("digital, date") << false << true << true << QStringList{"", "", "07", "We"};
    QTest::newRow("digital, no date") << false << false << true << QStringList{"", "", "", ""};
}

void TestClockPainter::labels()
{
    QFETCH(bool, pointer);
    QFETCH(bool, showDate);
    QFETCH(bool, showSecond);
    QFETCH(QStringList, labels);
    Config config;
    config.PointerStyle = pointer;
    config.PointerSkin = 1;
    config.ShowDate = showDate;
    config.ShowSecond = showSecond;
    Clock clock(config, QDateTime(QDate(2026, 1, 7), QTime(3, 0, 20, 5)));
    QCOMPARE(clock.painter.labels(), labels);
}

void TestClockPainter::digitalClockPainted()
{
    Config config;
    config.DigitalSkin = 2;
    config.ShowDate = 1;
    config.ShowSecond = 1;
    Clock clock(config, QDateTime(QDate(2026, 1, 7), QTime(13, 5, 8, 5)));
    QCOMPARE(displayOf(clock.painter.cells()), "DP01:05:08");

    const QImage cells = digitalSkinPicture(2).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = clock.picture();
    for (int i = 1; i < clock.painter.cells().size(); ++i) {
        const int cell = clock.painter.cells()[i];
        QVERIFY2(picturesMatch(shown.copy(i * 16, 0, 16, 21), cells.copy(cell * 16, 0, 16, 21)),
                 qPrintable(QStringLiteral("cell %1").arg(i)));
    }
    // The first cell is the blank one with the white date and weekday over it.
    QVERIFY(!picturesMatch(shown.copy(0, 0, 16, 21), cells.copy(CellBlank * 16, 0, 16, 21)));
}

void TestClockPainter::analogLabelsPainted()
{
    // Two days apart by date and weekday, at the same time: only the date box differs, and it
    // shows something other than the bare box.
    Config config;
    config.PointerStyle = 1;
    config.ShowDate = 1;
    const QTime time(10, 10, 30);
    const QImage saturday = Clock(config, QDateTime(QDate(2026, 3, 7), time)).picture();
    const QImage sunday = Clock(config, QDateTime(QDate(2026, 3, 8), time)).picture();
    config.ShowDate = 0;
    const QImage bare = Clock(config, QDateTime(QDate(2026, 3, 8), time)).picture();
    const QRect box(49, 80, 40, 14);
    QVERIFY(!picturesMatch(saturday.copy(box), sunday.copy(box)));
    QVERIFY(!picturesMatch(sunday.copy(box), bare.copy(box)));
    QImage outside = sunday, outsideBare = bare;
    for (QImage *image : {&outside, &outsideBare}) {
        QPainter p(image);
        p.fillRect(box, Qt::magenta);
    }
    QVERIFY(picturesMatch(outside, outsideBare));
}

void TestClockPainter::repaintedAreaFollowsTime_data()
{
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    const QDate day(2026, 1, 7);
    for (bool pointer : {true, false}) {
        const char *face = pointer ? "analog" : "digital";
        QTest::addRow("%s, a second", face)
            << pointer << QDateTime(day, QTime(3, 0, 20)) << QDateTime(day, QTime(3, 0, 21));
        QTest::addRow("%s, a minute", face)
            << pointer << QDateTime(day, QTime(3, 0, 59)) << QDateTime(day, QTime(3, 1, 0));
        QTest::addRow("%s, midnight: a new date", face)
            << pointer << QDateTime(day, QTime(23, 59, 59))
            << QDateTime(day.addDays(1), QTime(0, 0, 0));
    }
}

void TestClockPainter::repaintedAreaFollowsTime()
{
    // A clock that showed `from` and then repainted only the area its tick to `to` changed shows
    // what a clock opened at `to` shows: no hand, digit or label of the earlier time stays behind.
    QFETCH(bool, pointer);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    Config config;
    config.PointerStyle = pointer;
    config.PointerSkin = 2;
    config.DigitalSkin = 1;
    config.ShowDate = 1;
    config.ShowSecond = 1;
    const QImage fresh = Clock(config, to).picture();
    Clock clock(config, from);
    QImage ran = clock.picture();
    const QRect changed = clock.show(to);
    QVERIFY(!changed.isEmpty());
    clock.paint(ran, changed);
    QVERIFY2(picturesMatch(ran, fresh), qPrintable(pictureDifference(ran, fresh)));
}

QTEST_MAIN(TestClockPainter)
#include "tst_clock_painter.moc"
