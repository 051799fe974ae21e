#pragma once

class QWidget;

// Whether `window` carries the program's taskbar entry. On this desktop every top-level window
// has an entry of its own, so the program is in the taskbar exactly while one of its dialogs is
// open: dialogs show theirs, and the hidden main window, the clock window and the About dialog
// keep out of the taskbar and pager.
void showTaskbarEntry(QWidget *window, bool show);
