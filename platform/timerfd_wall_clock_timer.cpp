#include "timerfd_wall_clock_timer.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWallClock, "chronelle.timer")

TimerFdWallClockTimer::TimerFdWallClockTimer(QObject *parent) : IWallClockTimer(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcWallClock, "timerfd_create failed (%s); timing on a Qt timer instead",
                  std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TimerFdWallClockTimer::onReadable);
}

TimerFdWallClockTimer::~TimerFdWallClockTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TimerFdWallClockTimer::startAt(qint64 msecsSinceEpoch)
{
    m_active = true;
    if (m_fd < 0) {
        // Without a timerfd: a plain timer, late after a suspend but still running.
        const qint64 delay = msecsSinceEpoch - QDateTime::currentMSecsSinceEpoch();
        QTimer::singleShot(int(std::clamp<qint64>(delay, 0, 60 * 60 * 1000)), Qt::PreciseTimer,
                           this, [this] {
                               if (m_active) {
                                   m_active = false;
                                   emit fired();
                               }
                           });
        return;
    }
    itimerspec expiry{};
    expiry.it_value.tv_sec = time_t(msecsSinceEpoch / 1000);
    expiry.it_value.tv_nsec = long(msecsSinceEpoch % 1000) * 1000000L;
    if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0)
        expiry.it_value.tv_nsec = 1; // zero would disarm the timer
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) != 0) {
        if (errno == ECANCELED) {
            // The clock was set just now: the caller looks at the new time at once.
            QTimer::singleShot(0, this, &TimerFdWallClockTimer::onReadable);
            return;
        }
        qCWarning(lcWallClock, "timerfd_settime failed: %s", std::strerror(errno));
    }
}

void TimerFdWallClockTimer::stop()
{
    m_active = false;
    if (m_fd >= 0) {
        const itimerspec off{};
        timerfd_settime(m_fd, 0, &off, nullptr);
    }
}

void TimerFdWallClockTimer::onReadable()
{
    if (m_fd >= 0) {
        // A read gives the number of expiries, or ECANCELED when the clock was set; either way
        // the timer has done its job. EAGAIN: nothing to read (a spurious wake-up).
        quint64 expiries = 0;
        const ssize_t n = ::read(m_fd, &expiries, sizeof expiries);
        if (n < 0 && errno == EAGAIN)
            return;
    }
    if (!m_active)
        return;
    m_active = false;
    emit fired();
}
