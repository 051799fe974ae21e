#include "platform/single_instance.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyIsRefusedAndAnnounced();
    void crashedCopyDoesNotBlock();

private:
    static QString freshKey() { return "chronelle-test-" + QUuid::createUuid().toString(QUuid::Id128); }
};

void TestSingleInstance::secondCopyIsRefusedAndAnnounced()
{
    const QString key = freshKey();
    SingleInstance first(key);
    QVERIFY(first.acquire());
    QSignalSpy started(&first, &SingleInstance::anotherCopyStarted);

    // The later copy blocks while it waits for the answer, as a separate process would; the
    // first copy answers from its event loop.
    bool acknowledged = false;
    bool refused = false;
    std::thread later([&] {
        SingleInstance second(key);
        refused = !second.acquire();
        acknowledged = second.notifyRunningCopy(5000);
    });
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    later.join();
    QVERIFY(refused);
    QVERIFY(acknowledged);
}

void TestSingleInstance::crashedCopyDoesNotBlock()
{
    const QString key = freshKey();
    // A copy that dies without cleaning up (as under kill -9) leaves its lock and socket behind.
    const pid_t child = ::fork();
    if (child == 0) {
        SingleInstance crashed(key);
        ::_exit(crashed.acquire() ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);

    SingleInstance next(key);
    QVERIFY(next.acquire());
    QSignalSpy started(&next, &SingleInstance::anotherCopyStarted);
    std::thread later([&] { SingleInstance(key).notifyRunningCopy(5000); });
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    later.join();
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
