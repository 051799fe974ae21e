#pragma once

#include <QFont>

class QDialog;
class QWidget;

// The frame the small dialogs share: a caption with the system menu and a close button, a fixed
// size, the program's icon, centred on the screen. Their layouts are fixed positions measured for
// an 11-pixel font, so they set that size on the desktop's own family and look alike whatever
// size the desktop's font has. `taskbarEntry` says whether the dialog shows the program in the
// taskbar (every one but the About dialog).
void setUpDialogFrame(QDialog *dialog, bool taskbarEntry);

// `font` at `pixels` pixels high, bold when asked.
QFont pixelFont(QFont font, int pixels, bool bold = false);

// Moves `window` to the centre of its screen's free area.
void centreOnScreen(QWidget *window);
