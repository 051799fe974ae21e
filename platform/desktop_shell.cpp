#include "desktop_shell.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// What is opened is logged at debug level, switched on with QT_LOGGING_RULES; failures always.
Q_LOGGING_CATEGORY(lcShell, "chronelle.shell", QtInfoMsg)

bool fail(QString *error, const QString &target, const QString &why)
{
    const QString text = QStringLiteral("Could not open %1: %2").arg(target, why);
    qCWarning(lcShell).noquote() << text;
    if (error)
        *error = text;
    return false;
}

bool doesNotExist(QString *error, const QString &target)
{
    return fail(error, target, QStringLiteral("it does not exist."));
}

bool isWebShortcut(const QString &target)
{
    return target.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// Only these schemes are addresses. Anything else with a colon (`C:\Docs\plan.doc`, `ftp:`) is
// a path that does not exist here, so a mistyped task never sends a private name to the web.
bool isAddress(const QString &target)
{
    static constexpr QLatin1String schemes[] = {QLatin1String("http:"), QLatin1String("https:"),
                                                QLatin1String("mailto:"), QLatin1String("file:")};
    for (const QLatin1String &scheme : schemes) {
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return isWebShortcut(target);
}

// A file the kernel can run: the executable bit alone is not enough, since every file on a FAT
// or NTFS stick has it, and a document must open, not fail to start.
bool isProgram(const QFileInfo &info)
{
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == "\177ELF" || head.startsWith("#!");
}

const QString NoHandler = QStringLiteral("no program could open it.");

// Starts `program` with the one argument `argument`: no shell, the standard streams on
// /dev/null, the signal mask and dispositions reset (the program's own handlers and blocked
// signals are not the handler's business), and in a session of its own, so that a terminal's
// Ctrl+C or hang-up meant for this program does not reach a browser it started. -1 when it
// could not be started.
pid_t spawn(const QString &program, const QByteArray &argument)
{
    const QByteArray path = QFile::encodeName(program);
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    if (::posix_spawn_file_actions_init(&files) != 0)
        return -1;
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&files);
        return -1;
    }
    ::posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(argument.constData()),
                    nullptr};
    pid_t pid = -1;
    const int status = ::posix_spawn(&pid, path.constData(), &files, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&files);
    if (status != 0) {
        qCWarning(lcShell).noquote()
            << "could not start" << program << "-" << qt_error_string(status);
        return -1;
    }
    return pid;
}

// Waits for one started handler to end, without blocking: its pidfd becomes readable when it
// does (where the kernel has no pidfds, it is asked once a second). Only this one child is
// reaped, with waitid on its own pid, so QProcess's children are left to QProcess. Destroying
// the watch leaves the handler running.
class HandlerWatch : public QObject
{
public:
    HandlerWatch(pid_t pid, std::function<void(int status)> failed, QObject *parent)
        : QObject(parent), m_pid(pid), m_failed(std::move(failed))
    {
        // A pidfd is opened close-on-exec, and works on a child that has already ended.
        m_pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
        if (m_pidFd >= 0) {
            auto *notifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &HandlerWatch::collect);
        } else {
            auto *poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, &HandlerWatch::collect);
            poll->start(1000);
        }
    }
    ~HandlerWatch() override
    {
        if (m_pidFd >= 0)
            ::close(m_pidFd);
    }

private:
    void collect()
    {
        if (m_done)
            return;
        siginfo_t info = {};
        int result;
        do {
            result = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG);
        } while (result < 0 && errno == EINTR);
        const int waitError = errno;
        if (result == 0 && info.si_pid == 0)
            return; // still running (a poll, or a spurious wake)
        m_done = true;
        deleteLater();
        if (result != 0) {
            // ECHILD: reaped elsewhere (SIGCHLD set to be ignored); nothing can be known of it.
            qCDebug(lcShell) << "handler" << m_pid << "ended unseen:" << qt_error_string(waitError);
            return;
        }
        if (info.si_code == CLD_EXITED && info.si_status != 0) {
            m_failed(info.si_status);
        } else {
            // Success, or killed by a signal: someone closed it on purpose.
            qCDebug(lcShell) << "handler" << m_pid << "ended, code" << info.si_code << "status"
                             << info.si_status;
        }
    }

    pid_t m_pid;
    int m_pidFd = -1;
    bool m_done = false;
    std::function<void(int)> m_failed;
};

} // namespace

bool ProcessLauncher::startDetached(const QString &program, const QString &workingFolder)
{
    // The program is exec'd directly: no shell ever reads the path.
    return QProcess::startDetached(program, {}, workingFolder);
}

bool DesktopUrlOpener::openUrl(const QUrl &url, std::function<void()> lateFailure)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        qCWarning(lcShell) << "xdg-open is not installed";
        return false;
    }
    // The address as a whole, encoded: it starts with its scheme, so it can never pass for an
    // option.
    const pid_t pid = spawn(program, url.toEncoded());
    if (pid < 0)
        return false;
    qCDebug(lcShell) << "xdg-open" << pid << "started for" << url;
    new HandlerWatch(
        pid,
        [url, lateFailure = std::move(lateFailure)](int status) {
            qCInfo(lcShell) << "xdg-open exited with status" << status << "for" << url;
            if (lateFailure)
                lateFailure();
        },
        &m_watches);
    return true;
}

DesktopShell::DesktopShell()
    : m_lateFailure(std::make_shared<std::function<void(const QString &)>>()),
      m_launcher(m_realLauncher), m_urls(m_realUrls)
{
}

DesktopShell::DesktopShell(IProcessLauncher &launcher, IUrlOpener &urls)
    : m_lateFailure(std::make_shared<std::function<void(const QString &)>>()), m_launcher(launcher),
      m_urls(urls)
{
}

void DesktopShell::setLateFailureHandler(std::function<void(const QString &)> handler)
{
    *m_lateFailure = std::move(handler);
}

std::function<void()> DesktopShell::lateFailure(const QString &target) const
{
    return [handler = std::weak_ptr(m_lateFailure), target] {
        QString text;
        fail(&text, target, NoHandler);
        if (const auto report = handler.lock(); report && *report)
            (*report)(text);
    };
}

bool DesktopShell::open(const QString &target, QString *error)
{
    if (target.isEmpty())
        return true;

    if (isAddress(target)) {
        const QUrl url(isWebShortcut(target) ? QStringLiteral("http://") + target : target);
        if (!url.isValid())
            return fail(error, target, QStringLiteral("it is not a valid address."));
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return doesNotExist(error, target);
        qCDebug(lcShell) << "opening address" << url;
        return m_urls.openUrl(url, lateFailure(target)) || fail(error, target, NoHandler);
    }

    QString path = target;
    if (!target.contains(QLatin1Char('/'))) {
        // A bare name is a program name, as in a terminal: a task has no meaningful current
        // folder, so only PATH is searched.
        path = QStandardPaths::findExecutable(target);
        if (path.isEmpty())
            return doesNotExist(error, target);
    }
    const QFileInfo info(path);
    if (!info.exists())
        return doesNotExist(error, target);

    if (isProgram(info)) {
        qCDebug(lcShell) << "starting" << info.absoluteFilePath();
        return m_launcher.startDetached(info.absoluteFilePath(), info.absolutePath()) ||
               fail(error, target, QStringLiteral("it could not be started."));
    }
    // A local URL, never the bare path: a name that starts with '-' cannot pass for an option
    // of the handler.
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    qCDebug(lcShell) << "opening" << url;
    return m_urls.openUrl(url, lateFailure(target)) || fail(error, target, NoHandler);
}
