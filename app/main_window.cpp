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
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcProgram, "chronelle.program")

MainWindow::MainWindow(AppState &state, const Services &services, const WindowServices &windows,
                       TrayIcon *tray, ThemeEngine *engine, QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services), m_windows(windows), m_tray(tray),
      m_engine(engine), m_trayMenu(new QMenu(this)),
      m_snoozedMenu(new QMenu(QStringLiteral("Snoozed reminders"), m_trayMenu)),
      m_messages(m_services, this),
      m_scheduler(m_services.time,
                  SchedulerOutputs{m_messages, m_services.shell, m_services.power, m_services.sound,
                                   m_state.data, m_services.notices})
{
    setWindowTitle(QStringLiteral("FrmMain"));
    m_snoozedMenu->menuAction()->setVisible(false);

    connect(m_tray, &TrayIcon::activated, this, &MainWindow::openSetup);

    connect(&m_services.minuteTimer, &IWallClockTimer::fired, this, &MainWindow::onMinuteTick);
    m_scheduler.setSnoozes(&m_snoozes);
}

QMenu *MainWindow::trayMenu()
{
    fillTrayMenu();
    return m_trayMenu;
}

void MainWindow::fillTrayMenu()
{
    if (!m_trayMenu->isEmpty())
        return;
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
    m_trayMenu->addMenu(m_snoozedMenu)
        ->setIcon(builtInIcon(QStringLiteral(":/ui/menu-reminder.png")));
    m_trayMenu->addSeparator();
    addItem(m_trayMenu, QStringLiteral("Exit"), QStringLiteral("exit"), &MainWindow::exitProgram);
}

template <typename Slot>
QAction *MainWindow::addItem(QMenu *menu, const QString &caption, const QString &picture, Slot slot)
{
    QAction *item =
        menu->addAction(builtInIcon(QStringLiteral(":/ui/menu-%1.png").arg(picture)), caption);
    connect(item, &QAction::triggered, this, slot);
    return item;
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
    setWindowTitle(QLatin1String(Product::HiddenTitle));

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

QString MainWindow::snoozeTime(const QDateTime &due) const
{
    // The due minute holds local wall-clock fields: formatted as they stand.
    const QLocale english(QLocale::English);
    if (due.date() == m_services.time.now().date())
        return due.toString(QStringLiteral("HH:mm"));
    return english.toString(due, QStringLiteral("ddd d MMM HH:mm"));
}

void MainWindow::showSnoozes()
{
    const QList<Snooze> &pending = m_snoozes.pending();
    QString hint = QLatin1String(Product::TrayHint);
    if (!pending.isEmpty()) {
        const Snooze &next = pending.first();
        hint += QStringLiteral("\nSnoozed: %1 at %2")
                    .arg(next.title.trimmed().isEmpty() ? QStringLiteral("a reminder")
                                                        : next.title.trimmed(),
                         snoozeTime(next.due));
        if (pending.size() > 1)
            hint += QStringLiteral(" (%1 more)").arg(pending.size() - 1);
    }
    m_tray->setHint(hint);
    m_snoozedMenu->menuAction()->setVisible(!pending.isEmpty());
    if (pending == m_snoozesShown)
        return;
    m_snoozesShown = pending;
    // The submenus may be open (the list changes at a tick): they go once the event is done.
    for (QAction *old : m_snoozedMenu->actions()) {
        m_snoozedMenu->removeAction(old);
        if (old->menu())
            old->menu()->deleteLater();
        old->deleteLater();
    }
    for (const Snooze &snooze : pending) {
        QString title = snooze.title.trimmed();
        if (title.isEmpty())
            title = snooze.text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Snoozed reminder");
        const QString caption = snoozeTime(snooze.due) + QStringLiteral("  ") + title;
        // An ampersand in a title is shown, not taken as a keyboard shortcut.
        QMenu *one = new QMenu(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")),
                               m_snoozedMenu);
        one->setIcon(messageIconPicture(snooze.icon));
        QAction *show = one->addAction(builtInIcon(QStringLiteral(":/ui/menu-reminder.png")),
                                       QStringLiteral("Show now"));
        connect(show, &QAction::triggered, this, [this, snooze] { showSnoozeNow(snooze); });
        QAction *dismiss = one->addAction(builtInIcon(QStringLiteral(":/ui/btn-delete.png")),
                                          QStringLiteral("Dismiss"));
        connect(dismiss, &QAction::triggered, this, [this, snooze] { dismissSnooze(snooze); });
        m_snoozedMenu->addMenu(one);
    }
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
