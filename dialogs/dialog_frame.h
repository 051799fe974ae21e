#pragma once

#include "ui/control_fonts.h"

class QDialog;
class QWidget;

// The frame the small dialogs share: a caption with a close button (the window manager's menu
// sits on the icon), a fixed size, the program's icon, centred on the screen, and the dialog's
// font given to each of its controls as its own (see useDialogFont). Called once the controls
// are made. `taskbarEntry` says whether the dialog shows the program in the taskbar (every one
// but the About dialog).
void setUpDialogFrame(QDialog *dialog, bool taskbarEntry);

// The dialogs' layouts are fixed positions measured for an 11-pixel font, so they use that size
// in the desktop's own family and look alike whatever size the desktop's font has. Called before
// the dialog's controls are made, so they are made with it. Inheriting it is not enough:
// setUpDialogFrame gives it to every control as the control's own font.
void useDialogFont(QWidget *dialog);

// Moves `window` to the centre of its screen's free area.
void centreOnScreen(QWidget *window);
