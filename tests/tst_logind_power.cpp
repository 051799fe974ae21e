/*
 * Runs LogindPower against a dbus-daemon that the test starts in a temporary directory, with a
 * fake login1 object connected to it, and checks which PowerOffAbility comes out. main points the
 * system bus at a dead socket path before the application object exists; initTestCase then starts
 * the daemon and connects the fake under the connection name "logind". The ability tests claim or
 * release the login1 service name on that connection, set the fake's answer and give LogindPower a
 * function that opens its bus connection. The fake's call counter runs on from test to test, so it
 * is compared with a value read beforehand.
 */
#include "platform/logind_power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A power-off that cannot be asked for is reported, never lost in silence. The system bus is
// pointed at a socket that does not exist, so the test never reaches the real machine's logind;
// whether a power-off is possible is asked of a stand-in for logind on a bus of the test's own
// (a real logind cannot run here).

namespace {

// Made on first use, which is the check in main, and removed with the program's statics, so the
// socket and bus.conf outlast the tests.
QTemporaryDir &busDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The daemon listens on "bus"; nothing creates "no-bus", so connecting there fails.
QString busAddress(const QString &name)
{
    return QStringLiteral("unix:path=") + busDir().filePath(name);
}

// logind's manager object, answering CanPowerOff as the test says.
class FakeLogind : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false tells QtDBus the message was not handled here, and such a message is not
        // counted.
        if (message.member() != QLatin1String("CanPowerOff"))
            return false;
        ++calls;
        // The variant's type picks the reply: a string list becomes an error reply, anything else
        // is sent as the return value with its own D-Bus type, so QVariant(true) arrives as a
        // boolean.
        if (answer.userType() == QMetaType::QStringList) // an error: its name and text
            connection.send(message.createErrorReply(answer.toStringList().value(0),
                                                     answer.toStringList().value(1)));
        else
            connection.send(message.createReply(answer));
        return true;
    }
    QVariant answer;
    // Never reset; tests compare it with the count they read before asking.
    int calls = 0;
};

} // namespace

// Lets the enum travel through QTest's data table, in addColumn and QFETCH.
Q_DECLARE_METATYPE(PowerOffAbility)

class TestLogindPower : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unreachableBusIsReported();
    void asksWhetherItCanSwitchOff_data();
    void asksWhetherItCanSwitchOff();
    void lateAnswerReachesNobody();

private:
    // Asks once and waits for the answer.
    std::optional<PowerOffAbility> checkOnce(LogindPower &power);

    QProcess m_daemon;
    FakeLogind m_logind;
};

void TestLogindPower::initTestCase()
{
    QFile config(busDir().filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The policy lets any connection own any name; without it the claim on org.freedesktop.login1
    // could be refused.
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>" +
        busAddress(QStringLiteral("bus")).toUtf8() +
        "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
        "<allow receive_sender=\"*\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    // With --nofork the daemon stays the child that cleanupTestCase can kill.
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config.fileName(),
                                                   "--print-address", "--nofork", "--nopidfile"});
    // The printed address is the sign that the daemon is up. No output within 5 seconds, also when
    // the program is missing, skips the whole test.
    if (!m_daemon.waitForReadyRead(5000))
        QSKIP("dbus-daemon cannot be started here");
    // The tests look this connection up again by its name "logind". The service name is claimed
    // later, per test.
    QDBusConnection service =
        QDBusConnection::connectToBus(busAddress(QStringLiteral("bus")), QStringLiteral("logind"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &m_logind));
}

void TestLogindPower::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    m_daemon.kill();
    // Waiting keeps the QProcess from being destroyed while the daemon still runs.
    m_daemon.waitForFinished();
}

void TestLogindPower::unreachableBusIsReported()
{
    QStringList reported;
    LogindPower power([&reported](const QString &error) { reported << error; });
    power.powerOff(QStringLiteral("Night"));
    // The error may arrive through the event loop, so the check is retried while events run.
    QTRY_COMPARE(reported.size(), 1);
    QVERIFY(reported[0].startsWith(QStringLiteral("The computer could not be switched off: ")));
}

// Gives nullopt in three cases: the callback ran inside the call, nothing came within 10 seconds,
// or more than one answer came.
std::optional<PowerOffAbility> TestLogindPower::checkOnce(LogindPower &power)
{
    QObject context;
    std::optional<PowerOffAbility> got;
    int answers = 0;
    power.checkPowerOff(&context, [&](PowerOffAbility ability) {
        got = ability;
        ++answers;
    });
    // The answer comes later, never inside the call.
    if (answers != 0)
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return answers > 0; }, 10000))
        return std::nullopt;
    // One more round of events gives a doubled answer the chance to show itself.
    QCoreApplication::processEvents();
    return answers == 1 ? got : std::nullopt;
}

void TestLogindPower::asksWhetherItCanSwitchOff_data()
{
    QTest::addColumn<QString>("bus");     // "logind", "no logind" or "no bus"
    QTest::addColumn<QVariant>("answer"); // CanPowerOff's; a string list is an error's name, text
    QTest::addColumn<PowerOffAbility>("ability");

    const auto logind = QStringLiteral("logind");
    QTest::newRow("yes") << logind << QVariant("yes") << PowerOffAbility::Possible;
    QTest::newRow("after a password")
        << logind << QVariant("challenge") << PowerOffAbility::Possible;
    QTest::newRow("no") << logind << QVariant("no") << PowerOffAbility::NotAllowed;
    QTest::newRow("not available") << logind << QVariant("na") << PowerOffAbility::NotAvailable;
    QTest::newRow("a word not known") << logind << QVariant("maybe") << PowerOffAbility::Unknown;
    QTest::newRow("an answer of another shape")
        << logind << QVariant(true) << PowerOffAbility::Unknown;
    QTest::newRow("an error") << logind
                              << QVariant(QStringList{"org.freedesktop.DBus.Error.AccessDenied",
                                                      "not you"})
                              << PowerOffAbility::Unknown;
    // This row and the next still give the fake a "yes": a question that wrongly reached it would
    // come out as Possible and fail the row.
    QTest::newRow("logind not running")
        << QStringLiteral("no logind") << QVariant("yes") << PowerOffAbility::NoLogind;
    QTest::newRow("no system bus")
        << QStringLiteral("no bus") << QVariant("yes") << PowerOffAbility::NoBus;
}

void TestLogindPower::asksWhetherItCanSwitchOff()
{
    QFETCH(QString, bus);
    QFETCH(QVariant, answer);
    QFETCH(PowerOffAbility, ability);

    QDBusConnection service = QDBusConnection(QStringLiteral("logind"));
    const auto name = QStringLiteral("org.freedesktop.login1");
    // Earlier rows leave the name claimed or free, so both cases set it outright.
    if (bus == "logind")
        QVERIFY(service.registerService(name));
    else
        service.unregisterService(name);
    m_logind.answer = answer;
    const int callsBefore = m_logind.calls;
    // connectToBus hands back an existing connection when the name is known, so the dead bus needs
    // a name of its own: under "asker" it could get the live one.
    LogindPower power({}, [bus] {
        return QDBusConnection::connectToBus(
            busAddress(bus == "no bus" ? QStringLiteral("no-bus") : QStringLiteral("bus")),
            bus == "no bus" ? QStringLiteral("nobus") : QStringLiteral("asker"));
    });
    QCOMPARE(checkOnce(power), std::optional(ability));
    QCOMPARE(m_logind.calls, callsBefore + (bus == "logind" ? 1 : 0));
}

void TestLogindPower::lateAnswerReachesNobody()
{
    QVERIFY(QDBusConnection(QStringLiteral("logind"))
                .registerService(QStringLiteral("org.freedesktop.login1")));
    m_logind.answer = QStringLiteral("no");
    const int callsBefore = m_logind.calls;
    LogindPower power({}, [] {
        return QDBusConnection::connectToBus(busAddress(QStringLiteral("bus")),
                                             QStringLiteral("asker"));
    });
    int answers = 0;
    auto *context = new QObject;
    power.checkPowerOff(context, [&answers](PowerOffAbility) { ++answers; });
    // Deleted before the event loop runs again, so the answer finds its context gone.
    delete context;
    // The fake must have been asked, or zero answers would prove nothing.
    QTRY_VERIFY(m_logind.calls > callsBefore);
    // Had the first answer been delivered, it would have been by the time a later one is.
    QCOMPARE(checkOnce(power), std::optional(PowerOffAbility::NotAllowed));
    QCOMPARE(answers, 0);
}

int main(int argc, char *argv[])
{
    if (!busDir().isValid())
        return 1;
    // Set before anything connects to the system bus, since the address is read on connecting.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress(QStringLiteral("no-bus")).toUtf8());
    QCoreApplication app(argc, argv);
    TestLogindPower test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logind_power.moc"
