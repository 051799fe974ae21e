#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

// One running copy per user. The first copy holds a lock on a file in a private folder of the
// user's (flock: the kernel releases it when the holder dies, however it dies) and listens on a
// Unix socket in the same folder. A later copy fails to take the lock, tells the first copy
// through the socket that it was started, waits a bounded time for the acknowledgement and
// leaves; it touches no file on the way. A lock file or a socket left by a copy that was killed
// never blocks a start: the lock's content means nothing, and the socket is replaced by the
// copy that holds the lock.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Acquired,       // this is the only copy; the socket listens
        AlreadyRunning, // another copy holds the lock
        Failed,         // no private folder or no lock: errorString() says why
    };

    // `folder` holds the lock and the socket; empty means the user's private runtime folder
    // (privateRuntimeFolder over this process's environment). Tests pass their own.
    explicit SingleInstance(QString folder = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    Status acquire();
    // For a later copy: tells the running copy; true when it acknowledged within the time.
    [[nodiscard]] bool notifyRunningCopy(int timeoutMs = 5000);
    QString errorString() const { return m_error; }

    QString lockPath() const;
    QString socketPath() const;

signals:
    void anotherCopyStarted();

private:
    [[nodiscard]] bool listen();
    void acceptConnections();

    QString m_folder;
    QString m_error;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier *m_serverNotifier = nullptr;
};

// Start-up's single-instance step. Empty when this copy goes on as the only one (also when no
// lock can be had at all: that is logged, and the program runs rather than never starting).
// Otherwise this is a later copy, and the result is its exit status: 0 when the running copy
// acknowledged, 1 when it did not, after `tellUser` was given a sentence saying so.
std::optional<int> startAsOnlyCopy(SingleInstance &instance,
                                   const std::function<void(const QString &)> &tellUser,
                                   int timeoutMs = 5000);
