#include "task_editor_launcher.h"

bool TaskEditorLauncher::editTask(Task &, QWidget *)
{
    return false;
}
