#pragma once

#include <functional>

class QWidget;

// How a window opens the program's small dialogs (themes, tip of the day, About, password)
// without depending on them. Every call returns at once: a dialog over a window blocks that
// window alone (window-modal), one opened from the tray (no parent) blocks nothing. Each opens at
// most one at a time: a call while that dialog is open does nothing (and answers as a refusal).
// The program implements it; tests record the calls.
class IDialogLauncher
{
public:
    using Closed = std::function<void()>;
    using Answered = std::function<void(bool)>;

    virtual ~IDialogLauncher() = default;
    virtual void showThemes(QWidget *parent) = 0;
    // `closed` runs when the tip dialog has closed, or at once when one was open already.
    virtual void showTipOfDay(QWidget *parent, Closed closed = {}) = 0;
    virtual void showAbout(QWidget *parent) = 0;
    // The password dialog. In ask mode `answered` gets true when the user may go on (no password
    // is set: at once, with no dialog; or the right one was typed). In change mode the user sets,
    // changes or removes the password, and `answered` gets whether the dialog ended with OK.
    // Refused while a password dialog is open: `answered` gets false at once.
    virtual void askPassword(bool changeMode, QWidget *parent, Answered answered = {}) = 0;
};
