#pragma once

#include "core/message_sink.h"
#include "core/services.h"
#include "ui/task_editing.h"

// Opens the task editor for the Reminder page, over the page's window and without waiting. The
// editor's Play buttons use the program's sound player, and its Preview opens a real message window
// through the launcher.
class TaskEditorLauncher : public ITaskEditor
{
public:
    explicit TaskEditorLauncher(const Services &services)
        : m_services(services), m_preview(services)
    {
    }

    void editTask(const Task &task, QWidget *parent, Accepted accepted) override;

private:
    class PreviewSink : public IMessageSink
    {
    public:
        explicit PreviewSink(const Services &services) : m_services(services) {}
        void showMessageWindow(const QString &title, const QString &text, quint8 icon, quint8 sound,
                               bool soundOn, qint32 closeSecs) override;

    private:
        Services m_services;
    };

    Services m_services;
    PreviewSink m_preview;
};
