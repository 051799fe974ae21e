#include "tray_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <xcb/xcb.h>

namespace {

// Whether the session has a StatusNotifierItem host: then Qt puts the icon there rather than in
// an XEmbed tray (asked the way Qt asks when it makes the icon, so both agree).
bool statusNotifierHostRegistered()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

// Sends what the program has asked of the X server so far (the clock window's map request
// above all), so that it is on the screen while the tray is being set up.
void flushWindowSystem()
{
    if (auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t *connection = x11->connection())
            xcb_flush(connection);
    }
}

} // namespace

SystemTrayIcon::SystemTrayIcon(QObject *parent) : TrayIcon(parent) {}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::create()
{
    if (m_tray)
        return;
    flushWindowSystem();
    m_statusNotifier = statusNotifierHostRegistered();
    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (isActivation(r, m_statusNotifier))
            emit activated();
    });
    m_tray->setIcon(m_icon);
    m_tray->setToolTip(m_hint);
    if (m_menu)
        m_tray->setContextMenu(m_menu);
    m_tray->setVisible(m_visible);
}

void SystemTrayIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    if (m_tray)
        m_tray->setIcon(icon);
}

void SystemTrayIcon::setHint(const QString &hint)
{
    // Set again at every minute's tick; an unchanged hint is not sent to the panel again (over
    // D-Bus, a NewToolTip signal each time).
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (m_tray)
        m_tray->setToolTip(hint);
}

void SystemTrayIcon::setMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_tray)
        m_tray->setContextMenu(menu);
}

void SystemTrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    if (m_tray) {
        m_tray->setVisible(visible);
    } else if (visible && !m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &SystemTrayIcon::create);
    }
}

QRect SystemTrayIcon::geometry() const
{
    if (!m_tray)
        return {};
    // An XEmbed tray icon is mapped only once the panel has taken it in; until then Qt gives the
    // place of a window that is not on the screen, the screen's top-left corner.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->inherits("QSystemTrayIconSys") && !window->testAttribute(Qt::WA_Mapped))
            return {};
    }
    return m_tray->geometry();
}

bool TrayIcon::isActivation(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost)
{
    return reason == (statusNotifierHost ? QSystemTrayIcon::Trigger : QSystemTrayIcon::DoubleClick);
}
