#pragma once

#include "core/command_protocol.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

// One running copy per user. The first copy holds a lock on a file in a private folder of the
// user's (flock: the kernel releases it when the holder dies, however it dies) and listens on a
// Unix socket in the same folder. A later copy fails to take the lock, hands the first copy its
// request through the socket (a plain start, or a command from its command line; the frames of
// core/command_protocol.h), waits a bounded time for the answer and leaves; it touches no file on
// the way. A lock file or a socket left by a copy that was killed never blocks a start: the lock's
// content means nothing, and the socket is replaced by the copy that holds the lock. The first
// copy never blocks on a later one: its side of each connection is read and written as the event
// loop says it can be, and a connection that takes too long is dropped.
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

    // Takes the lock, then listens (lock() and listen() in one).
    Status acquire();
    // Takes the lock only: possible before the application object exists. The copy that has it
    // calls listen() once the event loop can run.
    Status lock();
    // Listens for later copies; false (logged, and in errorString()) when it cannot: the copy
    // runs on all the same.
    bool listen();
    // The running copy's answer to each request; without one every request is refused.
    void setRequestHandler(std::function<Answer(const Request &)> handler);
    // For a later copy: hands the running copy `request`; its answer, or empty (errorString()
    // says why) when it did not answer within the time or answered something else.
    [[nodiscard]] std::optional<Answer> sendRequest(const Request &request, int timeoutMs = 5000);
    QString errorString() const { return m_error; }

    QString lockPath() const;
    QString socketPath() const;

    // A connection's request, answered by the handler.
    Answer answer(const Request &request);

private:
    void acceptConnections();

    QString m_folder;
    QString m_error;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier *m_serverNotifier = nullptr;
    std::function<Answer(const Request &)> m_handler;
};

// Where a later copy tells what became of its request.
struct LaterCopyOutput {
    std::function<void(const QString &)> printOut;   // a command's answer
    std::function<void(const QString &)> printError; // why a command failed
    std::function<void(const QString &)> tellUser;   // why a plain start failed (a message box)
};

// Start-up's single-instance step; takes the lock only (the caller listens once the application
// object exists). Empty when this copy goes on as the only one (also when no lock can be had at
// all: that is logged, and the program runs rather than never starting); it then carries out
// `command` itself. Otherwise this is a later copy: it hands the running copy `command` (or says
// that it was started, when there is none), and the result is its exit status: 0 when the running
// copy answered ok (a command's answer goes to printOut), 1 when it answered an error or nothing
// (printError says why for a command, tellUser for a plain start).
std::optional<int> startAsOnlyCopy(SingleInstance &instance, const std::optional<Request> &command,
                                   const LaterCopyOutput &output, int timeoutMs = 5000);
