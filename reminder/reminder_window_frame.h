#pragma once

class QWidget;

// The frame the reminder's own windows share (the message window, the power-off countdown): a
// caption with a close button only, above other windows but never taking the focus from what the
// user is typing into, the program's icon and 11-pixel font, deleted when closed, a taskbar
// entry.
void setUpReminderWindowFrame(QWidget *window);
// Moves `window` to the centre of the primary screen's free area.
void centreReminderWindow(QWidget *window);
