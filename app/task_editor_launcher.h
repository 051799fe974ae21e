#pragma once

#include "app/window_launchers.h"
#include "core/services.h"
#include "ui/task_editing.h"

// Opens the task editor for the Reminder page, over the page's window and without waiting. The
// editor's Play buttons use the program's sound player, and its Preview opens a real message window
// through the launcher: one at a time, showing the editor's values of the latest click.
class TaskEditorLauncher : public ITaskEditor
{
public:
    explicit TaskEditorLauncher(const Services &services)
        : m_services(services), m_preview(services)
    {
    }

    void editTask(const Task &task, QWidget *parent, Accepted accepted) override;

private:
    Services m_services;
    PreviewWindowSink m_preview;
};
