/*
 * Derives the countdown's state and seconds left from successive boot-clock readings, and the wait
 * until that number next changes.
 */
#include "power_off_countdown.h"

#include <algorithm>

namespace {

constexpr qint64 kLengthMs = qint64(PowerOffCountdown::Seconds) * 1000;

} // namespace

PowerOffCountdown::State PowerOffCountdown::tick(qint64 bootMs)
{
    if (m_state != State::Counting)
        return m_state;
    const qint64 gap = bootMs - m_lastTickMs;
    m_lastTickMs = std::max(m_lastTickMs, bootMs);
    // Tested before the time left, so a sleep past the end gives Interrupted, not Due.
    if (gap > MaxTickGapMs) {
        m_state = State::Interrupted;
        return m_state;
    }
    const qint64 leftMs = kLengthMs - (m_lastTickMs - m_startMs);
    if (leftMs <= 0) {
        m_secondsLeft = 0;
        m_state = State::Due;
    } else {
        // 59001 ms left gives 60, 59000 gives 59.
        m_secondsLeft = int((leftMs + 999) / 1000);
    }
    return m_state;
}

int PowerOffCountdown::msToNextSecond(qint64 bootMs) const
{
    const qint64 leftMs = kLengthMs - (bootMs - m_startMs);
    if (leftMs <= 0)
        return 1;
    const qint64 intoSecond = leftMs % 1000;
    // On an exact second, a full one remains; 0 would not advance the count.
    return int(intoSecond == 0 ? 1000 : intoSecond);
}
