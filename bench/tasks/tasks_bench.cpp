// Times what a large task library costs, with 1,000 tasks:
//   open      the setup window made, its task list set and the window shown (first paint done)
//   fill      the Reminder page's list given the tasks and painted
//   save      saveTasks over a library holding the same tasks: nothing changed (the replaced
//             library is deleted on a thread of its own, not timed)
//   save-edit the same with one task in the middle edited, as after the setup window's editor
//   save-add  the same with one task added at the end (over the library of the first 999)
//   save-new  every task into a folder with no library yet (nothing to delete)
//   tick      one scheduler minute tick over the library (nothing due, as in most minutes)
//   tick-due  a tick in which 10 tasks show a message
//   tooltip   one row's tool tip (its next three occurrences), asked for when the mouse rests
//   floor     the disk's floor, no goal of its own: the least any durable save waits for, one
//             4 KB file written atomically (written, flushed, renamed over the last one, its
//             folder flushed), timed among the saves in each run. While another program
//             writes, every flush of the disk's cache waits for that program's data as well, so
//             the saves are read against this figure.
// Each figure is the median of the runs, in milliseconds; the ticks are timed over many minutes.
//   tasks_bench [--writer] [RUNS]   default 9 runs
// --writer says that another program writes meanwhile (bench/tasks/run starts it): save-edit's
// goal is then 250 ms, and the other saves have none.
#include "bench/bench_timing.h"
#include "core/atomic_file.h"
#include "core/folder_swap.h"
#include "core/message_sink.h"
#include "core/notices.h"
#include "core/occurrences.h"
#include "core/reminder_scheduler.h"
#include "fakes/window_fakes.h"
#include "setup/reminder_page.h"
#include "setup/setup_window.h"
#include "ui/setup_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int TaskCount = 1000;

class QuietHost : public ISetupHost
{
public:
    bool saveSettings(const Config &, const TaskList &, QString *) override { return true; }
};

class CountingMessages : public IMessageSink
{
public:
    void showMessageWindow(const QString &, const QString &, quint8, quint8, bool, qint32) override
    {
        ++shown;
    }
    int shown = 0;
};

class QuietNotices : public INotices
{
public:
    void showNotice(const QString &, const QString &) override {}
};

// A varied library: every frequency and action, names and messages of typical length, dates
// spread over the editor's years; `dueAt` (when valid) is the minute of the first ten.
TaskList makeTasks(const QDateTime &dueAt = {})
{
    TaskList tasks;
    for (int i = 0; i < TaskCount; ++i) {
        Task task = ReminderPage::newTask(
            QDateTime(QDate(1990 + i % 41, 1 + i % 12, 1 + i % 28), QTime(i % 24, (i * 7) % 60)));
        task.Enabled = i % 5 != 0;
        task.Frequency = Frequency(i % 6);
        task.Action = TaskAction(i % 3 == 2 ? 0 : i % 3);
        task.TaskName = QStringLiteral("Reminder number %1").arg(i);
        task.MsgTitle = QStringLiteral("Title %1").arg(i);
        task.MsgText = QStringLiteral("The text of reminder %1, long enough to be typical.").arg(i);
        task.FileName = QStringLiteral("/home/user/bin/tool-%1").arg(i);
        if (dueAt.isValid() && i < 10) {
            task.Enabled = 1;
            task.Frequency = Frequency::Daily;
            task.Action = TaskAction::Message;
            task.Hour = quint8(dueAt.time().hour());
            task.Minute = quint8(dueAt.time().minute());
        } else if (dueAt.isValid() && task.Frequency == Frequency::Hourly) {
            task.Minute = quint8((dueAt.time().minute() + 30) % 60); // hourly, not this minute
        }
        tasks << task;
    }
    return tasks;
}

// One figure's line; a goal of 0 marks a reference without a goal.
void report(const char *name, const QList<double> &runs, double goal = 0)
{
    std::printf("%-10s median %8.3f ms  (min %8.3f, max %8.3f)", name, median(runs),
                *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()));
    if (goal > 0)
        std::printf("  goal < %g ms", goal);
    std::printf("\n");
}

// Waits a different while on each turn, up to 0.75 s. Another program's writing comes in waves (it
// fills the page cache, then flushes it); a save that ends waits for the wave's end, so the next
// one timed at once would always start at the same point of the next wave. The pauses spread the
// timed saves over the waves, as a user's saves are.
void waitAnyWhile(int &turn)
{
    turn = (turn + 7) % 16;
    QThread::msleep(static_cast<unsigned long>(turn * 50));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bool writer = false;
    int runs = 9;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg == QLatin1String("--writer"))
            writer = true;
        else
            runs = std::max(1, arg.toInt());
    }
    int turn = 0; // of waitAnyWhile()
    const TaskList tasks = makeTasks();
    FakeServices fakes;
    FakePrompter prompter;
    RecordingDialogs dialogs;
    ScriptedTaskEditor editor;
    QuietHost host;
    const Config config;

    TaskList edited = tasks;
    edited[TaskCount / 2].Minute = quint8((edited[TaskCount / 2].Minute + 1) % 60);
    edited[TaskCount / 2].MsgText += QStringLiteral(" Edited.");
    const TaskList allButLast = tasks.mid(0, TaskCount - 1);

    QList<double> open, fill, save, saveEdit, saveAdd, saveNew, tick, tickDue, toolTip, floor;
    for (int run = 0; run < runs; ++run) {
        open << timeMs([&] {
            SetupWindow window(
                config, AppPaths{},
                {host, prompter, fakes.shell, fakes.sound, fakes.time, dialogs, editor});
            window.setTaskList(tasks);
            window.changePage(SetupWindow::Page::Reminder);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qFatal("the setup window was not shown");
            window.repaint();
        });

        ReminderPage page;
        page.setUp(editor, fakes.time, prompter);
        page.resize(503, 385);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            qFatal("the page was not shown");
        fill << timeMs([&] {
            page.setTasks(tasks);
            page.repaint();
        });
        auto *list = page.findChild<QAbstractItemView *>(QStringLiteral("taskList"));
        toolTip << timeMs([&] {
                       for (int row = 0; row < 100; ++row)
                           list->model()->index(row, 0).data(Qt::ToolTipRole);
                   }) / 100;

        QTemporaryDir folder;
        const QString appPath = folder.path() + QLatin1Char('/');
        waitAnyWhile(turn);
        saveNew << timeMs([&] {
            QString error;
            if (!saveTasks(tasks, appPath, &error))
                qFatal("save failed: %s", qPrintable(error));
        });
        // Now a library is there, as on every save but the first. `before` is laid down
        // untimed; the replaced library is deleted before the next save is timed, and before its
        // folder goes.
        const auto timeSave = [&](const TaskList &before, const TaskList &after) {
            QString error;
            if (!before.isEmpty() && !saveTasks(before, appPath, &error))
                qFatal("save failed: %s", qPrintable(error));
            waitForFolderRemovals();
            waitAnyWhile(turn);
            const double ms = timeMs([&] {
                if (!saveTasks(after, appPath, &error))
                    qFatal("save failed: %s", qPrintable(error));
            });
            waitForFolderRemovals();
            return ms;
        };
        save << timeSave({}, tasks);
        waitAnyWhile(turn);
        floor << timeMs([&] {
            QString error;
            if (!writeFileAtomically(appPath + QStringLiteral("floor"), QByteArray(4096, 'x'),
                                     &error))
                qFatal("write failed: %s", qPrintable(error));
        });
        saveEdit << timeSave(tasks, edited);
        saveAdd << timeSave(allButLast, tasks);
    }

    // The ticks: a minute apart on the fake clock, timed together and divided.
    for (const bool withDue : {false, true}) {
        FakeTime time(QDateTime(QDate(2026, 6, 10), QTime(9, 0, 0, 25)));
        const TaskList library = makeTasks(withDue ? time.now() : QDateTime());
        CountingMessages messages;
        QuietNotices notices;
        const AppPaths paths;
        ReminderScheduler scheduler(
            time, {messages, fakes.shell, fakes.power, fakes.sound, paths, notices});
        scheduler.start();
        QList<double> &figures = withDue ? tickDue : tick;
        for (int run = 0; run < runs; ++run) {
            constexpr int Ticks = 200;
            double total = 0;
            for (int i = 0; i < Ticks; ++i) {
                // Each tick in the minute the due tasks are set for, or in fresh minutes.
                if (withDue)
                    scheduler.start();
                else
                    time.advanceMs(60000);
                total += timeMs([&] { scheduler.tick(library); });
            }
            figures << total / Ticks;
        }
        if (withDue && messages.shown != runs * 200 * 10)
            qFatal("expected 10 messages a tick, got %d in all", messages.shown);
    }

    std::printf("%d tasks, %d runs%s\n", TaskCount, runs,
                writer ? ", another program writing meanwhile" : "");
    report("open", open, 200);
    report("fill", fill, 200);
    report("save", save, writer ? 0 : 150);
    report("save-edit", saveEdit, writer ? 250 : 150);
    report("save-add", saveAdd, writer ? 0 : 150);
    report("save-new", saveNew, writer ? 0 : 200);
    report("tick", tick, 1);
    report("tick-due", tickDue, 1);
    report("tooltip", toolTip, 200);
    report("floor", floor);
    return 0;
}
