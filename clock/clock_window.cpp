#include "clock_window.h"

#include "core/clock_layout.h"
#include "core/codes.h"
#include "core/config.h"
#include "core/time_source.h"
#include "platform/window_states.h"
#include "ui/pictures.h"
#include "ui_clock_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int StopwatchFastMs = 10; // the hundredths display's tick
constexpr int DragSettleMs = 1000;  // how long after a drag the window manager's moves count
constexpr int DragStartPixels = 3;  // a hand's jitter during a click stays below this

// The labels on the dial's date box and over the digital clock's first cell.
constexpr QPoint PointerDatePos{49, 80};
constexpr QPoint PointerDayPos{67, 80};
constexpr QPoint DigitalDatePos{2, 1};
constexpr QPoint DigitalDayPos{2, 9};
constexpr int PointerLabelPx = 11;
constexpr int DigitalLabelPx = 8;
const QRect PointerLabelsRect{PointerDatePos, QSize(40, 14)};

// A plain sans face fully hinted; at 8 pixels drawn without smoothing, as crisp pixel letters
// (smoothed, such small letters turn grey and blur into the cell behind them).
QFont labelFont(int pixelSize, bool smooth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Where a stroke can leave ink: its box from the centre to the end, widened by the pen.
QRect strokeBox(const HandStroke &h)
{
    const int m = h.Width + 1;
    return QRect(QPoint(FaceCentre, FaceCentre), h.End).normalized().adjusted(-m, -m, m, m);
}

QRect cellRect(int position)
{
    return {position * CellWidth, 0, CellWidth, CellHeight};
}

void drawLabel(QPainter &painter, QPoint topLeft, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

} // namespace

ClockWindow::ClockWindow(const Services &services, Config &config, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      ui(std::make_unique<Ui::ClockWindow>()), m_services(services), m_config(config),
      m_pointerFont(labelFont(PointerLabelPx, true)),
      m_digitalFont(labelFont(DigitalLabelPx, false))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSkipTaskbar(this, true);

    m_stopwatchMenu = new QMenu(this);
    m_stopwatchMenu->addActions({ui->StopwatchStart, ui->StopwatchPauseResume, ui->StopwatchReset});
    m_countdownMenu = new QMenu(this);
    m_countdownMenu->addActions({ui->CountdownStart, ui->CountdownReset});
    connect(ui->StopwatchStart, &QAction::triggered, this, &ClockWindow::startStopwatch);
    connect(ui->StopwatchPauseResume, &QAction::triggered, this,
            &ClockWindow::pauseResumeStopwatch);
    connect(ui->StopwatchReset, &QAction::triggered, this, &ClockWindow::resetStopwatch);
    connect(ui->CountdownStart, &QAction::triggered, this, &ClockWindow::startCountdown);
    connect(ui->CountdownReset, &QAction::triggered, this, &ClockWindow::resetCountdown);

    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, &ClockWindow::onTick);
}

ClockWindow::~ClockWindow() = default;

QStringList ClockWindow::labels() const
{
    return {m_analogDate, m_analogDay, m_digitalDate, m_digitalDay};
}

void ClockWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_formShown) {
        m_formShown = true;
        setUpForMode();
    }
}

void ClockWindow::setUpForMode()
{
    switch (showModeOf(m_config.ShowMode)) {
    case ShowMode::Clock:
        if (m_config.PointerStyle)
            useAnalogFace();
        else
            useDigitalClock();
        onTick();
        break;
    case ShowMode::Stopwatch:
        useStopwatch();
        showStopwatch(0);
        break;
    case ShowMode::Countdown:
        useCountdown();
        showCountdown(m_config.CountdownStart);
        break;
    case ShowMode::None: break;
    }
    refreshMenus();

    // Pulled onto the primary screen; the stored place changes only by dragging.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        placeAt(
            placeClockWindow({m_config.ClockLeft, m_config.ClockTop}, size(), screen->geometry()));
}

void ClockWindow::placeAt(const QPoint &topLeft)
{
    move(topLeft);
    // Said explicitly to the native window, even when the place equals the one it had: only a
    // window that gave its position keeps it in its size hints, and a window manager centres a
    // window that gave none (a clock stored at 0, 0 came back in the middle of the screen).
    if (QWindow *window = windowHandle())
        window->setGeometry(QRect(topLeft, size()));
}

void ClockWindow::closeEvent(QCloseEvent *event)
{
    m_tickTimer.stop();
    event->accept();
}

void ClockWindow::useAnalogFace()
{
    m_face = Face::Pointer;
    // The round shape is given to the window alone. As a widget mask it would also clip every
    // repaint to the circle, splitting each second's small repaint, and its upload to the X
    // server, into a strip per row of the circle's edge.
    if (!windowHandle())
        create();
    windowHandle()->setMask(QRegion(0, 0, FaceSize, FaceSize, QRegion::Ellipse));
    setFixedSize(clockWindowSize(m_config));
    m_skin = pointerSkinPicture(m_config.PointerSkin);
    selectMenu(ShowMode::Clock);
}

void ClockWindow::setDigitShape()
{
    const QSize size = clockWindowSize(m_config);
    setMask(QRegion(QRect(QPoint(0, 0), size)));
    setFixedSize(size);
}

void ClockWindow::useDigitalClock()
{
    m_face = Face::Digits;
    setDigitShape();
    m_digitStrip = digitalSkinPicture(m_config.DigitalSkin);
    selectMenu(ShowMode::Clock);
}

void ClockWindow::useStopwatch()
{
    m_face = Face::Digits;
    setDigitShape();
    m_digitStrip = digitalSkinPicture(m_config.StopwatchSkin);
    m_tickTimer.stop();
    selectMenu(ShowMode::Stopwatch);
}

void ClockWindow::useCountdown()
{
    m_face = Face::Digits;
    setDigitShape();
    m_digitStrip = digitalSkinPicture(m_config.CountdownSkin);
    m_countdown = Countdown(m_config.CountdownStart);
    m_tickTimer.stop();
    selectMenu(ShowMode::Countdown);
}

void ClockWindow::selectMenu(ShowMode mode)
{
    switch (mode) {
    case ShowMode::Stopwatch: m_popup = m_stopwatchMenu; break;
    case ShowMode::Countdown: m_popup = m_countdownMenu; break;
    default: m_popup = nullptr; break;
    }
}

void ClockWindow::armTick(int delayMs)
{
    m_tickTimer.setSingleShot(true);
    m_tickTimer.start(delayMs);
}

void ClockWindow::startRunTicks()
{
    // Hundredths run on a steady 10 ms tick; whole seconds on a tick aligned to the run's own
    // seconds, armed by onTick.
    if (showModeOf(m_config.ShowMode) == ShowMode::Stopwatch && m_config.Stopwatch2dp) {
        m_tickTimer.setSingleShot(false);
        m_tickTimer.start(StopwatchFastMs);
    }
    onTick();
}

void ClockWindow::onTick()
{
    switch (showModeOf(m_config.ShowMode)) {
    case ShowMode::Clock: {
        const QDateTime now = m_services.time.now();
        if (m_chime.tick(now) && m_config.HourAlarm)
            playSound(m_services.sound, m_config.HourSound);
        if (m_face == Face::Pointer)
            showAnalogTime(now);
        else
            showDigitalTime(now);
        armTick(nextTickDelayMs(now.time().msec()));
        break;
    }
    case ShowMode::Stopwatch: {
        if (m_stopwatch.state() != Stopwatch::State::Running)
            return;
        const qint64 mono = m_services.time.bootTimeMs();
        const Stopwatch::Tick tick =
            m_stopwatch.tick(mono, m_config.StopwatchAlarm, m_config.StopwatchAlarmMins);
        if (tick.sound)
            playSound(m_services.sound, m_config.StopwatchSound);
        showStopwatch(tick.hundredths);
        if (!m_config.Stopwatch2dp)
            armTick(nextTickDelayMs(m_stopwatch.elapsedMs(mono)));
        break;
    }
    case ShowMode::Countdown: {
        if (m_countdown.state() != Countdown::State::Running)
            return;
        const qint64 mono = m_services.time.bootTimeMs();
        const Countdown::Tick tick = m_countdown.tick(
            mono, m_config.CountdownAlarm, m_config.CountdownZeroOnly, m_config.CountdownAlarmMins);
        if (tick.sound)
            playSound(m_services.sound, m_config.CountdownSound);
        if (tick.finished) {
            m_tickTimer.stop();
            refreshMenus();
        } else {
            // Aligned to the run's own seconds, counted from its start.
            armTick(nextTickDelayMs(m_countdown.elapsedMs(mono)));
        }
        showCountdown(tick.remaining);
        break;
    }
    case ShowMode::None: break;
    }
}

// A command whose menu item is disabled does nothing.
void ClockWindow::startStopwatch()
{
    if (!m_stopwatch.startEnabled())
        return;
    m_stopwatch.start(m_services.time.bootTimeMs());
    followStopwatch();
}

void ClockWindow::pauseResumeStopwatch()
{
    if (!m_stopwatch.pauseResumeEnabled())
        return;
    m_stopwatch.pauseResume(m_services.time.bootTimeMs());
    followStopwatch();
}

void ClockWindow::resetStopwatch()
{
    if (!m_stopwatch.resetEnabled())
        return;
    m_stopwatch.reset();
    m_tickTimer.stop();
    showStopwatch(0);
    refreshMenus();
}

void ClockWindow::followStopwatch()
{
    if (m_stopwatch.state() == Stopwatch::State::Running) {
        startRunTicks();
    } else {
        // The display holds the exact moment of the pause, where a resume continues.
        m_tickTimer.stop();
        showStopwatch(m_stopwatch.elapsedMs(m_services.time.bootTimeMs()) / 10);
    }
    refreshMenus();
}

void ClockWindow::startCountdown()
{
    if (!m_countdown.startEnabled())
        return;
    m_countdown.start(m_services.time.bootTimeMs());
    startRunTicks();
    refreshMenus();
}

void ClockWindow::resetCountdown()
{
    if (!m_countdown.resetEnabled())
        return;
    m_countdown.reset();
    m_tickTimer.stop();
    showCountdown(m_countdown.startSeconds());
    refreshMenus();
}

void ClockWindow::startOrPauseByDoubleClick()
{
    const qint64 now = m_services.time.bootTimeMs();
    if (showModeOf(m_config.ShowMode) == ShowMode::Stopwatch) {
        m_stopwatch.doubleClick(now);
        followStopwatch();
    } else if (showModeOf(m_config.ShowMode) == ShowMode::Countdown && m_countdown.startEnabled()) {
        m_countdown.doubleClick(now);
        startRunTicks();
        refreshMenus();
    }
}

void ClockWindow::refreshMenus()
{
    ui->StopwatchStart->setEnabled(m_stopwatch.startEnabled());
    ui->StopwatchPauseResume->setEnabled(m_stopwatch.pauseResumeEnabled());
    ui->StopwatchReset->setEnabled(m_stopwatch.resetEnabled());
    ui->CountdownStart->setEnabled(m_countdown.startEnabled());
    ui->CountdownReset->setEnabled(m_countdown.resetEnabled());
}

void ClockWindow::showAnalogTime(const QDateTime &Now)
{
    const QTime time = Now.time();
    QList<HandStroke> hands =
        pointerHands(time.hour(), time.minute(), time.second(), m_config.ShowSecond);
    // One rectangle around what changed: one small repaint and one upload to the screen, done
    // at once within the tick rather than at a second wake-up of the event loop.
    QRect dirty;
    for (int i = 0; i < qMax(hands.size(), m_hands.size()); ++i) {
        if (hands.value(i) == m_hands.value(i))
            continue;
        if (i < m_hands.size())
            dirty |= strokeBox(m_hands[i]);
        if (i < hands.size())
            dirty |= strokeBox(hands[i]);
    }
    m_hands = std::move(hands);
    const QString date = m_config.ShowDate ? dayOfMonth(Now.date()) : QString();
    const QString day = m_config.ShowDate ? weekDay(Now.date()) : QString();
    if (date != m_analogDate || day != m_analogDay) {
        m_analogDate = date;
        m_analogDay = day;
        dirty |= PointerLabelsRect;
    }
    if (!dirty.isEmpty())
        repaint(dirty);
}

void ClockWindow::showDigitalTime(const QDateTime &Now)
{
    if (m_config.ShowDate)
        setDigitalLabels(dayOfMonth(Now.date()), weekDay(Now.date()));
    else
        setDigitalLabels({}, {});
    setCells(digitalTimeCells(Now.time(), m_config.Hour24, m_config.ShowDate, m_config.ShowSecond));
}

void ClockWindow::showStopwatch(qint64 Hundredths)
{
    setCells(stopwatchCells(Hundredths, m_config.Stopwatch2dp));
}

void ClockWindow::showCountdown(qint64 Seconds)
{
    setCells(countdownCells(Seconds));
}

void ClockWindow::setDigitalLabels(const QString &date, const QString &day)
{
    if (date == m_digitalDate && day == m_digitalDay)
        return;
    m_digitalDate = date;
    m_digitalDay = day;
    repaint(cellRect(0));
}

void ClockWindow::setCells(const CellList &cells)
{
    // Only the cells that changed are repainted: at a hundredth's tick that is one or two.
    // Painted at once, within the tick: a deferred update would wake the event loop a second
    // time for every tick, a hundred times a second for the hundredths.
    if (cells.size() != m_cells.size()) {
        m_cells = cells;
        repaint();
        return;
    }
    QRect dirty;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] != m_cells[i])
            dirty |= cellRect(i);
    }
    m_cells = cells;
    if (!dirty.isEmpty())
        repaint(dirty);
}

void ClockWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    switch (m_face) {
    case Face::Pointer: paintPointer(painter, event->rect()); break;
    case Face::Digits: paintDigits(painter, event->rect()); break;
    default: painter.fillRect(rect(), Qt::black); break;
    }
}

const QPixmap &ClockWindow::pointerDial()
{
    // What does not move, the dial with the date labels, is drawn once into a picture of the
    // screen's format and redrawn only when the labels change (once a day): each second's
    // repaint is then one copy of its area and the hands.
    if (m_dial.isNull() || m_dialDate != m_analogDate || m_dialDay != m_analogDay) {
        const qreal dpr = devicePixelRatioF();
        m_dial = QPixmap(QSize(FaceSize, FaceSize) * dpr);
        m_dial.setDevicePixelRatio(dpr);
        QPainter painter(&m_dial);
        if (m_skin.isNull())
            painter.fillRect(0, 0, FaceSize, FaceSize, Qt::white);
        else
            painter.drawPixmap(QRect(0, 0, FaceSize, FaceSize), m_skin);
        painter.setFont(m_pointerFont);
        painter.setPen(Qt::black);
        drawLabel(painter, PointerDatePos, m_analogDate);
        drawLabel(painter, PointerDayPos, m_analogDay);
        m_dialDate = m_analogDate;
        m_dialDay = m_analogDay;
    }
    return m_dial;
}

void ClockWindow::paintPointer(QPainter &painter, const QRect &area)
{
    // The dial and its labels, then the hands on top, antialiased from the centre of the
    // centre pixel to the centre of each end pixel. Flat ends: round ones cost the rasteriser
    // a curve per stroke, every second, for a difference a hand 3 pixels wide does not show.
    const QPixmap &dial = pointerDial();
    const qreal dpr = dial.devicePixelRatio();
    painter.drawPixmap(area, dial, QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    for (const HandStroke &h : m_hands) {
        if (!area.intersects(strokeBox(h)))
            continue;
        painter.setPen(QPen(QColor(QRgb(h.Colour)), h.Width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPoint(FaceCentre, FaceCentre), h.End);
    }
}

void ClockWindow::paintDigits(QPainter &painter, const QRect &area)
{
    const qreal dpr = m_digitStrip.devicePixelRatio();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QRect target = cellRect(i);
        if (!area.intersects(target))
            continue;
        const int cell = m_cells[i];
        if (m_digitStrip.isNull() || cell < 0 || cell >= StripCells) {
            painter.fillRect(target, Qt::black);
            continue;
        }
        painter.drawPixmap(QRectF(target), m_digitStrip,
                           QRectF(cell * CellWidth * dpr, 0, CellWidth * dpr, CellHeight * dpr));
    }
    const QRect beyond(cellRect(int(m_cells.size())).topLeft(), size());
    if (area.intersects(beyond))
        painter.fillRect(beyond, Qt::black);
    if (area.intersects(cellRect(0)) && !(m_digitalDate.isEmpty() && m_digitalDay.isEmpty())) {
        painter.setFont(m_digitalFont);
        painter.setPen(Qt::white);
        drawLabel(painter, DigitalDatePos, m_digitalDate);
        drawLabel(painter, DigitalDayPos, m_digitalDay);
    }
}

void ClockWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        notePress(event);
    else if (event->button() == Qt::RightButton && m_popup)
        m_popup->popup(event->globalPosition().toPoint());
    event->accept();
}

void ClockWindow::notePress(QMouseEvent *event)
{
    // The drag begins once the pointer has travelled a few pixels with the button held, so a
    // click or a double-click stays a click.
    m_pressPos = event->globalPosition().toPoint();
    m_dragOffset = m_pressPos - pos();
    m_drag = Drag::Pressed;
}

void ClockWindow::startDrag()
{
    // The window manager moves the window until the button is released; where it cannot, the
    // window follows the mouse itself.
    QWindow *window = windowHandle();
    m_drag = window && window->startSystemMove() ? Drag::System : Drag::Manual;
}

void ClockWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_drag == Drag::Pressed && (event->buttons() & Qt::LeftButton) &&
        (global - m_pressPos).manhattanLength() >= DragStartPixels)
        startDrag();
    if (m_drag == Drag::Manual && (event->buttons() & Qt::LeftButton))
        move(global - m_dragOffset);
    event->accept();
}

void ClockWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag == Drag::Pressed) {
        m_drag = Drag::None; // a click
    } else if (event->button() == Qt::LeftButton && m_drag != Drag::None) {
        rememberPosition();
        if (m_drag == Drag::System) {
            // The window manager's last move can be reported after the release: moves in the
            // next moment still belong to this drag.
            m_drag = Drag::Settling;
            QTimer::singleShot(DragSettleMs, this, [this] {
                if (m_drag == Drag::Settling)
                    m_drag = Drag::None;
            });
        } else {
            m_drag = Drag::None;
        }
    }
    event->accept();
}

void ClockWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window manager may also keep the button release to itself: every move of a system
    // drag counts.
    if (m_drag == Drag::System || m_drag == Drag::Settling)
        rememberPosition();
}

void ClockWindow::rememberPosition()
{
    m_config.ClockLeft = pos().x();
    m_config.ClockTop = pos().y();
}

void ClockWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        startOrPauseByDoubleClick();
    event->accept();
}
