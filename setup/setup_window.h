#pragma once

#include "core/codes.h"
#include "core/config.h"
#include "core/tasks.h"

#include <QWidget>

#include <array>
#include <memory>

class IDialogLauncher;
class IPrompter;
class IShell;
class ISetupHost;
class ISoundPlayer;
class ITaskEditor;
class ITimeSource;
class QAction;
class QActionGroup;
class QMenuBar;
class SettingsPage;

namespace Ui {
class SetupWindow;
}

// What the setup window asks of the rest of the program.
struct SetupWindowServices {
    ISetupHost &host;         // takes over and writes what a save hands it
    IPrompter &prompter;      // the numbered questions
    IShell &shell;            // the Help menu's documents and pages
    ISoundPlayer &sound;      // the Play buttons
    ITimeSource &time;        // dates a new task
    IDialogLauncher &dialogs; // themes, tip, About, password
    ITaskEditor &taskEditor;  // New and Edit on the Reminder page
};

// The window in which the user edits the settings and the task library. It works on copies: the
// controls hold the settings, and the task list given by setTaskList is its own. Nothing reaches
// the rest of the program until the user saves, which hands both to the host. The settings it does
// not show (the clock's place, the theme, the tip) are taken from the program's live settings at
// the moment of the save, since other windows change them while this one is open. The Save button's
// enabled state is the window's record of unsaved changes. Not modal; deletes itself when closed.
class SetupWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Page { Clock = 1, Reminder = 2, Tools = 3 };

    SetupWindow(const Config &liveConfig, const AppPaths &paths,
                const SetupWindowServices &services, QWidget *parent = nullptr);
    ~SetupWindow() override;

    // Takes over the window's own copy of the task library; edits never touch the caller's list.
    void setTaskList(const TaskList &tasks);
    const TaskList &taskList() const;

    // The settings as the controls show them now (what a save hands to the host).
    Config editedConfig() const;
    bool hasUnsavedChanges() const;

    void changePage(Page page);
    // Hands the edited settings and tasks to the host. On success the window is clean; on failure
    // it stays dirty, keeps every change and tells the user which file could not be written.
    bool saveChanges();

signals:
    // A close did not happen: the user answered Yes to saving and the save failed, so the window
    // stays open with every change.
    void closeRefused();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpWindow();
    void setUpMenus();
    QAction *addShowModeAction(QMenu *menu, const QString &caption, const QString &icon,
                               ShowMode mode);
    // The pages that show and store settings (the Clock and Other tools pages).
    std::array<SettingsPage *, 2> settingsPages() const;
    void loadControls();
    void markChanged();
    void saveFromMenu();
    // A document of the Help menu; one that does not open is told in a box.
    void openHelpDocument(DocumentKind kind);
    void showFailure(const QString &text);

    std::unique_ptr<Ui::SetupWindow> ui;
    const Config &m_liveConfig;
    AppPaths m_paths;
    SetupWindowServices m_services;
    QMenuBar *m_menuBar;
    QActionGroup *m_showModeGroup;
    QAction *m_autorunAction = nullptr;
    bool m_shown = false;
    bool m_askingToSave = false;  // the save question is open
    bool m_closeAnswered = false; // the save question was answered: the next close goes through
    bool m_insideCloseEvent = false;
};
