/*
 * Spawns a program in its own session and later polls for its end without blocking. The child
 * stays this process's own, so the pid from start() is what hasEnded() takes, and the waitpid
 * there also reaps it. A finished child's status can therefore be read only once.
 */
#include "detached_process.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace DetachedProcess {

std::optional<pid_t> start(const QString &program, const QStringList &arguments, QString *error)
{
    QList<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        encoded << argument.toLocal8Bit();
    // These pointers lead into the buffers of `encoded`, so that list must be complete before this
    // loop and stay unchanged until posix_spawn has returned. The closing null ends the argument
    // list.
    QList<char *> argv;
    for (QByteArray &argument : encoded)
        argv << argument.data();
    argv << nullptr;

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // glibc reports a program that cannot be run (missing, not executable) here, not later.
    const int result =
        ::posix_spawn(&pid, encoded.first().constData(), &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (result != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(program,
                                                  QString::fromLocal8Bit(std::strerror(result)));
        return std::nullopt;
    }
    return pid;
}

bool hasEnded(pid_t pid, int *status)
{
    int wstatus = 0;
    pid_t result;
    do
        result = ::waitpid(pid, &wstatus, WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    // An exit with 3 gives 3, an end by SIGKILL (9) gives 137. When waitpid fails, as for a child
    // already reaped, the process counts as ended with -1.
    if (status)
        *status = result < 0           ? -1
                  : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus)
                                       : 128 + WTERMSIG(wstatus);
    return true;
}

} // namespace DetachedProcess
