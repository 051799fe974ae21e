#include "single_instance.h"

#include "private_folder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "chronelle.instance")

namespace {

constexpr char Running[] = "running\n";
constexpr char Ack[] = "ok\n";
constexpr int MaxLine = 64;
constexpr int ConnectionIdleMs = 2000; // a copy that connects and says nothing is let go
constexpr int ConnectRetryMs = 20;

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The socket's address; false when the path does not fit into one.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (native.size() >= int(sizeof(address->sun_path)))
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// One later copy's connection to the first: reads its line, answers it and closes. It never
// blocks: the socket is non-blocking and read when the notifier says so.
class Connection : public QObject
{
public:
    Connection(int fd, SingleInstance *owner)
        : QObject(owner), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this, owner] { read(owner); });
        QTimer::singleShot(ConnectionIdleMs, this, [this] { finish(); });
    }
    ~Connection() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

private:
    void read(SingleInstance *owner)
    {
        char buffer[MaxLine];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            finish();
            return;
        }
        m_line.append(buffer, n);
        if (!m_line.contains('\n')) {
            if (m_line.size() >= MaxLine)
                finish();
            return;
        }
        if (m_line == Running) {
            // A fresh socket's buffer always takes these few bytes.
            (void)!::send(m_fd, Ack, sizeof Ack - 1, MSG_NOSIGNAL);
            emit owner->anotherCopyStarted();
        }
        finish();
    }
    void finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_line;
};

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder))
{
    if (m_folder.isEmpty()) {
        const std::optional<QString> found =
            privateRuntimeFolder(QProcessEnvironment::systemEnvironment(), &m_error);
        m_folder = found.value_or(QString());
    }
}

SingleInstance::~SingleInstance()
{
    if (m_serverFd >= 0) {
        delete m_serverNotifier;
        ::close(m_serverFd);
        // Only the holder of the lock ever binds the socket: the path is ours to remove.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/lock");
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/socket");
}

SingleInstance::Status SingleInstance::acquire()
{
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("no private folder for the lock: %1").arg(m_error);
        return Status::Failed;
    }
    // Close-on-exec: a program the reminders start must not inherit the lock and keep it after
    // this copy has ended.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(lockPath(), reason(errno));
        return Status::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Status::AlreadyRunning;
        m_error = QStringLiteral("%1: %2").arg(lockPath(), reason(error));
        return Status::Failed;
    }
    m_lockFd = fd;
    if (!listen()) {
        // Still the only copy; later copies just cannot tell this one that they started.
        qCWarning(lcInstance).noquote() << "cannot listen for later copies:" << m_error;
    }
    return Status::Acquired;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), &address)) {
        m_error = QStringLiteral("%1: the path is too long for a socket").arg(socketPath());
        return false;
    }
    // Whatever is at the path was left by a copy that is gone: the lock is held here.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        m_error = QStringLiteral("%1: %2").arg(socketPath(), reason(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_serverFd = fd;
    m_serverNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this,
            &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // EAGAIN: none left (or a connection gone before it was taken)
        new Connection(fd, this);
    }
}

bool SingleInstance::notifyRunningCopy(int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), &address)) {
        m_error = QStringLiteral("%1: the path is too long for a socket").arg(socketPath());
        return false;
    }
    // The first copy takes the lock a moment before its socket listens: connecting is retried
    // until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    QString lastError;
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            m_error = reason(errno);
            return false;
        }
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            lastError = reason(errno);
            ::close(fd);
            ::poll(nullptr, 0, int(qMin<qint64>(ConnectRetryMs, deadline.remainingTime())));
            continue;
        }
        QByteArray answer;
        if (::send(fd, Running, sizeof Running - 1, MSG_NOSIGNAL) == ssize_t(sizeof Running - 1)) {
            pollfd wait{fd, POLLIN, 0};
            while (!answer.contains('\n') && answer.size() < MaxLine &&
                   ::poll(&wait, 1, int(deadline.remainingTime())) > 0) {
                char buffer[MaxLine];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                answer.append(buffer, n);
            }
        }
        ::close(fd);
        if (answer == Ack)
            return true;
        m_error = answer.isEmpty() ? QStringLiteral("no answer from the running copy")
                                   : QStringLiteral("an unexpected answer from the running copy");
        return false;
    }
    m_error = QStringLiteral("cannot reach the running copy at %1: %2")
                  .arg(socketPath(), lastError.isEmpty() ? QStringLiteral("timed out") : lastError);
    return false;
}

std::optional<int> startAsOnlyCopy(SingleInstance &instance,
                                   const std::function<void(const QString &)> &tellUser,
                                   int timeoutMs)
{
    switch (instance.acquire()) {
    case SingleInstance::Status::Acquired: return std::nullopt;
    case SingleInstance::Status::Failed:
        qCWarning(lcInstance).noquote()
            << "cannot make sure that only one copy runs:" << instance.errorString();
        return std::nullopt;
    case SingleInstance::Status::AlreadyRunning: break;
    }
    if (instance.notifyRunningCopy(timeoutMs))
        return 0;
    qCWarning(lcInstance).noquote() << instance.errorString();
    tellUser(QStringLiteral("Chronelle is already running but does not answer. Close it (or end "
                            "its process) and start Chronelle again."));
    return 1;
}
