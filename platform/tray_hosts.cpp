#include "tray_hosts.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>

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
