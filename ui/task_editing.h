#pragma once

#include "core/tasks.h"

#include <functional>

class QWidget;

// How the reminder page opens the task editor without depending on it. The program implements it
// with the real editor; tests answer in code.
class ITaskEditor
{
public:
    using Accepted = std::function<void(const Task &)>;

    virtual ~ITaskEditor() = default;
    // Opens the editor over `parent` (blocking that window alone) with a copy of `task`, and
    // returns at once. On OK `accepted` receives the edited task; on Cancel nothing is called.
    // Refused while an editor is open.
    virtual void editTask(const Task &task, QWidget *parent, Accepted accepted) = 0;
};
