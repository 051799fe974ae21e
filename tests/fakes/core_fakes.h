#pragma once

// Recording stand-ins for the platform services: they remember what the program asked for and
// never touch the machine (no programs started, no power-off, no sound, no autostart folder).
// Window-free: the tests that link the core library alone use these.

#include "core/autostart.h"
#include "core/inhibitors.h"
#include "core/notices.h"
#include "core/power.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/sound_player.h"
#include "core/time_source.h"
#include "core/wall_clock_timer.h"

#include <atomic>
#include <functional>
#include <utility>

#include <QList>
#include <QPointer>
#include <QStringList>

class RecordingShell : public IShell
{
public:
    bool open(const QString &target, QString *error) override
    {
        opened << target;
        if (failWith.isEmpty())
            return true;
        if (error)
            *error = failWith;
        return false;
    }
    QStringList opened;
    QString failWith; // when set, every open fails with this text
};

// Records power-offs. Whether one is possible is answered with `ability` when the test calls
// answerChecks(), as the system's answer comes some time after it was asked for; never to a
// context that has been deleted meanwhile.
class RecordingPower : public IPower
{
public:
    void powerOff(const QString &taskName) override
    {
        ++powerOffs;
        taskNames << taskName;
    }
    void checkPowerOff(QObject *context, Answered answered) override
    {
        ++checks;
        pendingChecks << PendingCheck{QPointer<QObject>(context), std::move(answered)};
    }
    void answerChecks()
    {
        const QList<PendingCheck> waiting = std::exchange(pendingChecks, {});
        for (const PendingCheck &p : waiting) {
            if (p.context && p.answered)
                p.answered(ability);
        }
    }
    int powerOffs = 0;
    QStringList taskNames; // of each power-off
    PowerOffAbility ability = PowerOffAbility::Possible;
    int checks = 0;

private:
    struct PendingCheck {
        QPointer<QObject> context;
        Answered answered;
    };
    QList<PendingCheck> pendingChecks;
};

// The system's inhibitors as the test sets them. They are handed over when the test calls
// deliver(), as a real list arrives some time after it was asked for; never to a context that
// has been deleted meanwhile.
class FakeInhibitorList : public IInhibitorList
{
public:
    void readInhibitors(QObject *context, Listed listed) override
    {
        ++reads;
        pending << Pending{QPointer<QObject>(context), std::move(listed)};
    }
    void deliver()
    {
        const QList<Pending> waiting = std::exchange(pending, {});
        for (const Pending &p : waiting) {
            if (p.context && p.listed)
                p.listed(inhibitors);
        }
    }
    QList<Inhibitor> inhibitors;
    int reads = 0;

private:
    struct Pending {
        QPointer<QObject> context;
        Listed listed;
    };
    QList<Pending> pending;
};

class RecordingSound : public ISoundPlayer
{
public:
    void play(const QString &resourcePath) override { played << resourcePath; }
    void stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

class RecordingAutostart : public IAutostart
{
public:
    bool setEntry(bool present, const QString &exePath, QString *) override
    {
        calls << (present ? QStringLiteral("set ") + exePath : QStringLiteral("remove"));
        return succeed;
    }
    QStringList calls;
    bool succeed = true;
};

// A clock the test sets and advances. Time passing, awake or asleep, moves the wall clock and the
// boot-time clock together; setting the wall clock moves it alone. (Whether the program's own
// timers fire meanwhile is the test's business: while asleep, they do not.)
class FakeTime : public ITimeSource
{
public:
    explicit FakeTime(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : current(std::move(start))
    {
    }
    FakeTime(const FakeTime &other) : current(other.current), boot(other.boot.load()) {}
    FakeTime &operator=(const FakeTime &other)
    {
        current = other.current;
        boot = other.boot.load();
        return *this;
    }
    QDateTime now() const override { return current; }
    qint64 bootTimeMs() const override { return boot; }
    void advanceMs(qint64 ms)
    {
        current = current.addMSecs(ms);
        boot += ms;
    }
    void sleepMs(qint64 ms) { advanceMs(ms); }
    void setWallClock(const QDateTime &t) { current = t; }
    QDateTime current;
    // Read by a display that follows the stopwatch on a thread of its own.
    std::atomic<qint64> boot = 0;
};

// A wall-clock timer that fires when the test says so.
class FakeWallClockTimer : public IWallClockTimer
{
public:
    void startAt(qint64 msecsSinceEpoch) override
    {
        armedAt = msecsSinceEpoch;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire()
    {
        active = false;
        emit fired();
    }
    qint64 armedAt = 0;
    bool active = false;
};

// Remembers every notice as {title, text, "info" or "error"}.
class RecordingNotices : public INotices
{
public:
    void showNotice(const QString &title, const QString &text) override
    {
        shown << QStringList{title, text, QStringLiteral("info")};
    }
    void showError(const QString &title, const QString &text) override
    {
        shown << QStringList{title, text, QStringLiteral("error")};
    }
    QList<QStringList> shown;
};

// Every service faked at once, and the bundle the windows take.
struct FakeServices {
    FakeTime time;
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    RecordingAutostart autostart;
    FakeWallClockTimer minuteTimer;
    RecordingNotices notices;
    Services services() { return {time, shell, power, sound, autostart, minuteTimer, notices}; }
};
