#include "task_editor_launcher.h"

#include "app/window_launchers.h"
#include "reminder/task_editor.h"

bool TaskEditorLauncher::editTask(Task &task, QWidget *parent)
{
    // The editor lives for this call only, whatever way the dialog ends.
    TaskEditor editor(m_services.sound, m_preview, parent);
    editor.setTask(task);
    if (editor.exec() != QDialog::Accepted)
        return false;
    task = editor.task();
    return true;
}

void TaskEditorLauncher::PreviewSink::showMessageWindow(const QString &title, const QString &text,
                                                        quint8 icon, quint8 sound, bool soundOn,
                                                        qint32 closeSecs)
{
    ::showMessageWindow(m_services, title, text, icon, sound, soundOn, closeSecs);
}
