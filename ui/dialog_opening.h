#pragma once

class QDialog;

// Shows `dialog` without waiting for it; it deletes itself when closed. Over a parent window it
// blocks that window alone (window-modal), so the clock, the tray, message windows and every other
// window stay usable; with no parent (opened from the tray) it blocks nothing. It comes up in front
// with the keyboard focus, also when opened from the tray menu, whose window had the focus until
// now.
void openDialog(QDialog *dialog);
