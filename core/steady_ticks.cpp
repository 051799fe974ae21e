#include "steady_ticks.h"

#include "core/tick_path.h"

TICK_PATH SteadyTicks::SteadyTicks(std::chrono::milliseconds period, std::function<void()> tick)
    : m_tick(std::move(tick)), m_thread([this, period] { run(period); })
{
}

SteadyTicks::~SteadyTicks()
{
    stop();
}

void SteadyTicks::stop()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

TICK_PATH void SteadyTicks::run(std::chrono::milliseconds period)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    std::unique_lock lock(m_lock);
    for (;;) {
        next += period;
        // A wait that stop() ends at once, not at the next tick.
        if (m_wake.wait_until(lock, next, [this] { return m_stopping; }))
            return;
        lock.unlock();
        m_tick();
        lock.lock();
        // Past a late wake-up (a busy machine, a suspend) the beat starts again from now.
        if (const Clock::time_point now = Clock::now(); now > next + period)
            next = now;
    }
}
