#include "main_window.h"

#include "app/window_launchers.h"
#include "core/config.h"
#include "core/product.h"
#include "core/state_folder.h"
#include "core/system.h"
#include "core/time_source.h"
#include "core/wall_clock_timer.h"
#include "platform/tray_icon.h"
#include "setup/setup_window.h"
#include "ui/dialog_launcher.h"
#include "ui/find_window.h"
#include "ui/pictures.h"
#include "ui/shared_menus.h"
#include "ui/taskbar.h"
#include "ui/theme_engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcProgram, "chronelle.program")

MainWindow::MainWindow(AppState &state, const Services &services, const WindowServices &windows,
                       TrayIcon *tray, ThemeEngine *engine, QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services), m_windows(windows), m_tray(tray),
      m_engine(engine), m_trayMenu(new QMenu(this)), m_messages(m_services),
      m_scheduler(m_services.time,
                  SchedulerOutputs{m_messages, m_services.shell, m_services.power, m_services.sound,
                                   m_state.data, m_services.notices})
{
    setWindowTitle(QStringLiteral("FrmMain"));

    addItem(m_trayMenu, QStringLiteral("Setup Program"), QStringLiteral("setup"),
            &MainWindow::openSetup);
    m_trayMenu->addSeparator();
    // The dialogs open over no window: the main window is never shown.
    const MenuTargets shared{m_windows.dialogs, nullptr,
                             [this](DocumentKind kind) { openShippedDocument(kind); }};
    addToolItems(m_trayMenu, shared);
    QMenu *help = new QMenu(QStringLiteral("Help"), m_trayMenu);
    m_trayMenu->addMenu(help)->setIcon(builtInIcon(QStringLiteral(":/ui/menu-help.png")));
    addHelpItems(help, shared);
    m_trayMenu->addSeparator();
    addItem(m_trayMenu, QStringLiteral("Exit"), QStringLiteral("exit"), &MainWindow::exitProgram);

    connect(m_tray, &TrayIcon::activated, this, &MainWindow::openSetup);

    connect(&m_services.minuteTimer, &IWallClockTimer::fired, this, &MainWindow::onMinuteTick);
}

template <typename Slot>
QAction *MainWindow::addItem(QMenu *menu, const QString &caption, const QString &picture, Slot slot)
{
    QAction *item =
        menu->addAction(builtInIcon(QStringLiteral(":/ui/menu-%1.png").arg(picture)), caption);
    connect(item, &QAction::triggered, this, slot);
    return item;
}

void MainWindow::start(const QString &stateProblem)
{
    setWindowTitle(QLatin1String(Product::HiddenTitle));

    removeSaveLeftovers(m_state.data.AppPath);
    // A first start has no files and keeps the defaults; a file that cannot be read, tasks that
    // did not load and a state folder that cannot be trusted are told below.
    TaskLoadReport tasksLeftOut;
    const QString unread = loadSavedState(m_state, tasksLeftOut);

    m_engine->setThemeClass(m_state.config.ThemeIndex);
    m_engine->setDeltaHue(m_state.config.DeltaHue);
    m_engine->setDeltaBrightness(m_state.config.DeltaBrightness);

    showClockWindow(m_services, m_state.config, true);

    m_tray->setIcon(trayIconPicture());
    m_tray->setMenu(m_trayMenu);
    m_tray->setVisible(true);
    m_tray->setHint(QLatin1String(Product::TrayHint));

    showTaskbarEntry(this, false);
    if (!stateProblem.isEmpty())
        showSaveFailure(stateProblem);
    if (!unread.isEmpty())
        m_services.notices.showError(QStringLiteral("Not read"), unread);
    tellTasksLeftOut(tasksLeftOut, true);
    m_scheduler.start();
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
    closeSetupThenProgram(false);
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

void MainWindow::closeSetupThenProgram(bool whatever)
{
    m_endWhatever = m_endWhatever || whatever;
    SetupWindow *setup = findWindow<SetupWindow>();
    if (!setup) {
        m_endPending = false;
        close();
        return;
    }
    // The setup window asks whether to save its changes, without waiting; the program ends when
    // the window has gone. When the user said Yes and the save failed, the window stays open with
    // the changes, and so does the program after "Exit": ending now would lose them. The session
    // ending or a signal ends it all the same.
    m_endPending = true;
    connect(setup, &QObject::destroyed, this, &MainWindow::finishEnding, Qt::UniqueConnection);
    connect(setup, &SetupWindow::closeRefused, this, &MainWindow::setupStayedOpen,
            Qt::UniqueConnection);
    setup->close();
}

void MainWindow::finishEnding()
{
    if (m_endPending)
        close();
}

void MainWindow::setupStayedOpen()
{
    if (!m_endWhatever) {
        m_endPending = false;
        return;
    }
    if (SetupWindow *setup = findWindow<SetupWindow>())
        setup->deleteLater();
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
        closeSetupThenProgram(true);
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
