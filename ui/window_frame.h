#pragma once

#include <QFont>

class QWidget;

// The frame every window of the program shares, set up in one place: the window flags of each
// kind of window, the program's icon, the 11-pixel font the fixed layouts were measured for,
// centring on the screen and the taskbar entry.

// The kinds of top-level window the program shows.
enum class WindowKind {
    // The dialogs, the task editor and the numbered message boxes: a caption with a close button
    // (the window manager's menu sits on the icon) and nothing to minimise or maximise.
    Dialog,
    // A window of its own (the setup window): the same caption; deleted when closed.
    Window,
    // A reminder's windows (the message window, the power-off countdown): the same caption, above
    // other windows yet never taking the focus from what the user is typing into; deleted when
    // closed.
    Reminder,
};

// Whether a window shows the program in the taskbar: every window with a frame does but the
// About dialog.
enum class TaskbarEntry { Shown, Hidden };

// Gives `window` the flags and attributes of its kind and the program's icon.
void setWindowKind(QWidget *window, WindowKind kind);

// The whole frame, called once the controls are made: the window's kind, a dialog's own font
// (see useWindowFont) kept on its controls, a fixed size, the centre of its screen and its
// taskbar entry.
void setUpWindowFrame(QWidget *window, WindowKind kind, TaskbarEntry entry = TaskbarEntry::Shown);

// The fixed layouts are measured for an 11-pixel font, so such a window uses that size in the
// desktop's own family and looks alike whatever size the desktop's font has. A dialog calls it
// before its controls are made, so they are made with it; inheriting it is not enough:
// setUpWindowFrame gives it to every control as the control's own font.
void useWindowFont(QWidget *window);

// `font` at `pixels` pixels high, bold when asked.
QFont pixelFont(QFont font, int pixels, bool bold = false);

// Gives every control of `window` the window's font as a font of its own. Under the
// application's style sheet a control does not keep a font it only inherits: every change of
// theme or of a colour shift puts a new style sheet on the application, Qt polishes every open
// widget again and gives each control back the font it had set on itself, which for a control
// that had none is the application's font. A window whose fixed layout was measured for its own
// font would then show its captions cut. A font set on the control itself survives that. Fonts
// set on single controls afterwards (a heading, a bold caption) replace this one as before.
void keepWindowFontOnControls(QWidget *window);

// Moves `window` to the centre of the free area of its screen (its parent's, else its own, else
// the primary one).
void centreOnScreen(QWidget *window);
