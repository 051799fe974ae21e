#include "clock_window.h"

#include "core/clock_layout.h"
#include "core/codes.h"
#include "core/config.h"
#include "core/steady_ticks.h"
#include "core/tick_path.h"
#include "platform/window_states.h"
#include "platform/x11_window_surface.h"
#include "ui/pictures.h"
#include "ui_clock_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

std::unique_ptr<Ui::ClockWindow> setUpUi(QWidget *window)
{
    auto ui = std::make_unique<Ui::ClockWindow>();
    ui->setupUi(window);
    return ui;
}

std::unique_ptr<Config> runConfig(const Config &config, const std::optional<ClockRun> &run)
{
    if (!run)
        return nullptr;
    auto shown = std::make_unique<Config>(config);
    shown->ShowMode = run->mode;
    if (run->mode == ShowMode::Countdown)
        shown->CountdownStart = run->countdownSeconds;
    return shown;
}

} // namespace

ClockWindow::ClockWindow(const Services &services, Config &config, std::optional<ClockRun> run,
                         QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      ui(setUpUi(this)), m_runConfig(runConfig(config, run)),
      m_config(m_runConfig ? *m_runConfig : config), m_painter(m_config),
      m_ticker(services.time, services.sound, m_config, *this, this),
      m_menus(this,
              {ui->startStopwatchAction, ui->pauseResumeStopwatchAction, ui->resetStopwatchAction,
               ui->startCountdownAction, ui->resetCountdownAction},
              m_ticker),
      m_drag(*this, config)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSkipTaskbar(this, true);
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::useSurface(std::unique_ptr<IWindowSurface> surface)
{
    const std::lock_guard lock(m_frameLock);
    m_surface = std::move(surface);
    m_framePainter.reset();
    m_frame = QImage();
    // Qt paints nothing of this window and keeps no backing store for it: an exposure arrives
    // as a paint event that the window answers from its own picture.
    setAttribute(Qt::WA_PaintOnScreen, m_surface != nullptr);
    setAttribute(Qt::WA_NoSystemBackground, m_surface != nullptr);
}

QPaintEngine *ClockWindow::paintEngine() const
{
    return m_surface ? nullptr : QWidget::paintEngine();
}

ShowMode ClockWindow::mode() const
{
    return showModeOf(m_config.ShowMode);
}

bool ClockWindow::startRun()
{
    switch (mode()) {
    case ShowMode::Stopwatch:
        if (!ui->startStopwatchAction->isEnabled())
            return false;
        ui->startStopwatchAction->trigger();
        return true;
    case ShowMode::Countdown:
        if (!ui->startCountdownAction->isEnabled())
            return false;
        ui->startCountdownAction->trigger();
        return true;
    case ShowMode::Clock:
    case ShowMode::None: break;
    }
    return false;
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
    if (!m_surface)
        useSurface(X11WindowSurface::create(winId()));
    // A new screen may have another pixel ratio: the picture is made anew at the next change.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        const std::lock_guard lock(m_frameLock);
        m_dpr = 0;
    });
    const ShowMode mode = showModeOf(m_config.ShowMode);
    switch (mode) {
    case ShowMode::Clock:
        if (m_config.PointerStyle)
            useAnalogFace();
        else
            useDigits(m_config.DigitalSkin, mode);
        break;
    case ShowMode::Stopwatch: useDigits(m_config.StopwatchSkin, mode); break;
    case ShowMode::Countdown: useDigits(m_config.CountdownSkin, mode); break;
    case ShowMode::None: break;
    }
    // A run's window begins at once: a command may start the run as soon as the window shows.
    if (mode != ShowMode::Clock)
        m_ticker.begin();
    // The first picture and the pointing hand once the window is on its way to the screen (the
    // show event comes before the window is mapped): reading the time zone, decoding the skin,
    // painting, and finding the hand in the cursor theme would otherwise delay the clock's first
    // showing.
    QTimer::singleShot(0, this, [this, mode] {
        if (mode == ShowMode::Clock)
            m_ticker.begin();
        const std::lock_guard lock(m_frameLock);
        m_drawing = true;
        repaintArea(rect());
        setCursor(Qt::PointingHandCursor);
    });

    // Pulled onto the primary screen; the stored place changes only by dragging.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        placeAt(
            placeClockWindow({m_config.ClockLeft, m_config.ClockTop}, size(), screen->geometry()));
}

void ClockWindow::useAnalogFace()
{
    // The round shape is given to the window alone. As a widget mask it would also clip every
    // repaint to the circle, splitting each second's small repaint, and its upload to the X
    // server, into a strip per row of the circle's edge.
    if (!windowHandle())
        create();
    windowHandle()->setMask(QRegion(0, 0, FaceSize, FaceSize, QRegion::Ellipse));
    setFixedSize(clockWindowSize(m_config));
    m_painter.useAnalogFace([skin = m_config.PointerSkin] { return pointerSkinPicture(skin); });
    m_menus.select(ShowMode::Clock);
}

void ClockWindow::useDigits(quint8 skin, ShowMode mode)
{
    // A rectangular window as many digit cells wide as the mode shows: no shape to give (a
    // window is set up for one mode only).
    setFixedSize(clockWindowSize(m_config));
    m_painter.useDigits([skin] { return digitalSkinPicture(skin); });
    m_menus.select(mode);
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
    m_ticker.stop();
    event->accept();
}

void ClockWindow::showTime(const QDateTime &now)
{
    const std::lock_guard lock(m_frameLock);
    if (m_painter.showsAnalogFace()) {
        repaintArea(m_painter.showAnalogTime(now));
        return;
    }
    repaintArea(m_painter.showDigitalLabels(now));
    repaintArea(m_painter.showCells(
        digitalTimeCells(now.time(), m_config.Hour24, m_config.ShowDate, m_config.ShowSecond),
        rect()));
}

TICK_PATH void ClockWindow::showCells(const CellList &cells)
{
    const std::lock_guard lock(m_frameLock);
    repaintArea(m_painter.showCells(cells, rect()));
}

TICK_PATH bool ClockWindow::follow(std::function<CellList()> cellsNow, int periodMs)
{
    m_followTicks.reset();
    if (!m_surface)
        return false;
    m_followTicks = std::make_unique<SteadyTicks>(
        std::chrono::milliseconds(periodMs),
        [this, cellsNow = std::move(cellsNow)] { showFollowedCells(cellsNow()); });
    return true;
}

void ClockWindow::stopFollowing()
{
    m_followTicks.reset();
}

TICK_PATH void ClockWindow::showFollowedCells(const CellList &cells)
{
    const std::lock_guard lock(m_frameLock);
    // Before the first picture (drawn on the window's thread) the cells wait in the painter.
    const QRect area = m_painter.showCells(cells, m_frameRect) & m_frameRect;
    if (area.isEmpty() || !m_drawing || m_frame.isNull())
        return;
    if (m_painter.copyCells(m_frame, area)) {
        showFrame(area);
        return;
    }
    // Anything but a copy of the strip's cells (a scaled or translucent strip) is painted on the
    // window's thread, where pictures and fonts may be used.
    const bool asked = !m_unpainted.isEmpty();
    m_unpainted |= area;
    if (!asked)
        QMetaObject::invokeMethod(this, &ClockWindow::paintUnpainted, Qt::QueuedConnection);
}

void ClockWindow::paintUnpainted()
{
    const std::lock_guard lock(m_frameLock);
    repaintArea(std::exchange(m_unpainted, {}));
}

TICK_PATH void ClockWindow::repaintArea(const QRect &area)
{
    if (area.isEmpty() || !m_drawing)
        return;
    if (!m_surface) {
        repaint(area);
        return;
    }
    showFrame(composeFrame(area));
}

TICK_PATH QRect ClockWindow::composeFrame(const QRect &area)
{
    // The pixel ratio is read again at each exposure and change of screen, not at every tick:
    // finding it walks from the widget to its screen.
    if (m_dpr <= 0)
        m_dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * m_dpr).toSize();
    m_frameRect = rect();
    QRect changed = area & m_frameRect;
    if (m_frame.size() != pixels || m_frame.devicePixelRatio() != m_dpr) {
        m_framePainter.reset();
        m_frame = QImage(pixels, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(m_dpr);
        changed = rect();
    }
    if (changed.isEmpty() || m_painter.copyCells(m_frame, changed))
        return changed;
    // One painter stays open on the picture: a tick pays no painter set-up. Each paint is
    // clipped to its area (a hand that crosses the edge must not be inked twice outside it) and
    // starts from the painter's first state, set again here: saving the state copies all of it
    // (pen, brush, font, clip) and restoring it replays the clip, at every tick. (The painting
    // itself changes only the transform, the antialiasing and the pen, which it sets before use.)
    if (!m_framePainter)
        m_framePainter.emplace(&m_frame);
    QPainter &painter = *m_framePainter;
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(changed);
    m_painter.paint(painter, changed, rect(), m_dpr);
    return changed;
}

TICK_PATH void ClockWindow::showFrame(const QRect &area)
{
    const qreal dpr = m_frame.devicePixelRatio();
    const QRect pixels =
        QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect();
    m_surface->show({m_frame.constBits(), m_frame.bytesPerLine(), m_frame.size()}, pixels);
}

void ClockWindow::paintEvent(QPaintEvent *event)
{
    // A paint that Qt redirects (grab(), render()) is painted as always; an exposure of a
    // window with a surface is answered from the window's own picture.
    // With a surface, the follow ticks' thread may be drawing too. (Without one, nothing else
    // draws, and Qt's repaint comes here from within repaintArea, which holds the lock.)
    std::unique_lock lock(m_frameLock, std::defer_lock);
    if (m_surface)
        lock.lock();
    if (m_surface && !redirected(nullptr)) {
        if (!m_drawing)
            return; // the first picture is on its way, whole
        m_dpr = devicePixelRatioF();
        showFrame(composeFrame({}) | event->rect());
        return;
    }
    QPainter painter(this);
    m_painter.paint(painter, event->rect(), rect(), devicePixelRatioF());
}

TICK_PATH void ClockWindow::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(*event);
    if (event->button() == Qt::RightButton && m_menus.selected())
        m_menus.selected()->popup(event->globalPosition().toPoint());
    event->accept();
}

TICK_PATH void ClockWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.mouseMoved(*event);
    event->accept();
}

TICK_PATH void ClockWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release(*event);
    event->accept();
}

void ClockWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_drag.windowMoved();
}

TICK_PATH void ClockWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_ticker.startOrPause();
    event->accept();
}
