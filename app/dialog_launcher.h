#pragma once

#include "ui/dialog_launcher.h"

struct AppState;
class IPrompter;
class QString;
class IShell;
class ThemeEngine;

// Opens the themes, tip-of-the-day, About and password dialogs one of each at a time: a request
// while that dialog is open does nothing. None of them waits: each is shown and returns, and the
// answer reaches the caller's continuation. The dialogs work on the program's live settings and
// theme engine, and delete themselves when closed.
class DialogLauncher : public IDialogLauncher
{
public:
    DialogLauncher(AppState &state, ThemeEngine &engine, IShell &shell, IPrompter &prompter);

    void showThemes(QWidget *parent) override;
    void showTipOfDay(QWidget *parent, Closed closed = {}) override;
    void showAbout(QWidget *parent) override;
    // Ask mode answers true at once, with no dialog, when no password is stored. Change mode
    // writes the new password and tells the user how that went.
    void askPassword(bool changeMode, QWidget *parent, Answered answered = {}) override;

private:
    // Writes the line a change-mode dialog ended with, and tells the user how that went.
    void storePassword(const QString &stored, QWidget *owner);

    AppState &m_state;
    ThemeEngine &m_engine;
    IShell &m_shell;
    IPrompter &m_prompter;
};
