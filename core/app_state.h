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
