#pragma once

// Recording stand-ins for the platform services: they remember what the program asked for and
// never touch the machine (no programs started, no power-off, no sound, no autostart folder).

#include "common/services.h"
#include "platform/autostart.h"
#include "platform/power.h"
#include "platform/shell.h"
#include "platform/sound_player.h"
#include "platform/time_source.h"

#include <QStringList>

class RecordingShell : public IShell
{
public:
    void open(const QString &target) override { opened << target; }
    QStringList opened;
};

class RecordingPower : public IPower
{
public:
    void powerOff() override { ++powerOffs; }
    int powerOffs = 0;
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

// A clock the test sets and advances; the monotonic clock moves with it.
class FakeTime : public ITimeSource
{
public:
    explicit FakeTime(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : current(std::move(start))
    {
    }
    QDateTime now() const override { return current; }
    qint64 monotonicMs() const override { return mono; }
    void advanceMs(qint64 ms)
    {
        current = current.addMSecs(ms);
        mono += ms;
    }
    QDateTime current;
    qint64 mono = 0;
};

// Every service faked at once, and the bundle the windows take.
struct FakeServices {
    FakeTime time;
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    RecordingAutostart autostart;
    Services services() { return {time, shell, power, sound, autostart}; }
};
