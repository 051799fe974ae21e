#include "platform/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

// The platform's tray icon is made only once the event loop turns after it is first shown, so
// that the clock window reaches the screen first; what was set before must reach it then.
class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void madeAfterShowingWithWhatWasSet();
    void neverShownMakesNoIcon();
    void activation_data();
    void activation();
};

void TestTrayIcon::madeAfterShowingWithWhatWasSet()
{
    QMenu menu;
    SystemTrayIcon tray;
    tray.setHint(QStringLiteral("first"));
    tray.setMenu(&menu);
    tray.setVisible(true);
    tray.setHint(QStringLiteral("Chronelle"));
    QVERIFY(!tray.isCreated());
    QVERIFY(!tray.findChild<QSystemTrayIcon *>());

    QTRY_VERIFY(tray.isCreated());
    const auto *icon = tray.findChild<QSystemTrayIcon *>();
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral("Chronelle"));
    QCOMPARE(icon->contextMenu(), &menu);
    QVERIFY(icon->isVisible());

    // From then on, changes go straight to it.
    tray.setHint(QStringLiteral("later"));
    QCOMPARE(icon->toolTip(), QStringLiteral("later"));
    tray.setVisible(false);
    QVERIFY(!icon->isVisible());
}

void TestTrayIcon::neverShownMakesNoIcon()
{
    SystemTrayIcon tray;
    tray.setHint(QStringLiteral("Chronelle"));
    tray.setVisible(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!tray.isCreated());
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

QTEST_MAIN(TestTrayIcon)
#include "tst_tray_icon.moc"
