#pragma once

#include "clock/clock_menus.h"
#include "clock/clock_painter.h"
#include "clock/window_drag.h"
#include "core/clock_ticker.h"
#include "core/services.h"
#include "core/window_surface.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <mutex>
#include <optional>

class SteadyTicks;

struct Config;
namespace Ui {
class ClockWindow;
}

// A run asked for from outside the settings (the command line): the stopwatch, or a countdown of
// its own length, shown instead of the mode that the settings choose.
struct ClockRun {
    ShowMode mode = ShowMode::Stopwatch; // Stopwatch or Countdown
    qint32 countdownSeconds = 0;
};

// The small skinned clock window on the desktop: an analog face or a digital clock, a stopwatch
// or a countdown, by ShowMode. An unowned, frameless, always-on-top window with no taskbar or
// pager entry that never takes the focus; the left button drags it, the right button opens the
// mode's menu, a double-click starts, pauses or resumes. It frees itself when closed.
//
// On X11 the window keeps its own picture and writes it to the screen itself: a tick paints only
// what changed into the picture and sends that rectangle through the window's surface, and an
// exposure sends the exposed part. Qt then keeps no backing store for it and runs no paint pass
// per tick. A running stopwatch's hundredths are drawn there by a tick thread of the window's
// own, which leaves the event loop asleep between the run's seconds. Elsewhere (another platform,
// no usable surface) it paints as any widget does.
class ClockWindow : public QWidget, private ClockDisplay
{
    Q_OBJECT
public:
    // With `run`, the window shows that run instead of the settings' mode; it still keeps its
    // position in `config` when dragged.
    ClockWindow(const Services &services, Config &config, std::optional<ClockRun> run = {},
                QWidget *parent = nullptr);
    ~ClockWindow() override;

    ShowMode mode() const;
    // The Start of the stopwatch's or the countdown's menu, as a click on it; false when that
    // item is disabled (the run has started already) or the window shows the clock.
    bool startRun();

    // Draws through `surface` from now on instead of Qt's paint pass; called before the window
    // is first shown (on show the window finds its X11 surface itself when it has none).
    void useSurface(std::unique_ptr<IWindowSurface> surface);
    QPaintEngine *paintEngine() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Mode set-up: shape, size, skin and menu.
    void setUpForMode();
    void useAnalogFace();
    void useDigits(quint8 skin, ShowMode mode);
    void placeAt(const QPoint &topLeft);

    void showTime(const QDateTime &now) override;
    void showCells(const CellList &cells) override;
    bool follow(std::function<CellList()> cellsNow, int periodMs) override;
    void stopFollowing() override;
    // A followed reading, on the follow ticks' thread.
    void showFollowedCells(const CellList &cells);
    // What the follow ticks could not copy, painted on the window's thread.
    void paintUnpainted();
    // Painted at once, within the tick: a deferred update would wake the event loop a second
    // time for every tick, a hundred times a second for the hundredths.
    void repaintArea(const QRect &area);
    // The window's picture with `area` (logical pixels) painted anew, or all of it when the
    // picture is made anew for the window's size or pixel ratio; returns what was painted.
    QRect composeFrame(const QRect &area);
    // Sends `area` (logical pixels) of the picture to the surface.
    void showFrame(const QRect &area);

    std::unique_ptr<Ui::ClockWindow> ui;
    // The settings with the run's mode and length in place of the stored ones.
    std::unique_ptr<Config> m_runConfig;
    Config &m_config;
    ClockPainter m_painter;
    ClockTicker m_ticker;
    ClockMenus m_menus;
    WindowDrag m_drag;
    bool m_formShown = false;
    // Nothing is drawn while the window is being shown: its first picture, and the pictures it
    // is made of, are drawn as the event loop next runs: the X server throws away what is drawn
    // into a window before it is mapped, and drawing it then only kept the window off the screen
    // longer.
    bool m_drawing = false;
    // Held by whatever draws, the follow ticks' thread or the window's: the painter, m_drawing
    // and the members from here to the thread are read and written under it. (The thread itself
    // is started and ended by the window's thread alone.)
    std::mutex m_frameLock;
    std::unique_ptr<IWindowSurface> m_surface;
    QImage m_frame; // what the surface shows, in device pixels
    std::optional<QPainter> m_framePainter;
    qreal m_dpr = 0;   // the screen's pixel ratio; 0: to be read
    QRect m_frameRect; // the window's rectangle when the picture was last composed
    QRect m_unpainted; // what the follow ticks left to the window's thread
    // The thread that draws a followed stopwatch; last, so that it ends before anything it uses.
    std::unique_ptr<SteadyTicks> m_followTicks;
};
