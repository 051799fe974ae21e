#include "main_window.h"

#include "app/window_launchers.h"
#include "core/power/power_off_request.h"
#include "core/product.h"
#include "core/services/time_source.h"
#include "core/services/wall_clock_timer.h"
#include "core/storage/config.h"
#include "core/storage/state_folder.h"
#include "platform/tray_icon.h"
#include "setup/setup_window.h"
#include "ui/dialog_launcher.h"
#include "ui/find_window.h"
#include "ui/pictures.h"
#include "ui/taskbar.h"
#include "ui/theme_engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProgram, "chronelle.program")

MainWindow::MainWindow(AppState &state, const Services &services, const WindowServices &windows,
                       TrayIcon *tray, ThemeEngine *engine, QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services), m_windows(windows), m_tray(tray),
      m_engine(engine),
      // The dialogs open over no window: the main window is never shown.
      m_trayMenu(MenuTargets{m_windows.dialogs, nullptr,
                             [this](DocumentKind kind) { openShippedDocument(kind); }},
                 m_services.time, this),
      m_exit(this), m_messages(m_services, this),
      m_scheduler(m_services.time,
                  SchedulerOutputs{m_messages, m_services.shell, m_services.power, m_services.sound,
                                   m_state.data, m_services.notices})
{
    setWindowTitle(QLatin1String(Product::HiddenTitle));
    connect(m_tray, &TrayIcon::activated, this, &MainWindow::openSetup);
    connect(&m_trayMenu, &TrayMenu::setupRequested, this, &MainWindow::openSetup);
    connect(&m_trayMenu, &TrayMenu::exitRequested, this, &MainWindow::exitProgram);
    connect(&m_trayMenu, &TrayMenu::showSnoozeRequested, this, &MainWindow::showSnoozeNow);
    connect(&m_trayMenu, &TrayMenu::dismissSnoozeRequested, this, &MainWindow::dismissSnooze);

    connect(&m_services.minuteTimer, &IWallClockTimer::fired, this, &MainWindow::onMinuteTick);
    m_scheduler.setSnoozes(&m_snoozes);
}

StartUpReading readStateAndShowClock(AppState &state, const Services &services)
{
    // A first start has no files and keeps the defaults; a file that cannot be read, tasks that
    // did not load and a state folder that cannot be trusted are told once the program is up.
    // The clock needs the settings alone: the task library, however large, is read after it.
    StartUpReading reading;
    const QString configUnread = loadSavedConfig(state);
    showClockWindow(services, state.config, true);
    removeSaveLeftovers(state.data.AppPath);
    reading.unread = joinedLines(configUnread, loadSavedTasks(state, reading.tasksLeftOut));
    return reading;
}

void MainWindow::start(const QString &stateProblem)
{
    start(stateProblem, readStateAndShowClock(m_state, m_services));
}

void MainWindow::start(const QString &stateProblem, const StartUpReading &reading)
{
    m_engine->setThemeClass(m_state.config.ThemeIndex);
    m_engine->setDeltaHue(m_state.config.DeltaHue);
    m_engine->setDeltaBrightness(m_state.config.DeltaBrightness);

    m_tray->setIcon(trayIconPicture());
    m_tray->setMenu(trayMenu());
    m_tray->setVisible(true);
    m_tray->setHint(QLatin1String(Product::TrayHint));

    showTaskbarEntry(this, false);
    if (!stateProblem.isEmpty())
        showSaveFailure(stateProblem);
    if (!reading.unread.isEmpty())
        m_services.notices.showError(QStringLiteral("Not read"), reading.unread);
    tellTasksLeftOut(reading.tasksLeftOut, true);
    const QString snoozesUnread = m_snoozes.load(m_state.data.AppPath);
    if (!snoozesUnread.isEmpty())
        m_services.notices.showError(QStringLiteral("Not read"), snoozesUnread);
    // Snoozes that came due while the program was not running are told here, never shown.
    m_scheduler.start();
    showSnoozes();
    m_services.minuteTimer.startAt(nextMinuteStartMs(m_services.time.now()));
}

void MainWindow::showAlreadyRunning()
{
    // Two lines; a bare carriage return would not break the line in a desktop balloon.
    m_services.notices.showError(QStringLiteral("Error"),
                                 QStringLiteral("Chronelle 1.0 is already running.\n"
                                                "Please right click the Vaved Aviz icon."));
}

void MainWindow::reloadTasks()
{
    QString error;
    TaskLoadReport leftOut;
    if (!loadTasks(m_state.tasks, m_state.data.AppPath, &error, &leftOut))
        m_services.notices.showNotice(QStringLiteral("Not read"), error);
    else
        tellTasksLeftOut(leftOut, false);
}

void MainWindow::tellTasksLeftOut(const TaskLoadReport &report, bool atStart)
{
    const QString text = taskLoadNotice(report, atStart ? nullptr : &m_toldTasks);
    m_toldTasks = report;
    if (!text.isEmpty())
        m_services.notices.showError(QStringLiteral("Reminders not loaded"), text);
}

void MainWindow::openSetup()
{
    // One at a time: an open setup window keeps its unsaved changes and is not even raised, and
    // a request while the password or the tip on the way to it is open does nothing either.
    if (m_openingSetup || findWindow<SetupWindow>())
        return;
    m_openingSetup = true;
    // The password question first (it lets the user through at once when none is set).
    m_windows.dialogs.askPassword(false, nullptr, [this](bool allowed) {
        if (!allowed || m_closed) {
            m_openingSetup = false;
            return;
        }
        if (m_state.config.ShowTips == 0) {
            showSetup();
            return;
        }
        m_windows.dialogs.showTipOfDay(nullptr, [this] {
            if (!m_closed)
                showSetup();
        });
    });
}

void MainWindow::showSetup()
{
    m_openingSetup = false;
    showSetupWindow(m_state.config, m_state.data,
                    {*this, m_windows.prompter, m_services.shell, m_services.sound, m_services.time,
                     m_windows.dialogs, m_windows.taskEditor},
                    m_state.tasks);
}

bool MainWindow::saveSettings(const Config &config, const TaskList &tasks, QString *error)
{
    const Config previous = m_state.config;
    m_state.config = config;
    // Every save makes the clock window anew from the new settings, so a running stopwatch or
    // countdown starts over; "None" closes it.
    showClockWindow(m_services, m_state.config, true);

    // Both files are attempted: one failing does not keep the other from being saved.
    QString configWhy;
    QString tasksWhy;
    const bool configSaved =
        saveConfig(m_state.config, m_state.data, m_services.autostart, &configWhy);
    const bool tasksSaved =
        saveTasks(tasks, m_state.data.AppPath, &tasksWhy, m_services.time.now());
    if (tasksSaved)
        reloadTasks(); // the scheduler runs what is on disk, not the window's copy
    if (!configSaved) {
        // Settings that could not be kept do not stay either: the program goes on with the ones
        // saved last, so "No" at Exit keeps them. (The setup window keeps the changes to retry.)
        m_state.config = previous;
        showClockWindow(m_services, m_state.config, true);
    }
    if (configSaved && tasksSaved)
        return true;
    if (error)
        *error = saveReport(configSaved ? QString() : configWhy, tasksSaved ? QString() : tasksWhy);
    return false;
}

QString MainWindow::saveReport(const QString &configError, const QString &tasksError)
{
    if (configError.isEmpty())
        return QStringLiteral("%1 was saved; %2").arg(QLatin1String(ConfigFileName), tasksError);
    if (tasksError.isEmpty())
        return QStringLiteral("The reminders were saved; %1").arg(configError);
    return QStringLiteral("The changes could not be saved.\n%1\n%2").arg(configError, tasksError);
}

void MainWindow::exitProgram()
{
    m_exit.closeSetupThenProgram(false);
}

void MainWindow::endNow()
{
    if (SetupWindow *setup = findWindow<SetupWindow>(); setup && setup->hasUnsavedChanges())
        qCInfo(lcProgram) << "the session or a signal ends the program: the setup window's unsaved"
                             " changes are discarded";
    quitNow();
}

void MainWindow::quitNow()
{
    m_quitting = true;
    close();
}

void MainWindow::openShippedDocument(DocumentKind kind)
{
    QString error;
    if (!::openDocument(m_services.shell, m_state.data, kind, {}, &error))
        m_services.notices.showNotice(QStringLiteral("Chronelle"), error);
}

void MainWindow::showSaveFailure(const QString &error)
{
    m_services.notices.showError(QStringLiteral("Not saved"), error);
}

void MainWindow::onMinuteTick()
{
    m_services.minuteTimer.startAt(m_scheduler.tick(m_state.tasks));
    showSnoozes();
}

bool MainWindow::addSnooze(const Snooze &snooze, QString *error)
{
    const bool added = m_snoozes.add(snooze, error);
    showSnoozes();
    return added;
}

bool MainWindow::snoozeMessage(const Snooze &message, SnoozeChoice choice)
{
    Snooze snooze = message;
    snooze.due = snoozeDue(choice, m_services.time.now());
    QString error;
    const bool added = m_snoozes.add(snooze, choice, &error);
    if (!added)
        m_services.notices.showError(QStringLiteral("Not snoozed"), error);
    showSnoozes();
    return added;
}

void MainWindow::showSnoozeNow(const Snooze &snooze)
{
    QString error;
    if (m_snoozes.remove(snooze, &error))
        m_messages.showMessageWindow(snooze.title, snooze.text, snooze.icon, snooze.sound,
                                     snooze.soundOn, snooze.closeSecs);
    else if (!error.isEmpty())
        showSaveFailure(error); // it stays snoozed and comes at its minute
    showSnoozes();
}

void MainWindow::dismissSnooze(const Snooze &snooze)
{
    QString error;
    if (!m_snoozes.remove(snooze, &error) && !error.isEmpty())
        showSaveFailure(error);
    showSnoozes();
}

void MainWindow::showSnoozes()
{
    m_tray->setHint(m_trayMenu.showSnoozes(m_snoozes.pending()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        return;
    // Closed by the session or a signal: an open setup window asks its save question first, and
    // the program ends once it is answered, whatever the answer.
    if (!m_quitting && findWindow<SetupWindow>()) {
        event->ignore();
        m_exit.closeSetupThenProgram(true);
        return;
    }
    saveSettingsOnce();
    emit finished();
}

void MainWindow::saveSettingsOnce()
{
    if (m_closed)
        return;
    m_closed = true;
    m_services.minuteTimer.stop();
    // A setup window still open here had its chance to ask (the program is quitting without
    // its event loop): its changes are not saved.
    if (SetupWindow *setup = findWindow<SetupWindow>())
        delete setup;
    // Too late for the tray: a failure is left in m_closeError, which the program entry reports
    // on standard error and in its exit status.
    static_cast<void>(
        saveConfig(m_state.config, m_state.data, m_services.autostart, &m_closeError));
}
