#include "app/window_launchers.h"

#include "setup/setup_window.h"
#include "ui/find_window.h"

void showSetupWindow(const Config &liveConfig, const AppPaths &paths,
                     const SetupWindowServices &services, const TaskList &tasks)
{
    if (findWindow<SetupWindow>())
        return;
    // Nobody keeps the window: it deletes itself when closed.
    auto *window = new SetupWindow(liveConfig, paths, services);
    window->setTaskList(tasks);
    window->show();
    // In front with the keyboard, though the tray menu had the focus until now.
    window->raise();
    window->activateWindow();
}
