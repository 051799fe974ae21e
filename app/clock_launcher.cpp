#include "app/window_launchers.h"

#include "clock/clock_window.h"
#include "core/config.h"

#include <QApplication>
#include <QPointer>

void showClockWindow(const Services &services, Config &config, bool Show)
{
    // Collected first: deleting a window also deletes its menus, which are top-level too.
    QList<QPointer<ClockWindow>> open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *clock = qobject_cast<ClockWindow *>(window))
            open << clock;
    }
    for (const QPointer<ClockWindow> &clock : open) {
        if (!clock)
            continue;
        clock->close();
        delete clock.data(); // gone now, not at the next turn of the event loop
    }
    // A mode without a window (3, or a damaged value) shows nothing.
    if (Show && config.ShowMode <= 2)
        (new ClockWindow(services, config))->show();
}
