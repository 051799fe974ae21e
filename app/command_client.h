#pragma once

#include "core/command_protocol.h"

#include <functional>

// A command given on the command line (--countdown, --stopwatch, --remind, --list, --setup),
// carried out from the command's own process, which needs no display and always ends:
// - a copy runs: the command is handed to it, and its answer printed;
// - none runs: --list prints what is stored, and starts nothing; any other command starts the
//   program as a separate process (detached from the terminal), hands it the command as soon as
//   it listens, prints its answer and ends. Where there is no display to start it on, it says so.
// Returns the process's exit status: 0 when the command was carried out, 1 when not.
struct CommandClientOutput {
    std::function<void(const QString &)> printOut;   // the answer
    std::function<void(const QString &)> printError; // why it failed, or what could not be read
};
int runCommand(const Request &request, int &argc, char **argv, const CommandClientOutput &output);
