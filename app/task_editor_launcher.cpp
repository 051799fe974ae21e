#include "task_editor_launcher.h"

#include "app/window_launchers.h"
#include "reminder/task_editor.h"
#include "ui/dialog_opening.h"
#include "ui/find_window.h"

void TaskEditorLauncher::editTask(const Task &task, QWidget *parent, Accepted accepted)
{
    // One editor at a time: over its window it blocks a second one, but a screen reader's
    // "press" reaches a blocked window's buttons too.
    if (findWindow<TaskEditor>())
        return;
    auto *editor = new TaskEditor(m_services.sound, m_preview, parent);
    editor->setTask(task);
    QObject::connect(editor, &QDialog::accepted, editor, [editor, accepted] {
        if (accepted)
            accepted(editor->task());
    });
    openDialog(editor);
}
