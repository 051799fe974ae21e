#pragma once

class QWidget;

// Keeps a top-level window out of (or puts it back into) the taskbar and the pager. The state is
// set explicitly on the X11 window (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER): a tool-window
// type alone is not honoured by every panel. Works before and after the window is shown; on
// other platforms only the widget property is kept.
void setSkipTaskbar(QWidget *window, bool skip);
bool skipsTaskbar(const QWidget *window);
