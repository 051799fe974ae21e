/*
 * Starts a private dbus-daemon, registers a fake login1 service on it and checks what
 * LogindInhibitors reports for good, failed and malformed answers. main sets the system bus
 * address first, initTestCase then brings up the daemon and the service, and each test sets the
 * fake's answer before it reads. Requests and replies travel through the daemon and are handled
 * while the event loop runs, so the tests wait for a callback. A failed read must still call back,
 * with an empty list.
 */
#include "platform/logind_inhibitors.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The inhibitor list is read from "the system bus", which here is a bus of the test's own with a
// stand-in for logind on it: the test never asks the machine's logind anything.

namespace {

// Created on first use, in main, and removed at exit, after the test object and its daemon are
// gone.
QTemporaryDir &busDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString busAddress()
{
    return QStringLiteral("unix:path=") + busDir().filePath(QStringLiteral("bus"));
}

// One entry of ListInhibitors' answer, as logind sends it.
struct Entry {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};

// The order of the fields fixes the D-Bus signature, (ssssuu) for one entry, so it must match the
// reading operator below.
QDBusArgument &operator<<(QDBusArgument &out, const Entry &e)
{
    out.beginStructure();
    out << e.what << e.who << e.why << e.mode << e.uid << e.pid;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, Entry &e)
{
    in.beginStructure();
    in >> e.what >> e.who >> e.why >> e.mode >> e.uid >> e.pid;
    in.endStructure();
    return in;
}

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace is closed and
// reopened around it.
Q_DECLARE_METATYPE(Entry)

namespace {

// logind's manager object, answering ListInhibitors as the test says.
class FakeLogind : public QDBusVirtualObject
{
public:
    enum class Answer { List, Error, WrongShape };

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // False tells QtDBus that the message was not handled here.
        if (message.member() != QLatin1String("ListInhibitors"))
            return false;
        ++calls;
        switch (answer) {
        case Answer::List:
            connection.send(message.createReply(QVariant::fromValue(entries)));
            break;
        case Answer::Error:
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("no")));
            break;
        case Answer::WrongShape:
            // A string where the caller expects an array of structures.
            connection.send(message.createReply(QVariant(QStringLiteral("shutdown"))));
            break;
        }
        return true;
    }
    // Read when the request arrives, not when it is sent, so entries and answer must stay
    // unchanged until the reply is in.
    QList<Entry> entries;
    Answer answer = Answer::List;
    int calls = 0;
};

} // namespace

class TestLogindInhibitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reads_data();
    void reads();
    void noBusListsNone();
    void lateAnswerReachesNobody();

private:
    // Reads once and waits for the answer.
    std::optional<QList<Inhibitor>> readOnce(LogindInhibitors &reader);

    QProcess m_daemon;
    FakeLogind m_logind;
};

void TestLogindInhibitors::initTestCase()
{
    // The element type is registered before the list, whose signature is built from it.
    qDBusRegisterMetaType<Entry>();
    qDBusRegisterMetaType<QList<Entry>>();
    QVERIFY(busDir().isValid());
    QFile config(busDir().filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>" +
        busAddress().toUtf8() +
        "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
        "<allow receive_sender=\"*\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    // Flushes the configuration to disk before the daemon reads it.
    config.close();
    // The printed address is the sign that the daemon is listening, and --nofork keeps it the very
    // process that m_daemon later kills.
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config.fileName(),
                                                   "--print-address", "--nofork", "--nopidfile"});
    // Also true when the program is not installed; skipping here skips every test of the class.
    if (!m_daemon.waitForReadyRead(5000))
        QSKIP("dbus-daemon cannot be started here");
    QDBusConnection service = QDBusConnection::connectToBus(busAddress(), QStringLiteral("logind"));
    QVERIFY(service.isConnected());
    // The object goes up before the service name is claimed, so whoever finds the name finds the
    // object too.
    QVERIFY(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &m_logind));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
}

void TestLogindInhibitors::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    m_daemon.kill();
    m_daemon.waitForFinished();
}

// Gives nullopt when the callback runs inside the call, does not come within ten seconds or comes
// twice; an empty list is a proper answer.
std::optional<QList<Inhibitor>> TestLogindInhibitors::readOnce(LogindInhibitors &reader)
{
    QObject context;
    std::optional<QList<Inhibitor>> got;
    int answers = 0;
    reader.readInhibitors(&context, [&](const QList<Inhibitor> &list) {
        got = list;
        ++answers;
    });
    // The answer comes later, never inside the call.
    if (answers != 0)
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return answers > 0; }, 10000))
        return std::nullopt;
    // One more round of events gives a second, unwanted callback the chance to be counted.
    QCoreApplication::processEvents();
    return answers == 1 ? got : std::nullopt;
}

void TestLogindInhibitors::reads_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("read"); // what|who|why|mode of each

    const QList<Entry> two{{"shutdown:sleep", "Firefox", "Downloading a file", "block", 1000, 42},
                           {"idle", "Player", "Playing \u266b", "delay", 1000, 43}};
    QTest::newRow("two entries") << int(FakeLogind::Answer::List) << two
                                 << QStringList{"shutdown:sleep|Firefox|Downloading a file|block",
                                                "idle|Player|Playing \u266b|delay"};
    QTest::newRow("none") << int(FakeLogind::Answer::List) << QList<Entry>{} << QStringList{};
    // The fake still holds two entries here, but the reply carries none of them.
    QTest::newRow("an error") << int(FakeLogind::Answer::Error) << two << QStringList{};
    QTest::newRow("an answer of another shape")
        << int(FakeLogind::Answer::WrongShape) << two << QStringList{};
}

void TestLogindInhibitors::reads()
{
    QFETCH(int, answer);
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, read);

    m_logind.answer = FakeLogind::Answer(answer);
    m_logind.entries = entries;
    LogindInhibitors reader; // the system bus: the test's own
    const std::optional<QList<Inhibitor>> got = readOnce(reader);
    QVERIFY(got);
    QStringList fields;
    for (const Inhibitor &i : *got)
        fields << QStringList{i.what, i.who, i.why, i.mode}.join('|');
    QCOMPARE(fields, read);
}

void TestLogindInhibitors::noBusListsNone()
{
    // Nothing listens on this path, so connecting fails. The connection has a name of its own
    // because connectToBus returns the existing connection for a name already in use.
    LogindInhibitors reader([] {
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=") +
                                                 busDir().filePath(QStringLiteral("no-bus")),
                                             QStringLiteral("nobus"));
    });
    const std::optional<QList<Inhibitor>> got = readOnce(reader);
    QVERIFY(got);
    QVERIFY(got->isEmpty());
}

void TestLogindInhibitors::lateAnswerReachesNobody()
{
    m_logind.answer = FakeLogind::Answer::List;
    m_logind.entries = {{"shutdown", "Backup", "Copying", "delay", 0, 1}};
    // The counter runs on across tests, so only its growth says that this request arrived.
    const int callsBefore = m_logind.calls;
    LogindInhibitors reader;
    int answers = 0;
    auto *context = new QObject;
    reader.readInhibitors(context, [&answers](const QList<Inhibitor> &) { ++answers; });
    // No events have been processed since the call, so the context is gone before its answer can
    // be delivered.
    delete context;
    // Waits until the fake has received the request; otherwise zero answers could just mean that
    // nothing was asked.
    QTRY_VERIFY(m_logind.calls > callsBefore);
    // Had the first answer been delivered, it would have been by the time a later read is.
    QVERIFY(readOnce(reader));
    QCOMPARE(answers, 0);
}

int main(int argc, char *argv[])
{
    if (!busDir().isValid())
        return 1;
    // Must come before the first use of the system bus, since QtDBus opens that shared connection
    // once and keeps it. This is why the test has a main of its own.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress().toUtf8());
    QCoreApplication app(argc, argv);
    TestLogindInhibitors test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logind_inhibitors.moc"
