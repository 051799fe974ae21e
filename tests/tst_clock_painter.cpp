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

// A digit strip at `scale` pixels per point whose cells differ from each other in every row
// and column, so that a cell copied from the wrong place or offset by a pixel shows.
QPixmap patternedStrip(int scale, bool translucent)
{
    QImage strip(StripCells * CellWidth * scale, CellHeight * scale,
                 translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const int cell = x / (CellWidth * scale);
            strip.setPixel(x, y,
                           qRgba(cell * 18, (x * 7) % 256, (y * 11) % 256,
                                 translucent && x % 3 == 0 ? 128 : 255));
        }
    }
    strip.setDevicePixelRatio(scale);
    return QPixmap::fromImage(strip);
}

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
    void cellsCopiedAsPainted_data();
    void cellsCopiedAsPainted();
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

void TestClockPainter::cellsCopiedAsPainted_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<QList<int>>("cells"); // the cells asked for, by position
    QTest::addColumn<bool>("copies");

    // 13:05:08 to 13:06:19: with the date the cells are "DP01:05:08"; without it "P01:05:08".
    QTest::newRow("a second's cells") << 1 << false << true << QList<int>{8, 9} << true;
    QTest::newRow("minutes and seconds, twice the pixels")
        << 2 << false << true << QList<int>{5, 6, 7, 8, 9} << true;
    QTest::newRow("the first cell, no labels") << 1 << false << false << QList<int>{0, 8} << true;
    QTest::newRow("the first cell, under the labels")
        << 1 << false << true << QList<int>{0, 9} << false;
    QTest::newRow("a translucent strip") << 1 << true << true << QList<int>{9} << false;
    QTest::newRow("beyond the last cell") << 1 << false << true << QList<int>{9, 10} << false;
}

void TestClockPainter::cellsCopiedAsPainted()
{
    // Cells copied out of the strip into a frame show what painting them shows; where copying
    // would not (labels over the cell, blending, the black beyond the cells) nothing is copied.
    QFETCH(int, scale);
    QFETCH(bool, translucent);
    QFETCH(bool, showDate);
    QFETCH(QList<int>, cells);
    QFETCH(bool, copies);
    Config config;
    config.ShowDate = showDate;
    config.ShowSecond = 1;
    ClockPainter painter(config);
    painter.useDigits(patternedStrip(scale, translucent));
    const QRect window(0, 0, 11 * CellWidth, CellHeight);
    const auto showAt = [&](QTime time) {
        const QDateTime now(QDate(2026, 1, 7), time);
        painter.showDigitalLabels(now);
        painter.showCells(digitalTimeCells(now.time(), false, config.ShowDate, true), window);
    };
    const auto paintedFrame = [&] {
        QImage frame(window.size() * scale, QImage::Format_RGB32);
        frame.setDevicePixelRatio(scale);
        frame.fill(Qt::magenta);
        QPainter p(&frame);
        painter.paint(p, window, window, scale);
        return frame;
    };
    showAt(QTime(13, 6, 19));
    const QImage later = paintedFrame();
    showAt(QTime(13, 5, 8));
    QImage frame = paintedFrame();
    const QImage earlier = frame;
    showAt(QTime(13, 6, 19));

    QRect area;
    for (int cell : cells)
        area |= QRect(cell * CellWidth, 0, CellWidth, CellHeight);
    QCOMPARE(painter.copyCells(frame, area), copies);
    if (!copies) {
        QCOMPARE(frame, earlier);
        return;
    }
    // Inside the area the later time; outside it the earlier one, untouched.
    QImage expected = earlier;
    {
        QPainter p(&expected);
        const QRect pixels(area.topLeft() * scale, area.size() * scale);
        p.drawImage(pixels.topLeft() / scale, later.copy(pixels));
    }
    QVERIFY2(picturesMatch(frame, expected), qPrintable(pictureDifference(frame, expected)));
}

QTEST_MAIN(TestClockPainter)
#include "tst_clock_painter.moc"
