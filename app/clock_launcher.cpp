#include "app/window_launchers.h"

#include "clock/clock_window.h"
#include "core/codes.h"
#include "core/config.h"
#include "ui/find_window.h"

#include <QApplication>
#include <QPointer>

namespace {

void closeClockWindows()
{
    // Collected first: deleting a window also deletes its menus, which are top-level too.
    QList<QPointer<ClockWindow>> open;
    for (ClockWindow *clock : findWindows<ClockWindow>())
        open << clock;
    for (const QPointer<ClockWindow> &clock : open) {
        if (!clock)
            continue;
        clock->close();
        delete clock.data(); // gone now, not at the next turn of the event loop
    }
}

} // namespace

void showClockWindow(const Services &services, Config &config, bool show)
{
    closeClockWindows();
    // A mode without a window (3, or a damaged value) shows nothing.
    if (show && showModeOf(config.ShowMode) != ShowMode::None)
        (new ClockWindow(services, config))->show();
}

ClockWindow *showClockRun(const Services &services, Config &config, const ClockRun &run)
{
    closeClockWindows();
    auto *clock = new ClockWindow(services, config, run);
    clock->show();
    return clock;
}
