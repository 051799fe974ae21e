#include "core/notice_placement.h"

#include <QTest>

// Where the program's own notice balloon appears: beside the tray icon when its place is known,
// else in the corner where the panel is, and never off the usable part of the screen.
class TestNoticePlacement : public QObject
{
    Q_OBJECT

private slots:
    void places_data();
    void places();
};

void TestNoticePlacement::places_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("trayIcon");
    QTest::addColumn<QSize>("balloon");
    QTest::addColumn<QPoint>("position");

    // A 1024 x 768 screen; panels 30 pixels thick; a 300 x 100 balloon; 8 pixels of margin.
    const QRect screen(0, 0, 1024, 768);
    const QRect bottomPanel(0, 0, 1024, 738);
    const QRect topPanel(0, 30, 1024, 738);
    const QRect leftPanel(30, 0, 994, 768);
    const QRect rightPanel(0, 0, 994, 768);
    const QSize balloon(300, 100);

    // Corners, when the tray icon's place is not known.
    QTest::newRow("bottom panel") << screen << bottomPanel << QRect() << balloon
                                  << QPoint(1024 - 8 - 300, 738 - 8 - 100);
    QTest::newRow("top panel") << screen << topPanel << QRect() << balloon
                               << QPoint(1024 - 8 - 300, 30 + 8);
    QTest::newRow("left panel") << screen << leftPanel << QRect() << balloon
                                << QPoint(30 + 8, 768 - 8 - 100);
    QTest::newRow("right panel") << screen << rightPanel << QRect() << balloon
                                 << QPoint(994 - 8 - 300, 768 - 8 - 100);
    QTest::newRow("no panel") << screen << screen << QRect() << balloon
                              << QPoint(1024 - 8 - 300, 768 - 8 - 100);
    QTest::newRow("panels top and bottom") << screen << QRect(0, 30, 1024, 708) << QRect()
                                           << balloon << QPoint(1024 - 8 - 300, 738 - 8 - 100);
    QTest::newRow("second screen, top panel")
        << QRect(1024, 0, 1280, 1024) << QRect(1024, 24, 1280, 1000) << QRect() << balloon
        << QPoint(1024 + 1280 - 8 - 300, 24 + 8);

    // Beside the tray icon.
    QTest::newRow("icon bottom right, above it") << screen << bottomPanel << QRect(980, 742, 22, 22)
                                                 << balloon << QPoint(1002 - 300, 738 - 8 - 100);
    QTest::newRow("icon top right, below the panel")
        << screen << topPanel << QRect(900, 4, 22, 22) << balloon << QPoint(922 - 300, 30 + 8);
    QTest::newRow("icon top left, below the panel")
        << screen << topPanel << QRect(100, 4, 22, 22) << balloon << QPoint(100, 30 + 8);
    QTest::newRow("icon on a panel that hides, just below the icon")
        << screen << screen << QRect(900, 4, 22, 22) << balloon << QPoint(922 - 300, 26 + 8);
    QTest::newRow("icon at the very right, kept off the edge")
        << screen << bottomPanel << QRect(1020, 742, 22, 22) << balloon
        << QPoint(1024 - 8 - 300, 738 - 8 - 100);
    QTest::newRow("icon in a left panel, beside it")
        << screen << leftPanel << QRect(4, 700, 22, 22) << balloon << QPoint(30 + 8, 700 - 8 - 100);

    // A balloon larger than the room starts at its top-left corner.
    QTest::newRow("too large") << screen << bottomPanel << QRect() << QSize(1100, 800)
                               << QPoint(8, 8);
}

void TestNoticePlacement::places()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, trayIcon);
    QFETCH(QSize, balloon);
    QFETCH(QPoint, position);

    QCOMPARE(noticeBalloonPosition(balloon, trayIcon, screen, available, 8), position);
}

QTEST_GUILESS_MAIN(TestNoticePlacement)
#include "tst_notice_placement.moc"
