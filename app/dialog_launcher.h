#pragma once

#include "ui/dialog_launcher.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QStringList>

#include <optional>

struct AppState;
class IPrompter;
class QString;
class IShell;
class ThemeEngine;

// Opens the themes, tip-of-the-day, About and password dialogs one of each at a time: a request
// while that dialog is open does nothing. None of them waits: each is shown and returns, and the
// answer reaches the caller's continuation. The dialogs work on the program's live settings and
// theme engine, and delete themselves when closed. The tips file is read once, off the GUI thread
// (reading and splitting up to 1 MiB of tips would hold it up): the first tip dialog opens when
// the tips are there.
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
    // Writes the line a change-mode dialog ended with (`hadPassword`: one was stored before),
    // and tells the user how that went.
    void storePassword(const QString &stored, bool hadPassword, QWidget *owner);
    void openTipDialog(QWidget *parent, Closed closed);
    // The tips have been read: the dialog asked for meanwhile opens.
    void tipsRead();

    AppState &m_state;
    ThemeEngine &m_engine;
    IShell &m_shell;
    IPrompter &m_prompter;
    std::optional<QStringList> m_tips; // once read
    // The tip dialog asked for while the tips are read: over which window, and its continuation.
    bool m_readingTips = false;
    bool m_tipFromTray = false;
    QPointer<QWidget> m_tipOwner;
    Closed m_tipClosed;
    QFutureWatcher<QStringList> m_tipsReading;
};
