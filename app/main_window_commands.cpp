// The main window's side of the command line: what the running copy does for each request.

#include "main_window.h"

#include "app/window_launchers.h"
#include "clock/clock_window.h"
#include "core/time_source.h"
#include "core/upcoming.h"
#include "platform/tray_icon.h"
#include "setup/setup_window.h"
#include "ui/find_window.h"

namespace {

QString clockText(qint32 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

Answer MainWindow::anotherCopyStarted()
{
    // Where no notification area shows the icon, starting the program again (its menu entry) is
    // the way to its setup window.
    if (!m_tray->isInPanel()) {
        m_services.notices.showNotice(
            QStringLiteral("Chronelle"),
            tr("Chronelle 1.0 is already running.\nThis desktop shows no notification area, so "
               "its setup window opens each time Chronelle is started again."));
        return openSetupWindow();
    }
    showAlreadyRunning();
    return Answer::success();
}

Answer MainWindow::startCountdown(qint32 seconds)
{
    // A countdown of its own length in a clock window made for it, whatever the settings show;
    // it lasts until the settings are saved again (which makes the clock window anew).
    ClockWindow *clock = showClockRun(m_services, m_state.config, {ShowMode::Countdown, seconds});
    if (!clock->startRun())
        return Answer::failure(QStringLiteral("the countdown did not start"));
    return Answer::success({QStringLiteral("Countdown of %1 started.").arg(clockText(seconds))});
}

Answer MainWindow::startStopwatch()
{
    // A stopwatch already shown is kept: one that runs or is paused goes on as it is.
    ClockWindow *clock = findWindow<ClockWindow>();
    if (!clock || clock->mode() != ShowMode::Stopwatch)
        clock = showClockRun(m_services, m_state.config, {ShowMode::Stopwatch, 0});
    clock->show();
    if (!clock->startRun())
        return Answer::success({QStringLiteral(
            "The stopwatch was started already; reset it from its menu to start it again.")});
    return Answer::success({QStringLiteral("Stopwatch started.")});
}

Answer MainWindow::remind(const Request &request)
{
    // A one-off reminder is kept with the snoozes, never in the task library: it comes back as
    // a message window at its minute, with the first message icon and the first sound (on
    // unless --no-sound), and stays until it is closed.
    Snooze reminder;
    reminder.due = request.due;
    reminder.title = request.title;
    reminder.text = request.text;
    reminder.soundOn = request.sound != ReminderSound::Off;
    reminder.kind = SnoozeKind::Reminder;
    QString error;
    if (!addSnooze(reminder, &error))
        return Answer::failure(error);
    return Answer::success(
        {QStringLiteral("Reminder \"%1\" set for %2.")
             .arg(request.title, request.due.toString(QStringLiteral("yyyy-MM-dd HH:mm")))});
}

Answer MainWindow::list()
{
    QStringList lines = upcomingSnoozeLines(pendingSnoozes());
    lines << upcomingTaskLines(m_state.tasks, m_services.time.now());
    return Answer::success(lines);
}

Answer MainWindow::openSetupWindow()
{
    // Asked for from outside (a menu entry's action, a start without a tray): an open setup
    // window is brought to the front, where the tray's click leaves it as it is.
    if (SetupWindow *open = findWindow<SetupWindow>()) {
        open->showNormal();
        open->raise();
        open->activateWindow();
    } else {
        openSetup();
    }
    return Answer::success();
}
