#pragma once

#include "app/window_launchers.h"
#include "core/app_state.h"
#include "core/codes.h"
#include "core/command_protocol.h"
#include "core/notices.h"
#include "core/reminder_scheduler.h"
#include "core/scheduler.h"
#include "core/services.h"
#include "core/snoozes.h"
#include "core/tasks.h"
#include "ui/setup_host.h"

#include <QWidget>

class IDialogLauncher;
class IPrompter;
class ITaskEditor;
class QAction;
class QMenu;
class ThemeEngine;
class TrayIcon;

// The services of the program's windows: the numbered questions, the small dialogs and the task
// editor, all replaceable in tests.
struct WindowServices {
    IPrompter &prompter;
    IDialogLauncher &dialogs;
    ITaskEditor &taskEditor;
};

// What reading the saved state at start found wrong, told once the program is up.
struct StartUpReading {
    QString unread; // files that could not be read, one per line
    TaskLoadReport tasksLeftOut;
};

// The first step of a start: reads the settings and shows the clock window they ask for, then
// clears what an interrupted save left and reads the tasks. The user waits for the clock; the
// rest of the program is made after it.
StartUpReading readStateAndShowClock(AppState &state, const Services &services);

// The hidden main window: owns the task list, the snoozed reminders, the theme engine, the tray
// icon with its menu and the minute timer, and carries out what later copies ask of it. It is
// never shown, so it never maps a window of its own.
class MainWindow : public QWidget, private ISetupHost, private ISnoozer, public ICommandTarget
{
    Q_OBJECT
public:
    MainWindow(AppState &state, const Services &services, const WindowServices &windows,
               TrayIcon *tray, ThemeEngine *engine, QWidget *parent = nullptr);

    // Start-up: reads the saved state and shows the clock (readStateAndShowClock), applies the
    // theme, shows the tray icon. A non-empty `stateProblem` (no state folder can be trusted) is
    // shown as a notice, and so are files and tasks that did not load.
    void start(const QString &stateProblem = {});
    // The same after readStateAndShowClock has run, with what it found.
    void start(const QString &stateProblem, const StartUpReading &reading);
    // A second copy of the program was started.
    void showAlreadyRunning();
    // The setup window saved the task files: reload them. Task files the load left out are told
    // of in a notice when they were not told of before (at start, or after an earlier save).
    void reloadTasks();
    // The tray menu's own commands (the tool and help items are shared with the setup window).
    void openSetup();
    // "Exit": an open setup window asks its save question first; when the user wants the
    // changes saved and that fails, the window and the program stay.
    void exitProgram();
    // The event loop has ended (the application is quitting): the settings are written at once;
    // an open setup window is closed without its question.
    void quitNow();
    // The session is ending or a signal asks the program to end: it ends at once, asking
    // nothing. Unsaved changes in the setup window are discarded (and logged); the settings are
    // written as at every exit.
    void endNow();
    // Tells the user in a notice that a file was not saved, and why.
    void showSaveFailure(const QString &error);
    // Why the settings could not be written at exit; empty when they were.
    QString closeError() const { return m_closeError; }
    // The minute timer's handler: the reminder scheduler. The timer is re-armed at every tick to
    // fire just after the next minute begins (on the wall clock, so also after a resume and at
    // once when the clock is set).
    void onMinuteTick();

    // Keeps a reminder to come back at `snooze.due` (a local minute); false with why in `error`
    // when it cannot be kept (too many pending, the file cannot be written).
    bool addSnooze(const Snooze &snooze, QString *error);
    // The snoozed reminders still to come, the earliest first.
    QList<Snooze> pendingSnoozes() const { return m_snoozes.pending(); }
    // The tray menu's "Snoozed reminders" items: the message window at once, or never.
    void showSnoozeNow(const Snooze &snooze);
    void dismissSnooze(const Snooze &snooze);

    const TaskList &tasks() const { return m_state.tasks; }
    // The tray menu, its items made on first use.
    QMenu *trayMenu();

    // Requests from the command line, handed over by a later copy or given to this one at its
    // start (main_window_commands.cpp).
    Answer anotherCopyStarted() override;
    Answer startCountdown(qint32 seconds) override;
    Answer startStopwatch() override;
    Answer remind(const Request &request) override;
    Answer list() override;
    Answer openSetupWindow() override;

signals:
    // The program is about to end (after the settings were written).
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The setup window's save: the settings become the program's, the clock window is made anew,
    // the settings and the task files are written and the scheduler reloads the tasks.
    bool saveSettings(const Config &config, const TaskList &tasks, QString *error) override;
    // What a save that failed tells the user: which of the two was saved, and why the other (or
    // both) was not. An empty error means that one was saved.
    static QString saveReport(const QString &configError, const QString &tasksError);
    // The last step of opening the setup window, after the password and the tip.
    void showSetup();
    // Closes an open setup window (which may ask to save), then the program. `whatever`: the
    // program ends even when the setup window stays open because its save failed.
    void closeSetupThenProgram(bool whatever);
    void finishEnding();
    void setupStayedOpen();
    // Tells the user in a notice which task files did not load and where they are kept: at start
    // everything, later only what is new since the last report.
    void tellTasksLeftOut(const TaskLoadReport &report, bool atStart);
    // Writes the settings; runs once.
    void saveSettingsOnce();
    // Opens a shipped document or web page; a failure is told in a notice.
    void openShippedDocument(DocumentKind kind);
    // What a message window's Snooze asks.
    SnoozeChoice lastSnoozeChoice() const override { return m_snoozes.lastChoice(); }
    bool snoozeMessage(const Snooze &message, SnoozeChoice choice) override;
    // The tray's "Snoozed reminders" submenu and its hint, after the pending list changed.
    void showSnoozes();
    void fillTrayMenu();
    // "16:30", or "Thu 17 Dec 16:30" on another day than today.
    QString snoozeTime(const QDateTime &due) const;
    template <typename Slot>
    QAction *addItem(QMenu *menu, const QString &caption, const QString &picture, Slot slot);

    AppState &m_state;
    Services m_services;
    WindowServices m_windows;
    TrayIcon *m_tray;
    ThemeEngine *m_engine;
    QMenu *m_trayMenu;            // its items are made at start, once the clock shows
    QMenu *m_snoozedMenu;         // "Snoozed reminders", shown while any are pending
    QList<Snooze> m_snoozesShown; // what the submenu lists
    SnoozeBook m_snoozes;
    MessageWindowSink m_messages; // reminder messages open message windows
    ReminderScheduler m_scheduler;
    bool m_closed = false;
    bool m_openingSetup = false; // the password or the tip on the way to the setup window is open
    bool m_endPending = false;   // the program ends once the setup window has gone
    bool m_endWhatever = false;  // ... even when its save fails
    bool m_quitting = false;     // the event loop has ended: nothing can be asked any more
    QString m_closeError;
    TaskLoadReport m_toldTasks; // the task files left out that the user was last told of
};
