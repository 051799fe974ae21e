#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// Starting the program as a process of its own, for a command given while no copy runs: the
// command's process answers and ends, and the program it started goes on without it.
namespace DetachedProcess {

// Starts `program` with `arguments` in a session of its own (no terminal: closing the terminal
// or Ctrl+C there does not reach it), its standard input, output and error on /dev/null (a shell
// reading the command's output, as in $(...), does not wait for the program to end). The
// process id, or empty with the reason in `error` when it could not be started.
std::optional<pid_t> start(const QString &program, const QStringList &arguments, QString *error);

// Whether the process `pid` started above has ended; when it has, its exit status (or 128 + the
// signal that ended it) in `status`. It stays a child of this process until then.
bool hasEnded(pid_t pid, int *status);

} // namespace DetachedProcess
