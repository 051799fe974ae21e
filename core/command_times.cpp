/*
 * Reads durations and times of day from text and works out the minute in which a wait ends. The
 * parsers share one digit reader that moves a position forward, so its callers can see what is
 * left over and refuse it. On bad input they return nothing and write the reason through `error`,
 * which must not be null. The current time is always passed in as `now`, and results stay on its
 * clock.
 */
#include "command_times.h"

#include <QTimeZone>

#include <algorithm>
#include <iterator>

namespace {

// The digits of `text` from `at` on, up to 9 of them (no overflow); -1 when none.
qint64 takeNumber(QStringView text, qsizetype *at)
{
    // A tenth digit stays unread, and the callers then refuse the text: it is neither a unit
    // letter nor the end.
    qint64 value = 0;
    const qsizetype start = *at;
    while (*at < text.size() && *at - start < 9 && text[*at] >= QLatin1Char('0') &&
           text[*at] <= QLatin1Char('9'))
        value = value * 10 + (text[(*at)++].unicode() - '0');
    return *at == start ? -1 : value;
}

std::optional<qint64> unitSeconds(QStringView text)
{
    static constexpr struct {
        char letter;
        qint64 seconds;
    } Units[] = {{'h', 3600}, {'m', 60}, {'s', 1}};
    if (text.isEmpty())
        return std::nullopt;
    qint64 total = 0;
    qsizetype at = 0;
    size_t nextUnit = 0;
    // `nextUnit` only moves forward, which enforces the order and refuses repeats: "1h30m" gives
    // 3600 + 1800 = 5400, while "30m1h" finds no unit left for its "h".
    while (at < text.size()) {
        const qint64 number = takeNumber(text, &at);
        if (number < 0 || at == text.size())
            return std::nullopt;
        const char letter = char(text[at++].toLower().unicode());
        while (nextUnit < std::size(Units) && Units[nextUnit].letter != letter)
            ++nextUnit;
        if (nextUnit == std::size(Units))
            return std::nullopt;
        total += number * Units[nextUnit++].seconds;
    }
    return total;
}

// `date` and `time` on the clock that `like` is given in (local time, UTC, an offset or a zone).
QDateTime sameClock(const QDateTime &like, QDate date, QTime time)
{
    // A named zone has its own constructor, as a time spec alone cannot say which zone is meant.
    if (like.timeSpec() == Qt::TimeZone)
        return QDateTime(date, time, like.timeZone());
    return QDateTime(date, time, like.timeSpec(),
                     like.timeSpec() == Qt::OffsetFromUTC ? like.offsetFromUtc() : 0);
}

std::optional<qint64> clockSeconds(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    qint64 total = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        qsizetype at = 0;
        const qint64 number = takeNumber(parts[i], &at);
        // The first part may have one to nine digits, the others exactly two: "00:25:00" gives (0
        // * 60 + 25) * 60 + 0 = 1500.
        if (number < 0 || at != parts[i].size() || (i > 0 && (parts[i].size() != 2 || number > 59)))
            return std::nullopt;
        total = total * 60 + number;
    }
    return total;
}

} // namespace

std::optional<qint32> parseDuration(const QString &text, qint32 maxSeconds, QString *error)
{
    const QStringView view(text);
    const std::optional<qint64> seconds =
        view.contains(QLatin1Char(':')) ? clockSeconds(view) : unitSeconds(view);
    const auto limit = [](qint64 s) {
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    if (!seconds) {
        *error = QStringLiteral("\"%1\" is not a duration (say 90s, 10m, 1h30m or 00:25:00)")
                     .arg(text.left(40));
        return std::nullopt;
    }
    if (*seconds < 1) {
        *error = QStringLiteral("a duration of zero");
        return std::nullopt;
    }
    if (*seconds > maxSeconds) {
        *error = QStringLiteral("\"%1\" is longer than %2").arg(text.left(40), limit(maxSeconds));
        return std::nullopt;
    }
    // The cast cannot overflow, since the value lies between 1 and `maxSeconds`, itself a qint32.
    return qint32(*seconds);
}

std::optional<QDateTime> parseClockMinute(const QString &text, const QDateTime &now, QString *error)
{
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char(':'));
    // Each part is a number and nothing else: "16:3x" is no time, not 16:03.
    const auto wholeNumber = [](QStringView part) -> qint64 {
        qsizetype at = 0;
        const qint64 number = takeNumber(part, &at);
        return at == part.size() ? number : -1;
    };
    qint64 hour = -1;
    qint64 minute = -1;
    // Both numbers stay -1 when the shape is wrong, so the range check below refuses that too;
    // "9:5" fails here.
    if (parts.size() == 2 && parts[0].size() <= 2 && parts[1].size() == 2) {
        hour = wholeNumber(parts[0]);
        minute = wholeNumber(parts[1]);
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        *error = QStringLiteral("\"%1\" is not a time of day (say 16:30)").arg(text.left(40));
        return std::nullopt;
    }
    const QTime time{int(hour), int(minute)};
    QDateTime due = sameClock(now, now.date(), time);
    // Equality counts as begun: at 16:30:00 sharp, "16:30" means tomorrow.
    if (due <= now)
        due = sameClock(now, now.date().addDays(1), time);
    // QDateTime may move a skipped time to one that exists and call it valid, so the time is
    // compared as well.
    if (!due.isValid() || due.time() != time) {
        *error = QStringLiteral("%1 does not exist on %2: the clocks go forward over it")
                     .arg(time.toString(QStringLiteral("HH:mm")), due.date().toString(Qt::ISODate));
        return std::nullopt;
    }
    return due;
}

QDateTime minuteAfter(const QDateTime &now, qint32 seconds)
{
    const auto minuteOf = [](const QDateTime &t) {
        return sameClock(t, t.date(), QTime(t.time().hour(), t.time().minute()));
    };
    // At 10:00:50, 5 seconds lead to 10:00, already begun, so 10:01 wins; 90 seconds lead to
    // 10:02:20, hence 10:02.
    return std::max(minuteOf(now.addSecs(seconds)), minuteOf(now).addSecs(60));
}
