#include "platform/private_folder.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
              m_result = refused && second.notifyRunningCopy() ? 1 : 0;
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

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyIsRefusedAndAnnounced();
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
};

void TestSingleInstance::secondCopyIsRefusedAndAnnounced()
{
    Folder folder;
    SingleInstance first(folder.path());
    QCOMPARE(first.acquire(), SingleInstance::Status::Acquired);
    QSignalSpy started(&first, &SingleInstance::anotherCopyStarted);

    {
        LaterCopy later(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
        QVERIFY(later.acknowledged());
    }
    QCOMPARE(started.count(), 1);

    // The later copy goes with a status of 0 and a word to nobody.
    bool told = false;
    std::optional<int> exitCode;
    std::thread later([&] {
        SingleInstance second(folder.path());
        exitCode = startAsOnlyCopy(second, [&](const QString &) { told = true; });
    });
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 10000);
    later.join();
    QCOMPARE(exitCode, std::optional<int>(0));
    QVERIFY(!told);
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
    QSignalSpy started(&first, &SingleInstance::anotherCopyStarted);
    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
    QCOMPARE(started.count(), 1);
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
    QSignalSpy started(&next, &SingleInstance::anotherCopyStarted);
    LaterCopy later(folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(later.finished(), 10000);
    QVERIFY(later.acknowledged());
    QCOMPARE(started.count(), 1);
}

void TestSingleInstance::unansweredSecondCopyIsReported_data()
{
    QTest::addColumn<QString>("atSocket"); // what stands where the first copy should listen
    QTest::newRow("nothing") << QString();
    QTest::newRow("plain file") << QStringLiteral("file");
    QTest::newRow("listener that never answers") << QStringLiteral("silent");
    QTest::newRow("listener that answers something else") << QStringLiteral("wrong");
}

void TestSingleInstance::unansweredSecondCopyIsReported()
{
    // The lock is held by a copy that does not answer: hung, or not this program at all.
    QFETCH(QString, atSocket);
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
        if (atSocket == "wrong") {
            answering = std::thread([listener] {
                const int peer = ::accept(listener, nullptr, nullptr);
                char buffer[16];
                (void)!::read(peer, buffer, sizeof buffer);
                (void)!::write(peer, "no\n", 3);
                ::close(peer);
            });
        }
    }

    SingleInstance second(folder.path());
    QString told;
    const std::optional<int> exitCode = startAsOnlyCopy(
        second, [&](const QString &text) { told = text; }, 300);
    if (answering.joinable())
        answering.join();
    QCOMPARE(exitCode, std::optional<int>(1));
    QVERIFY2(told.contains("already running but does not answer"), qPrintable(told));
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
    QCOMPARE(startAsOnlyCopy(instance, [&](const QString &) { told = true; }), std::nullopt);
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

    // With no other place, no folder at all: the start goes on without the lock.
    env.remove("XDG_CACHE_HOME");
    QVERIFY(!privateRuntimeFolder(env, &error));
    QVERIFY(error.contains(planted));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
