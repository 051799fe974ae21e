#pragma once

#include "core/clock_runs.h"
#include "core/digit_layouts.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class ISoundPlayer;
class ITimeSource;
class QTimer;
struct Config;

// Where the clock's ticks show what they count.
class ClockDisplay
{
public:
    virtual ~ClockDisplay() = default;
    // The wall-clock time, on the analog face or the digital clock.
    virtual void showTime(const QDateTime &now) = 0;
    // A stopwatch or countdown reading as digit-strip cells.
    virtual void showCells(const CellList &cells) = 0;
    // A running stopwatch's hundredths shown by the display itself from now on: `cellsNow` read
    // and shown every `periodMs` on a tick of the display's own, which may run on another thread,
    // until stopFollowing() (or the next follow). False when the display cannot; the ticker then
    // shows every tick itself.
    virtual bool follow(std::function<CellList()> /*cellsNow*/, int /*periodMs*/) { return false; }
    // No followed reading is shown after this returns.
    virtual void stopFollowing() {}
};

// The clock window's ticks by ShowMode, with its alarms and the stopwatch and countdown
// commands: the clock ticks just after each wall-clock second and sounds the hourly chime; a
// running stopwatch or countdown ticks on its own seconds (the stopwatch's hundredths on a steady
// 10 ms tick) and sounds its alarms. A command whose menu item is disabled does nothing.
class ClockTicker : public QObject
{
    Q_OBJECT
public:
    ClockTicker(const ITimeSource &time, ISoundPlayer &sound, const Config &config,
                ClockDisplay &display, QObject *parent = nullptr);

    // The mode's first display: the time, with the ticks from then on; the stopwatch at zero; the
    // countdown at its start, ready.
    void begin();
    void stop();

    // One tick: the hourly chime or the run's alarms, then the display; arms the next tick.
    void onTick();

    void startStopwatch();
    void pauseResumeStopwatch();
    void resetStopwatch();
    void startCountdown();
    void resetCountdown();
    // The double-click: starts, or pauses and resumes.
    void startOrPause();

    const Stopwatch &stopwatch() const { return m_stopwatch; }
    const Countdown &countdown() const { return m_countdown; }
    const QTimer &tickTimer() const { return *m_tickTimer; }

signals:
    // Which commands are enabled may have changed.
    void commandsChanged();

private:
    void armTick(int delayMs);
    void startRunTicks();
    // The running stopwatch's hundredths handed to the display, or false.
    bool followHundredths();
    void stopFollowing();
    // After a stopwatch command: ticks while running, the held display while paused.
    void followStopwatch();
    void showStopwatch(qint64 hundredths);
    void showCountdown(qint64 seconds);

    const ITimeSource &m_time;
    ISoundPlayer &m_sound;
    const Config &m_config;
    ClockDisplay &m_display;
    QTimer *m_tickTimer;
    HourlyChime m_chime;
    Stopwatch m_stopwatch;
    Countdown m_countdown;
    // The display shows the running stopwatch's hundredths itself; the ticks here keep the run's
    // seconds, for its alarms.
    bool m_following = false;
};
