#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function every period on a thread of its own, from construction until stop() or
// destruction: for a display that changes a hundred times a second, which on the event loop
// would pay the loop's whole round (its poll over every descriptor, its timer and event
// dispatch) at every change. The ticks keep their beat on the monotonic clock; one that comes
// late is not made up by ticks in a row. The function runs on that thread: what it shares with
// others it must guard itself.
class SteadyTicks
{
public:
    SteadyTicks(std::chrono::milliseconds period, std::function<void()> tick);
    ~SteadyTicks();
    SteadyTicks(const SteadyTicks &) = delete;
    SteadyTicks &operator=(const SteadyTicks &) = delete;

    // No tick begins after this returns, and a tick under way has ended. Not from the tick.
    void stop();

private:
    void run(std::chrono::milliseconds period);

    std::function<void()> m_tick;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
