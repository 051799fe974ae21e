#include "app_state.h"

#include "core/password.h"

QString loadSavedState(AppState &state, TaskLoadReport &tasksLeftOut)
{
    // Without a state folder nothing is read; the caller tells that on its own.
    if (state.data.AppPath.isEmpty())
        return {};
    QStringList problems;
    QString problem;
    if (!loadConfig(state.config, state.data, &problem) && !problem.isEmpty())
        problems << problem;
    // Fails only without a state folder, which is checked above; what the load left out is in
    // the report.
    static_cast<void>(loadTasks(state.tasks, state.data.AppPath, nullptr, &tasksLeftOut));
    // Read here only to tell a refused file at once; a password question reads it again.
    problem.clear();
    readPassword(state.data.AppPath, &problem);
    if (!problem.isEmpty())
        problems << problem;
    return problems.join(QLatin1Char('\n'));
}
