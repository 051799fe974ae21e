/*
 * Converts UTC milliseconds to a zone's wall-clock time, reusing the last offset while the moment
 * stays inside its known range.
 */
#include "zone_offsets.h"

QDateTime ZoneOffsets::at(qint64 utcMs)
{
    if (!m_valid)
        return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
    // The range starts empty (0 to 0), so the first call does the lookup.
    if (utcMs < m_from || utcMs >= m_until) {
        const QDateTime zoned = QDateTime::fromMSecsSinceEpoch(utcMs, m_zone);
        m_offset = zoned.offsetFromUtc();
        m_from = utcMs;
        const QTimeZone::OffsetData next = m_zone.nextTransition(zoned);
        m_until = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch()
                                       : std::numeric_limits<qint64>::max();
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, m_offset);
}
