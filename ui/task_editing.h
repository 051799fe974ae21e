#pragma once

#include "core/tasks.h"

class QWidget;

// How the reminder page opens the task editor without depending on it. The program implements it
// with the real editor; tests answer in code.
class ITaskEditor
{
public:
    virtual ~ITaskEditor() = default;
    // Shows the editor modally over `parent` with `task`. On OK the edited task is written back
    // and the result is true; on Cancel `task` keeps every field and the result is false.
    virtual bool editTask(Task &task, QWidget *parent) = 0;
};
