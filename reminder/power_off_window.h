#pragma once

#include "core/inhibitors.h"
#include "core/power.h"
#include "core/power_off_countdown.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ITimeSource;
class QTimer;

namespace Ui {
class PowerOffWindow;
}

// The minute a shut-down task leaves the user before the computer is switched off: "Switching off
// in 60 seconds", counting down each second, with "Switch off now" and "Cancel" (Esc, the frame's
// close button). It lists the programs that would block or delay a power-off, and says at once
// when the system will not switch the computer off at all. Like a reminder's
// message it stays above other windows without taking the focus and blocks nothing. It decides
// nothing itself: it tells how it ended, once, and deletes itself.
class PowerOffWindow : public QWidget
{
    Q_OBJECT
public:
    // The countdown starts now, on `time`'s boot-time clock; the inhibitors, and whether `power`
    // can switch the computer off, are asked for at once. The window never switches off itself.
    PowerOffWindow(const QString &taskName, ITimeSource &time, IInhibitorList &inhibitors,
                   IPower &power, QWidget *parent = nullptr);
    ~PowerOffWindow() override;

    // A further shut-down task came due meanwhile: it is named too (once), and the countdown goes
    // on as it was.
    void addTask(const QString &taskName);
    QStringList taskNames() const { return m_taskNames; }

    // The countdown's tick, run by its timer: shows the seconds left, or ends the countdown.
    void updateCountdown();
    void switchOffNow();
    void cancel();

signals:
    // The countdown ran out, or the user chose "Switch off now".
    void switchOffRequested();
    // The user cancelled: the Cancel button, Esc or the frame's close button.
    void cancelled();
    // The computer slept (or the program was stopped) during the countdown: nothing is switched
    // off, however much of the minute was left.
    void interrupted();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Outcome { SwitchOff, Cancel, Interrupted };

    void setUpWindow();
    void showTasks();
    void showInhibitors(const QList<Inhibitor> &all);
    void showAbility(PowerOffAbility ability);
    void fitHeight();
    void finish(Outcome outcome);

    std::unique_ptr<Ui::PowerOffWindow> ui;
    ITimeSource &m_time;
    PowerOffCountdown m_countdown;
    QTimer *m_tickTimer;
    QStringList m_taskNames;
    bool m_finished = false;
};
