/*
 * Passes the inverse of `show` on as the window's skip-taskbar state.
 */
#include "taskbar.h"

#include "platform/window_states.h"

void showTaskbarEntry(QWidget *window, bool show)
{
    setSkipTaskbar(window, !show);
}
