#include "app_state.h"

#include "core/password.h"

QString loadSavedState(AppState &state, TaskLoadReport &tasksLeftOut)
{
    const QString config = loadSavedConfig(state);
    return joinedLines(config, loadSavedTasks(state, tasksLeftOut));
}

QString loadSavedConfig(AppState &state)
{
    // Without a state folder nothing is read; the caller tells that on its own.
    if (state.data.AppPath.isEmpty())
        return {};
    QString problem;
    if (!loadConfig(state.config, state.data, &problem))
        return problem;
    return {};
}

QString loadSavedTasks(AppState &state, TaskLoadReport &tasksLeftOut)
{
    if (state.data.AppPath.isEmpty())
        return {};
    // Fails only without a state folder, which is checked above; what the load left out is in
    // the report.
    static_cast<void>(loadTasks(state.tasks, state.data.AppPath, nullptr, &tasksLeftOut));
    // Read here only to tell a refused file at once; a password question reads it again.
    QString problem;
    readPassword(state.data.AppPath, &problem);
    return problem;
}

QString joinedLines(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char('\n') + second;
}
