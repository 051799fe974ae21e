#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Durations and times of day as the command line gives them.

// The longest wait for a reminder given with "--in".
inline constexpr qint32 RemindInMaxSeconds = 366 * 24 * 3600;
// A duration: "10m", "90s", "1h30m", "1h30m15s" (hours, minutes and seconds in this order, each
// at most once, the unit letters in either case) or "hh:mm:ss" (minutes and seconds below 60). It
// lies between 1 second and `maxSeconds`; empty with `error` set otherwise.
std::optional<qint32> parseDuration(const QString &text, qint32 maxSeconds, QString *error);
// "16:30" (24-hour, "9:05" too): that local minute today, or tomorrow when it has already begun
// at `now` (the program looks at each minute as it begins, so a begun minute would never come).
std::optional<QDateTime> parseClockMinute(const QString &text, const QDateTime &now,
                                          QString *error);
// The local minute that holds `seconds` after `now`, and never earlier than the next minute.
QDateTime minuteAfter(const QDateTime &now, qint32 seconds);
