#pragma once

#include "core/time_source.h"
#include "core/zone_offsets.h"

#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

// The wall clock in the system's time zone, and the boot-time clock for durations.
//
// QDateTime::currentDateTime() asks the C library, which stats the zone file on every call: at
// every tick of the clock. Here the zone is read once and read again
// only when the zone file or its folder changes (timedatectl replaces the usual symlink, which a
// watch on the file alone would miss). When TZ is set it names the zone for the whole run and
// nothing is watched, as the C library then never looks at the file.
class SystemTimeSource : public ITimeSource
{
public:
    using ZoneReader = std::function<QTimeZone()>;

    // zoneFile is the file whose change means the system's zone changed; readZone reads the zone
    // (an invalid zone: now() asks the C library on every call). Tests give a file of their own
    // and a reader that answers what they set.
    explicit SystemTimeSource(const QString &zoneFile = QStringLiteral("/etc/localtime"),
                              ZoneReader readZone = systemZone);
    ~SystemTimeSource() override;

    QDateTime now() const override;
    QDateTime clockTime() const override;
    qint64 bootTimeMs() const override;

    // The zone now() uses.
    QTimeZone zone() const { return readZone(); }

    // The system's zone as Qt reads it (TZ, else the zone file), when it gives the same local
    // times as the C library over a year from now; otherwise an invalid zone (TZ set empty or to
    // a path or name Qt cannot read), so that now() never differs from currentDateTime().
    static QTimeZone systemZone();

private:
    // The zone, read when the time is first asked for rather than when the source is made.
    const QTimeZone &readZone() const;
    void rereadZone() const;
    // The watch starts with the first reading: until then there is nothing to keep up to date.
    void startWatching() const;
    void watchZoneFile() const;

    QString m_zoneFile;
    ZoneReader m_readZone;
    // A cache of what the zone file says, not state: read on first use and on every change.
    mutable std::optional<QTimeZone> m_zone;
    mutable ZoneOffsets m_offsets;
    // Keeps that cache current; made with the first reading.
    mutable std::unique_ptr<QFileSystemWatcher> m_watcher;
};
