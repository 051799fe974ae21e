#pragma once

#include "core/clock_face.h"
#include "core/clock_runs.h"
#include "core/digit_layouts.h"
#include "core/services.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMenu;
struct TConfig;
namespace Ui {
class TFrmClock;
}

// The small skinned clock window on the desktop: an analog face or a digital clock, a stopwatch
// or a countdown, by ShowMode. An unowned, frameless, always-on-top window with no taskbar or
// pager entry that never takes the focus; the left button drags it, the right button opens the
// mode's menu, a double-click starts, pauses or resumes. It frees itself when closed.
class TFrmClock : public QWidget
{
    Q_OBJECT
public:
    TFrmClock(const Services &services, TConfig &config, QWidget *parent = nullptr);
    ~TFrmClock() override;

    // Mode set-up: shape, size, skin, tick and menu.
    void UsePointer();
    void UseDigital();
    void UseStopwatch();
    void UseCountdown();
    // A rectangular window `Cells` digit cells wide.
    void CreateDigitalRgn(int Cells);
    // The right-button menu: none for the clock (0), the stopwatch's (1), the countdown's (2).
    void UpdatePopup(quint8 Mode);

    // One tick: the hourly chime or the run's alarms, then the picture; re-arms the next tick.
    void UpdateClock();
    // The menu commands, and the double-click: start, or pause and resume.
    void startStopwatch();
    void pauseResumeStopwatch();
    void resetStopwatch();
    void startCountdown();
    void resetCountdown();
    void startOrPauseByDoubleClick();

    void ShowPointerTime(const QDateTime &Now);
    void ShowDigitalTime(const QDateTime &Now);
    void ShowStopwatch(qint64 Hundredths);
    void ShowCountdown(qint64 Seconds);

    // What the window shows, for its tests.
    QMenu *popupMenu() const { return m_popup; }
    const CellList &cells() const { return m_cells; }
    QStringList labels() const;
    const QTimer &tickTimer() const { return Timer1; }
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

    void FormShow();
    void placeAt(const QPoint &topLeft);
    void MoveForm(QMouseEvent *event);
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

    std::unique_ptr<Ui::TFrmClock> ui;
    Services m_services;
    TConfig &m_config;
    QTimer Timer1;
    QPixmap Image1; // the analog dial
    QPixmap m_dial; // the dial with its labels, as painted under the hands
    QString m_dialDate, m_dialDay; // the labels m_dial shows
    QPixmap DigitStrip;
    QMenu *PopupStopWatch;
    QMenu *PopupCountdown;
    QMenu *m_popup = nullptr;
    QFont m_pointerFont;
    QFont m_digitalFont;

    Face m_face = Face::None;
    QList<HandStroke> m_hands;
    CellList m_cells;
    QString LblPointerDate, LblPointerDay, LblDigitalDate, LblDigitalDay;

    HourlyChime m_chime;
    Stopwatch m_stopwatch;
    Countdown m_countdown;

    bool m_formShown = false;
    Drag m_drag = Drag::None;
    QPoint m_pressPos; // global
    QPoint m_dragOffset;
};
