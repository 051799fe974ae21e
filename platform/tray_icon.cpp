#include "tray_icon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <xcb/xcb.h>

namespace {

Q_LOGGING_CATEGORY(lcTray, "chronelle.tray", QtInfoMsg)

xcb_connection_t *x11Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Sends what the program has asked of the X server so far (the clock window's map request
// above all), so that it is on the screen while the tray is being set up.
void flushWindowSystem()
{
    if (xcb_connection_t *connection = x11Connection())
        xcb_flush(connection);
}

} // namespace

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : SystemTrayIcon(std::make_unique<SessionTrayHosts>(), parent)
{
}

SystemTrayIcon::SystemTrayIcon(std::unique_ptr<TrayHosts> hosts, QObject *parent)
    : TrayIcon(parent), m_hosts(std::move(hosts))
{
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::start()
{
    if (m_started)
        return;
    m_started = true;
    flushWindowSystem();
    connect(m_hosts.get(), &TrayHosts::changed, this, &SystemTrayIcon::followHosts);
    m_hosts->start();
    followHosts();
}

// Makes the icon once a notification area is there, and tells whether the icon is in a panel.
void SystemTrayIcon::followHosts()
{
    const bool anyArea = m_hosts->statusNotifierHost() || m_hosts->xembedTray();
    if (!m_tray && m_visible && anyArea)
        create();
    const bool inPanel = isInPanel();
    if (inPanel == m_inPanel)
        return;
    m_inPanel = inPanel;
    if (!inPanel && anyArea && m_visible) {
        qCWarning(lcTray,
                  "The panel now offers only %s, and Qt keeps the icon %s for the rest of "
                  "this run: the icon is in no panel",
                  m_statusNotifier ? "an XEmbed tray" : "a StatusNotifierItem host",
                  m_statusNotifier ? "a StatusNotifierItem" : "an XEmbed icon");
    }
    emit panelPresenceChanged(inPanel);
}

void SystemTrayIcon::create()
{
    // Qt makes a StatusNotifierItem exactly when a host is registered as it makes its first icon.
    m_statusNotifier = m_hosts->statusNotifierHostNow();
    qCInfo(lcTray) << "The icon goes to"
                   << (m_statusNotifier ? "the StatusNotifierItem host" : "the XEmbed tray");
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
    if (m_tray)
        m_tray->setVisible(visible);
    if (m_started) {
        followHosts();
    } else if (visible && !m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &SystemTrayIcon::start);
    }
}

bool SystemTrayIcon::isInPanel() const
{
    if (!m_tray || !m_visible)
        return false;
    return m_statusNotifier ? m_hosts->statusNotifierHost() : m_hosts->xembedTray();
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
