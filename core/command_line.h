#pragma once

#include "core/command_protocol.h"
#include "core/command_times.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What the program's arguments ask for, decided before any window or display is needed.
struct CommandLine {
    enum class Outcome {
        Run,   // start (or reach the running copy) and carry out `request`, if any
        Print, // print `text` on standard output and end with status 0 (--help, --version)
        Fail,  // print `text` on standard error and end with status 2
    };
    Outcome outcome = Outcome::Run;
    std::optional<Request> request; // none: a plain start
    QString text;
};

// The exit status of bad input on the command line.
inline constexpr int BadInputExitCode = 2;

// Parses the arguments (the program's name first, as in argv). Times given with --at are taken
// from `now`. The options of Qt's own (-platform, -display, -session, ...) are let through for the
// application object.
CommandLine parseCommandLine(const QStringList &arguments, const QDateTime &now);
