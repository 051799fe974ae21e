#pragma once

#include "core/wall_clock_timer.h"

class QSocketNotifier;

// On a timerfd of CLOCK_REALTIME with an absolute expiry, cancelled when the clock is set.
class TimerFdWallClockTimer : public IWallClockTimer
{
    Q_OBJECT
public:
    explicit TimerFdWallClockTimer(QObject *parent = nullptr);
    ~TimerFdWallClockTimer() override;

    void startAt(qint64 msecsSinceEpoch) override;
    void stop() override;
    bool isActive() const override { return m_active; }

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};
