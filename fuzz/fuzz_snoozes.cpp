// The snoozes file and the snooze arithmetic.
//
// Any bytes read as a snoozes file give at most MaxSnoozes reminders and never fail; what was
// read, written again, reads back the same, with nothing damaged. From any moment in a real time
// zone (daylight-saving changes and a skipped day included), a snooze comes due in a later minute
// that starts at second 0: so many minutes on, plus at most a day the clocks skipped, and
// "tomorrow" one to two days on.

#include "fuzz_check.h"
#include "fuzz_zones.h"

#include "core/snoozes.h"

#include <QTimeZone>

#include <cstdint>
#include <cstring>

namespace {

int minutesOf(SnoozeChoice choice)
{
    switch (choice) {
    case SnoozeChoice::Minutes5: return 5;
    case SnoozeChoice::Minutes10: return 10;
    case SnoozeChoice::Minutes15: return 15;
    case SnoozeChoice::Minutes30: return 30;
    case SnoozeChoice::Hour1: return 60;
    case SnoozeChoice::Tomorrow: return 24 * 60;
    }
    return 0;
}

void checkDue(const uint8_t *data, size_t size)
{
    if (size < 9)
        return;
    quint64 raw = 0;
    std::memcpy(&raw, data, 8);
    // 1970 .. about 2100, to the millisecond.
    const qint64 ms = qint64(raw % (qint64(130) * 365 * 24 * 3600 * 1000));
    const QTimeZone &zone = fuzzZones()[data[8] % fuzzZones().size()];
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ms, zone);
    const QDateTime nowMinute = wallClockMinute(now);
    for (const SnoozeChoice choice : snoozeChoices()) {
        const QDateTime due = snoozeDue(choice, now);
        FUZZ_CHECK(due.isValid() && due.time().second() == 0 && due.time().msec() == 0);
        const qint64 minutes = nowMinute.secsTo(due) / 60;
        FUZZ_CHECK(minutes >= minutesOf(choice));
        FUZZ_CHECK(minutes <= minutesOf(choice) + 24 * 60);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SnoozeFile file = parseSnoozeFile(bytes);
    FUZZ_CHECK(file.snoozes.size() <= MaxSnoozes);
    for (const Snooze &s : file.snoozes)
        FUZZ_CHECK(s.due.isValid() && s.due == wallClockMinute(s.due));
    const SnoozeFile again = parseSnoozeFile(snoozeFileBytes(file.lastChoice, file.snoozes));
    FUZZ_CHECK(again.problems.isEmpty());
    FUZZ_CHECK(again.lastChoice == file.lastChoice);
    FUZZ_CHECK(again.snoozes == file.snoozes);
    checkDue(data, size);
    return 0;
}
