#include "session_platform.h"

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
