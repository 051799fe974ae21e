#include "clock_ticker.h"

#include "core/clock_layout.h"
#include "core/codes.h"
#include "core/config.h"
#include "core/resource_names.h"
#include "core/tick_path.h"
#include "core/time_source.h"

#include <QTimer>

namespace {

constexpr int StopwatchFastMs = 10; // the hundredths display's tick
constexpr int SecondMs = 1000;
// How long after the margin past a second's start a tick still counts as on time.
constexpr int OnTimeToleranceMs = 10;

} // namespace

ClockTicker::ClockTicker(const ITimeSource &time, ISoundPlayer &sound, const Config &config,
                         ClockDisplay &display, QObject *parent)
    : QObject(parent), m_time(time), m_sound(sound), m_config(config), m_display(display),
      m_tickTimer(new QTimer(this))
{
    m_tickTimer->setObjectName(QStringLiteral("tickTimer"));
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    connect(m_tickTimer, &QTimer::timeout, this, &ClockTicker::onTick);
}

void ClockTicker::begin()
{
    switch (showModeOf(m_config.ShowMode)) {
    case ShowMode::Clock: onTick(); break;
    case ShowMode::Stopwatch:
        stop();
        showStopwatch(0);
        break;
    case ShowMode::Countdown:
        m_countdown = Countdown(m_config.CountdownStart);
        m_tickTimer->stop();
        showCountdown(m_config.CountdownStart);
        break;
    case ShowMode::None: break;
    }
    emit commandsChanged();
}

void ClockTicker::stop()
{
    stopFollowing();
    m_tickTimer->stop();
}

TICK_PATH bool ClockTicker::followHundredths()
{
    // The reading is worked out from a copy of the run as it stands: any command on it ends the
    // following first (stopFollowing), and a resume hands over a new copy.
    m_following = m_display.follow(
        [&time = m_time, run = m_stopwatch] {
            return stopwatchCells(std::max<qint64>(run.elapsedMs(time.bootTimeMs()), 0) / 10, true);
        },
        StopwatchFastMs);
    return m_following;
}

TICK_PATH void ClockTicker::stopFollowing()
{
    if (!m_following)
        return;
    m_following = false;
    m_display.stopFollowing();
}

TICK_PATH void ClockTicker::armTick(int delayMs)
{
    // A tick that came on time (just after its second began) leaves a repeating one-second timer
    // running: stopping and starting a timer every second costs more than the tick's drawing.
    // One that strayed (a late wake-up, the wall clock set or slewed) is armed again, once, for
    // just after the next second begins, and repeats from there.
    if (delayMs <= SecondMs && delayMs >= SecondMs - OnTimeToleranceMs) {
        if (!m_tickTimer->isActive() || m_tickTimer->isSingleShot() ||
            m_tickTimer->interval() != SecondMs) {
            m_tickTimer->setSingleShot(false);
            m_tickTimer->start(SecondMs);
        }
        return;
    }
    m_tickTimer->setSingleShot(true);
    m_tickTimer->start(delayMs);
}

TICK_PATH void ClockTicker::startRunTicks()
{
    // Hundredths run on a steady 10 ms tick, the display's own where it keeps one (the run's
    // seconds then still tick here, for the alarms); whole seconds on a tick aligned to the
    // run's own seconds, armed by onTick.
    if (showModeOf(m_config.ShowMode) == ShowMode::Stopwatch && m_config.Stopwatch2dp &&
        !followHundredths()) {
        m_tickTimer->setSingleShot(false);
        m_tickTimer->start(StopwatchFastMs);
    }
    onTick();
}

TICK_PATH void ClockTicker::onTick()
{
    switch (showModeOf(m_config.ShowMode)) {
    case ShowMode::Clock: {
        const QDateTime now = m_time.clockTime();
        if (m_chime.tick(now) && m_config.HourAlarm)
            playSound(m_sound, m_config.HourSound);
        m_display.showTime(now);
        armTick(nextTickDelayMs(now.time().msec()));
        break;
    }
    case ShowMode::Stopwatch: {
        if (m_stopwatch.state() != Stopwatch::State::Running)
            return;
        const qint64 mono = m_time.bootTimeMs();
        const Stopwatch::Tick tick =
            m_stopwatch.tick(mono, m_config.StopwatchAlarm, m_config.StopwatchAlarmMins);
        if (tick.sound)
            playSound(m_sound, m_config.StopwatchSound);
        if (!m_following)
            showStopwatch(tick.hundredths);
        if (!m_config.Stopwatch2dp || m_following)
            armTick(nextTickDelayMs(m_stopwatch.elapsedMs(mono)));
        break;
    }
    case ShowMode::Countdown: {
        if (m_countdown.state() != Countdown::State::Running)
            return;
        const qint64 mono = m_time.bootTimeMs();
        const Countdown::Tick tick = m_countdown.tick(
            mono, m_config.CountdownAlarm, m_config.CountdownZeroOnly, m_config.CountdownAlarmMins);
        if (tick.sound)
            playSound(m_sound, m_config.CountdownSound);
        if (tick.finished) {
            m_tickTimer->stop();
            emit commandsChanged();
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

void ClockTicker::startStopwatch()
{
    if (!m_stopwatch.startEnabled())
        return;
    m_stopwatch.start(m_time.bootTimeMs());
    followStopwatch();
}

void ClockTicker::pauseResumeStopwatch()
{
    if (!m_stopwatch.pauseResumeEnabled())
        return;
    m_stopwatch.pauseResume(m_time.bootTimeMs());
    followStopwatch();
}

void ClockTicker::resetStopwatch()
{
    if (!m_stopwatch.resetEnabled())
        return;
    m_stopwatch.reset();
    stop();
    showStopwatch(0);
    emit commandsChanged();
}

TICK_PATH void ClockTicker::followStopwatch()
{
    stopFollowing();
    if (m_stopwatch.state() == Stopwatch::State::Running) {
        startRunTicks();
    } else {
        // The display holds the exact moment of the pause, where a resume continues.
        m_tickTimer->stop();
        showStopwatch(m_stopwatch.elapsedMs(m_time.bootTimeMs()) / 10);
    }
    emit commandsChanged();
}

void ClockTicker::startCountdown()
{
    if (!m_countdown.startEnabled())
        return;
    m_countdown.start(m_time.bootTimeMs());
    startRunTicks();
    emit commandsChanged();
}

void ClockTicker::resetCountdown()
{
    if (!m_countdown.resetEnabled())
        return;
    m_countdown.reset();
    m_tickTimer->stop();
    showCountdown(m_countdown.startSeconds());
    emit commandsChanged();
}

TICK_PATH void ClockTicker::startOrPause()
{
    const qint64 now = m_time.bootTimeMs();
    if (showModeOf(m_config.ShowMode) == ShowMode::Stopwatch) {
        m_stopwatch.doubleClick(now);
        followStopwatch();
    } else if (showModeOf(m_config.ShowMode) == ShowMode::Countdown && m_countdown.startEnabled()) {
        m_countdown.doubleClick(now);
        startRunTicks();
        emit commandsChanged();
    }
}

TICK_PATH void ClockTicker::showStopwatch(qint64 hundredths)
{
    m_display.showCells(stopwatchCells(hundredths, m_config.Stopwatch2dp));
}

void ClockTicker::showCountdown(qint64 seconds)
{
    m_display.showCells(countdownCells(seconds));
}
