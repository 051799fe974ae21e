#pragma once

#include "core/power.h"

#include <QObject>
#include <QPointer>

class IInhibitorList;
class INotices;
class ITimeSource;
class PowerOffWindow;

// Stands between the shut-down tasks and the real power-off: a task coming due opens the
// countdown window, and only when its minute runs out, or the user chooses "Switch off now", is
// `power` asked to switch off. A cancel, or a countdown that the computer slept through, is logged
// and told in a notice. Shut-down tasks coming due while the window is open join it: one window,
// one power-off.
class PowerOffLauncher : public QObject, public IPower
{
    Q_OBJECT
public:
    PowerOffLauncher(IPower &power, IInhibitorList &inhibitors, ITimeSource &time,
                     INotices &notices);
    ~PowerOffLauncher() override;

    void powerOff(const QString &taskName) override;
    // Asks the real power-off, which the countdown window does too as it opens.
    void checkPowerOff(QObject *context, Answered answered) override;

private:
    // Forgets the window that has just ended, returning the tasks it was for.
    QStringList takeWindow();
    void switchOff();
    void tellCancelled();
    void tellInterrupted();

    IPower &m_power;
    IInhibitorList &m_inhibitors;
    ITimeSource &m_time;
    INotices &m_notices;
    QPointer<PowerOffWindow> m_window;
};
