#pragma once

class QWidget;

// How a window opens the program's small modal dialogs (themes, tip of the day, About, password)
// without depending on them. Each opens at most one at a time: a call while that dialog is open
// does nothing. The program implements it; tests record the calls.
class IDialogLauncher
{
public:
    virtual ~IDialogLauncher() = default;
    virtual void showThemes(QWidget *parent) = 0;
    virtual void showTipOfDay(QWidget *parent) = 0;
    virtual void showAbout(QWidget *parent) = 0;
    // The password dialog. In ask mode: true when the user may go on (no password is set, or the
    // right one was typed). In change mode the user sets, changes or removes the password; the
    // result says whether the dialog ended with OK.
    virtual bool askPassword(bool changeMode, QWidget *parent) = 0;
};
