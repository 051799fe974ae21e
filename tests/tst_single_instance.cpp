#include "platform/private_folder.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A private folder of the test's own, as privateRuntimeFolder makes it.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
};

// A listening Unix socket at `path` that belongs to nobody's copy of the program.
int listenAt(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The first copy's side: counts the plain starts and keeps the other requests, answering each
// command with a line that names it and refusing a reminder.
struct FirstCopyAnswers {
    int started = 0;
    QList<Request> requests;
    void attachTo(SingleInstance &first)
    {
        first.setRequestHandler([this](const Request &request) {
            if (request.kind == Request::Kind::Started) {
                ++started;
                return Answer::success();
            }
            requests << request;
            if (request.kind == Request::Kind::Remind)
                return Answer::failure(QStringLiteral("not available"));
            return Answer::success(
                {QStringLiteral("done %1").arg(int(request.kind)), QStringLiteral("second\tline")});
        });
    }
};

// One frame sent on a socket of its own, as a foreign program could; what comes back, up to the
// first 64 KiB.
QByteArray exchangeRaw(const QString &socketPath, const QByteArray &bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size()) {
        char buffer[4096];
        pollfd wait{fd, POLLIN, 0};
        while (answer.size() < 65536 && ::poll(&wait, 1, 5000) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, n);
        }
    }
    ::close(fd);
    return answer;
}

// A later copy started beside the test's first copy. It blocks while it waits for the answer,
// as a separate process would, so it runs on a thread of its own; the first copy answers from the
// test's event loop.
class LaterCopy
{
public:
    explicit LaterCopy(const QString &folder)
        : m_thread([this, folder] {
              SingleInstance second(folder);
              const bool refused = second.acquire() == SingleInstance::Status::AlreadyRunning;
              const std::optional<Answer> answer =
                  refused ? second.sendRequest(Request::of(Request::Kind::Started)) : std::nullopt;
              m_result = answer && answer->ok ? 1 : 0;
          })
    {
    }
    ~LaterCopy() { m_thread.join(); }
    bool finished() const { return m_result >= 0; }
    bool acknowledged() const { return m_result == 1; }

private:
    std::atomic<int> m_result{-1};
    std::thread m_thread;
};

// A non-blocking connection to the socket at `path`; -1 when none can be had now (the queue is
// full, or no descriptor is left).
int connectTo(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what has arrived on `fd` into `received`; true once it holds a whole frame.
bool frameArrived(int fd, QByteArray &received)
{
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        received.append(buffer, n);
    return readFrame(received).status == FrameRead::Status::Complete;
}

// The socket notifier through which `instance` learns of a connection waiting to be taken, with
// the number of times it has woken the program.
struct ListeningWakeUps {
    QSocketNotifier *notifier = nullptr;
    int count = 0;
    explicit ListeningWakeUps(SingleInstance &instance)
        : notifier(instance.findChild<QSocketNotifier *>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (notifier)
            QObject::connect(notifier, &QSocketNotifier::activated, [this] { ++count; });
    }
};

// Turns the event loop as often as a program that is woken again and again would be woken in
// that time, without waiting for anything.
void turnEventLoop()
{
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
}

// While it lives this process has a single file descriptor free, as a program flooded with
// connections has none: its limit is lowered just above the descriptors it holds, and the rest
// up to the limit are taken.
class DescriptorsUsedUp
{
public:
    DescriptorsUsedUp()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        int highest = 0;
        const QStringList open =
            QDir(QStringLiteral("/proc/self/fd"))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : open)
            highest = qMax(highest, name.toInt());
        rlimit low = m_old;
        low.rlim_cur = rlim_t(highest) + 16;
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_held.push_back(fd);
        ::close(m_held.back());
        m_held.pop_back();
    }
    ~DescriptorsUsedUp()
    {
        for (const int fd : m_held)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_old);
    }

private:
    rlimit m_old{};
    std::vector<int> m_held;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyIsRefusedAndAnnounced();
    void commandsAreAnswered_data();
    void commandsAreAnswered();
    void badRequestsAreAnsweredWithErrors_data();
    void badRequestsAreAnsweredWithErrors();
    void stalledCopyBlocksNoOther();
    void noDescriptorLeftWakesOnce();
    void floodIsServedInTurn();
    void leftoversDoNotBlock_data();
    void leftoversDoNotBlock();
    void killedHolderDoesNotBlock();
    void unansweredSecondCopyIsReported_data();
    void unansweredSecondCopyIsReported();
    void lockIsNotInheritedByStartedPrograms();
    void noLockStillStarts();
    void privateFolder_data();
    void privateFolder();
    void folderNotPrivateIsRefused_data();
    void folderNotPrivateIsRefused();
    void runtimeFolderOpenToOthers_data();
    void runtimeFolderOpenToOthers();
};

void TestSingleInstance::secondCopyIsRefusedAndAnnounced()
{
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);

    {
        LaterCopy later(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
        QVERIFY(later.acknowledged());
    }
    QCOMPARE(answers.started, 1);

    // The later copy goes with a status of 0 and a word to nobody.
    std::atomic<bool> told = false;
    std::optional<int> exitCode;
    const auto tell = [&](const QString &) { told = true; };
    std::thread later([&] {
        SingleInstance second(folder.path());
        exitCode = startAsOnlyCopy(second, std::nullopt, {tell, tell, tell});
    });
    QTRY_COMPARE_WITH_TIMEOUT(answers.started, 2, 10000);
    later.join();
    QCOMPARE(exitCode, std::optional<int>(0));
    QVERIFY(!told);
    QVERIFY(answers.requests.isEmpty());
}

void TestSingleInstance::commandsAreAnswered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    Request remind = Request::of(Request::Kind::Remind);
    remind.title = QStringLiteral("Tea\\n=ready");
    remind.text = QStringLiteral("two\nlines");
    remind.due = QDateTime(QDate(2026, 12, 16), QTime(16, 30));
    remind.sound = ReminderSound::Off;
    QTest::newRow("countdown") << Request::countdownOf(600) << 0 << "done 1\nsecond\tline"
                               << "";
    QTest::newRow("list") << Request::of(Request::Kind::List) << 0 << "done 4\nsecond\tline"
                          << "";
    QTest::newRow("refused reminder") << remind << 1 << ""
                                      << "not available";
}

void TestSingleInstance::commandsAreAnswered()
{
    QFETCH(Request, request);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);

    QString printed;
    QString failed;
    std::atomic<bool> done = false;
    std::optional<int> status;
    std::thread later([&] {
        SingleInstance second(folder.path());
        status = startAsOnlyCopy(
            second, request,
            {[&](const QString &t) { printed += t; }, [&](const QString &t) { failed += t; },
             [&](const QString &t) { failed += QStringLiteral("told ") + t; }});
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    later.join();
    QCOMPARE(status, std::optional<int>(exitCode));
    QCOMPARE(printed, out);
    QCOMPARE(failed, err);
    // The request arrived as it was sent, and it is no plain start.
    QCOMPARE(answers.requests.size(), 1);
    QVERIFY(answers.requests.first() == request);
    QCOMPARE(answers.started, 0);
}

void TestSingleInstance::badRequestsAreAnsweredWithErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QByteArray huge("CHR\x01\xff\xff\xff\xff", 8);
    QTest::newRow("the old plain line") << QByteArray("running\n") << "not a Chronelle command";
    QTest::newRow("length of 4 GiB") << huge << "too long";
    QTest::newRow("version 9") << QByteArray("CHR\x09\0\0\0\0", 8) << "version 9";
    QTest::newRow("unknown request") << frame("request=format-disk\n") << "unknown request";
    QTest::newRow("countdown of 0 s") << frame("request=countdown\nseconds=0\n") << "from 1";
    QTest::newRow("a second frame behind")
        << frame("request=list\n") + frame("request=list\n") << "follow";
}

void TestSingleInstance::badRequestsAreAnsweredWithErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);

    QByteArray received;
    std::atomic<bool> done = false;
    std::thread peer([&] {
        received = exchangeRaw(first.socketPath(), bytes);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    peer.join();
    const FrameRead read = readFrame(received);
    QCOMPARE(read.status, FrameRead::Status::Complete);
    const std::optional<Answer> answer = decodeAnswer(read.payload, nullptr);
    QVERIFY(answer);
    QVERIFY(!answer->ok);
    QVERIFY2(answer->lines.join(' ').contains(error), qPrintable(answer->lines.join(' ')));
    QVERIFY(answers.requests.isEmpty());
    QCOMPARE(answers.started, 0);

    // The running copy goes on answering.
    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
}

void TestSingleInstance::stalledCopyBlocksNoOther()
{
    // A copy that connects and sends half a header, then hangs, holds up nobody: the running copy
    // reads only what is there.
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);
    const int stalled = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(first.socketPath());
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    QCOMPARE(::connect(stalled, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::send(stalled, "CHR", 3, MSG_NOSIGNAL), ssize_t(3));

    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
    QCOMPARE(answers.started, 1);
    ::close(stalled);
}

void TestSingleInstance::noDescriptorLeftWakesOnce()
{
    // With no descriptor for a waiting connection, the running copy cannot take it: it stops
    // listening for a moment instead of being woken for it in a loop, and takes it once
    // descriptors are free again.
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);
    ListeningWakeUps wakeUps(first);
    QVERIFY(wakeUps.notifier);

    int waiting = -1;
    {
        const DescriptorsUsedUp full;
        waiting = connectTo(first.socketPath()); // the last descriptor
        QVERIFY(waiting >= 0);
        const QByteArray request = frame(encodeRequest(Request::of(Request::Kind::Started)));
        QCOMPARE(::send(waiting, request.constData(), size_t(request.size()), MSG_NOSIGNAL),
                 ssize_t(request.size()));
        QTRY_VERIFY(wakeUps.count > 0);
        turnEventLoop();
        QVERIFY2(wakeUps.count <= 3, qPrintable(QString::number(wakeUps.count)));
        QCOMPARE(answers.started, 0);
    }
    QByteArray received;
    QTRY_VERIFY(frameArrived(waiting, received));
    const std::optional<Answer> answer = decodeAnswer(readFrame(received).payload, nullptr);
    QVERIFY(answer && answer->ok);
    QCOMPARE(answers.started, 1);
    ::close(waiting);
}

void TestSingleInstance::floodIsServedInTurn()
{
    // Connections that say nothing take no more than their share of descriptors: the copy after
    // them waits in the queue until one of them goes, and is then answered.
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);
    std::vector<int> silent;
    // The socket's queue is short: connections are made as the copy takes them.
    for (int tries = 0; silent.size() < size_t(SingleInstance::MaxConnections) && tries < 100000;
         ++tries) {
        const int fd = connectTo(first.socketPath());
        if (fd >= 0)
            silent.push_back(fd);
        else
            QCoreApplication::processEvents();
    }
    QCOMPARE(silent.size(), size_t(SingleInstance::MaxConnections));
    const int asking = connectTo(first.socketPath());
    QVERIFY(asking >= 0);
    const QByteArray request = frame(encodeRequest(Request::of(Request::Kind::Started)));
    QCOMPARE(::send(asking, request.constData(), size_t(request.size()), MSG_NOSIGNAL),
             ssize_t(request.size()));
    turnEventLoop();
    QByteArray received;
    QVERIFY(!frameArrived(asking, received));
    QCOMPARE(answers.started, 0);

    ::close(silent.back());
    silent.pop_back();
    QTRY_VERIFY(frameArrived(asking, received));
    QCOMPARE(answers.started, 1);
    ::close(asking);
    for (const int fd : silent)
        ::close(fd);
}

void TestSingleInstance::leftoversDoNotBlock_data()
{
    QTest::addColumn<QByteArray>("lockContent");
    QTest::addColumn<QString>("atSocket"); // "", "file", "socket" (bound, owner gone), "listener"

    QTest::newRow("empty lock file") << QByteArray("") << QString();
    QTest::newRow("lock file naming a dead process") << QByteArray("999999\n") << QString();
    QTest::newRow("socket of a copy that is gone") << QByteArray() << QStringLiteral("socket");
    QTest::newRow("plain file at the socket path") << QByteArray() << QStringLiteral("file");
    QTest::newRow("someone else listening at the socket path")
        << QByteArray("1\n") << QStringLiteral("listener");
}

void TestSingleInstance::leftoversDoNotBlock()
{
    QFETCH(QByteArray, lockContent);
    QFETCH(QString, atSocket);
    Folder folder;
    SingleInstance probe(folder.path());
    if (!lockContent.isNull()) {
        QFile lock(probe.lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lockContent);
    }
    int foreign = -1;
    if (atSocket == "file") {
        QFile file(probe.socketPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (atSocket == "socket") {
        QVERIFY(::close(listenAt(probe.socketPath())) == 0);
    } else if (atSocket == "listener") {
        foreign = listenAt(probe.socketPath());
        QVERIFY(foreign >= 0);
    }

    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);
    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
    QCOMPARE(answers.started, 1);
    if (foreign >= 0)
        ::close(foreign);
}

void TestSingleInstance::killedHolderDoesNotBlock()
{
    Folder folder;
    // A copy killed with -9 while it holds the lock and listens leaves both files behind.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        SingleInstance held(folder.path());
        const char status = held.acquire() == SingleInstance::Status::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &status, 1);
        for (;;)
            ::pause();
    }
    char status = 0;
    QCOMPARE(::read(ready[0], &status, 1), ssize_t(1));
    ::close(ready[0]);
    ::close(ready[1]);
    QCOMPARE(status, 'y');
    {
        SingleInstance blocked(folder.path());
        QCOMPARE(blocked.acquire(), SingleInstance::Status::AlreadyRunning);
    }
    QCOMPARE(::kill(child, SIGKILL), 0);
    int wstatus = 0;
    QCOMPARE(::waitpid(child, &wstatus, 0), child);
    QVERIFY(QFile::exists(folder.path() + "/lock"));
    QVERIFY(QFile::exists(folder.path() + "/socket"));

    SingleInstance next(folder.path());
    QCOMPARE(next.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(next);
    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
    QCOMPARE(answers.started, 1);
}

void TestSingleInstance::unansweredSecondCopyIsReported_data()
{
    QTest::addColumn<QString>("atSocket"); // what stands where the first copy should listen
    QTest::addColumn<bool>("command");     // a command, else a plain start
    for (const bool command : {false, true}) {
        const char *what = command ? "command" : "plain start";
        QTest::addRow("%s: nothing", what) << QString() << command;
        QTest::addRow("%s: plain file", what) << QStringLiteral("file") << command;
        QTest::addRow("%s: listener that never answers", what)
            << QStringLiteral("silent") << command;
        QTest::addRow("%s: listener that answers something else", what)
            << QStringLiteral("wrong") << command;
        QTest::addRow("%s: listener that announces 4 GiB", what)
            << QStringLiteral("huge") << command;
    }
}

void TestSingleInstance::unansweredSecondCopyIsReported()
{
    // The lock is held by a copy that does not answer: hung, or not this program at all.
    QFETCH(QString, atSocket);
    QFETCH(bool, command);
    Folder folder;
    SingleInstance probe(folder.path());
    const int lock =
        ::open(QFile::encodeName(probe.lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(lock >= 0);
    QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
    int listener = -1;
    std::thread answering;
    if (atSocket == "file") {
        QFile file(probe.socketPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!atSocket.isEmpty()) {
        listener = listenAt(probe.socketPath());
        QVERIFY(listener >= 0);
        if (atSocket == "wrong" || atSocket == "huge") {
            const QByteArray reply =
                atSocket == "wrong" ? QByteArray("ok\n") : QByteArray("CHR\x01\xff\xff\xff\xff", 8);
            answering = std::thread([listener, reply] {
                const int peer = ::accept(listener, nullptr, nullptr);
                char buffer[16];
                (void)!::read(peer, buffer, sizeof buffer);
                (void)!::write(peer, reply.constData(), size_t(reply.size()));
                ::close(peer);
            });
        }
    }

    SingleInstance second(folder.path());
    QString told;
    QString printed;
    QString failed;
    const std::optional<int> exitCode = startAsOnlyCopy(
        second, command ? std::optional<Request>(Request::of(Request::Kind::List)) : std::nullopt,
        {[&](const QString &text) { printed = text; }, [&](const QString &text) { failed = text; },
         [&](const QString &text) { told = text; }},
        300);
    if (answering.joinable())
        answering.join();
    QCOMPARE(exitCode, std::optional<int>(1));
    QVERIFY(printed.isEmpty());
    if (command) {
        QVERIFY(told.isEmpty());
        QVERIFY2(failed.contains("did not answer"), qPrintable(failed));
    } else {
        QVERIFY(failed.isEmpty());
        QVERIFY2(told.contains("already running but does not answer"), qPrintable(told));
    }
    QVERIFY(!second.errorString().isEmpty());
    // Touched no file: the socket path holds what it held.
    QCOMPARE(QFile::exists(probe.socketPath()), !atSocket.isEmpty());
    if (listener >= 0)
        ::close(listener);
    ::close(lock);
}

void TestSingleInstance::lockIsNotInheritedByStartedPrograms()
{
    // A program the first copy starts (a reminder's program) runs on after the copy has ended:
    // it must not keep the lock.
    Folder folder;
    auto first = std::make_unique<SingleInstance>(folder.path());
    QCOMPARE(first->acquire(), SingleInstance::Status::Acquired);
    // The pipe closes in the child when its exec has happened (close-on-exec).
    int execed[2];
    QCOMPARE(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    QVERIFY(child > 0);
    ::close(execed[1]);
    char byte;
    QCOMPARE(::read(execed[0], &byte, 1), ssize_t(0));
    ::close(execed[0]);
    first.reset();
    SingleInstance next(folder.path());
    const SingleInstance::Status status = next.acquire();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    QCOMPARE(status, SingleInstance::Status::Acquired);
}

void TestSingleInstance::noLockStillStarts()
{
    // Without a usable folder the program runs unguarded rather than never starting.
    QTemporaryDir base;
    SingleInstance instance(base.path() + "/missing");
    bool told = false;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot make sure that only one copy"));
    const auto tell = [&](const QString &) { told = true; };
    QCOMPARE(startAsOnlyCopy(instance, Request::of(Request::Kind::List), {tell, tell, tell}),
             std::nullopt);
    QVERIFY(!told);
}

void TestSingleInstance::privateFolder_data()
{
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("expected"); // below the test's temporary folder

    QTest::newRow("runtime folder") << true << true << QStringLiteral("run/chronelle");
    QTest::newRow("no runtime folder: cache folder")
        << false << true << QStringLiteral("cache/chronelle");
    QTest::newRow("neither: ~/.cache") << false << false << QStringLiteral("home/.cache/chronelle");
}

void TestSingleInstance::privateFolder()
{
    QFETCH(bool, runtime);
    QFETCH(bool, cache);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkpath("run") && QDir(base.path()).mkpath("home"));
    QProcessEnvironment env;
    env.insert("HOME", base.path() + "/home");
    if (runtime)
        env.insert("XDG_RUNTIME_DIR", base.path() + "/run");
    if (cache)
        env.insert("XDG_CACHE_HOME", base.path() + "/cache");

    const mode_t oldMask = ::umask(0);
    QString error;
    const std::optional<QString> folder = privateRuntimeFolder(env, &error);
    ::umask(oldMask);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(*folder, base.path() + '/' + expected);
    struct stat info {
    };
    QCOMPARE(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0700));

    // The folder holds a working lock and socket.
    SingleInstance first(*folder);
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    FirstCopyAnswers answers;
    answers.attachTo(first);
    LaterCopy later(*folder);
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
}

void TestSingleInstance::folderNotPrivateIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to others") << QStringLiteral("mode 0777");
    QTest::newRow("open to the group") << QStringLiteral("mode 0770");
    QTest::newRow("a link to a private folder") << QStringLiteral("link");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("another user's") << QStringLiteral("foreign");
}

void TestSingleInstance::folderNotPrivateIsRefused()
{
    // In a shared runtime folder, another user may have made "chronelle" first: it is not used,
    // and the cache folder is.
    QFETCH(QString, kind);
    QTemporaryDir base;
    QDir(base.path()).mkpath("run");
    const QString planted = base.path() + "/run/chronelle";
    const QByteArray native = QFile::encodeName(planted);
    if (kind.startsWith("mode")) {
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chmod(native.constData(), kind.mid(5).toUInt(nullptr, 8)), 0);
    } else if (kind == "link") {
        QVERIFY(QDir().mkdir(base.path() + "/elsewhere"));
        QCOMPARE(::chmod(QFile::encodeName(base.path() + "/elsewhere").constData(), 0700), 0);
        QVERIFY(QFile::link(base.path() + "/elsewhere", planted));
    } else if (kind == "file") {
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkdir(planted));
        QCOMPARE(::chmod(native.constData(), 0700), 0);
        if (::chown(native.constData(), 65534, 65534) != 0)
            QSKIP("making another user's folder needs root");
    }
    QString error;
    QVERIFY(!isUserOnlyFolder(planted, &error));
    QVERIFY(!error.isEmpty());

    QProcessEnvironment env;
    env.insert("XDG_RUNTIME_DIR", base.path() + "/run");
    env.insert("XDG_CACHE_HOME", base.path() + "/cache");
    const std::optional<QString> folder = privateRuntimeFolder(env, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(*folder, base.path() + "/cache/chronelle");

    // With no other place, no folder at all (runtimeFolderOpenToOthers shows what the start does
    // then).
    env.remove("XDG_CACHE_HOME");
    QVERIFY(!privateRuntimeFolder(env, &error));
    QVERIFY(error.contains(planted));
}

void TestSingleInstance::runtimeFolderOpenToOthers_data()
{
    // What $XDG_RUNTIME_DIR is made of below the test's folder: "<path> <mode>" per folder from
    // the top, "<path> -> <target>" for a link, "<path> file", and "chown <path>" to give a
    // folder or link to another user.
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("runtime"); // $XDG_RUNTIME_DIR, below the test's folder
    QTest::addColumn<bool>("used");       // its "chronelle" is used; otherwise the cache folder
    QTest::addColumn<bool>("unsafe");     // refused because other users could change it

    QTest::newRow("the user's alone") << QStringList{"run 0700"} << "run" << true << false;
    QTest::newRow("writable by all") << QStringList{"run 0777"} << "run" << false << true;
    QTest::newRow("writable by the group") << QStringList{"run 0770"} << "run" << false << true;
    // Another user could make "chronelle" there before this copy, and remove it later.
    QTest::newRow("sticky, writable by all") << QStringList{"run 1777"} << "run" << false << true;
    QTest::newRow("in a folder writable by all")
        << QStringList{"open 0777", "open/run 0700"} << "open/run" << false << true;
    // Only an entry's owner may rename or remove it in a sticky folder.
    QTest::newRow("in a sticky folder")
        << QStringList{"shared 1777", "shared/run 0700"} << "shared/run" << true << false;
    QTest::newRow("through a link of the user's")
        << QStringList{"real 0755", "real/run 0700", "link -> real"} << "link/run" << true << false;
    QTest::newRow("through a link into a folder writable by all")
        << QStringList{"open 0777", "open/run 0700", "link -> open/run"} << "link" << false << true;
    QTest::newRow("a relative link into a folder writable by all")
        << QStringList{"open 0777", "open/run 0700", "real 0755", "real/link -> ../open/run"}
        << "real/link" << false << true;
    // The session makes the runtime folder: one that is missing is not made, whoever could.
    QTest::newRow("missing") << QStringList{} << "run" << false << false;
    QTest::newRow("a file") << QStringList{"run file"} << "run" << false << false;
    QTest::newRow("another user's")
        << QStringList{"run 0700", "chown run"} << "run" << false << true;
    QTest::newRow("through another user's link")
        << QStringList{"real 0755", "real/run 0700", "link -> real", "chown link"} << "link/run"
        << false << true;
}

void TestSingleInstance::runtimeFolderOpenToOthers()
{
    // Another user who can rename or remove the folder that holds the lock (or one on the way to
    // it) would let a second copy start beside the first: such a runtime folder is not used.
    QFETCH(QStringList, layout);
    QFETCH(QString, runtime);
    QFETCH(bool, used);
    QFETCH(bool, unsafe);
    QTemporaryDir base;
    for (const QString &step : layout) {
        const QStringList words = step.split(' ');
        const QByteArray path = QFile::encodeName(base.path() + '/' + words.last());
        if (words.first() == "chown") {
            if (::geteuid() == 65534 || ::lchown(path.constData(), 65534, 65534) != 0)
                QSKIP("giving a folder to another user needs root");
        } else if (words.at(1) == "->") {
            QVERIFY(::symlink(QFile::encodeName(words.at(2)).constData(),
                              QFile::encodeName(base.path() + '/' + words.first()).constData()) ==
                    0);
        } else if (words.at(1) == "file") {
            QVERIFY(QFile(base.path() + '/' + words.first()).open(QIODevice::WriteOnly));
        } else {
            const QByteArray folder = QFile::encodeName(base.path() + '/' + words.first());
            QCOMPARE(::mkdir(folder.constData(), 0700), 0);
            QCOMPARE(::chmod(folder.constData(), words.at(1).toUInt(nullptr, 8)), 0);
        }
    }
    const QString runtimeFolder = base.path() + '/' + runtime;
    QProcessEnvironment env;
    env.insert("XDG_RUNTIME_DIR", runtimeFolder);
    env.insert("XDG_CACHE_HOME", base.path() + "/cache");
    QString error;
    const std::optional<QString> folder = privateRuntimeFolder(env, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(*folder, used ? runtimeFolder + "/chronelle" : base.path() + "/cache/chronelle");
    QCOMPARE(QFileInfo::exists(runtimeFolder + "/chronelle"), used);
    QCOMPARE(QFileInfo::exists(runtimeFolder), !layout.isEmpty());

    // With no other place, a refusal for other users' sake stops the start, saying why; a folder
    // that is merely missing lets the program run without the lock, as before.
    env.remove("XDG_CACHE_HOME");
    bool othersCould = false;
    const std::optional<QString> only = privateRuntimeFolder(env, &error, &othersCould);
    QCOMPARE(only.has_value(), used);
    if (!used) {
        QCOMPARE(othersCould, unsafe);
        QVERIFY2(error.contains(base.path()), qPrintable(error));
    }
    for (const bool command : {false, true}) {
        SingleInstance instance(env);
        QString told;
        QString printed;
        QString failed;
        if (!used && !unsafe)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("cannot make sure that only one copy"));
        const std::optional<int> status = startAsOnlyCopy(
            instance,
            command ? std::optional<Request>(Request::of(Request::Kind::List)) : std::nullopt,
            {[&](const QString &text) { printed = text; },
             [&](const QString &text) { failed = text; },
             [&](const QString &text) { told = text; }});
        QCOMPARE(instance.isFolderUnsafe(), unsafe);
        QVERIFY(printed.isEmpty());
        if (!unsafe) {
            QCOMPARE(status, std::nullopt);
            QVERIFY(told.isEmpty() && failed.isEmpty());
            continue;
        }
        QCOMPARE(status, std::optional<int>(1));
        const QString &said = command ? failed : told;
        QVERIFY((command ? told : failed).isEmpty());
        QVERIFY2(said.contains("other users could change") && said.contains(base.path()),
                 qPrintable(said));
        QVERIFY2(instance.errorString().contains(base.path()), qPrintable(instance.errorString()));
    }
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
