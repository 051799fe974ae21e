/*
 * Tests how a notice becomes calls on the desktop's notification service, and that a failure
 * reaches the caller exactly once. The first tests use a fake bus that records calls, which lets
 * them check escaping, arguments and the picture without any D-Bus daemon. The later ones start a
 * private dbus-daemon, put a small service on it and send through SessionNotificationBus, so
 * marshalling, time limits and activation are real. Those are skipped where dbus-daemon is not
 * installed. The last test needs no daemon, because it connects to an address that does not exist.
 */
#include "fakes/fake_notification_bus.h"
#include "platform/desktop_notifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The format stores colour not premultiplied by alpha, so the channel values put in are the ones
// picture() expects back.
QImage filledImage(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A session bus of the test's own: nothing on it but what the test puts there, and nothing
// that can be started on demand except, when asked for, a notification service whose program
// fails at once.
class PrivateBus
{
public:
    // Any step that fails returns early and leaves the address empty, which isValid() reports.
    // Callers check that before connecting.
    explicit PrivateBus(bool brokenActivatableService)
    {
        if (!m_dir.isValid())
            return;
        const QString services = m_dir.filePath("services");
        QDir().mkpath(services);
        if (brokenActivatableService) {
            // This file lets the daemon start a program when someone calls the name. /bin/false
            // exits without claiming it, so the call ends in an error. The file object closes at
            // the end of this block, before the daemon starts.
            QFile service(services + "/org.freedesktop.Notifications.service");
            if (!service.open(QIODevice::WriteOnly))
                return;
            service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
        }
        QFile config(m_dir.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // The socket is made inside the temporary folder, and the only service folder is the
        // test's own, so services installed on the machine cannot be started here. The policy lets
        // any client own names and send messages.
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type>"
                     "<listen>unix:dir=" +
                     QFile::encodeName(m_dir.path()) + "</listen><servicedir>" +
                     QFile::encodeName(services) +
                     "</servicedir><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Closing writes out the buffered text, which the daemon is about to read.
        config.close();
        // The daemon picks its socket name itself and prints the address, which is read below.
        // Staying in the foreground keeps it a direct child, so the destructor can stop it.
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {"--config-file=" + config.fileName(), "--print-address", "--nofork", "--nopidfile"});
        if (m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Connections are closed while the daemon still runs. It is then killed and waited for, so it
    // is gone before the temporary folder is deleted.
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool isValid() const { return !m_address.isEmpty(); }
    QDBusConnection connect()
    {
        // Qt keeps connections under process-wide names, and reusing a name would return the
        // earlier connection. The counter gives every call a new one, across all PrivateBus
        // objects.
        static int count = 0;
        const QString name = QStringLiteral("private-%1").arg(++count);
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    // Declared first and so destroyed last, after the process that uses the folder.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A notification service that reads no markup and answers Notify, or never answers it.
class FakeNotificationService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    // Records every message, then replies by method name. With answers off, Notify stays without a
    // reply while GetCapabilities is still answered, so the caller gets as far as Notify and then
    // waits.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        received << message;
        if (message.member() == QLatin1String("GetCapabilities"))
            connection.send(message.createReply(QVariant(QStringList{QStringLiteral("body")})));
        else if (message.member() == QLatin1String("Notify") && answers)
            connection.send(message.createReply(QVariant(42u)));
        // Reports the message as handled, even when no reply was sent.
        return true;
    }
    // Gives the first Notify received, or a default message of invalid type, so a test can poll it
    // until the call arrives.
    QDBusMessage notify() const
    {
        for (const QDBusMessage &message : received) {
            if (message.member() == QLatin1String("Notify"))
                return message;
        }
        return {};
    }
    bool answers = true;
    QList<QDBusMessage> received;
};

} // namespace

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decides_data();
    void decides();
    void sendsTheNotice();
    void picture_data();
    void picture();
    void deliversOnARealBus();
    void failsOnARealBus_data();
    void failsOnARealBus();
    void failsWithoutABus();
};

void TestDesktopNotifications::initTestCase()
{
    // QtDBus can carry a custom struct inside a variant, as the image hint is, only after its type
    // is registered.
    qDBusRegisterMetaType<NotificationImage>();
}

// The first four columns set up the fake bus, the last three say what must follow from them.
void TestDesktopNotifications::decides_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("capabilitiesError");
    QTest::addColumn<QString>("notifyError");
    QTest::addColumn<QStringList>("methods"); // called on the service, in order
    QTest::addColumn<QString>("body");        // sent with Notify
    QTest::addColumn<bool>("failed");

    const QStringList markup{"body", "body-markup"};
    const QStringList both{"GetCapabilities", "Notify"};
    const QString raw = QStringLiteral("a <b>&amp; \"c\" > d");
    // Each & and angle bracket is escaped once, whatever it seems to belong to: "&amp;" becomes
    // "&amp;amp;". Quotes stay as they are.
    const QString escaped = QStringLiteral("a &lt;b&gt;&amp;amp; \"c\" &gt; d");
    QTest::newRow("markup service") << true << markup << ""
                                    << "" << both << escaped << false;
    QTest::newRow("plain service") << true << QStringList{"body"} << ""
                                   << "" << both << raw << false;
    // With no service present no method is called at all, and the failure is still reported.
    QTest::newRow("no service") << false << markup << ""
                                << "" << QStringList{} << "" << true;
    // An error at the first step ends the attempt, so Notify is not sent. In the next row Notify
    // is sent and fails afterwards.
    QTest::newRow("capabilities fail")
        << true << markup << "org.freedesktop.DBus.Error.ServiceUnknown: gone"
        << "" << QStringList{"GetCapabilities"} << "" << true;
    QTest::newRow("notify fails") << true << markup << ""
                                  << "org.freedesktop.DBus.Error.NoReply: no reply" << both
                                  << escaped << true;
}

void TestDesktopNotifications::decides()
{
    QFETCH(bool, present);
    QFETCH(QStringList, capabilities);
    QFETCH(QString, capabilitiesError);
    QFETCH(QString, notifyError);
    QFETCH(QStringList, methods);
    QFETCH(QString, body);
    QFETCH(bool, failed);

    FakeNotificationBus bus;
    bus.present = present;
    bus.capabilities = capabilities;
    bus.capabilitiesError = capabilitiesError;
    bus.notifyError = notifyError;
    DesktopNotifications notifications(bus, filledImage(16, 16, Qt::red));
    int failures = 0;
    notifications.show(QStringLiteral("Title"), QStringLiteral("a <b>&amp; \"c\" > d"), 15000,
                       [&failures] { ++failures; });

    // Checked straight after show() with no event loop running, which relies on the fake bus
    // answering within the call.
    QCOMPARE(bus.methods(), methods);
    // Argument 4 of Notify is the body. Rows that stop earlier have no such call to look at.
    if (methods.contains("Notify"))
        QCOMPARE(bus.calls.last().arguments.value(4).toString(), body);
    QCOMPARE(failures, failed ? 1 : 0);
}

void TestDesktopNotifications::sendsTheNotice()
{
    FakeNotificationBus bus;
    // The icon is made with the first notice, and once.
    int iconsMade = 0;
    // The icon is given as a function here, so the test can count when and how often it is made.
    DesktopNotifications notifications(bus, [&iconsMade] {
        ++iconsMade;
        return filledImage(48, 48, QColor(10, 20, 30, 200));
    });
    QCOMPARE(iconsMade, 0);
    notifications.show(QStringLiteral("<i>Not</i> saved & more"),
                       QStringLiteral("Could not write Config.cfg"), 15000, [] {});
    QCOMPARE(iconsMade, 1);

    // The call at index 1 follows GetCapabilities. value() gives an empty entry if calls are
    // missing, so the test fails on a comparison and does not crash.
    QCOMPARE(bus.methods().value(1), "Notify");
    const QVariantList arguments = bus.calls.value(1).arguments;
    QCOMPARE(arguments.size(), 8);
    QCOMPARE(arguments.at(0), QVariant(QStringLiteral("Chronelle")));
    QCOMPARE(arguments.at(1), QVariant(0u)); // a new notice
    QCOMPARE(arguments.at(2), QVariant(QStringLiteral("chronelle")));
    // The summary is never markup: sent as it is.
    QCOMPARE(arguments.at(3), QVariant(QStringLiteral("<i>Not</i> saved & more")));
    QCOMPARE(arguments.at(4), QVariant(QStringLiteral("Could not write Config.cfg")));
    QCOMPARE(arguments.at(5), QVariant(QStringList()));
    QCOMPARE(arguments.at(7), QVariant(15000));

    const QVariantMap hints = arguments.at(6).toMap();
    QCOMPARE(hints.value("desktop-entry"), QVariant(QStringLiteral("app.chronelle.Chronelle")));
    // The notification specification defines urgency as a single byte, hence uchar and not int.
    // The value 1 is normal urgency.
    QCOMPARE(hints.value("urgency"), QVariant::fromValue(uchar(1)));
    const auto image = hints.value("image-data").value<NotificationImage>();
    QCOMPARE(image.width, 48);
    QCOMPARE(image.height, 48);
    // Four bytes a pixel without row padding: 48 * 4 is 192 bytes a row, and 48 rows make 9216
    // bytes.
    QCOMPARE(image.rowStride, 48 * 4);
    QCOMPARE(image.data.size(), 48 * 48 * 4);

    // A second notice must carry the same picture without making the icon again.
    notifications.show(QStringLiteral("Again"), QStringLiteral("Text"), 15000, [] {});
    QCOMPARE(iconsMade, 1);
    QCOMPARE(bus.calls.last()
                 .arguments.value(6)
                 .toMap()
                 .value("image-data")
                 .value<NotificationImage>()
                 .data,
             image.data);
}

void TestDesktopNotifications::picture_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");

    QTest::newRow("icon size") << filledImage(48, 48, QColor(10, 20, 30, 200)) << QSize(48, 48);
    // The longer side is brought down to 128 and the ratio kept: 200 * 128 / 300 is 85.3, which
    // gives 85 rows.
    QTest::newRow("large, scaled down")
        << filledImage(300, 200, QColor(10, 20, 30, 200)) << QSize(128, 85);
    QTest::newRow("odd width") << filledImage(3, 2, QColor(10, 20, 30, 200)) << QSize(3, 2);
    QTest::newRow("none") << QImage() << QSize(0, 0);
}

void TestDesktopNotifications::picture()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);

    const NotificationImage picture = NotificationImage::fromImage(image);
    QCOMPARE(QSize(picture.width, picture.height), size);
    // An empty picture has no pixels to examine, so the row ends here.
    if (size.isEmpty()) {
        QVERIFY(picture.data.isEmpty());
        return;
    }
    QCOMPARE(picture.bitsPerSample, 8);
    QCOMPARE(picture.channels, 4);
    QVERIFY(picture.hasAlpha);
    QVERIFY(picture.rowStride >= picture.width * 4);
    QCOMPARE(picture.data.size(), qsizetype(picture.rowStride) * picture.height);
    // Red, green, blue, alpha, not premultiplied (scaling may round a channel by one); the last
    // pixel too, so the rows are all there.
    const QList<int> expected{10, 20, 30, 200};
    // In the 128 by 85 case the second point is (127, 84). With 512 bytes a row it starts at 84 *
    // 512 + 127 * 4 = 43516, the last four of 43520 bytes.
    for (const QPoint at : {QPoint(0, 0), QPoint(picture.width - 1, picture.height - 1)}) {
        const auto *p = reinterpret_cast<const uchar *>(picture.data.constData()) +
                        at.y() * picture.rowStride + at.x() * 4;
        // A tolerance of one still tells the formats apart: premultiplied red would be about 10 *
        // 200 / 255 = 8, two away from 10, and a blue-first order would put 30 at the front.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(p[i] - expected.at(i)) <= 1,
                     qPrintable(QStringLiteral("channel %1 is %2").arg(i).arg(p[i])));
    }
}

void TestDesktopNotifications::deliversOnARealBus()
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        QSKIP("dbus-daemon is not installed");
    PrivateBus privateBus(false);
    QVERIFY(privateBus.isValid());
    // Service and sender get separate connections, so the messages really pass through the daemon.
    QDBusConnection serviceConnection = privateBus.connect();
    FakeNotificationService service;
    // The object is registered before the name, so it can take calls as soon as the name is
    // visible on the bus.
    QVERIFY(serviceConnection.registerVirtualObject("/org/freedesktop/Notifications", &service));
    QVERIFY(serviceConnection.registerService("org.freedesktop.Notifications"));

    SessionNotificationBus bus(privateBus.connect(), 5000);
    DesktopNotifications notifications(bus, filledImage(32, 32, QColor(10, 20, 30, 200)));
    int failures = 0;
    notifications.show(QStringLiteral("Reminder"), QStringLiteral("Tea & <cake>"), 15000,
                       [&failures] { ++failures; });

    // Runs the event loop until Notify has arrived, since the calls now travel between connections
    // and show() returns before they finish.
    QTRY_COMPARE(service.notify().type(), QDBusMessage::MethodCallMessage);
    const QDBusMessage notify = service.notify();
    QCOMPARE(notify.interface(), "org.freedesktop.Notifications");
    // Reads as application name, replaced id, icon, summary, body, action list, hints and time
    // limit. A wrong integer type or list type would change this string.
    QCOMPARE(notify.signature(), "susssasa{sv}i");
    const QVariantList arguments = notify.arguments();
    QCOMPARE(arguments.at(0).toString(), "Chronelle");
    QCOMPARE(arguments.at(3).toString(), "Reminder");
    QCOMPARE(arguments.at(4).toString(), "Tea & <cake>"); // this service reads no markup
    QCOMPARE(arguments.at(7).toInt(), 15000);
    // Values that crossed the bus arrive as packed D-Bus arguments, so the map and the picture
    // inside it each need qdbus_cast.
    const auto hints = qdbus_cast<QVariantMap>(arguments.at(6));
    QCOMPARE(hints.value("urgency").toInt(), 1);
    const auto image = qdbus_cast<NotificationImage>(hints.value("image-data"));
    QCOMPARE(QSize(image.width, image.height), QSize(32, 32));
    QCOMPARE(image.data.size(), 32 * 32 * 4);

    // Every call answered, and none of them failed.
    QTRY_VERIFY(bus.findChildren<QDBusPendingCallWatcher *>().isEmpty());
    // Lets anything still queued run, so that a late failure would be counted before the check.
    QCoreApplication::processEvents();
    QCOMPARE(failures, 0);
    // The service object is destroyed before its connection, so it is taken off the connection
    // first.
    serviceConnection.unregisterObject("/org/freedesktop/Notifications");
}

// Three ways to get no answer: the name has no owner, its owner stays silent, or the daemon tries
// to start a service and cannot.
void TestDesktopNotifications::failsOnARealBus_data()
{
    QTest::addColumn<bool>("registered");        // a service is running
    QTest::addColumn<bool>("answers");           // and it answers Notify
    QTest::addColumn<bool>("brokenActivatable"); // one that the bus would start fails to run

    QTest::newRow("no service") << false << false << false;
    QTest::newRow("service never answers") << true << false << false;
    QTest::newRow("service cannot start") << false << false << true;
}

void TestDesktopNotifications::failsOnARealBus()
{
    QFETCH(bool, registered);
    QFETCH(bool, answers);
    QFETCH(bool, brokenActivatable);

    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        QSKIP("dbus-daemon is not installed");
    PrivateBus privateBus(brokenActivatable);
    QVERIFY(privateBus.isValid());
    QDBusConnection serviceConnection = privateBus.connect();
    FakeNotificationService service;
    service.answers = answers;
    if (registered) {
        QVERIFY(
            serviceConnection.registerVirtualObject("/org/freedesktop/Notifications", &service));
        QVERIFY(serviceConnection.registerService("org.freedesktop.Notifications"));
    }

    // A short time limit for the service that never answers.
    SessionNotificationBus bus(privateBus.connect(), 300);
    // An empty picture is enough here, because these rows are about the failure path.
    DesktopNotifications notifications(bus, QImage());
    int failures = 0;
    notifications.show(QStringLiteral("Reminder"), QStringLiteral("Tea"), 15000,
                       [&failures] { ++failures; });
    // Waits for the first failure, then for the remaining calls and queued events to finish, and
    // counts again. A second report of the same failure would raise the count to 2.
    QTRY_COMPARE(failures, 1);
    QTRY_VERIFY(bus.findChildren<QDBusPendingCallWatcher *>().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(failures, 1);
    if (registered)
        serviceConnection.unregisterObject("/org/freedesktop/Notifications");
}

void TestDesktopNotifications::failsWithoutABus()
{
    // A session with no bus to reach: the notice is told as failed, and only once.
    SessionNotificationBus bus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("no-bus")),
        300);
    DesktopNotifications notifications(bus, QImage());
    int failures = 0;
    notifications.show(QStringLiteral("Reminder"), QStringLiteral("Tea"), 15000,
                       [&failures] { ++failures; });
    // The wait allows the failure to be reported later through the event loop as well as from
    // within show().
    QTRY_COMPARE(failures, 1);
    QCoreApplication::processEvents();
    QCOMPARE(failures, 1);
}

// A core application suffices, since QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
