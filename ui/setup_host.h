#pragma once

#include "core/config.h"
#include "core/tasks.h"

class QString;

// What the setup window asks of the program when the user saves: take over the edited settings
// and task library, re-create the clock window, write the files and have the scheduler reload.
// The program implements it; tests record the calls.
class ISetupHost
{
public:
    virtual ~ISetupHost() = default;
    // False when a file could not be written, with the report for the user in `error`: which
    // files were saved, which not and why. What was on disk before stays as it was.
    virtual bool saveSettings(const Config &config, const TaskList &tasks, QString *error) = 0;
};
