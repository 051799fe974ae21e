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

constexpr int ConnectionIdleMs = 2000; // a copy that connects and does not finish is let go
// With no descriptor for a connection, accepting is tried again after this long at most.
constexpr int AcceptRetryMs = 250;
constexpr int ConnectRetryMs = 20;
constexpr qsizetype MaxFrame = CommandFrame::HeaderSize + CommandFrame::MaxPayload;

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

// Receives into `into` what fits up to one whole frame; the count, 0 at the end, -1 on an error
// (errno says which).
ssize_t receiveSome(int fd, QByteArray *into)
{
    char buffer[4096];
    const qsizetype room = qMin<qsizetype>(sizeof buffer, MaxFrame + 1 - into->size());
    const ssize_t n = ::recv(fd, buffer, size_t(room), MSG_DONTWAIT);
    if (n > 0)
        into->append(buffer, n);
    return n;
}

// One later copy's connection to the first: reads its request, answers it and closes. It never
// blocks: the socket is non-blocking, read and written when its notifiers say so.
class Connection : public QObject
{
public:
    Connection(int fd, SingleInstance *owner)
        : QObject(owner), m_fd(fd), m_owner(owner), m_reader(fd, QSocketNotifier::Read, this),
          m_writer(fd, QSocketNotifier::Write, this)
    {
        m_writer.setEnabled(false);
        connect(&m_reader, &QSocketNotifier::activated, this, [this] { read(); });
        connect(&m_writer, &QSocketNotifier::activated, this, [this] { write(); });
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] { finish(); });
        m_idle.start(ConnectionIdleMs);
    }
    ~Connection() override
    {
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
        ::close(m_fd);
    }

private:
    void read()
    {
        const ssize_t n = receiveSome(m_fd, &m_in);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        const FrameRead frame = readFrame(m_in);
        switch (frame.status) {
        case FrameRead::Status::Incomplete:
            if (n <= 0)
                finish(); // gone before its request was whole
            return;
        case FrameRead::Status::Invalid:
            qCInfo(lcInstance).noquote() << "a request refused:" << frame.error;
            reply(Answer::failure(frame.error));
            return;
        case FrameRead::Status::Complete: break;
        }
        QString error;
        const std::optional<Request> request = decodeRequest(frame.payload, &error);
        if (!request) {
            qCInfo(lcInstance).noquote() << "a request refused:" << error;
            reply(Answer::failure(error));
            return;
        }
        reply(m_owner->answer(*request));
    }
    void reply(const Answer &answer)
    {
        m_reader.setEnabled(false);
        m_out = answerFrame(answer);
        m_idle.start(ConnectionIdleMs);
        m_writer.setEnabled(true);
        write();
    }
    void write()
    {
        while (m_sent < m_out.size()) {
            const ssize_t n = ::send(m_fd, m_out.constData() + m_sent,
                                     size_t(m_out.size() - m_sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return; // the notifier says when there is room
            if (n <= 0)
                break; // the later copy has gone
            m_sent += n;
        }
        finish();
    }
    void finish()
    {
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
        m_idle.stop();
        deleteLater();
    }

    int m_fd;
    SingleInstance *m_owner;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    QTimer m_idle;
    QByteArray m_in;
    QByteArray m_out;
    qsizetype m_sent = 0;
};

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder))
{
    if (m_folder.isEmpty()) {
        const std::optional<QString> found = privateRuntimeFolder(
            QProcessEnvironment::systemEnvironment(), &m_folderError, &m_folderUnsafe);
        m_folder = found.value_or(QString());
    }
}

SingleInstance::SingleInstance(const QProcessEnvironment &env, QObject *parent) : QObject(parent)
{
    m_folder = privateRuntimeFolder(env, &m_folderError, &m_folderUnsafe).value_or(QString());
}

SingleInstance::~SingleInstance()
{
    if (m_serverFd >= 0) {
        delete m_serverNotifier;
        m_serverNotifier = nullptr;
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
    const Status status = lock();
    if (status == Status::Acquired)
        listen();
    return status;
}

SingleInstance::Status SingleInstance::lock()
{
    if (m_folder.isEmpty()) {
        // Which folder other users could change says it all; otherwise what kept one from being
        // made.
        m_error = m_folderUnsafe
                      ? m_folderError
                      : QStringLiteral("no private folder for the lock: %1").arg(m_folderError);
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
    return Status::Acquired;
}

bool SingleInstance::listen()
{
    if (m_lockFd < 0 || m_serverFd >= 0)
        return m_serverFd >= 0; // only the holder of the lock listens, and only once
    sockaddr_un address;
    if (!socketAddress(socketPath(), &address)) {
        m_error = QStringLiteral("%1: the path is too long for a socket").arg(socketPath());
        qCWarning(lcInstance).noquote() << "cannot listen for later copies:" << m_error;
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
        // Still the only copy; later copies just cannot reach this one.
        qCWarning(lcInstance).noquote() << "cannot listen for later copies:" << m_error;
        return false;
    }
    m_serverFd = fd;
    m_serverNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this,
            &SingleInstance::acceptConnections);
    m_acceptRetry = new QTimer(this);
    m_acceptRetry->setSingleShot(true);
    connect(m_acceptRetry, &QTimer::timeout, this, &SingleInstance::resumeAccepting);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (m_connections < MaxConnections) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue; // that one has gone; the next may be there
            if (error != EAGAIN && error != EWOULDBLOCK)
                pauseAccepting(error); // EMFILE, ENFILE, ENOBUFS, ENOMEM
            return;
        }
        if (m_acceptFailing) {
            m_acceptFailing = false;
            qCInfo(lcInstance) << "later copies are taken again";
        }
        ++m_connections;
        auto *connection = new Connection(fd, this);
        connect(connection, &QObject::destroyed, this, &SingleInstance::connectionClosed);
    }
    // As many as are served at once: the rest wait in the queue until one of these closes (the
    // notifier would otherwise wake this copy for them again and again).
    m_serverNotifier->setEnabled(false);
}

void SingleInstance::pauseAccepting(int error)
{
    // The waiting connection stays in the queue, so the notifier would wake this copy for it at
    // once and forever: it sleeps until a descriptor may be free again.
    m_serverNotifier->setEnabled(false);
    m_acceptRetry->start(AcceptRetryMs);
    if (!m_acceptFailing) {
        m_acceptFailing = true;
        // Formatted without a stream object: nothing here may need a descriptor of its own.
        qCWarning(lcInstance, "cannot take a later copy's connection now: %s",
                  std::strerror(error));
    }
}

void SingleInstance::resumeAccepting()
{
    if (!m_serverNotifier || m_serverNotifier->isEnabled())
        return;
    m_acceptRetry->stop();
    m_serverNotifier->setEnabled(true);
}

void SingleInstance::connectionClosed()
{
    --m_connections;
    // Its descriptor is free, and there is room for another connection.
    resumeAccepting();
}

void SingleInstance::setRequestHandler(std::function<Answer(const Request &)> handler)
{
    m_handler = std::move(handler);
}

Answer SingleInstance::answer(const Request &request)
{
    if (!m_handler)
        return Answer::failure(QStringLiteral("the running copy takes no requests yet"));
    return m_handler(request);
}

std::optional<Answer> SingleInstance::sendRequest(const Request &request, int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(socketPath(), &address)) {
        m_error = QStringLiteral("%1: the path is too long for a socket").arg(socketPath());
        return std::nullopt;
    }
    const QByteArray out = frame(encodeRequest(request));
    // The first copy takes the lock a moment before its socket listens: connecting is retried
    // until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    const auto waitFor = [&deadline](int fd, short events) {
        pollfd wait{fd, events, 0};
        return ::poll(&wait, 1, int(deadline.remainingTime())) > 0;
    };
    QString lastError;
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            m_error = reason(errno);
            return std::nullopt;
        }
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            lastError = reason(errno);
            ::close(fd);
            ::poll(nullptr, 0, int(qMin<qint64>(ConnectRetryMs, deadline.remainingTime())));
            continue;
        }
        qsizetype sent = 0;
        while (sent < out.size()) {
            const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT))
                continue;
            else
                break;
        }
        // The answer, read until it is whole, refused, ended or late.
        QByteArray in;
        FrameRead answer;
        while (sent == out.size() && answer.status == FrameRead::Status::Incomplete &&
               waitFor(fd, POLLIN)) {
            const ssize_t n = receiveSome(fd, &in);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                break;
            answer = readFrame(in);
        }
        ::close(fd);
        if (answer.status == FrameRead::Status::Complete) {
            QString why;
            if (std::optional<Answer> decoded = decodeAnswer(answer.payload, &why))
                return decoded;
            m_error = QStringLiteral("an unexpected answer from the running copy: %1").arg(why);
        } else if (answer.status == FrameRead::Status::Invalid) {
            m_error =
                QStringLiteral("an unexpected answer from the running copy: %1").arg(answer.error);
        } else {
            m_error = QStringLiteral("no answer from the running copy");
        }
        return std::nullopt;
    }
    m_error = QStringLiteral("cannot reach the running copy at %1: %2")
                  .arg(socketPath(), lastError.isEmpty() ? QStringLiteral("timed out") : lastError);
    return std::nullopt;
}

std::optional<int> startAsOnlyCopy(SingleInstance &instance, const std::optional<Request> &command,
                                   const LaterCopyOutput &output, int timeoutMs)
{
    switch (instance.lock()) {
    case SingleInstance::Status::Acquired: return std::nullopt;
    case SingleInstance::Status::Failed:
        if (instance.isFolderUnsafe()) {
            // Another user could move the lock's folder away, and a second copy would start
            // beside this one: told, and not run.
            const QString text =
                SingleInstance::tr("Chronelle does not start: other users could change the "
                                   "folder that makes sure only one copy of it runs.\n%1\n"
                                   "Start Chronelle again once only you can change the folders "
                                   "named here.")
                    .arg(instance.errorString());
            (command ? output.printError : output.tellUser)(text);
            return 1;
        }
        qCWarning(lcInstance).noquote()
            << "cannot make sure that only one copy runs:" << instance.errorString();
        return std::nullopt;
    case SingleInstance::Status::AlreadyRunning: break;
    }
    const std::optional<Answer> answer =
        instance.sendRequest(command.value_or(Request::of(Request::Kind::Started)), timeoutMs);
    if (!command) {
        if (answer && answer->ok)
            return 0;
        qCWarning(lcInstance).noquote()
            << (answer ? answer->lines.join(QLatin1Char(' ')) : instance.errorString());
        output.tellUser(QStringLiteral("Chronelle is already running but does not answer. Close "
                                       "it (or end its process) and start Chronelle again."));
        return 1;
    }
    if (!answer) {
        output.printError(QStringLiteral("Chronelle is running but did not answer (%1).")
                              .arg(instance.errorString()));
        return 1;
    }
    if (!answer->ok) {
        output.printError(answer->lines.join(QLatin1Char('\n')));
        return 1;
    }
    if (!answer->lines.isEmpty())
        output.printOut(answer->lines.join(QLatin1Char('\n')));
    return 0;
}
