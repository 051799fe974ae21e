#pragma once

#include "core/tasks.h"

#include <QAbstractTableModel>

class ITimeSource;

// The rows of the Reminder page's list: one per task of the working copy, in library order, never
// sorted. The first column carries the check box that is the task's Enabled flag; the texts are
// made from the task whenever they are shown, so a row always reads as its task. A row's tool tip
// names the task's next occurrences from the current time. Nothing is edited in place.
class TaskTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, FrequencyColumn, DateColumn, DayColumn, TimeColumn, ActionColumn };
    static constexpr int ColumnCount = 6;

    explicit TaskTableModel(QObject *parent = nullptr);

    // The clock the tool tips count from; without one they are empty.
    void setTimeSource(ITimeSource *time) { m_time = time; }

    const TaskList &tasks() const { return m_tasks; }
    void setTasks(const TaskList &tasks);
    void appendTask(const Task &task);
    void replaceTask(int row, const Task &task);
    void removeTask(int row);
    void clear();
    void setAllEnabled(bool enabled);

    // "05 Mar 2004" and "09:05", as the Date and Time columns show them.
    static QString dateText(const Task &task);
    static QString timeText(const Task &task);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only the check box can be set: it switches the task's Enabled flag.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The user switched a row's check box, and with it the task's Enabled flag.
    void enabledSwitched(int row);

private:
    QString cellText(const Task &task, int column) const;

    TaskList m_tasks;
    ITimeSource *m_time = nullptr;
};
