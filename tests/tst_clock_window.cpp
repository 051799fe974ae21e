#include "app/window_launchers.h"
#include "clock/clock_window.h"
#include "core/config.h"
#include "fakes/core_fakes.h"
#include "fixtures/clock_cells.h"
#include "fixtures/picture_compare.h"
#include "platform/window_states.h"
#include "ui/find_window.h"
#include "ui/pictures.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <mutex>

namespace {

// The menu's items, a disabled one marked with '-'.
QString describe(const QMenu *menu)
{
    if (!menu)
        return QStringLiteral("no menu");
    QStringList items;
    for (const QAction *a : menu->actions())
        items << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
    return items.join('|');
}

QList<ClockWindow *> clockWindows()
{
    return findWindows<ClockWindow>();
}

// The digit-strip cells a window shows, read back from its picture (written as displayOf
// writes them; '?' for a cell of none of the strip's pictures).
QString paintedCells(QWidget *w, quint8 skin)
{
    const QImage strip = digitalSkinPicture(skin).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString text;
    for (int i = 0; i < shown.width() / CellWidth; ++i) {
        const QImage cell = shown.copy(i * CellWidth, 0, CellWidth, CellHeight);
        int found = 0;
        while (found < StripCells &&
               !picturesMatch(cell, strip.copy(found * CellWidth, 0, CellWidth, CellHeight)))
            ++found;
        text += found < StripCells ? displayOf({found}) : QStringLiteral("?");
    }
    return text;
}

// The menu the right button opens, as describe() writes it.
QString menuOnRightClick(QWidget *w)
{
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5));
    QWidget *popup = QApplication::activePopupWidget();
    const QString menu = describe(qobject_cast<QMenu *>(popup));
    if (popup)
        popup->close();
    return menu;
}

QTimer *tickTimer(QWidget *w)
{
    return w->findChild<QTimer *>(QStringLiteral("tickTimer"));
}

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint global)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(global - w->pos()), QPointF(global), button,
                      type == QEvent::MouseMove ? held : Qt::MouseButtons(button), {});
    QApplication::sendEvent(w, &event);
}

// The screen behind a window surface: what the surface was last shown, and where. Shown to from
// any thread (a followed stopwatch draws on its own).
class SurfaceScreen
{
public:
    void show(const QImage &source, const QRect &area)
    {
        const std::lock_guard lock(m_lock);
        if (m_picture.size() != source.size()) {
            m_picture = QImage(source.size(), QImage::Format_RGB32);
            m_picture.fill(Qt::magenta);
        }
        QPainter painter(&m_picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), source, area);
        m_shown << area;
    }
    QImage picture() const
    {
        const std::lock_guard lock(m_lock);
        return m_picture.copy();
    }
    // Each area shown since the last call, in device pixels.
    QList<QRect> takeShown()
    {
        const std::lock_guard lock(m_lock);
        return std::exchange(m_shown, {});
    }
    void blank()
    {
        const std::lock_guard lock(m_lock);
        m_picture.fill(Qt::magenta);
    }

private:
    mutable std::mutex m_lock;
    QImage m_picture;
    QList<QRect> m_shown;
};

// A window surface that keeps what it is shown, as the X server would: pixels outside every
// area shown stay magenta.
class ScreenSurface : public IWindowSurface
{
public:
    explicit ScreenSurface(SurfaceScreen &screen) : m_screen(screen) {}
    void show(const PixelRows &picture, const QRect &area) override
    {
        m_screen.show(QImage(picture.bits, picture.size.width(), picture.size.height(),
                             picture.bytesPerLine, QImage::Format_RGB32),
                      area);
    }

private:
    SurfaceScreen &m_screen;
};

} // namespace

class TestClockWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shapeAndSize_data();
    void shapeAndSize();
    void placement_data();
    void placement();
    void commandsReachTheRun_data();
    void commandsReachTheRun();
    void analogFace_data();
    void analogFace();
    void analogFaceFollowsTime_data();
    void analogFaceFollowsTime();
    void digitalCellsPainted();
    void surfaceShowsThePicture_data();
    void surfaceShowsThePicture();
    void rightClickMenu_data();
    void rightClickMenu();
    void draggingWritesPosition();
    void runAskedForReplacesTheMode_data();
    void runAskedForReplacesTheMode();
    void launcherKeepsOneWindow();
    void damagedSettings_data();
    void damagedSettings();

private:
    // Lets the tick timer fire as the event loop would, `count` times, on the fake clock.
    void runTicks(ClockWindow *w, int count);
    ClockWindow *showClock();

    Config m_config;
    FakeTime m_time;
    RecordingShell m_shell;
    RecordingPower m_power;
    RecordingSound m_sound;
    RecordingAutostart m_autostart;
    FakeWallClockTimer m_minuteTimer;
    RecordingNotices m_notices;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<ClockWindow> m_window;
};

void TestClockWindow::init()
{
    m_config = Config{};
    m_config.ClockLeft = 100;
    m_config.ClockTop = 100;
    m_time = FakeTime(QDateTime(QDate(2026, 1, 7), QTime(12, 0, 0, 250)));
    m_sound = RecordingSound{};
    m_services = std::make_unique<Services>(
        Services{m_time, m_shell, m_power, m_sound, m_autostart, m_minuteTimer, m_notices});
}

void TestClockWindow::cleanup()
{
    m_window.reset();
}

ClockWindow *TestClockWindow::showClock()
{
    m_window = std::make_unique<ClockWindow>(*m_services, m_config);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
    // The clock reads the time and draws its first picture as the event loop next runs.
    QCoreApplication::sendPostedEvents();
    return m_window.get();
}

void TestClockWindow::runTicks(ClockWindow *w, int count)
{
    QTimer *timer = tickTimer(w);
    for (int i = 0; i < count && timer->isActive(); ++i) {
        m_time.advanceMs(timer->interval());
        QMetaObject::invokeMethod(timer, "timeout");
    }
}

void TestClockWindow::shapeAndSize_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<bool>("hour24");
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<bool>("twoDecimals");
    QTest::addColumn<QSize>("size");

    QTest::newRow("analog") << 0 << true << false << true << true << false << QSize(130, 130);
    QTest::newRow("digital, 5 cells")
        << 0 << false << true << false << false << false << QSize(80, 21);
    QTest::newRow("digital, 10 cells")
        << 0 << false << false << true << true << false << QSize(160, 21);
    QTest::newRow("stopwatch") << 1 << true << false << false << false << false << QSize(128, 21);
    QTest::newRow("stopwatch hundredths")
        << 1 << false << false << false << false << true << QSize(176, 21);
    QTest::newRow("countdown") << 2 << false << false << false << false << false << QSize(128, 21);
}

void TestClockWindow::shapeAndSize()
{
    QFETCH(int, mode);
    QFETCH(bool, pointer);
    QFETCH(bool, hour24);
    QFETCH(bool, showDate);
    QFETCH(bool, showSecond);
    QFETCH(bool, twoDecimals);
    QFETCH(QSize, size);
    m_config.ShowMode = ShowMode(mode);
    m_config.PointerStyle = pointer;
    m_config.Hour24 = hour24;
    m_config.ShowDate = showDate;
    m_config.ShowSecond = showSecond;
    m_config.Stopwatch2dp = twoDecimals;
    ClockWindow *w = showClock();

    QCOMPARE(w->size(), size);
    // The pointing hand over the window, set once it shows.
    QTRY_COMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    // The cells fill the window: each is painted from the strip (the first but for the date).
    if (!(pointer && mode == 0)) {
        const QString cells = paintedCells(w, 0);
        QVERIFY2(!cells.mid(showDate ? 1 : 0).contains('?'), qPrintable(cells));
    }
    // The shape the window manager and the X server see.
    const QRegion mask = w->windowHandle()->mask();
    if (pointer && mode == 0) {
        // A circle: the centre and the edges' middles are in, the corners are cut away.
        QVERIFY(mask.contains(QPoint(65, 65)) && mask.contains(QPoint(65, 1)));
        QVERIFY(!mask.contains(QPoint(2, 2)) && !mask.contains(QPoint(127, 127)));
    } else {
        // No shape: the whole rectangle shows.
        QVERIFY(mask.isEmpty());
    }
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags.testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    QVERIFY(w->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(skipsTaskbar(w));
    QVERIFY(!w->parentWidget());
}

void TestClockWindow::placement_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("placed"); // x or y of -1: flush with the screen's far edge

    QTest::newRow("as stored") << QPoint(30, 40) << QPoint(30, 40);
    QTest::newRow("left -40") << QPoint(-40, 40) << QPoint(0, 40);
    QTest::newRow("beyond the right edge") << QPoint(100000, 40) << QPoint(-1, 40);
    QTest::newRow("beyond the bottom") << QPoint(30, 100000) << QPoint(30, -1);
}

void TestClockWindow::placement()
{
    QFETCH(QPoint, stored);
    QFETCH(QPoint, placed);
    m_config.ShowMode = ShowMode::Clock;
    m_config.PointerStyle = 1;
    m_config.ClockLeft = stored.x();
    m_config.ClockTop = stored.y();
    ClockWindow *w = showClock();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint expected(placed.x() < 0 ? screen.right() + 1 - 130 : placed.x(),
                          placed.y() < 0 ? screen.bottom() + 1 - 130 : placed.y());
    QCOMPARE(w->pos(), expected);
    // Only dragging writes the stored place.
    QCOMPARE(QPoint(m_config.ClockLeft, m_config.ClockTop), stored);
}

void TestClockWindow::commandsReachTheRun_data()
{
    QTest::addColumn<int>("mode");
    // a menu item's name, "dbl", or "+ms": time passes and the tick fires if it is armed
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("menu");

    QTest::newRow("stopwatch started from the menu")
        << 1 << QStringList{"startStopwatchAction", "+1234"} << "00:00:01:23"
        << "-Start|Pause/Resume|-Reset";
    QTest::newRow("stopwatch paused from the menu")
        << 1 << QStringList{"dbl", "+3000", "pauseResumeStopwatchAction", "+1000"} << "00:00:03:00"
        << "-Start|Pause/Resume|Reset";
    QTest::newRow("stopwatch reset from the menu")
        << 1 << QStringList{"dbl", "+3000", "dbl", "resetStopwatchAction"} << "00:00:00:00"
        << "Start|-Pause/Resume|-Reset";
    QTest::newRow("countdown started by a double-click")
        << 2 << QStringList{"dbl", "+1003"} << "00:01:04"
        << "-Start|Reset";
    QTest::newRow("countdown started and reset from the menu")
        << 2 << QStringList{"startCountdownAction", "+2003", "resetCountdownAction"} << "00:01:05"
        << "Start|-Reset";
}

void TestClockWindow::commandsReachTheRun()
{
    // The menu items and the double-click run the stopwatch and the countdown; their ticks and
    // readings reach the screen, and the menus follow.
    QFETCH(int, mode);
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(QString, menu);
    m_config.ShowMode = ShowMode(mode);
    m_config.Stopwatch2dp = 1;
    m_config.StopwatchSkin = 1;
    m_config.CountdownSkin = 2;
    m_config.CountdownStart = 65;
    ClockWindow *w = showClock();
    for (const QString &step : steps) {
        if (step == "dbl") {
            QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (step.startsWith('+')) {
            m_time.advanceMs(step.toLongLong());
            if (tickTimer(w)->isActive())
                QMetaObject::invokeMethod(tickTimer(w), "timeout");
        } else {
            QAction *item = w->findChild<QAction *>(step);
            QVERIFY2(item && item->isEnabled(), qPrintable(step));
            item->trigger();
        }
    }
    QCOMPARE(paintedCells(w, mode == 1 ? 1 : 2), display);
    QCOMPARE(menuOnRightClick(w), menu);
}

void TestClockWindow::analogFace_data()
{
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showSecond");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("date and seconds") << true << true << QStringList{"07", "We", "", ""};
    QTest::newRow("neither") << false << false << QStringList{"", "", "", ""};
}

void TestClockWindow::analogFace()
{
    QFETCH(bool, showDate);
    QFETCH(bool, showSecond);
    QFETCH(QStringList, labels);
    m_config.ShowMode = ShowMode::Clock;
    m_config.PointerStyle = 1;
    m_config.PointerSkin = 1;
    m_config.ShowDate = showDate;
    m_config.ShowSecond = showSecond;
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(3, 0, 20, 5));
    ClockWindow *w = showClock();

    // The hands over the dial: hour hand towards 3, minute hand towards 12, and only with
    // seconds a hand towards 4 o'clock.
    const QImage face = w->grab().toImage();
    QPixmap skin;
    skin = pointerSkinPicture(1);
    const QImage dial = skin.toImage();
    QVERIFY(coloursMatch(face.pixelColor(88, 65), QColor(0, 255, 0)));
    QVERIFY(coloursMatch(face.pixelColor(65, 35), QColor(0, 0, 255)));
    const QPoint secondEnd = drawHand(1, 50, 120, 0).End;
    const QPoint onSecondHand = QPoint(65, 65) + (secondEnd - QPoint(65, 65)) * 0.8;
    QCOMPARE(!coloursMatch(face.pixelColor(onSecondHand), dial.pixelColor(onSecondHand)),
             showSecond);
    // Away from every hand: the dial.
    QVERIFY(coloursMatch(face.pixelColor(30, 110), dial.pixelColor(30, 110)));
    const QRect dateBox(49, 80, 34, 11);
    bool inked = false;
    for (int y = dateBox.top(); y <= dateBox.bottom(); ++y)
        for (int x = dateBox.left(); x <= dateBox.right(); ++x)
            inked = inked || !coloursMatch(face.pixelColor(x, y), dial.pixelColor(x, y));
    QCOMPARE(inked, showDate);
}

void TestClockWindow::analogFaceFollowsTime_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    const QDate day(2026, 1, 7);
    QTest::newRow("a second") << QDateTime(day, QTime(3, 0, 20)) << QDateTime(day, QTime(3, 0, 21));
    QTest::newRow("a minute") << QDateTime(day, QTime(3, 0, 59)) << QDateTime(day, QTime(3, 1, 0));
    QTest::newRow("midnight: a new date")
        << QDateTime(day, QTime(23, 59, 59)) << QDateTime(day.addDays(1), QTime(0, 0, 0));
}

void TestClockWindow::analogFaceFollowsTime()
{
    // A face that has run from `from` to `to` shows what a face opened at `to` shows: no hand
    // or label of the earlier time stays behind.
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    m_config.ShowMode = ShowMode::Clock;
    m_config.PointerStyle = 1;
    m_config.PointerSkin = 2;
    m_config.ShowDate = 1;
    m_config.ShowSecond = 1;
    m_time.current = to;
    const QImage fresh = showClock()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    m_time.current = from;
    ClockWindow *w = showClock();
    (void)w->grab();
    m_time.current = to;
    QMetaObject::invokeMethod(tickTimer(w), "timeout");
    const QImage ran = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ran.size(), fresh.size());
    int worst = 0;
    for (int y = 0; y < ran.height(); ++y) {
        for (int x = 0; x < ran.width(); ++x) {
            const QRgb a = ran.pixel(x, y), b = fresh.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                worst = qMax(worst, qAbs(d));
        }
    }
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

void TestClockWindow::digitalCellsPainted()
{
    m_config.ShowMode = ShowMode::Clock;
    m_config.DigitalSkin = 2;
    m_config.ShowDate = 1;
    m_config.ShowSecond = 1;
    m_time.current = QDateTime(QDate(2026, 1, 7), QTime(13, 5, 8, 5));
    ClockWindow *w = showClock();
    // The first cell is the blank one with the white date and weekday over it.
    QCOMPARE(paintedCells(w, 2), "?P01:05:08");
    // Each tick shows its second.
    runTicks(w, 1);
    QCOMPARE(paintedCells(w, 2), "?P01:05:09");
}

void TestClockWindow::surfaceShowsThePicture_data()
{
    QTest::addColumn<QString>("fields"); // ShowMode, PointerStyle, ShowDate, ShowSecond, Hour24
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QStringList>("steps"); // "dbl", or "+ms": time passes, armed ticks fire
    QTest::addColumn<int>("tickWidth");     // the widest area a later tick may show

    const QDate day(2026, 1, 7);
    QTest::newRow("analog across midnight") << "01101" << QDateTime(day, QTime(23, 59, 58, 5))
                                            << QStringList{"+1000", "+1000", "+1000"} << 130;
    QTest::newRow("analog, seconds")
        << "01011" << QDateTime(day, QTime(3, 0, 20, 5)) << QStringList{"+1000", "+1000"} << 80;
    QTest::newRow("digital, 12 hours, across midnight")
        << "00110" << QDateTime(day, QTime(23, 59, 58, 5)) << QStringList{"+1000", "+1000", "+1000"}
        << 160;
    QTest::newRow("digital, a second")
        << "00011" << QDateTime(day, QTime(13, 5, 8, 5)) << QStringList{"+1000"} << 16;
    QTest::newRow("stopwatch, hundredths") << "10000" << QDateTime(day, QTime(9, 0))
                                           << QStringList{"dbl", "+10", "+10", "+10"} << 2 * 16;
    QTest::newRow("countdown") << "20000" << QDateTime(day, QTime(9, 0))
                               << QStringList{"dbl", "+1003", "+1000"} << 2 * 16;
}

void TestClockWindow::surfaceShowsThePicture()
{
    // A window drawn through its surface shows what the same window shows through Qt's paint
    // pass, after every tick and after an exposure; a tick shows only the area it changed.
    QFETCH(QString, fields);
    QFETCH(QDateTime, start);
    QFETCH(QStringList, steps);
    QFETCH(int, tickWidth);
    m_config.ShowMode = ShowMode(fields[0].digitValue());
    m_config.PointerStyle = fields[1] == '1';
    m_config.ShowDate = fields[2] == '1';
    m_config.ShowSecond = fields[3] == '1';
    m_config.Hour24 = fields[4] == '1';
    m_config.PointerSkin = 1;
    m_config.DigitalSkin = m_config.StopwatchSkin = m_config.CountdownSkin = 2;
    m_config.Stopwatch2dp = 1;
    m_config.CountdownStart = 65;
    m_time.current = start;

    SurfaceScreen screen;
    // The window, and a stopwatch that it may be drawing on its own, end before the screen.
    const auto endWindow = qScopeGuard([this] { m_window.reset(); });
    m_window = std::make_unique<ClockWindow>(*m_services, m_config);
    ClockWindow *drawn = m_window.get();
    drawn->setAttribute(Qt::WA_DeleteOnClose, false);
    drawn->useSurface(std::make_unique<ScreenSurface>(screen));
    auto painted = std::make_unique<ClockWindow>(*m_services, m_config);
    painted->setAttribute(Qt::WA_DeleteOnClose, false);
    drawn->show();
    painted->show();
    const auto matches = [&] {
        const QImage shown = screen.picture();
        const QImage expected = painted->grab().toImage();
        return picturesMatch(shown, expected) ? QString() : pictureDifference(shown, expected);
    };
    // Showing draws nothing (the window is not mapped yet); the first picture follows, whole.
    QVERIFY(screen.takeShown().isEmpty());
    QTRY_COMPARE(matches(), QString());

    for (const QString &step : steps) {
        screen.takeShown();
        if (step == "dbl") {
            QTest::mouseDClick(drawn, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseDClick(painted.get(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            // The ticks that are armed fire; a running stopwatch's hundredths are drawn by the
            // window itself, without them.
            m_time.advanceMs(step.mid(1).toLongLong());
            for (ClockWindow *w : {drawn, painted.get()}) {
                if (tickTimer(w)->isActive())
                    QMetaObject::invokeMethod(tickTimer(w), "timeout");
            }
        }
        QTRY_VERIFY2(matches().isEmpty(), qPrintable(step + ": " + matches()));
        if (step != "dbl") {
            for (const QRect &area : screen.takeShown())
                QVERIFY2(area.width() <= tickWidth, qPrintable(step));
        }
    }

    // An exposure shows the whole window again.
    screen.blank();
    QVERIFY(QTest::qWaitForWindowExposed(drawn));
    drawn->repaint();
    QVERIFY2(matches().isEmpty(), qPrintable(matches()));
}

void TestClockWindow::rightClickMenu_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("menu");

    QTest::newRow("clock") << 0 << "no menu";
    QTest::newRow("stopwatch") << 1 << "Start|-Pause/Resume|-Reset";
    QTest::newRow("countdown") << 2 << "Start|-Reset";
}

void TestClockWindow::rightClickMenu()
{
    QFETCH(int, mode);
    QFETCH(QString, menu);
    m_config.ShowMode = ShowMode(mode);
    ClockWindow *w = showClock();
    const QPoint before = w->pos();
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5));
    QWidget *popup = QApplication::activePopupWidget();
    QCOMPARE(describe(qobject_cast<QMenu *>(popup)), menu);
    if (popup)
        popup->close();
    QCOMPARE(w->pos(), before);
}

void TestClockWindow::runAskedForReplacesTheMode_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("runMode");
    QTest::addColumn<QString>("display"); // after Start and a tick 1 s later
    QTest::newRow("countdown over the clock") << 0 << 2 << "00:09:59";
    QTest::newRow("countdown over another countdown") << 2 << 2 << "00:09:59";
    QTest::newRow("countdown over no window") << 3 << 2 << "00:09:59";
    QTest::newRow("stopwatch over the clock") << 0 << 1 << "00:00:01:00";
}

void TestClockWindow::runAskedForReplacesTheMode()
{
    // A run from the command line shows instead of the stored mode, starts as its menu's Start
    // does, and leaves the settings as they were but for the position that dragging writes.
    QFETCH(int, storedMode);
    QFETCH(int, runMode);
    QFETCH(QString, display);
    m_config.ShowMode = ShowMode(storedMode);
    m_config.CountdownStart = 65;
    m_config.Stopwatch2dp = 1;
    const Config stored = m_config;
    m_window =
        std::make_unique<ClockWindow>(*m_services, m_config, ClockRun{ShowMode(runMode), 600});
    ClockWindow *w = m_window.get();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QCOMPARE(w->mode(), ShowMode(runMode));
    QCOMPARE(w->size(), QSize(runMode == 2 ? 128 : 176, 21));
    QVERIFY(w->startRun());
    QVERIFY(!w->startRun()); // started already: the menu's Start is disabled
    QCOMPARE(menuOnRightClick(w), runMode == 2 ? QStringLiteral("-Start|Reset")
                                               : QStringLiteral("-Start|Pause/Resume|-Reset"));
    m_time.advanceMs(1003);
    QMetaObject::invokeMethod(tickTimer(w), "timeout");
    QCOMPARE(paintedCells(w, 0), display);
    QCOMPARE(m_config, stored);

    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, {105, 105});
    sendMouse(w, QEvent::MouseMove, Qt::LeftButton, {155, 125});
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {160, 130});
    QCOMPARE(QPoint(m_config.ClockLeft, m_config.ClockTop), QPoint(150, 120));
    QCOMPARE(m_config.ShowMode, ShowMode(storedMode));
}

void TestClockWindow::draggingWritesPosition()
{
    m_config.ShowMode = ShowMode::Stopwatch;
    ClockWindow *w = showClock();
    QCOMPARE(w->pos(), QPoint(100, 100));

    // The right button does not drag.
    sendMouse(w, QEvent::MouseButtonPress, Qt::RightButton, {105, 105});
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    sendMouse(w, QEvent::MouseMove, Qt::RightButton, {205, 155});
    sendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, {205, 155});
    QCOMPARE(w->pos(), QPoint(100, 100));
    QCOMPARE(QPoint(m_config.ClockLeft, m_config.ClockTop), QPoint(100, 100));

    // A click is not a drag.
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, {105, 105});
    sendMouse(w, QEvent::MouseMove, Qt::LeftButton, {106, 106});
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {106, 106});
    QCOMPARE(w->pos(), QPoint(100, 100));

    // Where the window system cannot move it, the window follows the left button itself.
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, {105, 105});
    sendMouse(w, QEvent::MouseMove, Qt::LeftButton, {155, 125});
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {160, 130});
    QCOMPARE(w->pos(), QPoint(150, 120));
    QCOMPARE(QPoint(m_config.ClockLeft, m_config.ClockTop), QPoint(150, 120));
}

void TestClockWindow::launcherKeepsOneWindow()
{
    m_config.ShowMode = ShowMode::Clock;
    showClockWindow(*m_services, m_config, true);
    QPointer<ClockWindow> first = clockWindows().value(0);
    QVERIFY(first && first->isVisible());

    // A second call replaces the open window at once, built from the current settings.
    m_config.ShowMode = ShowMode::Countdown;
    showClockWindow(*m_services, m_config, true);
    QVERIFY(!first);
    QCOMPARE(clockWindows().size(), 1);
    QCOMPARE(clockWindows()[0]->size(), QSize(128, 21));

    showClockWindow(*m_services, m_config, false);
    QVERIFY(clockWindows().isEmpty());
    showClockWindow(*m_services, m_config, false);
    QVERIFY(clockWindows().isEmpty());
    for (int mode : {3, 9}) {
        m_config.ShowMode = ShowMode(mode);
        showClockWindow(*m_services, m_config, true);
        QVERIFY(clockWindows().isEmpty());
    }
}

void TestClockWindow::damagedSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");

    QTest::newRow("analog") << 0 << QSize(130, 130);
    QTest::newRow("stopwatch") << 1 << QSize(176, 21);
    QTest::newRow("countdown") << 2 << QSize(128, 21);
}

void TestClockWindow::damagedSettings()
{
    // Skins and sounds outside their tables, periods of 0 and a negative start: the window
    // shows, runs and paints (plain background where a picture is missing).
    QFETCH(int, mode);
    QFETCH(QSize, size);
    m_config.ShowMode = ShowMode(mode);
    m_config.PointerStyle = 1;
    m_config.PointerSkin = m_config.StopwatchSkin = m_config.CountdownSkin = 250;
    m_config.Stopwatch2dp = 1;
    m_config.StopwatchAlarm = m_config.CountdownAlarm = 1;
    m_config.StopwatchAlarmMins = m_config.CountdownAlarmMins = 0;
    m_config.StopwatchSound = m_config.CountdownSound = 99;
    m_config.CountdownStart = -30;
    ClockWindow *w = showClock();
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    runTicks(w, 3);
    QCOMPARE(w->size(), size);
    QCOMPARE(w->grab().size(), size);
    QVERIFY(m_sound.played.isEmpty());
}

QTEST_MAIN(TestClockWindow)
#include "tst_clock_window.moc"
