/*
 * Presents a task list to Qt views as a flat table, making texts, check states and tool tips from
 * m_tasks on request. Changes to the list are announced through the model's reset, insert, remove
 * or dataChanged signals, which keep attached views in step. A check box click arrives through
 * setData(), the one place that also emits enabledSwitched(); setAllEnabled() changes the same
 * flag without it.
 */
#include "task_table_model.h"

#include "core/occurrences.h"
#include "core/resource_names.h"
#include "core/time_source.h"

namespace {

QString twoDigits(int value)
{
    // Pads with zeros to at least two places: 5 becomes "05", 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TaskTableModel::TaskTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TaskTableModel::setTasks(const TaskList &tasks)
{
    // A reset makes views drop their selection and current row, so a caller that needs them must
    // restore them.
    beginResetModel();
    m_tasks = tasks;
    endResetModel();
}

void TaskTableModel::appendTask(const Task &task)
{
    // The size before the append is the new row's number: 0 for an empty list, 3 after three
    // tasks.
    const int row = int(m_tasks.size());
    beginInsertRows({}, row, row);
    m_tasks.append(task);
    endInsertRows();
}

void TaskTableModel::replaceTask(int row, const Task &task)
{
    // A row outside the list, such as -1, changes nothing and signals nothing.
    if (row < 0 || row >= m_tasks.size())
        return;
    m_tasks[row] = task;
    // Covers the whole row and names no roles, since a new task can alter every cell, the check
    // box and the tool tip.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TaskTableModel::removeTask(int row)
{
    if (row < 0 || row >= m_tasks.size())
        return;
    beginRemoveRows({}, row, row);
    m_tasks.removeAt(row);
    endRemoveRows();
}

void TaskTableModel::clear()
{
    setTasks({});
}

void TaskTableModel::setAllEnabled(bool enabled)
{
    for (Task &task : m_tasks)
        task.Enabled = enabled ? 1 : 0;
    // With no rows the last index would be row -1, which is invalid.
    if (!m_tasks.isEmpty())
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn),
                         {Qt::CheckStateRole, Qt::ToolTipRole});
}

QString TaskTableModel::dateText(const Task &task)
{
    return QStringLiteral("%1 %2 %3")
        .arg(twoDigits(task.Day), monthName(task.Month))
        .arg(task.Year);
}

QString TaskTableModel::timeText(const Task &task)
{
    return twoDigits(task.Hour) + QLatin1Char(':') + twoDigits(task.Minute);
}

int TaskTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : int(m_tasks.size());
}

int TaskTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TaskTableModel::cellText(const Task &task, int column) const
{
    switch (column) {
    case NameColumn: return task.TaskName;
    case FrequencyColumn: return frequencyName(task.Frequency);
    case DateColumn: return dateText(task);
    // The weekday is worked out from the date, so it follows when the date changes.
    case DayColumn: return weekdayName(task.Year, task.Month, task.Day);
    case TimeColumn: return timeText(task);
    case ActionColumn: return actionName(task.Action);
    }
    return {};
}

QVariant TaskTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Task &task = m_tasks.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return cellText(task, index.column());
    case Qt::CheckStateRole:
        if (index.column() == NameColumn)
            return task.Enabled ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        // Worked out when asked for, from the time it is asked: filling a long list costs nothing.
        return m_time ? occurrencesText(task, m_time->now()) : QString();
    }
    return {};
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep the base class's answer, which numbers rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Task");
    case FrequencyColumn: return QStringLiteral("Frequency");
    case DateColumn: return QStringLiteral("Date");
    case DayColumn: return QStringLiteral("Day");
    case TimeColumn: return QStringLiteral("Time");
    case ActionColumn: return QStringLiteral("Action");
    }
    return {};
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool TaskTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != NameColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    Task &task = m_tasks[index.row()];
    // Qt::Checked is 2, so a partial check (1) counts as off.
    const bool enabled = value.toInt() == Qt::Checked;
    // Setting the state it already has succeeds silently, so listeners hear only of real switches.
    if (bool(task.Enabled) == enabled)
        return true;
    task.Enabled = enabled ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole, Qt::ToolTipRole});
    // The flag is already stored here, so a receiver reads the new state from tasks().
    emit enabledSwitched(index.row());
    return true;
}
