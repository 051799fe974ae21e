#pragma once

#include "core/tasks.h"

#include <QWidget>

#include <memory>

class IPrompter;
class ITaskEditor;
class ITimeSource;
class TaskTableModel;

namespace Ui {
class ReminderPage;
}

// The Reminder page: the window's working copy of the task library in a list, one row per task in
// library order, with buttons to add, edit, delete, clear, enable and disable tasks. A row's check
// box is its task's Enabled flag. Every change is announced with changed(); nothing leaves the
// page until the window saves.
class ReminderPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderPage(QWidget *parent = nullptr);
    ~ReminderPage() override;

    // The editor that New and Edit open, the clock that dates a new task (and that the rows' tool
    // tips count from), and the questions asked.
    void setUp(ITaskEditor &editor, ITimeSource &time, IPrompter &prompter);
    // Shows `tasks`, one row each, in order; the page edits its own copy.
    void setTasks(const TaskList &tasks);
    const TaskList &tasks() const;

    // A new task's defaults, dated `now` to the minute; the year is brought into the editor's
    // 1990..2030 (and 29 February to the 28th where that year has none).
    static Task newTask(const QDateTime &now);

    // The six buttons, one each.
    void addTask();
    void editSelectedTask();
    void deleteSelectedTask();
    void clearTasks();
    void enableAllTasks();
    void disableAllTasks();

signals:
    // The library was changed: the window has unsaved changes.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpButtons();
    void setUpList();
    void sizeColumns();
    void updateButtons();
    void switchCurrentRow();
    int selectedRow() const;

    std::unique_ptr<Ui::ReminderPage> ui;
    TaskTableModel *m_model;
    ITaskEditor *m_editor = nullptr;
    ITimeSource *m_time = nullptr;
    IPrompter *m_prompter = nullptr;
};
