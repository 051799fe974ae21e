#pragma once

#include "core/config.h"
#include "core/tasks.h"

// Everything the program keeps while it runs: the settings, where its files are, and the task
// library the scheduler walks. The program entry owns the one instance and hands it by reference
// to whoever needs a part of it; tests make their own.
struct AppState {
    Config config;
    AppPaths data;
    TaskList tasks;
};

// Loads the settings and the task library from the state folder (a first start has neither and
// keeps the defaults) and looks at the password file. Returns what the user is to be told about
// the settings and password files that could not be read, a line for each, empty when there is
// nothing to tell; what the task library left out is in `tasksLeftOut`.
QString loadSavedState(AppState &state, TaskLoadReport &tasksLeftOut);
// The same in two steps, so that a start shows the clock between them: the settings, then the
// task library and the password file. Each returns its own lines.
QString loadSavedConfig(AppState &state);
QString loadSavedTasks(AppState &state, TaskLoadReport &tasksLeftOut);
// `first` and `second` as one text, a line apart when both have lines.
QString joinedLines(const QString &first, const QString &second);
