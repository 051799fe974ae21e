#include "command_client.h"

#include "core/config.h"
#include "core/upcoming.h"
#include "platform/detached_process.h"
#include "platform/session_platform.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcCommand, "chronelle.command")

// A program started for a command is given this long to listen: a cold start on a loaded
// machine takes a few seconds at most.
constexpr int StartTimeoutMs = 30000;
constexpr int ListenPollMs = 50;
// Once it listens, its answer comes within this time.
constexpr int AnswerTimeoutMs = 10000;

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandClient", text);
}

// Whether the socket at `path` takes connections: the running copy listens there. (A socket
// left by a copy that was killed refuses them.) The connection is closed at once; the running
// copy lets a connection go that ends before a request.
bool listening(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The executable of this process, to start again as the program.
QString ownExecutable()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QByteArray environment(const char *name)
{
    return qgetenv(name);
}

int listStored(int &argc, char **argv, const CommandClientOutput &output)
{
    // For the state folder's place (it follows the executable's folder and XDG_DATA_HOME); no
    // display is needed.
    QCoreApplication app(argc, argv);
    QString problem;
    const AppPaths paths = makeAppPaths(&problem);
    QStringList problems;
    if (!problem.isEmpty())
        problems << problem;
    const QStringList lines =
        storedUpcomingLines(paths.AppPath, QDateTime::currentDateTime(), &problems);
    for (const QString &line : problems)
        output.printError(line);
    if (!lines.isEmpty())
        output.printOut(lines.join(QLatin1Char('\n')));
    return 0;
}

} // namespace

int runCommand(const Request &request, int &argc, char **argv, const CommandClientOutput &output)
{
    const LaterCopyOutput toRunningCopy{output.printOut, output.printError, output.printError};
    {
        SingleInstance instance;
        if (const std::optional<int> status = startAsOnlyCopy(instance, request, toRunningCopy))
            return *status;
        // No copy runs: this process holds the lock until the end of this block.
        if (request.kind == Request::Kind::List)
            return listStored(argc, argv, output);
    }
    if (!hasDisplay(environment)) {
        output.printError(tr("Chronelle is not running, and there is no display to start it on. "
                             "Start Chronelle in your desktop session first."));
        return 1;
    }
    const QString program = ownExecutable();
    QString error;
    const std::optional<pid_t> started = DetachedProcess::start(program, {}, &error);
    if (!started) {
        output.printError(tr("Chronelle could not be started: %1").arg(error));
        return 1;
    }
    qCInfo(lcCommand, "started the program as process %d", int(*started));

    // The program takes the lock, shows its clock, then listens: the command goes to it then.
    SingleInstance runningCopy;
    const QDeadlineTimer deadline(StartTimeoutMs);
    int status = 0;
    while (!listening(runningCopy.socketPath())) {
        if (DetachedProcess::hasEnded(*started, &status)) {
            // It ended at once: another copy took its place meanwhile (it hands that copy its
            // start and ends with 0), or it could not start at all.
            if (status == 0 && listening(runningCopy.socketPath()))
                break;
            output.printError(tr("Chronelle ended as it started (exit status %1).").arg(status));
            return 1;
        }
        if (deadline.hasExpired()) {
            output.printError(tr("Chronelle was started but does not answer."));
            return 1;
        }
        ::poll(nullptr, 0, ListenPollMs);
    }
    if (const std::optional<int> answered =
            startAsOnlyCopy(runningCopy, request, toRunningCopy, AnswerTimeoutMs))
        return *answered;
    output.printError(tr("Chronelle ended as it started."));
    return 1;
}
