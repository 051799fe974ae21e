#pragma once

#include "core/clock_face.h"
#include "core/clock_runs.h"
#include "core/codes.h"
#include "core/digit_layouts.h"
#include "core/services.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMenu;
struct Config;
namespace Ui {
class ClockWindow;
}

// The small skinned clock window on the desktop: an analog face or a digital clock, a stopwatch
// or a countdown, by ShowMode. An unowned, frameless, always-on-top window with no taskbar or
// pager entry that never takes the focus; the left button drags it, the right button opens the
// mode's menu, a double-click starts, pauses or resumes. It frees itself when closed.
class ClockWindow : public QWidget
{
    Q_OBJECT
public:
    ClockWindow(const Services &services, Config &config, QWidget *parent = nullptr);
    ~ClockWindow() override;

    // Mode set-up: shape, size, skin, tick and menu.
    void useAnalogFace();
    void useDigitalClock();
    void useStopwatch();
    void useCountdown();
    // A rectangular window as many digit cells wide as the mode shows.
    void setDigitShape();
    // The right-button menu: none for the clock (0), the stopwatch's (1), the countdown's (2).
    void selectMenu(ShowMode mode);

    // One tick: the hourly chime or the run's alarms, then the picture; re-arms the next tick.
    void onTick();
    // The menu commands, and the double-click: start, or pause and resume.
    void startStopwatch();
    void pauseResumeStopwatch();
    void resetStopwatch();
    void startCountdown();
    void resetCountdown();
    void startOrPauseByDoubleClick();

    void showAnalogTime(const QDateTime &Now);
    void showDigitalTime(const QDateTime &Now);
    void showStopwatch(qint64 Hundredths);
    void showCountdown(qint64 Seconds);

    // What the window shows, for its tests.
    QMenu *popupMenu() const { return m_popup; }
    const CellList &cells() const { return m_cells; }
    QStringList labels() const;
    const QTimer &tickTimer() const { return m_tickTimer; }
    Stopwatch::State stopwatchState() const { return m_stopwatch.state(); }
    Countdown::State countdownState() const { return m_countdown.state(); }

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
    enum class Face { None, Pointer, Digits };
    enum class Drag { None, Pressed, System, Settling, Manual };

    void setUpForMode();
    void placeAt(const QPoint &topLeft);
    void notePress(QMouseEvent *event);
    void startDrag();
    void rememberPosition();
    void setCells(const CellList &cells);
    void setDigitalLabels(const QString &date, const QString &day);
    void armTick(int delayMs);
    void startRunTicks();
    // After a stopwatch command: ticks while running, the held display while paused.
    void followStopwatch();
    void refreshMenus();
    void paintPointer(QPainter &painter, const QRect &area);
    const QPixmap &pointerDial();
    void paintDigits(QPainter &painter, const QRect &area);

    std::unique_ptr<Ui::ClockWindow> ui;
    Services m_services;
    Config &m_config;
    QTimer m_tickTimer;
    QPixmap m_skin;                // the analog skin picture
    QPixmap m_dial;                // the dial with its labels, as painted under the hands
    QString m_dialDate, m_dialDay; // the labels m_dial shows
    QPixmap m_digitStrip;
    QMenu *m_stopwatchMenu;
    QMenu *m_countdownMenu;
    QMenu *m_popup = nullptr;
    QFont m_pointerFont;
    QFont m_digitalFont;

    Face m_face = Face::None;
    QList<HandStroke> m_hands;
    CellList m_cells;
    QString m_analogDate, m_analogDay, m_digitalDate, m_digitalDay;

    HourlyChime m_chime;
    Stopwatch m_stopwatch;
    Countdown m_countdown;

    bool m_formShown = false;
    Drag m_drag = Drag::None;
    QPoint m_pressPos; // global
    QPoint m_dragOffset;
};
