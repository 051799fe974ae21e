#pragma once

#include "core/command_protocol.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;
class QTimer;

// One running copy per user. The first copy holds a lock on a file in a private folder of the
// user's (flock: the kernel releases it when the holder dies, however it dies) and listens on a
// Unix socket in the same folder. A later copy fails to take the lock, hands the first copy its
// request through the socket (a plain start, or a command from its command line; the frames of
// core/command_protocol.h), waits a bounded time for the answer and leaves; it touches no file on
// the way. A lock file or a socket left by a copy that was killed never blocks a start: the lock's
// content means nothing, and the socket is replaced by the copy that holds the lock. The first
// copy never blocks on a later one: its side of each connection is read and written as the event
// loop says it can be, and a connection that takes too long is dropped. A flood of connections
// does not use up its file descriptors, which its own files need: it takes at most
// MaxConnections at a time, and stops listening while the system gives it no descriptor for one,
// until one of its connections closes or a moment has passed, rather than being woken for the
// waiting connection again and again.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Acquired,       // this is the only copy; the socket listens
        AlreadyRunning, // another copy holds the lock
        Failed,         // no private folder or no lock: errorString() says why
    };
    // The most connections served at once; later ones wait in the socket's queue.
    static constexpr int MaxConnections = 32;

    // `folder` holds the lock and the socket; empty means the user's private runtime folder
    // (privateRuntimeFolder over this process's environment). Tests pass their own.
    explicit SingleInstance(QString folder = {}, QObject *parent = nullptr);
    // The user's private runtime folder as privateRuntimeFolder finds it in `env`.
    explicit SingleInstance(const QProcessEnvironment &env, QObject *parent = nullptr);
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
    // True when there is no private folder because other users could change the one there would
    // be (or the folders on the way to it): such a lock would not keep a second copy from
    // starting, so this copy must not run unguarded either. errorString() says which and why.
    bool isFolderUnsafe() const { return m_folderUnsafe; }

    QString lockPath() const;
    QString socketPath() const;

    // A connection's request, answered by the handler.
    Answer answer(const Request &request);

private:
    void acceptConnections();
    // Stops taking connections after accept failed with `error` (no descriptor, no memory):
    // until a connection closes, or a moment has passed.
    void pauseAccepting(int error);
    void resumeAccepting();
    void connectionClosed();

    QString m_folder;
    QString m_error;
    QString m_folderError; // why no private folder was found
    bool m_folderUnsafe = false;
    int m_lockFd = -1;
    int m_serverFd = -1;
    QSocketNotifier *m_serverNotifier = nullptr;
    QTimer *m_acceptRetry = nullptr;
    int m_connections = 0;
    bool m_acceptFailing = false; // told once until a connection is taken again
    std::function<Answer(const Request &)> m_handler;
};

// Where a later copy tells what became of its request.
struct LaterCopyOutput {
    std::function<void(const QString &)> printOut;   // a command's answer
    std::function<void(const QString &)> printError; // why a command failed
    std::function<void(const QString &)> tellUser;   // why a plain start failed (a message box)
};

// Start-up's single-instance step; takes the lock only (the caller listens once the application
// object exists). Empty when this copy goes on as the only one (also when no lock can be had
// because the folder is missing or cannot be made or written: that is logged, and the program runs
// rather than never starting); it then carries out `command` itself. When other users could change
// the private folder (isFolderUnsafe) the result is 1, and printError (a command) or tellUser (a
// plain start) says which folder and why: the lock could not keep a second copy from starting.
// Otherwise this is a later copy: it hands the running copy `command` (or says that it was
// started, when there is none), and the result is its exit status: 0 when the running copy
// answered ok (a command's answer goes to printOut), 1 when it answered an error or nothing
// (printError says why for a command, tellUser for a plain start).
std::optional<int> startAsOnlyCopy(SingleInstance &instance, const std::optional<Request> &command,
                                   const LaterCopyOutput &output, int timeoutMs = 5000);
