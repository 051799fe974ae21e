#include "app/window_launchers.h"

#include "clock/frm_clock.h"
#include "core/config.h"

#include <QApplication>
#include <QPointer>

void ShowClockWindow(const Services &services, TConfig &config, bool Show)
{
    // Collected first: deleting a window also deletes its menus, which are top-level too.
    QList<QPointer<TFrmClock>> open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *clock = qobject_cast<TFrmClock *>(window))
            open << clock;
    }
    for (const QPointer<TFrmClock> &clock : open) {
        if (!clock)
            continue;
        clock->close();
        delete clock.data(); // gone now, not at the next turn of the event loop
    }
    // A mode without a window (3, or a damaged value) shows nothing.
    if (Show && config.ShowMode <= 2)
        (new TFrmClock(services, config))->show();
}
