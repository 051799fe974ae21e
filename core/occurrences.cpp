#include "occurrences.h"

#include "core/codes.h"
#include "core/scheduler.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;
// A run is never earlier than the moment the minute it runs for first shows on the clock, and a
// clock is never more than 14 hours ahead of UTC: a margin past which no later minute can run
// before the ones already found.
constexpr qint64 RunLagLimit = 26 * Hour;
constexpr int SearchYears = 8;

// A wall-clock reading as seconds, its fields read as if they were UTC: one number per reading,
// whatever the time zone.
qint64 wallSeconds(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

qint64 wallSeconds(const QDateTime &reading)
{
    return wallSeconds(reading.date(), reading.time());
}

int offsetAt(const QTimeZone &zone, qint64 utcSeconds)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
}

// The moments (UTC seconds) at which the zone's clock shows `wall`: one, none when the clocks go
// forward over it, two when they go back over it.
QList<qint64> momentsShowing(const QTimeZone &zone, qint64 wall)
{
    QList<qint64> moments;
    for (const qint64 probe : {wall - Day, wall, wall + Day}) {
        const int offset = offsetAt(zone, probe);
        const qint64 moment = wall - offset;
        if (offsetAt(zone, moment) == offset && !moments.contains(moment))
            moments << moment;
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

// The moments (UTC seconds) of the ticks at which the scheduler evaluates local minute `wall`
// next to a clock change: the scheduler's own minute tracker is run through the change, a tick a
// minute, as the program's timer drives it.
QList<qint64> ticksEvaluating(const QTimeZone &zone, qint64 wall)
{
    const QTimeZone::OffsetData change =
        zone.nextTransition(QDateTime::fromSecsSinceEpoch(wall - 2 * Day, Qt::UTC));
    if (!change.atUtc.isValid())
        return {};
    const qint64 at = change.atUtc.toSecsSinceEpoch() / Minute * Minute;
    const qint64 shift = std::abs(change.offsetFromUtc - offsetAt(zone, at - Day));
    const qint64 first = at - shift - 10 * Minute;
    const qint64 last = at + shift + 10 * Minute;

    QList<qint64> ticks;
    MinuteTracker tracker;
    qint64 bootMs = 0;
    tracker.start(QDateTime::fromSecsSinceEpoch(first, zone), bootMs);
    for (qint64 tick = first; tick <= last; tick += Minute, bootMs += Minute * 1000) {
        const QList<QDateTime> minutes =
            tracker.minutesFor(QDateTime::fromSecsSinceEpoch(tick, zone), bootMs);
        for (const QDateTime &minute : minutes) {
            if (wallSeconds(minute) == wall)
                ticks << tick;
        }
    }
    return ticks;
}

// The runs of local minute `wall`, whose moments are `moments`.
QList<Occurrence> runsOf(const QTimeZone &zone, qint64 wall, const QList<qint64> &moments)
{
    const QDateTime reading = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC);
    Occurrence occurrence;
    occurrence.date = reading.date();
    occurrence.time = reading.time();
    if (moments.size() == 1) {
        occurrence.runsAt = QDateTime::fromSecsSinceEpoch(moments.first(), zone);
        return {occurrence};
    }
    occurrence.clock = moments.isEmpty() ? Occurrence::Clock::Skipped : Occurrence::Clock::Repeated;
    const QList<qint64> ticks = ticksEvaluating(zone, wall);
    if (ticks.isEmpty())
        return {occurrence};
    QList<Occurrence> runs;
    occurrence.runs = int(ticks.size());
    for (const qint64 tick : ticks) {
        occurrence.runsAt = QDateTime::fromSecsSinceEpoch(tick, zone);
        runs << occurrence;
        ++occurrence.run;
    }
    return runs;
}

// Where a run falls in time; a skipped minute that never runs is placed where the clock jumps.
qint64 sortKey(const QTimeZone &zone, const Occurrence &occurrence)
{
    if (occurrence.runsAt.isValid())
        return occurrence.runsAt.toSecsSinceEpoch();
    const qint64 wall = wallSeconds(occurrence.date, occurrence.time);
    return wall - offsetAt(zone, wall - Day);
}

} // namespace

QList<Occurrence> nextOccurrences(const Task &task, const QDateTime &from, int count)
{
    QList<Occurrence> found;
    if (count <= 0 || !from.isValid())
        return found;
    const ScheduleRule rule(task);
    QList<int> hours, minutes;
    for (int hour = 0; hour < 24; ++hour) {
        if (rule.matchesHour(hour))
            hours << hour;
    }
    for (int minute = 0; minute < 60; ++minute) {
        if (rule.matchesMinute(minute))
            minutes << minute;
    }
    if (hours.isEmpty() || minutes.isEmpty())
        return found;

    const QTimeZone zone = from.timeZone();
    // The tick at the start of from's minute has evaluated it; a run comes at a later tick.
    const qint64 after = from.toSecsSinceEpoch() / Minute * Minute;
    // A minute shown a while before `from` can still run after it (the clocks went back, or the
    // tick catches up the minutes the clocks skipped).
    const QDate firstDay = from.date().addDays(-2);
    const QDate taskDate(task.Year, task.Month, 1);
    const QDate latest(9999, 12, 31);
    auto searchEnd = [&latest](const QDate &day) {
        return std::min(day.addYears(SearchYears).addDays(2), latest);
    };
    QDate lastDay = searchEnd(std::max(from.date(), taskDate.isValid() ? taskDate : QDate()));

    QList<qint64> keys; // of `found`, in order
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        if (!rule.matchesDay(day))
            continue;
        for (const int hour : hours) {
            for (const int minute : minutes) {
                const QTime time(hour, minute);
                const qint64 wall = wallSeconds(day, time);
                if (found.size() >= count && wall - RunLagLimit > keys.at(count - 1))
                    return found.mid(0, count);
                if (!rule.matches(day, time))
                    continue;
                // The next match lies within eight years of this one.
                lastDay = std::max(lastDay, searchEnd(day));
                for (const Occurrence &run : runsOf(zone, wall, momentsShowing(zone, wall))) {
                    const qint64 key = sortKey(zone, run);
                    if (key <= after)
                        continue;
                    const qsizetype at =
                        std::upper_bound(keys.begin(), keys.end(), key) - keys.begin();
                    keys.insert(at, key);
                    found.insert(at, run);
                }
            }
        }
    }
    return found.mid(0, count);
}

QString occurrencesText(const Task &task, const QDateTime &now, int count)
{
    const QLocale english(QLocale::English);
    const QList<Occurrence> next = nextOccurrences(task, now, count);
    QStringList lines;
    if (!task.Enabled)
        lines << QStringLiteral("Disabled: it does not run until it is enabled.");
    if (next.isEmpty()) {
        lines << (frequencyOf(task.Frequency) == Frequency::Once
                      ? QStringLiteral("Will not occur again.")
                      : QStringLiteral("Never occurs: no date matches."));
        return lines.join(QLatin1Char('\n'));
    }
    lines << (task.Enabled ? QStringLiteral("Next:") : QStringLiteral("When enabled, next:"));
    for (const Occurrence &o : next) {
        QString line = english.toString(o.date, QStringLiteral("ddd d MMM yyyy ")) +
                       o.time.toString(QStringLiteral("HH:mm"));
        const QString runsAt =
            o.runsAt.isValid()
                ? o.runsAt.toString(o.runsAt.date() == o.date ? QStringLiteral("HH:mm")
                                                              : QStringLiteral("yyyy-MM-dd HH:mm"))
                : QString();
        switch (o.clock) {
        case Occurrence::Clock::Normal: break;
        case Occurrence::Clock::Skipped:
            line += QStringLiteral(" does not exist: ");
            line += runsAt.isEmpty() ? QStringLiteral("does not run")
                                     : QStringLiteral("runs at ") + runsAt;
            break;
        case Occurrence::Clock::Repeated:
            line += QStringLiteral(" comes twice: ");
            if (runsAt.isEmpty())
                line += QStringLiteral("does not run");
            else if (o.runs == 1)
                line += QStringLiteral("runs the first time only");
            else
                line += o.run == 1 ? QStringLiteral("runs the first time")
                                   : QStringLiteral("runs again the second time");
            break;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
