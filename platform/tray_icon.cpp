#include "tray_icon.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

Q_LOGGING_CATEGORY(lcTray, "chronelle.tray", QtInfoMsg)

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

// Asks the watcher whether a host is registered; `startWatcher`: a watcher that the bus can start
// is started to answer.
QDBusMessage hostRegisteredQuestion(bool startWatcher)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << WatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(startWatcher);
    return get;
}

// The watcher's answer: a host is registered. No watcher (an error) means none.
bool hostRegistered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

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

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, quint16(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The root window of the X screen the display names (the screen Qt's tray selection is for).
xcb_window_t rootWindow(xcb_connection_t *connection, int *screenNumber)
{
    int display = 0;
    *screenNumber = 0;
    char *host = nullptr;
    if (xcb_parse_display(nullptr, &host, &display, screenNumber) == 0)
        *screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screen.rem && i < *screenNumber; ++i)
        xcb_screen_next(&screen);
    return screen.rem ? screen.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

// --- The session's notification areas ------------------------------------------------------

SessionTrayHosts::SessionTrayHosts(QObject *parent) : TrayHosts(parent) {}

SessionTrayHosts::SessionTrayHosts(const QDBusConnection &bus, QObject *parent)
    : TrayHosts(parent), m_bus(bus)
{
}

SessionTrayHosts::~SessionTrayHosts()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QDBusConnection SessionTrayHosts::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

void SessionTrayHosts::start()
{
    if (m_started)
        return;
    m_started = true;
    watchXEmbedTray();
    watchStatusNotifierHost();
}

void SessionTrayHosts::watchStatusNotifierHost()
{
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        qCInfo(lcTray) << "No session bus: no StatusNotifierItem host can show the icon";
        return;
    }
    // The watcher is the panel's (or the desktop's): it goes with a panel that stops and comes
    // with the next one. Its host may register after its name appears, and may leave alone.
    auto *watcher = new QDBusServiceWatcher(WatcherService, connection,
                                            QDBusServiceWatcher::WatchForRegistration |
                                                QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &SessionTrayHosts::askStatusNotifierHost);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_question;
        setStatusNotifierHost(false);
    });
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        connection.connect(WatcherService, WatcherPath, WatcherInterface, QLatin1String(signal),
                           this, SLOT(askStatusNotifierHost()));
    }
    askStatusNotifierHost();
}

void SessionTrayHosts::askStatusNotifierHost()
{
    const quint64 question = ++m_question;
    auto *call = new QDBusPendingCallWatcher(bus().asyncCall(hostRegisteredQuestion(false)), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, question] {
        call->deleteLater();
        if (question == m_question)
            setStatusNotifierHost(hostRegistered(call->reply()));
    });
}

bool SessionTrayHosts::statusNotifierHostNow()
{
    // Started by the bus if it can be, as Qt's own question does.
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return false;
    return hostRegistered(connection.call(hostRegisteredQuestion(true), QDBus::Block, 2000));
}

void SessionTrayHosts::setStatusNotifierHost(bool present)
{
    if (present == m_statusNotifierHost)
        return;
    m_statusNotifierHost = present;
    qCInfo(lcTray) << (present ? "A StatusNotifierItem host is registered"
                               : "No StatusNotifierItem host is registered");
    emit changed();
}

void SessionTrayHosts::watchXEmbedTray()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || xcb_connection_has_error(connection))
        return; // not on X: no XEmbed tray
    int screenNumber = 0;
    const xcb_window_t root = rootWindow(connection, &screenNumber);
    m_traySelection =
        internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
    m_managerAtom = internAtom(connection, "MANAGER");
    if (root == XCB_WINDOW_NONE || m_traySelection == XCB_ATOM_NONE ||
        m_managerAtom == XCB_ATOM_NONE) {
        qCWarning(lcTray) << "The X server's tray selection cannot be watched: an XEmbed tray"
                          << "that starts later is not seen";
        return;
    }
    // A tray that takes the selection says so to the root window's structure listeners. Qt
    // listens there already; the mask is only widened, never narrowed, for Qt's own sake.
    if (xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, root), nullptr)) {
        const quint32 mask = attributes->your_event_mask;
        std::free(attributes);
        if (!(mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
            const quint32 wider = mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &wider);
        }
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
    findXEmbedTray();
}

// Asks the X server which window owns the tray selection, and listens for that window's end.
void SessionTrayHosts::findXEmbedTray()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_traySelection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    if (owner != XCB_WINDOW_NONE && owner != m_trayWindow) {
        // The same mask Qt's own tray tracking sets on that window.
        const quint32 structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &structure);
        xcb_flush(connection);
    }
    m_trayWindow = owner;
    const bool present = owner != XCB_WINDOW_NONE;
    if (present == m_xembedTray)
        return;
    m_xembedTray = present;
    qCInfo(lcTray) << (present ? "An XEmbed tray is there" : "No XEmbed tray is there");
    emit changed();
}

bool SessionTrayHosts::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->type == m_managerAtom && client->format == 32 &&
            client->data.data32[1] == m_traySelection)
            findXEmbedTray();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
        if (m_trayWindow != XCB_WINDOW_NONE && destroyed->window == m_trayWindow) {
            m_trayWindow = XCB_WINDOW_NONE;
            findXEmbedTray();
        }
        break;
    }
    default: break;
    }
    return false; // Qt handles every event as well
}

// --- The tray icon ---------------------------------------------------------------------------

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
