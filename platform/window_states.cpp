#include "window_states.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

namespace {

constexpr char kProperty[] = "chronelleSkipTaskbar";
constexpr char kFilterProperty[] = "chronelleSkipTaskbarPending";

// The atoms `names`, asked for together: one round trip to the X server for all.
template <size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t *c, const char *const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    return atoms;
}

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void applyToX11(QWidget *window, bool skip)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto win = xcb_window_t(window->winId());
    // All asked before any answer is read: one wait for the X server instead of four.
    const xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(c, win);
    const auto [state, skipTaskbar, skipPager] =
        internAtoms(c, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    const xcb_atom_t atoms[2] = {skipTaskbar, skipPager};
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, asked, nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    if (!mapped && skip) {
        // Unmapped: edit the property itself; the window manager reads it when the window maps,
        // and Qt keeps states it does not manage when it maps the window. Added without reading
        // the property first (a state listed twice is one state): no second wait before the
        // window is shown.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, win, state, XCB_ATOM_ATOM, 32, 2, atoms);
    } else if (!mapped) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, win, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        QList<xcb_atom_t> current;
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            current = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        for (xcb_atom_t a : atoms) {
            current.removeAll(a);
            if (skip)
                current.append(a);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32,
                            uint32_t(current.size()), current.constData());
    } else {
        // Mapped: ask the window manager, as the window-manager protocol requires.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = win;
        ev.type = state;
        ev.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        ev.data.data32[1] = atoms[0];
        ev.data.data32[2] = atoms[1];
        ev.data.data32[3] = 1; // from a normal application
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
    }
    xcb_flush(c);
}

// Applies the state when a window that had no native window yet is shown: asking for it
// earlier would create (and so reveal) a native window for a widget that may never be shown.
class ApplyOnShow : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            applyToX11(window, window->property(kProperty).toBool());
            watched->removeEventFilter(this);
            watched->setProperty(kFilterProperty, false);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void setSkipTaskbar(QWidget *window, bool skip)
{
    if (!window)
        return;
    window->setProperty(kProperty, skip);
    if (window->testAttribute(Qt::WA_WState_Created))
        applyToX11(window, skip);
    else if (!window->property(kFilterProperty).toBool()) {
        window->setProperty(kFilterProperty, true);
        window->installEventFilter(new ApplyOnShow(window));
    }
}

bool skipsTaskbar(const QWidget *window)
{
    return window && window->property(kProperty).toBool();
}
