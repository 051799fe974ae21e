#pragma once

#include "ui/task_editing.h"

// Opens the task editor modally for the Reminder page.
class TaskEditorLauncher : public ITaskEditor
{
public:
    bool editTask(Task &task, QWidget *parent) override;
};
