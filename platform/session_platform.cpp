/*
 * Reads the environment only through the caller's lookup function, to pick a Qt platform and to
 * tell whether a display is reachable.
 */
#include "session_platform.h"

#include <QList>

QByteArray preferredQtPlatform(const std::function<QByteArray(const char *)> &environment)
{
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return {};
    const bool wayland = environment("XDG_SESSION_TYPE").trimmed().toLower() == "wayland" ||
                         !environment("WAYLAND_DISPLAY").isEmpty();
    if (wayland && !environment("DISPLAY").isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

bool hasDisplay(const std::function<QByteArray(const char *)> &environment)
{
    if (!environment("DISPLAY").isEmpty() || !environment("WAYLAND_DISPLAY").isEmpty())
        return true;
    // A chosen platform may list fall-backs ("wayland;xcb"): the first is the one tried first.
    const QByteArray chosen = environment("QT_QPA_PLATFORM").split(';').first().trimmed();
    // Splitting an unset value still yields one empty item, so first() is valid and the result is
    // false; "wayland;offscreen" is false too, "offscreen" true.
    return !chosen.isEmpty() && !chosen.startsWith("xcb") && !chosen.startsWith("wayland");
}
