#pragma once

#include "core/codes.h"
#include "core/config.h"
#include "core/tasks.h"

#include <QWidget>

#include <memory>

class IPrompter;
class IShell;
class ISetupHost;
class QAction;
class QActionGroup;
class QMenuBar;

namespace Ui {
class SetupWindow;
}

// The window in which the user edits the settings and the task library. It works on copies: the
// settings handed in at creation and the task list given by setTaskList. Nothing reaches the rest
// of the program until the user saves, which hands both copies to the host. The Save button's
// enabled state is the window's record of unsaved changes. Not modal; deletes itself when closed.
class SetupWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Page { Clock = 1, Reminder = 2, Tools = 3 };

    SetupWindow(const Config &config, const AppPaths &paths, ISetupHost &host, IPrompter &prompter,
                IShell &shell, QWidget *parent = nullptr);
    ~SetupWindow() override;

    // Takes over the window's own copy of the task library; edits never touch the caller's list.
    void setTaskList(const TaskList &tasks) { m_tasks = tasks; }
    const TaskList &taskList() const { return m_tasks; }

    // The settings as the controls show them now (what a save hands to the host).
    Config editedConfig() const;
    bool hasUnsavedChanges() const;

    void changePage(Page page);
    // Hands the edited settings and tasks to the host. On success the window is clean; on failure
    // it stays dirty, keeps every change and tells the user which file could not be written.
    bool saveChanges();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpWindow();
    void setUpMenus();
    QAction *addShowModeAction(QMenu *menu, const QString &caption, const QString &icon,
                               ShowMode mode);
    QAction *addDocumentAction(QMenu *menu, const QString &caption, const QString &icon,
                               DocumentKind kind);
    void loadControls();
    void markChanged();
    void saveFromMenu();
    void openHelpDocument(DocumentKind kind);
    void showFailure(const QString &text);

    std::unique_ptr<Ui::SetupWindow> ui;
    Config m_config;
    AppPaths m_paths;
    TaskList m_tasks;
    ISetupHost &m_host;
    IPrompter &m_prompter;
    IShell &m_shell;
    QMenuBar *m_menuBar;
    QActionGroup *m_showModeGroup;
    QAction *m_autorunAction = nullptr;
    bool m_shown = false;
};
