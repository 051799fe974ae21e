#pragma once

// Recording stand-ins for the platform services: they remember what the program asked for and
// never touch the machine (no programs started, no power-off, no sound, no autostart folder).

#include "core/autostart.h"
#include "core/power.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/sound_player.h"
#include "core/time_source.h"
#include "core/wall_clock_timer.h"
#include "ui/dialog_launcher.h"
#include "ui/prompter.h"
#include "ui/task_editing.h"

#include <functional>

#include <QList>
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

// Answers catalogue questions as the test says, and remembers which numbers were asked: the
// queued replies first, then `answer` for every further question.
class FakePrompter : public IPrompter
{
public:
    CatalogAnswer ask(int number, QWidget * = nullptr) override
    {
        asked << number;
        return replies.isEmpty() ? answer : replies.takeFirst();
    }
    QList<int> asked;
    QList<CatalogAnswer> replies;
    CatalogAnswer answer = CatalogAnswer::Ok;
};

// Records which dialogs were asked for; the password question answers `passwordAnswer`.
class RecordingDialogs : public IDialogLauncher
{
public:
    void showThemes(QWidget *) override { opened << QStringLiteral("themes"); }
    void showTipOfDay(QWidget *) override { opened << QStringLiteral("tip"); }
    void showAbout(QWidget *) override { opened << QStringLiteral("about"); }
    bool askPassword(bool changeMode, QWidget *) override
    {
        opened << (changeMode ? QStringLiteral("password change") : QStringLiteral("password"));
        return passwordAnswer;
    }
    QStringList opened;
    bool passwordAnswer = true;
};

// The task editor answered in code: `edit` changes the task and returns OK (true) or Cancel.
// Without it every edit is cancelled.
class ScriptedTaskEditor : public ITaskEditor
{
public:
    bool editTask(Task &task, QWidget *) override
    {
        ++calls;
        return edit ? edit(task) : false;
    }
    std::function<bool(Task &)> edit;
    int calls = 0;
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
    qint64 boot = 0;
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

// Every service faked at once, and the bundle the windows take.
struct FakeServices {
    FakeTime time;
    RecordingShell shell;
    RecordingPower power;
    RecordingSound sound;
    RecordingAutostart autostart;
    FakeWallClockTimer minuteTimer;
    Services services() { return {time, shell, power, sound, autostart, minuteTimer}; }
};
