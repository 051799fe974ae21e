/*
 * Keeps at most one countdown window and turns the way it ends into a power-off request or a
 * notice that the computer stays on. A first task opens the window; later ones are added to it
 * while it is open. Its three ending signals each lead to a slot that calls takeWindow first,
 * which hands over the task names and makes room for a new countdown, and then acts on those
 * names.
 */
#include "power_off_launcher.h"

#include "core/notices.h"
#include "reminder/power_off_window.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPowerOff, "chronelle.power")

namespace {

// The tasks as the notices name them: "“Evening”", "“Evening”, “Backup”"; unnamed ones left out.
QString quotedNames(const QStringList &names)
{
    // Blank names are dropped and runs of white space inside the others shrink to one space:
    // "Evening", " " and "Disk  backup" give “Evening”, “Disk backup”. With nothing but blank
    // names the result is empty, which the callers test for.
    QStringList quoted;
    for (const QString &name : names) {
        if (!name.trimmed().isEmpty())
            quoted << QChar(0x201C) + name.simplified() + QChar(0x201D);
    }
    return quoted.join(QStringLiteral(", "));
}

} // namespace

PowerOffLauncher::PowerOffLauncher(IPower &power, IInhibitorList &inhibitors, ITimeSource &time,
                                   INotices &notices)
    : m_power(power), m_inhibitors(inhibitors), m_time(time), m_notices(notices)
{
}

PowerOffLauncher::~PowerOffLauncher()
{
    // The program is ending with a countdown on the screen: it ends with it, switching nothing off.
    delete m_window;
}

void PowerOffLauncher::powerOff(const QString &taskName)
{
    if (m_window) {
        m_window->addTask(taskName);
        return;
    }
    qCInfo(lcPowerOff).noquote() << "Switching off in" << PowerOffCountdown::Seconds
                                 << "seconds for the shut-down task" << taskName;
    m_window = new PowerOffWindow(taskName, m_time, m_inhibitors, m_power);
    // Connected before show(), so an ending reported while the window opens is not lost.
    connect(m_window, &PowerOffWindow::switchOffRequested, this, &PowerOffLauncher::switchOff);
    connect(m_window, &PowerOffWindow::cancelled, this, &PowerOffLauncher::tellCancelled);
    connect(m_window, &PowerOffWindow::interrupted, this, &PowerOffLauncher::tellInterrupted);
    m_window->show();
    // Above the reminders' message windows, without taking the focus.
    m_window->raise();
}

void PowerOffLauncher::checkPowerOff(QObject *context, Answered answered)
{
    m_power.checkPowerOff(context, std::move(answered));
}

QStringList PowerOffLauncher::takeWindow()
{
    // The window has ended and is on its way out: a task coming due from now on opens a new one.
    const QStringList names = m_window ? m_window->taskNames() : QStringList();
    // Clearing the pointer deletes nothing, but the names have to be read before it; afterwards
    // powerOff finds no window to join.
    m_window = nullptr;
    return names;
}

void PowerOffLauncher::switchOff()
{
    // The argument is worked out first, so the window is already forgotten when the real power-off
    // is asked.
    m_power.powerOff(takeWindow().join(QStringLiteral(", ")));
}

void PowerOffLauncher::tellCancelled()
{
    const QStringList names = takeWindow();
    qCInfo(lcPowerOff).noquote() << "Switching off cancelled by the user; shut-down task"
                                 << names.join(QStringLiteral(", "));
    const QString tasks = quotedNames(names);
    m_notices.showNotice(
        QStringLiteral("Not switched off"),
        tasks.isEmpty()
            ? QStringLiteral("Switching off was cancelled; the computer stays on.")
            : QStringLiteral("Switching off for %1 was cancelled; the computer stays on.")
                  .arg(tasks));
}

void PowerOffLauncher::tellInterrupted()
{
    const QStringList names = takeWindow();
    qCWarning(lcPowerOff).noquote()
        << "Not switched off: the computer slept during the countdown; shut-down task"
        << names.join(QStringLiteral(", "));
    const QString tasks = quotedNames(names);
    m_notices.showNotice(
        QStringLiteral("Not switched off"),
        tasks.isEmpty()
            ? QStringLiteral(
                  "The computer slept while it was about to be switched off; it stays on.")
            : QStringLiteral("The computer slept while it was about to be switched off for %1; it "
                             "stays on.")
                  .arg(tasks));
}
