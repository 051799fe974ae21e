#include "platform/tray_icon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// The session's notification areas as the test sets them.
class FakeTrayHosts : public TrayHosts
{
public:
    void start() override { ++starts; }
    bool statusNotifierHost() const override { return host; }
    bool xembedTray() const override { return tray; }
    bool statusNotifierHostNow() override { return host; }
    void set(bool statusNotifierHost, bool xembedTray)
    {
        host = statusNotifierHost;
        tray = xembedTray;
        emit changed();
    }
    bool host = false;
    bool tray = false;
    int starts = 0;
};

struct TrayWithHosts {
    TrayWithHosts() : hosts(new FakeTrayHosts), tray(std::unique_ptr<TrayHosts>(hosts)) {}
    QSystemTrayIcon *icon() const { return tray.findChild<QSystemTrayIcon *>(); }
    FakeTrayHosts *hosts; // owned by the tray
    SystemTrayIcon tray;
};

// A session bus of the test's own.
class PrivateBus
{
public:
    PrivateBus()
    {
        QFile config(m_dir.filePath("bus.conf"));
        if (!m_dir.isValid() || !config.open(QIODevice::WriteOnly))
            return;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     QFile::encodeName(m_dir.path()) +
                     "</listen><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {"--config-file=" + config.fileName(), "--print-address", "--nofork", "--nopidfile"});
        if (m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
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
        const QString name = QStringLiteral("tray-%1").arg(m_connections.size());
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A panel's StatusNotifierWatcher: answers whether its host is registered, and counts the
// questions. It answers on a thread of its own, so that a question that waits for its answer
// gets one.
class FakeWatcher : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("Get") ||
            message.arguments().value(1).toString() !=
                QLatin1String("IsStatusNotifierHostRegistered"))
            return false;
        ++questions;
        connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(hostRegistered.load()))));
        return true;
    }
    // The host's registration changes, as the watcher tells it.
    void setHost(QDBusConnection &connection, bool registered)
    {
        hostRegistered = registered;
        connection.send(QDBusMessage::createSignal(
            QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.kde.StatusNotifierWatcher"),
            registered ? QStringLiteral("StatusNotifierHostRegistered")
                       : QStringLiteral("StatusNotifierHostUnregistered")));
    }
    std::atomic<bool> hostRegistered = false;
    std::atomic<int> questions = 0;
};

} // namespace

// The platform's tray icon is made once a notification area is there, and no sooner than the
// first turn of the event loop after it is shown, so that the clock window reaches the screen
// first; what was set before must reach it then.
class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void madeOnceAPanelIsThere_data();
    void madeOnceAPanelIsThere();
    void waitsForAPanel_data();
    void waitsForAPanel();
    void keepsTheKindQtPicked_data();
    void keepsTheKindQtPicked();
    void neverShownMakesNoIcon();
    void activation_data();
    void activation();
    void sessionHostsOnARealBus();
};

void TestTrayIcon::madeOnceAPanelIsThere_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<bool>("tray");
    QTest::newRow("StatusNotifierItem host") << true << false;
    QTest::newRow("XEmbed tray") << false << true;
    QTest::newRow("both") << true << true;
}

void TestTrayIcon::madeOnceAPanelIsThere()
{
    QFETCH(bool, host);
    QFETCH(bool, tray);
    QMenu menu;
    TrayWithHosts t;
    t.hosts->host = host;
    t.hosts->tray = tray;
    QSignalSpy presence(&t.tray, &TrayIcon::panelPresenceChanged);
    QSignalSpy activated(&t.tray, &TrayIcon::activated);
    t.tray.setHint(QStringLiteral("first"));
    t.tray.setMenu(&menu);
    t.tray.setVisible(true);
    t.tray.setHint(QStringLiteral("Chronelle"));
    QVERIFY(!t.tray.isCreated());
    QVERIFY(!t.icon());
    QCOMPARE(t.hosts->starts, 0);

    QTRY_VERIFY(t.tray.isCreated());
    QCOMPARE(t.hosts->starts, 1);
    QSystemTrayIcon *icon = t.icon();
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral("Chronelle"));
    QCOMPARE(icon->contextMenu(), &menu);
    QVERIFY(icon->isVisible());
    QVERIFY(t.tray.isInPanel());
    QCOMPARE(presence.size(), 1);
    QCOMPARE(presence.at(0).at(0).toBool(), true);

    // Qt puts the icon on a StatusNotifierItem host whenever one is registered; a click there
    // opens the program, where an XEmbed tray needs a double click.
    emit icon->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(activated.size(), host ? 1 : 0);
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(activated.size(), 1);

    // From then on, changes go straight to it.
    t.tray.setHint(QStringLiteral("later"));
    QCOMPARE(icon->toolTip(), QStringLiteral("later"));
    t.tray.setVisible(false);
    QVERIFY(!icon->isVisible());
    QVERIFY(!t.tray.isInPanel());
    QCOMPARE(presence.size(), 2);
}

void TestTrayIcon::waitsForAPanel_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<bool>("tray");
    QTest::newRow("StatusNotifierItem host") << true << false;
    QTest::newRow("XEmbed tray") << false << true;
}

void TestTrayIcon::waitsForAPanel()
{
    QFETCH(bool, host);
    QFETCH(bool, tray);
    // A session that starts the program before its panel: no icon is made while no area is
    // there (Qt would pick its kind for good, and show a StatusNotifierItem panel nothing).
    TrayWithHosts t;
    QSignalSpy presence(&t.tray, &TrayIcon::panelPresenceChanged);
    t.tray.setHint(QStringLiteral("Chronelle"));
    t.tray.setVisible(true);
    QTRY_COMPARE(t.hosts->starts, 1);
    QCoreApplication::processEvents();
    QVERIFY(!t.tray.isCreated());
    QVERIFY(!t.tray.isInPanel());
    QVERIFY(t.tray.geometry().isEmpty());
    QCOMPARE(presence.size(), 0);

    // The panel starts.
    t.hosts->set(host, tray);
    QVERIFY(t.tray.isCreated());
    QSystemTrayIcon *icon = t.icon();
    QCOMPARE(icon->toolTip(), QStringLiteral("Chronelle"));
    QVERIFY(icon->isVisible());
    QVERIFY(t.tray.isInPanel());
    QCOMPARE(presence.size(), 1);
    QCOMPARE(presence.at(0).at(0).toBool(), true);

    // It stops, and starts again: Qt follows with the same icon.
    t.hosts->set(false, false);
    QVERIFY(!t.tray.isInPanel());
    QCOMPARE(presence.size(), 2);
    QCOMPARE(presence.at(1).at(0).toBool(), false);
    t.hosts->set(host, tray);
    QVERIFY(t.tray.isInPanel());
    QCOMPARE(presence.size(), 3);
    QCOMPARE(presence.at(2).at(0).toBool(), true);
    QCOMPARE(t.tray.findChildren<QSystemTrayIcon *>().size(), 1);
    QCOMPARE(t.icon(), icon);
}

void TestTrayIcon::keepsTheKindQtPicked_data()
{
    QTest::addColumn<bool>("madeForHost"); // the first area: a host, else an XEmbed tray
    QTest::newRow("made for a StatusNotifierItem host") << true;
    QTest::newRow("made for an XEmbed tray") << false;
}

void TestTrayIcon::keepsTheKindQtPicked()
{
    QFETCH(bool, madeForHost);
    TrayWithHosts t;
    t.tray.setVisible(true);
    QTRY_COMPARE(t.hosts->starts, 1);
    t.hosts->set(madeForHost, !madeForHost);
    QVERIFY(t.tray.isInPanel());

    // Another panel, of the other kind, takes over: Qt cannot move its icon there.
    t.hosts->set(!madeForHost, madeForHost);
    QVERIFY(!t.tray.isInPanel());
    // Both kinds: the icon is back in the one it was made for.
    t.hosts->set(true, true);
    QVERIFY(t.tray.isInPanel());
    QCOMPARE(t.tray.findChildren<QSystemTrayIcon *>().size(), 1);
}

void TestTrayIcon::neverShownMakesNoIcon()
{
    TrayWithHosts t;
    t.hosts->host = true;
    t.hosts->tray = true;
    t.tray.setHint(QStringLiteral("Chronelle"));
    t.tray.setVisible(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!t.tray.isCreated());
    QVERIFY(!t.tray.isInPanel());
    QCOMPARE(t.hosts->starts, 0);
}

void TestTrayIcon::activation_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("statusNotifierHost");
    QTest::addColumn<bool>("opens");

    // An XEmbed tray reports a single click as Trigger and a double click as DoubleClick; a
    // StatusNotifierItem host calls Activate for its click, which Qt reports as Trigger.
    QTest::newRow("XEmbed, double click") << QSystemTrayIcon::DoubleClick << false << true;
    QTest::newRow("XEmbed, single click") << QSystemTrayIcon::Trigger << false << false;
    QTest::newRow("XEmbed, middle click") << QSystemTrayIcon::MiddleClick << false << false;
    QTest::newRow("XEmbed, menu") << QSystemTrayIcon::Context << false << false;
    QTest::newRow("host, Activate") << QSystemTrayIcon::Trigger << true << true;
    QTest::newRow("host, SecondaryActivate") << QSystemTrayIcon::MiddleClick << true << false;
    QTest::newRow("host, ContextMenu") << QSystemTrayIcon::Context << true << false;
}

void TestTrayIcon::activation()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, statusNotifierHost);
    QFETCH(bool, opens);
    QCOMPARE(TrayIcon::isActivation(reason, statusNotifierHost), opens);
}

void TestTrayIcon::sessionHostsOnARealBus()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    PrivateBus bus;
    QVERIFY(bus.isValid());
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QString path = QStringLiteral("/StatusNotifierWatcher");

    SessionTrayHosts hosts(bus.connect());
    QSignalSpy changed(&hosts, &TrayHosts::changed);
    hosts.start();
    // No panel yet. (No X server under the offscreen platform: no XEmbed tray either.)
    QTRY_VERIFY(hosts.findChildren<QDBusPendingCallWatcher *>().isEmpty());
    QVERIFY(!hosts.statusNotifierHost());
    QVERIFY(!hosts.statusNotifierHostNow());
    QVERIFY(!hosts.xembedTray());

    // A panel starts: its watcher first, its host a moment later.
    QDBusConnection panel = bus.connect();
    FakeWatcher watcher;
    QThread answering;
    watcher.moveToThread(&answering);
    answering.start();
    const auto stop = qScopeGuard([&answering] {
        answering.quit();
        answering.wait();
    });
    QVERIFY(panel.registerVirtualObject(path, &watcher));
    QVERIFY(panel.registerService(service));
    QTRY_VERIFY(watcher.questions > 0);
    QTRY_VERIFY(hosts.findChildren<QDBusPendingCallWatcher *>().isEmpty());
    QVERIFY(!hosts.statusNotifierHost());
    watcher.setHost(panel, true);
    QTRY_VERIFY(hosts.statusNotifierHost());
    QVERIFY(hosts.statusNotifierHostNow());
    QCOMPARE(changed.size(), 1);

    // The panel stops: its watcher's name goes with it.
    QVERIFY(panel.unregisterService(service));
    QTRY_VERIFY(!hosts.statusNotifierHost());
    QCOMPARE(changed.size(), 2);

    // It starts again, its host already there as its watcher appears.
    QVERIFY(panel.registerService(service));
    QTRY_VERIFY(hosts.statusNotifierHost());
    QCOMPARE(changed.size(), 3);

    // Its host leaves alone, the watcher staying.
    watcher.setHost(panel, false);
    QTRY_VERIFY(!hosts.statusNotifierHost());
    QCOMPARE(changed.size(), 4);
    panel.unregisterObject(path);
}

QTEST_MAIN(TestTrayIcon)
#include "tst_tray_icon.moc"
