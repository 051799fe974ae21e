#include "app_state.h"

#include "core/password.h"

namespace {

// Lines of a start-up notice beyond which the rest is only counted (each is logged).
constexpr qsizetype ShownProblems = 4;

} // namespace

QString loadSavedState(AppState &state)
{
    // Without a state folder nothing is read; the caller tells that on its own.
    if (state.data.AppPath.isEmpty())
        return {};
    QStringList problems;
    QString problem;
    if (!loadConfig(state.config, state.data, &problem) && !problem.isEmpty())
        problems << problem;
    loadTasks(state.tasks, state.data.AppPath, nullptr, &problems);
    // Read here only to tell a refused file at once; a password question reads it again.
    problem.clear();
    readPassword(state.data.AppPath, &problem);
    if (!problem.isEmpty())
        problems << problem;

    if (problems.size() > ShownProblems) {
        const qsizetype more = problems.size() - (ShownProblems - 1);
        problems.resize(ShownProblems - 1);
        problems << QStringLiteral("%1 more files are not read").arg(more);
    }
    return problems.join(QLatin1Char('\n'));
}
