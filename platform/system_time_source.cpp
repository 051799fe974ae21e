#include "platform/system_time_source.h"

#include "core/tick_path.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <time.h>

SystemTimeSource::SystemTimeSource(const QString &zoneFile, ZoneReader readZone)
    : m_zoneFile(zoneFile), m_readZone(std::move(readZone))
{
}

SystemTimeSource::~SystemTimeSource() = default;

void SystemTimeSource::startWatching() const
{
    if (m_watcher || qEnvironmentVariableIsSet("TZ"))
        return;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    const QString folder = QFileInfo(m_zoneFile).absolutePath();
    m_watcher->addPath(folder);
    watchZoneFile();
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
                     [this] { rereadZone(); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { rereadZone(); });
}

const QTimeZone &SystemTimeSource::readZone() const
{
    if (!m_zone) {
        // Watched before it is read: a change in between is not missed.
        startWatching();
        m_zone = m_readZone();
        m_offsets = ZoneOffsets(*m_zone);
    }
    return *m_zone;
}

QDateTime SystemTimeSource::now() const
{
    const QTimeZone &zone = readZone();
    if (!zone.isValid())
        return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), zone);
}

QDateTime SystemTimeSource::clockTime() const
{
    readZone();
    // Without a zone of its own, the C library's local time, as now() gives it.
    return m_offsets.at(QDateTime::currentMSecsSinceEpoch());
}

TICK_PATH qint64 SystemTimeSource::bootTimeMs() const
{
    // CLOCK_BOOTTIME, not CLOCK_MONOTONIC (QElapsedTimer's): the latter stops during suspend, so
    // a countdown would lose the time asleep.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

QTimeZone SystemTimeSource::systemZone()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return {};
    // Both read the same zone data; the check catches what only the C library understands
    // (TZ set empty means UTC to it, a TZ of ":/path/to/file" is read by it alone).
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    constexpr qint64 Month = 31LL * 24 * 3600 * 1000;
    for (int month = 0; month <= 12; ++month) {
        const qint64 at = start + month * Month;
        const QDateTime ours = QDateTime::fromMSecsSinceEpoch(at, zone);
        const QDateTime theirs = QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime);
        if (ours.offsetFromUtc() != theirs.offsetFromUtc() || ours.time() != theirs.time())
            return {};
    }
    return zone;
}

void SystemTimeSource::rereadZone() const
{
    // A file replaced by a rename leaves the watch on the old one.
    watchZoneFile();
    m_zone.reset(); // read again when next asked for
}

void SystemTimeSource::watchZoneFile() const
{
    m_watcher->removePath(m_zoneFile);
    if (QFileInfo::exists(m_zoneFile))
        m_watcher->addPath(m_zoneFile);
}
