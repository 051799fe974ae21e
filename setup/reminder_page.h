#pragma once

#include "core/tasks.h"

#include <QWidget>

#include <memory>

class IPrompter;
class ITaskEditor;
class ITimeSource;

namespace Ui {
class ReminderPage;
}

// The Reminder page: the window's working copy of the task library in a list, with buttons to add,
// edit, delete, clear, enable and disable tasks.
class ReminderPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderPage(QWidget *parent = nullptr);
    ~ReminderPage() override;

    // The editor that New and Edit open, the clock that dates a new task, and the questions asked.
    void setUp(ITaskEditor &editor, ITimeSource &time, IPrompter &prompter);
    // Shows `tasks`, one row each, in order; the page edits its own copy.
    void setTasks(const TaskList &tasks);
    const TaskList &tasks() const { return m_tasks; }

signals:
    // The library was changed: the window has unsaved changes.
    void changed();

private:
    std::unique_ptr<Ui::ReminderPage> ui;
    TaskList m_tasks;
    ITaskEditor *m_editor = nullptr;
    ITimeSource *m_time = nullptr;
    IPrompter *m_prompter = nullptr;
};
