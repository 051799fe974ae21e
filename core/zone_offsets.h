#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <limits>

// Wall-clock times of one zone, made cheaply. The zone's offset from UTC is looked up once and
// kept until the zone's next change of offset (or until a moment before the one it was looked
// up for is asked): a lookup in the zone's rules costs tens of microseconds, and the clock asks
// at every tick.
class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone &zone = {}) : m_zone(zone), m_valid(zone.isValid()) {}

    // The zone's wall-clock time at `utcMs`, as a date-time with the zone's offset at that
    // moment: date() and time() are the zone's. (Arithmetic on it keeps that offset, so it is for
    // showing the time, not for finding a later one.) An invalid zone gives the C library's local
    // time.
    QDateTime at(qint64 utcMs);

private:
    QTimeZone m_zone;
    bool m_valid; // asked once: the zone cannot change
    // Every moment in [m_from, m_until) has the offset m_offset.
    qint64 m_from = 0;
    qint64 m_until = 0;
    int m_offset = 0;
};
